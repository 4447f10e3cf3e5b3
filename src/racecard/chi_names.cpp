/*
 * Builds the entrant editor's jockey or trainer pick list from two sources: the stored KS or CH
 * record files and the supplementary names CSV. Every entry becomes a fixed-width Shift-JIS line
 * and the lines are sorted. The byte offsets Chj_List_Line writes (short name at 31, code at 40)
 * are the ones Sch_List_Name, Chj_Line_Ryaku and Chj_Line_Code read back, so the widths must
 * change together. The names CSV is parsed by hknNames and written by Mk_Hkn_File.
 */
#include "racecard/chi_names.h"

#include "app/version_check.h"
#include "platform/cp932.h"
#include "platform/eventpump.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/master_util.h"
#include "store/person.h"
#include "store/text_helpers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Field positions looked up once for one record kind; the layout is held by reference, not copied.
struct PersonFields {
    const Layout& layout;
    Field kana, ryaku, code, tozai, syotai;
};

const PersonFields& personFields(ChiKind kind)
{
    // The stem builds the kind-specific field names, so "Kisyu" looks up "KisyuNameKana",
    // "KisyuRyakusyo" and "KisyuCode". TozaiCD and Syotai carry the same name in both layouts.
    auto make = [](const Layout& l, const char* stem) {
        auto g = [&](const QString& n) { return l.field(n); };
        const QString s = QString::fromLatin1(stem);
        return PersonFields{l, g(s + QStringLiteral("NameKana")), g(s + QStringLiteral("Ryakusyo")),
                            g(s + QStringLiteral("Code")), g(QStringLiteral("TozaiCD")), g(QStringLiteral("Syotai"))};
    };
    // Each kind's field set is built on first use and then reused for every later call.
    static const PersonFields ks = make(KS_Layout(), "Kisyu");
    static const PersonFields ch = make(CH_Layout(), "Chokyosi");
    return kind == ChiKind::Kishu ? ks : ch;
}

QString chiText(QByteArrayView b)
{
    return cp932::decode(b.data(), b.size());
}

// A stored name as listed: trimmed, without half-width spaces, trimmed again, in full width.
QString listedName(QByteArrayView b)
{
    // Half-width spaces are removed before trimming, so a stored "ab cd" lists as the full-width
    // form of "abcd".
    QByteArray s = b.toByteArray();
    s.replace(' ', QByteArrayView());
    return Cnv_Str_FullWidth(chiText(Trm_Ansi_Both(s)));
}

// The text without control characters and half-width blanks at both ends.
QString trimLowText(const QString& s)
{
    qsizetype b = 0, e = s.size();
    // Only code points up to the half-width space are stripped; a full-width blank at either end
    // stays.
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

QString quoted(const QString& field)
{
    QString q = field;
    // Inner quotes are doubled for the comma-text reader, so a"b is written as "a""b".
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

} // namespace

QString Hkn_File_Path(ChiKind kind)
{
    return gFileDir + (kind == ChiKind::Kishu ? QStringLiteral("chjkmei.csv") : QStringLiteral("chtrmei.csv"));
}

QList<ChiName> Rd_Store_Names(ChiKind kind, QStringList& unreadable)
{
    const PersonFields& f = personFields(kind);
    QList<ChiName> out;
    QStringList files;
    Get_FileList(gDataDir + (kind == ChiKind::Kishu ? QStringLiteral("KS/") : QStringLiteral("CH/")), files, QString(),
                 true);
    // The pump runs once after each listed file, whether that file was read or skipped.
    eventpump::Throttled pump(25, false);
    for (const QString& path : std::as_const(files)) {
        if (!path.endsWith(QLatin1String(".sdt"), Qt::CaseInsensitive))
            continue;
        // A StoreError skips the rest of that file, but names appended from its earlier lines stay
        // in the result.
        try {
            const StoreFileView file(path);
            forEachLine(file.data(), file.size(), f.layout.lineLen(), [&](const char* p, qsizetype n) {
                // An empty line adds nothing; returning true keeps the walk going in every case.
                if (n > 0)
                    out.append({listedName(trimmedField(p, n, f.kana)), listedName(trimmedField(p, n, f.ryaku)),
                                chiText(trimmedField(p, n, f.code)),
                                Cnv_TozaiCD_Name(chiText(trimmedField(p, n, f.tozai))),
                                chiText(trimmedField(p, n, f.syotai))});
                return true;
            });
        } catch (const StoreError&) {
            unreadable << path;
        }
        pump.pump();
    }
    return out;
}

QList<ChiName> Rd_Hkn_File(const QString& path, QStringList& unreadable)
{
    // A missing file is not reported; only a file that exists but cannot be opened or read goes
    // into unreadable.
    if (!QFileInfo::exists(path))
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        unreadable << path;
        return {};
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        unreadable << path;
        return {};
    }
    return hknNames(bytes);
}

QList<ChiName> hknNames(const QByteArray& bytes)
{
    QList<ChiName> out;
    forEachLine(bytes, [&](const char* p, qsizetype n) {
        // The whole line is trimmed before splitting so a CR or leading blanks do not become
        // fields; each field is trimmed again afterwards.
        const QStringList fields = commaTextFields(trimLowText(cp932::decode(p, n)));
        if (fields.size() >= 5)
            out.append({trimLowText(fields[0]), trimLowText(fields[1]), trimLowText(fields[2]),
                        trimLowText(fields[3]), trimLowText(fields[4])});
        return true;
    });
    return out;
}

QByteArray Mk_Hkn_File(const QList<QStringList>& rows)
{
    QString s;
    for (const QStringList& row : rows) {
        QStringList fields;
        // row.value gives an empty string past the row's end, so every line has exactly five
        // fields, and columns past the fifth are dropped.
        for (int i = 0; i < 5; ++i)
            fields << quoted(row.value(i));
        s += fields.join(u',') + QStringLiteral("\r\n");
    }
    return Cnv_Uni_SJIS(s);
}

QByteArray Chj_List_Line(const ChiName& n)
{
    // Widths give the offsets the readers use: kana 30 plus a space puts the short name at byte
    // 31, and 31 + 8 + 1 puts the code at byte 40.
    auto pad = [](const QString& s, int w) { return Pad_Ansi_Right(Cnv_Uni_SJIS(s), w); };
    return pad(n.kana, 30) + ' ' + pad(n.ryaku, 8) + ' ' + pad(n.code, 5) + ' ' + pad(n.tozai, 4) + ' '
           + pad(n.syotai, 20);
}

QByteArray Chj_Direct_Line()
{
    return Chj_List_Line({QStringLiteral("[直接入力]"), QString(), QStringLiteral("00000"), QStringLiteral("**"), {}});
}

QList<QByteArray> Set_Chj_List(ChiKind kind, QStringList& unreadable)
{
    QList<QByteArray> lines;
    for (const ChiName& n : Rd_Store_Names(kind, unreadable))
        lines << Chj_List_Line(n);
    for (const ChiName& n : Rd_Hkn_File(Hkn_File_Path(kind), unreadable))
        lines << Chj_List_Line(n);
    // The sort is by raw bytes and keeps duplicates, so a name found in both sources is listed
    // twice.
    std::sort(lines.begin(), lines.end());
    // The direct-input line stays first whatever the names sort before it.
    lines.prepend(Chj_Direct_Line());
    return lines;
}

int Sch_List_Name(const QList<QByteArray>& lines, const QString& text)
{
    const QString t = text.trimmed();
    // Text starting with "[" is refused, so typing the direct-input label never selects a line.
    if (t.isEmpty() || t.startsWith(u'['))
        return -1;
    const QByteArray b = Cnv_Uni_SJIS(t);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].left(31).startsWith(b) || lines[i].mid(31, 9).startsWith(b))
            return int(i);
    return -1;
}

QString Chj_Line_Ryaku(const QByteArray& line)
{
    // The offsets are those Chj_List_Line writes: the short name at 31 for 8 bytes, the code at 40
    // for 5.
    return Cnv_SJIS_Uni(Trm_Ansi_Both(line.mid(31, 8)));
}

QString Chj_Line_Code(const QByteArray& line)
{
    return Cnv_SJIS_Uni(Trm_Ansi_Both(line.mid(40, 5)));
}

QString Cut_SJIS_Bytes(const QString& s, int bytes)
{
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < s.size();) {
        // A surrogate pair is measured and copied as one character, so it is never split.
        const qsizetype len = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        const QString ch = s.mid(i, len);
        used += int(Cnv_Uni_SJIS(ch).size());
        // The cut happens at the first character that overflows, even if a later, narrower
        // character would still fit: "abア" with 3 bytes gives "ab", since ア takes two.
        if (used > bytes)
            break;
        out += ch;
        i += len;
    }
    return out;
}
