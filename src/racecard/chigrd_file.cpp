/*
 * Writes and reads the race file. Chi_Race_File_Bytes writes a CSV header line led by a two-byte
 * "＃" and one fixed-width line per entrant. Chi_Parse_Race_File reads the entrant fields back by
 * byte position. For short-form lines it leaves the trainer to Chi_Fill_Short_Form, which needs
 * the parsed date and so runs after a successful parse.
 */
#include "racecard/chigrd_file.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "racecard/chigrd.h"
#include "store/text_helpers.h"

#include <climits>

namespace {

// Byte widths of the written fields, and where each is read back (1-based, length).
constexpr int kWidths[kChiCols] = {5, 28, 5, 5, 11, 9, 6, 9, 5};
// Each read field starts where the written widths put it (1, 1+5=6, 6+28=34, ...). Fields 2-7 are
// read one byte short of their width, leaving out the blank between fields, so a changed width
// needs all three tables changed.
constexpr int kReadFrom[kChiCols] = {1, 6, 34, 39, 44, 55, 64, 70, 79};
constexpr int kReadLen[kChiCols] = {5, 28, 4, 4, 10, 8, 5, 8, 5};

const QByteArray kSharp = QByteArrayLiteral("\x81\x94"); // "＃"

QByteArray csvQuoted(const QString& value)
{
    // Inner quotes are doubled after the Shift-JIS conversion: ab"c is written as "ab""c".
    return '"' + Cnv_Uni_SJIS(value.trimmed()).replace('"', "\"\"") + '"';
}

QString twoDigits(const QString& text, int min)
{
    // No text parses to INT_MIN, so it stands for "not a number".
    const int v = numfmt::strToIntDef(text.trimmed(), INT_MIN);
    // " 7" gives "07"; "0" with min 1, or "abc", gives an empty text.
    return v != INT_MIN && v >= min ? numfmt::zeroPad(v, 2) : QString();
}

QString fileField(const QByteArray& line, int from, int len)
{
    return cp932::decode(Trm_Ansi_Both(line.mid(from - 1, len)));
}

bool parseHeader(const QByteArray& line, ChiRaceFile& file)
{
    // The first field still begins with "＃", which takes two bytes in Shift-JIS, so in "＃20240315"
    // the date sits at bytes 3-10. A part that does not parse gives -1 and so an invalid date.
    const QStringList f = Chi_Split_Csv(cp932::decode(Trm_Ansi_Both(line)));
    const QByteArray first = Cnv_Uni_SJIS(f.value(0));
    auto num = [&](int from, int len) { return numfmt::strToIntDef(QString::fromLatin1(first.mid(from - 1, len)), -1); };
    const QDate date(num(3, 4), num(7, 2), num(9, 2));
    if (!date.isValid())
        return false;
    file.date = date;
    file.jyoName = f.value(1).trimmed();
    file.dist = f.value(2).trimmed();
    file.raceName = f.value(3).trimmed();
    file.raceNum = f.value(4).trimmed();
    // "0930" gives hour "09" and minute "30"; an empty time leaves both empty.
    const QString time = f.value(5).trimmed();
    file.hour = time.left(2);
    file.minute = time.mid(2, 2);
    return true;
}

} // namespace

QStringList Chi_Split_Csv(const QString& Line)
{
    QStringList out;
    QString cur;
    bool inQuotes = false;
    // A quote outside quotes opens a quoted run even mid-field; inside, a doubled quote adds one
    // quote and a single one closes the run: a,"b,c","""" gives a | b,c | ". The last field is
    // always appended, so an empty line gives one empty field.
    for (qsizetype i = 0; i < Line.size(); ++i) {
        const QChar c = Line[i];
        if (inQuotes) {
            if (c != u'"')
                cur += c;
            else if (i + 1 < Line.size() && Line[i + 1] == u'"')
                cur += Line[++i];
            else
                inQuotes = false;
        } else if (c == u'"') {
            inQuotes = true;
        } else if (c == u',') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

QByteArray Chi_Header_Line(const QDate& Date, const QString& JyoName, const QString& Dist, const QString& RaceName,
                           const QString& RaceNum, const QString& Hour, const QString& Minute)
{
    const QString hour = twoDigits(Hour, 1), minute = twoDigits(Minute, 0);
    // A minute without its hour would read back as the hour.
    const QString time = hour.isEmpty() || minute.isEmpty() ? QString() : hour + minute;
    return kSharp + Date.toString(QStringLiteral("yyyyMMdd")).toLatin1() + ',' + csvQuoted(JyoName) + ','
           + csvQuoted(Dist) + ',' + csvQuoted(RaceName) + ",\"" + twoDigits(RaceNum, 1).toLatin1() + "\",\""
           + time.toLatin1() + '"';
}

QByteArray Chi_Entrant_Line(const QStringList& Cells)
{
    QByteArray line;
    // Cells past the list's end are written as blanks, so an empty list gives 83 blank bytes.
    for (int c = 0; c < kChiCols; ++c)
        line += Pad_Ansi_Right(Cnv_Uni_SJIS(Cells.value(c)), kWidths[c]);
    return line;
}

QByteArray Chi_Race_File_Bytes(const ChiRaceFile& File)
{
    QByteArray out = Chi_Header_Line(File.date, File.jyoName, File.dist, File.raceName, File.raceNum, File.hour,
                                     File.minute)
                     + "\r\n";
    for (const QStringList& row : File.rows)
        out += Chi_Entrant_Line(row) + "\r\n";
    // That blank line is skipped when read back, so a file written without rows parses to no rows.
    if (File.rows.isEmpty())
        out += Chi_Entrant_Line({}) + "\r\n";
    return out;
}

bool Chi_Parse_Race_File(const QByteArray& Bytes, ChiRaceFile& File, QString& Error)
{
    // Parsed into a copy, so a failed date leaves File as it was; without any header line, the
    // date and texts File already held are kept.
    ChiRaceFile file = File;
    file.rows.clear();
    file.shortForm.clear();
    for (QByteArray line : Bytes.split('\n')) {
        // Split on LF with any CR dropped, so lines ending in LF alone read too.
        if (line.endsWith('\r'))
            line.chop(1);
        if (Trm_Ansi_Both(line).isEmpty())
            continue;
        if (line.startsWith(kSharp)) {
            if (!parseHeader(line, file)) {
                Error = QStringLiteral("日付を読み取れません：") + cp932::decode(Trm_Ansi_Both(line));
                return false;
            }
            continue;
        }
        QStringList row;
        for (int c = 0; c < kChiCols; ++c)
            row << fileField(line, kReadFrom[c], kReadLen[c]);
        // Short form means every byte from 54, just after KettoNum, to 83 is blank, which also
        // holds for a line of 53 bytes or fewer.
        const bool isShort = Trm_Ansi_Both(line.mid(53, 30)).isEmpty();
        if (isShort) {
            row[5] = QStringLiteral("**");
            row[6] = QStringLiteral("00000");
        }
        file.rows << row;
        file.shortForm << isShort;
    }
    File = file;
    return true;
}

void Chi_Fill_Short_Form(ChiRaceFile& File)
{
    const QString date = File.date.toString(QStringLiteral("yyyyMMdd"));
    for (int i = 0; i < File.rows.size(); ++i) {
        if (!File.shortForm.value(i))
            continue;
        // The padded text goes back to Shift-JIS so it can be cut by bytes: 8 for the name, then 5
        // for the code.
        const QByteArray t = Cnv_Uni_SJIS(Get_Chokyosi_Rdt(date, File.rows[i][4]));
        File.rows[i][7] = cp932::decode(Trm_Ansi_Both(t.mid(0, 8)));
        File.rows[i][8] = cp932::decode(Trm_Ansi_Both(t.mid(8, 5)));
    }
}
