/*
 * Describes the horse master record in two layouts and maps a horse number to its files. Both
 * layouts come from umLayout, built once on first use and cached in function statics together with
 * their KettoNum key fields. The writers hand writeKeyedMaster the layout, the record in gUMRec or
 * gUMOldRec, the key and a path function. The finders encode the number to Shift-JIS and look it
 * up in the file that Mk_UM_Path or Mk_UM_Path_old names.
 */
#include "store/horsemaster.h"

#include "platform/cp932.h"
#include "store/globals.h"
#include "store/master_util.h"
#include "store/paths.h"
#include "store/records.h"
#include "store/runcache.h"

#include <QStringBuilder>

namespace {

// The two layouts differ only in the widths of the pedigree numbers and the breeder fields.
Layout umLayout(const char* type, int recLen, int lineLen, int numWidth, int breederCode, int breederName)
{
    // The two layouts differ by 32 bytes in all, which matches 1609 - 1577: 14 pedigree numbers of
    // 10 against 8 bytes, a breeder code of 8 against 6 and a breeder name of 72 against 70.
    // done() throws std::logic_error if the fields do not cover the line exactly.
    LayoutBuilder b(type, recLen, lineLen);
    b.f("DataKubun", 1).date("MakeDate").f("KettoNum", 10).f("DelKubun", 1)
        .date("RegDate").date("DelDate").date("BirthDate")
        .f("Bamei", 36).f("BameiKana", 36).f("BameiEng", 60).f("ZaikyuFlag", 1).f("Reserved", 19)
        .f("UmaKigoCD", 2).f("SexCD", 1).f("HinsyuCD", 1).f("KeiroCD", 2);
    // Fourteen pedigree entries, each a registration number of numWidth bytes followed by a
    // 36-byte name, with suffixes 1 to 14.
    for (int k = 1; k <= 14; ++k)
        b.f(QStringLiteral("Ketto3InfoHansyokuNum%1").arg(k), numWidth)
            .f(QStringLiteral("Ketto3InfoBamei%1").arg(k), 36);
    b.f("TozaiCD", 1).f("ChokyosiCode", 5).f("ChokyosiRyakusyo", 8).f("Syotai", 20)
        .f("BreederCode", breederCode).f("BreederName", breederName).f("SanchiName", 20)
        .f("BanusiCode", 6).f("BanusiName", 64)
        .f("RuikeiHonsyoHeiti", 9).f("RuikeiHonsyoSyogai", 9).f("RuikeiFukaHeichi", 9)
        .f("RuikeiFukaSyogai", 9).f("RuikeiSyutokuHeichi", 9).f("RuikeiSyutokuSyogai", 9)
        .parts("ChakuSogo", 3, 6).parts("ChakuChuo", 3, 6);
    // Placing counts: six 3-byte counts per member, each padded by itself.
    const auto counts = [&b](const char* stem, int n) {
        for (int k = 1; k <= n; ++k)
            b.parts(QLatin1String(stem) + QString::number(k), 3, 6);
    };
    // The 7, 12 and 6 members give 25 fields of 18 bytes each, 450 bytes in all.
    counts("ChakuKaisuBa", 7);
    counts("ChakuKaisuJyotai", 12);
    counts("ChakuKaisuKyori", 6);
    // RaceCount is the last field, so any field added after it needs longer record and line
    // lengths in both layouts.
    b.rep("Kyakusitu", 3, 4).f("RaceCount", 3);
    return b.done();
}

// UM/yyyy/UM + seven digits + pair letter + "." + ext; the letter groups digit 8 in pairs, a
// missing or non-digit eighth character counting as 0.
QString horseFile(const QString& KettoNum, const QString& ext)
{
    // storepath::part clears ok when it rejects a part, and the path is then empty. d is read
    // before that check but is used only after it.
    bool ok = true;
    const QString y = storepath::part(KettoNum, 4, ok);
    const QString s = storepath::part(KettoNum.mid(4), 3, ok);
    // Example: for "2019104567", y is "2019", s is "104" and KettoNum[7] is '5', so the letter is
    // 'A' + 5 / 2 = 'C' and the path ends UM/2019/UM2019104C.<ext>. Digits 8 and 9 give 'E'.
    const QChar d = KettoNum.size() > 7 ? KettoNum[7] : QChar(u'0');
    const int digit = d >= u'0' && d <= u'9' ? d.unicode() - u'0' : 0;
    if (!ok)
        return QString();
    return gDataDir % QLatin1String("UM/") % y % QLatin1String("/UM") % y % s % QChar(char16_t(u'A' + digit / 2))
           % u'.' % ext;
}

const KeyFields& umKey()
{
    // Built once; fieldsOf throws std::logic_error if the layout lacks KettoNum.
    static const KeyFields k = fieldsOf(UM_Layout(), {"KettoNum"});
    return k;
}

const KeyFields& umOldKey()
{
    static const KeyFields k = fieldsOf(UM_OldLayout(), {"KettoNum"});
    return k;
}

} // namespace

const Layout& UM_Layout()
{
    // 1609 is the record with its two-letter type and CR LF; 1607 is the stored line with CR LF.
    static const Layout l = umLayout("UM", 1609, 1607, 10, 8, 72);
    return l;
}

const Layout& UM_OldLayout()
{
    static const Layout l = umLayout("UM", 1577, 1575, 8, 6, 70);
    return l;
}

QString Mk_UM_Path(const QString& KettoNum, const QString& Ext)
{
    const QByteArray ext = trimLow(Ext.toLatin1());
    // Both path makers go through horseFile, so a horse's .udx race index is the same file for
    // either layout.
    if (ext != "sdtn" && ext != "udx")
        return QString();
    return horseFile(KettoNum, QString::fromLatin1(ext));
}

QString Mk_UM_Path_old(const QString& KettoNum, const QString& Ext)
{
    const QByteArray ext = trimLow(Ext.toLatin1());
    if (ext != "sdt" && ext != "udx")
        return QString();
    return horseFile(KettoNum, QString::fromLatin1(ext));
}

// The horse's number is ten digits in both layouts.
WriteResult UmamasADD()
{
    // The raw key check is built on the first call and kept for the process.
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(UM_Layout()).digits("KettoNum");
    return writeKeyedMaster(UM_Layout(), gUMRec.Data, umKey(), rawKey,
                            [](const QString& k) { return Mk_UM_Path(k, QStringLiteral("sdtn")); });
}

WriteResult UmamasADD_old()
{
    static const storepath::RawKeyCheck rawKey = storepath::RawKeyCheck(UM_OldLayout()).digits("KettoNum");
    return writeKeyedMaster(UM_OldLayout(), gUMOldRec.Data, umOldKey(), rawKey,
                            [](const QString& k) { return Mk_UM_Path_old(k, QStringLiteral("sdt")); });
}

QString Get_UM_Field(const QString& Line, const QString& FieldName)
{
    // readField encodes the whole line to Shift-JIS on each call; Get_UM_FieldA spares that for
    // callers that already hold bytes.
    return readField(UM_Layout(), Line, FieldName);
}

QByteArray Get_UM_FieldA(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(UM_Layout(), Line, FieldName);
}

QByteArray Get_UM_Field_old(const QByteArray& Line, const QString& FieldName)
{
    return readFieldA(UM_OldLayout(), Line, FieldName);
}

QByteArray Fnd_UM_Rec(const QString& KettoNum)
{
    // The key is passed as Shift-JIS bytes so that it compares directly with the stored bytes.
    return findRunLine(Mk_UM_Path(KettoNum, QStringLiteral("sdtn")), UM_Layout().lineLen(), umKey(),
                       cp932::encode(KettoNum));
}

QByteArray Fnd_UM_Rec_old(const QString& KettoNum)
{
    return findStoreLine(Mk_UM_Path_old(KettoNum, QStringLiteral("sdt")), UM_OldLayout().lineLen(), umOldKey(),
                         cp932::encode(KettoNum));
}
