/*
 * Defines the layouts of jockey (KS) and trainer (CH) master records and stores, reads and finds
 * their lines. Both layouts end with the same shared groups of recent races and count tables,
 * built by the helpers below. Each person type has one key field, its code, resolved once and
 * shared by the store and the code lookup. A store checks the path and the raw code bytes, then
 * hands the built line to writeStoreLine; a lookup by code opens the one file chosen by the code's
 * first three characters, while a lookup by name scans every file of the folder.
 */
#include "store/person.h"

#include "platform/cp932.h"
#include "store/entries.h"
#include "store/globals.h"
#include "store/master_util.h"
#include "store/paths.h"
#include "store/records.h"
#include "store/runcache.h"

namespace {

// Date, racecourse, meeting, day and race number of a race inside a repeated group.
void raceHeader(LayoutBuilder& b, const QString& stem)
{
    // Date is one 8-byte field split 4+4, so a group head takes 8+2+2+2+2 = 16 bytes.
    b.split(stem + QStringLiteral("Date"), {4, 4}).f(stem + QStringLiteral("JyoCD"), 2)
        .f(stem + QStringLiteral("Kaiji"), 2).f(stem + QStringLiteral("Nichiji"), 2)
        .f(stem + QStringLiteral("RaceNum"), 2);
}

// The three latest graded-race wins, 163 bytes each.
void saikinJyusyo(LayoutBuilder& b)
{
    for (int k = 1; k <= 3; ++k) {
        const QString s = QStringLiteral("SaikinJyusyo%1_").arg(k);
        raceHeader(b, s);
        // The 16 head bytes plus 60+20+12+6+1+2+10+36 = 147 give the 163 bytes of each group.
        b.f(s + QStringLiteral("Hondai"), 60).f(s + QStringLiteral("Ryakusyo10"), 20)
            .f(s + QStringLiteral("Ryakusyo6"), 12).f(s + QStringLiteral("Ryakusyo3"), 6)
            .f(s + QStringLiteral("GradeCD"), 1).f(s + QStringLiteral("SyussoTosu"), 2)
            .f(s + QStringLiteral("KettoNum"), 10).f(s + QStringLiteral("Bamei"), 36);
    }
}

// Prize money and placing counts of this year, last year and the career, 1052 bytes each. Every
// count field is padded as its six counts, so a blank count keeps its place.
void honZenRuikei(LayoutBuilder& b)
{
    for (int k = 1; k <= 3; ++k) {
        const QString s = QStringLiteral("HonZenRuikei%1_").arg(k);
        // Worked size: 4 + four 10-byte amounts + two 36-byte count fields = 116; the 20
        // racecourse fields add 720 and the 6 distance fields 216, giving 1052.
        b.f(s + QStringLiteral("SetYear"), 4).f(s + QStringLiteral("HonSyokinHeichi"), 10)
            .f(s + QStringLiteral("HonSyokinSyogai"), 10).f(s + QStringLiteral("FukaSyokinHeichi"), 10)
            .f(s + QStringLiteral("FukaSyokinSyogai"), 10)
            .parts(s + QStringLiteral("ChakuKaisuHeichi"), 6, 6).parts(s + QStringLiteral("ChakuKaisuSyogai"), 6, 6);
        for (int j = 1; j <= 20; ++j)
            b.parts(s + QStringLiteral("ChakuKaisuJyo%1").arg(j), 6, 6);
        for (int j = 1; j <= 6; ++j)
            b.parts(s + QStringLiteral("ChakuKaisuKyori%1").arg(j), 6, 6);
    }
}

// "type/type" + the first three characters of the code + ".sdt"; a shorter code is used whole.
QString personPath(const char* type, const QString& code)
{
    // Only part can turn ok false; a code of anything but ASCII letters and digits gives an empty
    // path. Example: "01234" gives "KS/KS012.sdt" under gDataDir, "12" gives "KS/KS12.sdt".
    bool ok = true;
    const QString head = storepath::part(code.left(3), 0, ok);
    return storepath::build(ok, QStringLiteral("%1/%1%2.sdt").arg(QLatin1String(type), head));
}

WriteResult storePerson(const Layout& l, const char* rec, const QString& path, const KeyFields& key,
                        const storepath::RawKeyCheck& rawKey)
{
    // Either failure refuses before any file is touched.
    if (path.isEmpty() || !rawKey(rec))
        return WriteResult::Refused;
    // The whole record, l.recLen() bytes, is handed to buildLine.
    return writeStoreLine(path, l.buildLine(rec, l.recLen()), key);
}

} // namespace

const Layout& KS_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("KS", 4173, 4171);
        b.f("DataKubun", 1).date("MakeDate").f("KisyuCode", 5).f("DelKubun", 1)
            .date("IssueDate").date("DelDate").date("BirthDate")
            .f("KisyuName", 34).f("reserved", 34).f("KisyuNameKana", 30).f("KisyuRyakusyo", 8)
            .f("KisyuNameEng", 80).f("SexCD", 1).f("SikakuCD", 1).f("MinaraiCD", 1).f("TozaiCD", 1)
            .f("Syotai", 20).f("ChokyosiCode", 5).f("ChokyosiRyakusyo", 8);
        // Each HatuKiJyo group takes 16 + 2+10+36+2+1 = 67 bytes; each HatuSyori group below takes
        // 16 + 2+10+36 = 64.
        for (int k = 1; k <= 2; ++k) {
            const QString s = QStringLiteral("HatuKiJyo%1_").arg(k);
            raceHeader(b, s);
            b.f(s + QStringLiteral("SyussoTosu"), 2).f(s + QStringLiteral("KettoNum"), 10)
                .f(s + QStringLiteral("Bamei"), 36).f(s + QStringLiteral("KakuteiJyuni"), 2)
                .f(s + QStringLiteral("IJyoCD"), 1);
        }
        for (int k = 1; k <= 2; ++k) {
            const QString s = QStringLiteral("HatuSyori%1_").arg(k);
            raceHeader(b, s);
            b.f(s + QStringLiteral("SyussoTosu"), 2).f(s + QStringLiteral("KettoNum"), 10)
                .f(s + QStringLiteral("Bamei"), 36);
        }
        // The shared groups come after every field that differs between the two layouts.
        saikinJyusyo(b);
        honZenRuikei(b);
        return b.done();
    }();
    return l;
}

const Layout& CH_Layout()
{
    static const Layout l = [] {
        LayoutBuilder b("CH", 3862, 3860);
        b.f("DataKubun", 1).date("MakeDate").f("ChokyosiCode", 5).f("DelKubun", 1)
            .date("IssueDate").date("DelDate").date("BirthDate")
            .f("ChokyosiName", 34).f("ChokyosiNameKana", 30).f("ChokyosiRyakusyo", 8)
            .f("ChokyosiNameEng", 80).f("SexCD", 1).f("TozaiCD", 1).f("Syotai", 20);
        saikinJyusyo(b);
        honZenRuikei(b);
        return b.done();
    }();
    return l;
}

namespace {
// The store and Fnd_KS_Rec share this key, so a stored line and a lookup compare the same field
// bytes.
const KeyFields& ksKey()
{
    static const KeyFields k = fieldsOf(KS_Layout(), {"KisyuCode"});
    return k;
}
const KeyFields& chKey()
{
    static const KeyFields k = fieldsOf(CH_Layout(), {"ChokyosiCode"});
    return k;
}
} // namespace

QString Mk_KS_Path(const QString& KisyuCode)
{
    return personPath("KS", KisyuCode);
}

// A jockey's or trainer's code is digits (five); a shorter one padded with blanks is taken
// trimmed, as the path takes its first three characters.
WriteResult KshMasADD(const QString& ksc)
{
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(KS_Layout()).number("KisyuCode");
    // The file comes from ksc while the raw check reads the record's own KisyuCode; when ksc
    // differs from that code, the line lands in a file that Fnd_KS_Rec for the record's code does
    // not open.
    return storePerson(KS_Layout(), gKSRec.Data, Mk_KS_Path(ksc), ksKey(), rawKey);
}

QString Get_KS_Field(const QString& Line, const QString& FieldName)
{
    return readField(KS_Layout(), Line, FieldName);
}

QByteArray Get_KS_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(KS_Layout(), Line, FieldName);
}

QByteArray Fnd_KS_Rec(const QString& KisyuCode)
{
    return findRunLine(Mk_KS_Path(KisyuCode), KS_Layout().lineLen(), ksKey(), joinKey({KisyuCode}));
}

QByteArray Fnd_KS_RecByName(const QString& Name)
{
    static const Field shortName = KS_Layout().field(QStringLiteral("KisyuRyakusyo"));
    QByteArray found;
    // The callback returns true to go on to the next line and false to stop at the first match.
    forEachLineInTree(gDataDir + QStringLiteral("KS/"), KS_Layout().lineLen(), QString(), [&](const char* p, qsizetype n) {
        // fromRawData wraps the bytes without copying; only a matching line is copied into found
        // below, so found owns its bytes.
        const QByteArray line = QByteArray::fromRawData(p, n);
        // Bytes up to 0x20 are single-byte characters in Shift-JIS, so trimming them before
        // decoding is trimming code points up to U+0020 after it.
        if (cp932::decode(trimLow(cutField(line, shortName))) != Name)
            return true;
        found = QByteArray(p, n);
        return false;
    });
    return found;
}

QString Mk_CH_Path(const QString& ChokyosiCode)
{
    return personPath("CH", ChokyosiCode);
}

WriteResult ChoMasADD(const QString& chc)
{
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(CH_Layout()).number("ChokyosiCode");
    // As in KshMasADD, the file comes from chc while the raw check reads the record's
    // ChokyosiCode.
    return storePerson(CH_Layout(), gCHRec.Data, Mk_CH_Path(chc), chKey(), rawKey);
}

QString Get_CH_Field(const QString& Line, const QString& FieldName)
{
    return readField(CH_Layout(), Line, FieldName);
}

QByteArray Get_CH_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(CH_Layout(), Line, FieldName);
}

QByteArray Fnd_CH_Rec(const QString& ChokyosiCode)
{
    return findRunLine(Mk_CH_Path(ChokyosiCode), CH_Layout().lineLen(), chKey(), joinKey({ChokyosiCode}));
}

QByteArray Fnd_CH_RecByName(const QString& Name)
{
    static const Field shortName = CH_Layout().field(QStringLiteral("ChokyosiRyakusyo"));
    // Name is encoded to Shift-JIS and trimmed once, so each line's short name is compared as
    // bytes without being decoded.
    const QByteArray key = Trm_Ansi_Both(Cnv_Uni_SJIS(Name));
    QByteArray found;
    forEachLineInTree(gDataDir + QStringLiteral("CH/"), CH_Layout().lineLen(), QString(), [&](const char* p, qsizetype n) {
        if (trimmedField(p, n, shortName) != key)
            return true;
        found = QByteArray(p, n);
        return false;
    });
    return found;
}
