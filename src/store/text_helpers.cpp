/*
 * Text helpers for Shift-JIS (cp932) text: most QString functions encode to cp932 bytes, work on
 * those bytes so that positions, widths and counts are in bytes, and decode the result back.
 * Trimming treats the half-width blank 0x20 and the full-width blank 0x81 0x40 as blanks, and
 * walks characters only when a trailing 0x40 could be the second byte of some other character. The
 * rest converts character width, formats numbers, dates and circled numbers, parses times into
 * tenths and reads trimmed fields from stored lines.
 */
#include "store/text_helpers.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "platform/widthmap.h"

#include <algorithm>
#include <climits>
#include <cstring>

QByteArray Cnv_Uni_SJIS(const QString& S)
{
    return cp932::encode(S);
}

QString Cnv_SJIS_Uni(const QByteArray& S)
{
    return cp932::decode(S);
}

// Matching is on bytes and resumes after each match, so matches never overlap: replacing "aa" in
// "aaa" changes one pair. An empty pattern would match at every position, so S comes back
// unchanged.
QString Rep_SJIS_All(const QString& S, const QString& OldPattern, const QString& NewPattern)
{
    const QByteArray s = Cnv_Uni_SJIS(S);
    const QByteArray oldP = Cnv_Uni_SJIS(OldPattern);
    if (oldP.isEmpty())
        return S;
    const QByteArray newP = Cnv_Uni_SJIS(NewPattern);
    QByteArray out;
    out.reserve(s.size());
    qsizetype from = 0;
    for (qsizetype p; (p = s.indexOf(oldP, from)) >= 0; from = p + oldP.size()) {
        out.append(s.constData() + from, p - from);
        out.append(newP);
    }
    out.append(s.constData() + from, s.size() - from);
    return Cnv_SJIS_Uni(out);
}

// From is a 1-based byte position (below 1 means the first byte) and Count counts bytes, not
// characters; a negative Count or a start past the end gives an empty string. Example: "abc", From
// 2, Count 5 gives "bc".
QString Cpy_SJIS_Str(const QString& S, int From, int Count)
{
    const QByteArray s = Cnv_Uni_SJIS(S);
    if (Count < 0)
        return QString();
    qsizetype start = From < 1 ? 0 : From - 1;
    if (start >= s.size())
        return QString();
    return Cnv_SJIS_Uni(s.mid(start, Count));
}

namespace sjis {

// Returns where the run of trailing blanks in [from, n) starts, or n when there is none. Example:
// "ab  " with from 0 and n 4 gives 2.
qsizetype trailingBlankStart(const char* b, qsizetype from, qsizetype n)
{
    // A byte 0x20 is never the second byte of a character, so half-width blanks at the end need
    // no walk; only a last byte 0x40 may be the second half of a full-width blank.
    qsizetype end = n;
    // Eight blanks at a time first: stored fields often end in long runs of them.
    while (end - from >= 8 && eightBlanks(b + end - 8))
        end -= 8;
    while (end > from && b[end - 1] == ' ')
        --end;
    // A last byte other than 0x40 cannot end a full-width blank, so the half-width trim above is
    // the whole answer.
    if (end == from || b[end - 1] != 0x40)
        return end;
    // Characters are counted from `from`, so a trail byte 0x81 0x40 inside "ａ@" is no blank.
    qsizetype blankFrom = n;
    // blankFrom marks the start of the current run of blanks and is reset to n by any other
    // character, so after the walk it is the start of the final run.
    for (qsizetype k = from; k < n;) {
        const int l = cp932::charLen(b, k, n);
        const unsigned char c = static_cast<unsigned char>(b[k]);
        const bool blank = (l == 1 && c == 0x20)
            || (l == 2 && c == 0x81 && static_cast<unsigned char>(b[k + 1]) == 0x40);
        if (!blank)
            blankFrom = n;
        else if (blankFrom == n)
            blankFrom = k;
        k += l;
    }
    return blankFrom;
}

// The leading walk needs no character decoding because every position it reaches is the start of a
// character. end is searched from begin, so end >= begin, and an all-blank input gives begin ==
// end == n.
void trimBounds(const char* b, qsizetype n, qsizetype& begin, qsizetype& end)
{
    qsizetype i = 0;
    while (i < n) {
        if (b[i] == ' ')
            ++i;
        else if (i + 1 < n && static_cast<unsigned char>(b[i]) == 0x81 && b[i + 1] == 0x40)
            i += 2;
        else
            break;
    }
    begin = i;
    end = trailingBlankStart(b, begin, n);
}

// A field longer than width is appended whole, not cut. Example: "  ab " with width 4 gives "ab
// ".
void appendPadded(QByteArray& out, const char* b, qsizetype n, int width)
{
    qsizetype begin, end;
    trimBounds(b, n, begin, end);
    out.append(b + begin, end - begin);
    if (end - begin < width)
        out.append(width - (end - begin), ' ');
}

} // namespace sjis

QByteArray Trm_Ansi_Left(const QByteArray& S)
{
    qsizetype begin, end;
    sjis::trimBounds(S.constData(), S.size(), begin, end);
    // Only the leading blanks go; the trailing ones stay.
    return S.mid(begin);
}

QByteArray Trm_Ansi_Right(const QByteArray& S)
{
    return S.left(sjis::trailingBlankStart(S.constData(), 0, S.size()));
}

QByteArray Trm_Ansi_Both(const QByteArray& S)
{
    qsizetype begin, end;
    sjis::trimBounds(S.constData(), S.size(), begin, end);
    return S.mid(begin, end - begin);
}

// Works on UTF-16 characters with no cp932 round trip. The reverse search stops at b, so an
// all-blank string gives an empty result.
QString trimmedBlanks(const QString& S)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\u3000'; };
    const auto b = std::find_if_not(S.cbegin(), S.cend(), blank);
    const auto e = std::find_if_not(S.crbegin(), std::make_reverse_iterator(b), blank).base();
    return QString(b, e - b);
}

QString Trm_SJIS_Left(const QString& S)
{
    return Cnv_SJIS_Uni(Trm_Ansi_Left(Cnv_Uni_SJIS(S)));
}

QString Trm_SJIS_Right(const QString& S)
{
    return Cnv_SJIS_Uni(Trm_Ansi_Right(Cnv_Uni_SJIS(S)));
}

QString Trm_SJIS_Both(const QString& S)
{
    return Cnv_SJIS_Uni(Trm_Ansi_Both(Cnv_Uni_SJIS(S)));
}

QByteArray Pad_Ansi_Right(const QByteArray& S, int Width)
{
    QByteArray out;
    out.reserve(qMax<qsizetype>(Width, S.size()));
    sjis::appendPadded(out, S.constData(), S.size(), Width);
    return out;
}

QString Pad_SJIS_Right(const QString& S, int Width)
{
    return Cnv_SJIS_Uni(Pad_Ansi_Right(Cnv_Uni_SJIS(S), Width));
}

// Right-aligns the trimmed bytes in Width by prepending spaces; a longer value is kept whole.
QString Pad_SJIS_Left(const QString& S, int Width)
{
    QByteArray v = Trm_Ansi_Both(Cnv_Uni_SJIS(S));
    if (v.size() < Width)
        v.prepend(QByteArray(Width - v.size(), ' '));
    return Cnv_SJIS_Uni(v);
}

QString Cnv_Str_HalfWidth(const QString& S)
{
    return widthmap::toHalfWidth(S);
}

QString Cnv_Str_FullWidth(const QString& S)
{
    return widthmap::toFullWidth(S);
}

// Half-width conversion comes first, so full-width digits count too. Only exactly two digits from
// 01 to 20 map to circled numbers: "07" gives U+2466, while "7" or "21" give "**".
QString Cnv_Num_Circled(const QString& S)
{
    QString s = Cnv_Str_HalfWidth(S);
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    s = s.mid(b, e - b);
    auto digit = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
    if (s.size() == 2 && digit(s.at(0)) && digit(s.at(1))) {
        const int n = (s.at(0).unicode() - '0') * 10 + (s.at(1).unicode() - '0');
        if (n >= 1 && n <= 20)
            return QString(QChar(0x2460 + n - 1));
    }
    return QStringLiteral("**");
}

QString Fmt_Num_Comma(const QString& S, int Digits)
{
    return numfmt::formatNumber(numfmt::strToFloatDef(S, 0.0), Digits);
}

// Small katakana become their full-size letters before full-width conversion, so ッ and ツ give the
// same result.
QString Nrm_Kana_Name(const QString& S)
{
    QString s = S;
    for (QChar& c : s) {
        switch (c.unicode()) {
        case 0x30C3: c = QChar(0x30C4); break; // ッ -> ツ
        case 0x30A1: c = QChar(0x30A2); break; // ァ -> ア
        case 0x30A3: c = QChar(0x30A4); break; // ィ -> イ
        case 0x30A5: c = QChar(0x30A6); break; // ゥ -> ウ
        case 0x30A7: c = QChar(0x30A8); break; // ェ -> エ
        case 0x30A9: c = QChar(0x30AA); break; // ォ -> オ
        case 0x30E3: c = QChar(0x30E4); break; // ャ -> ヤ
        case 0x30E5: c = QChar(0x30E6); break; // ュ -> ユ
        case 0x30E7: c = QChar(0x30E8); break; // ョ -> ヨ
        default: break;
        }
    }
    return Cnv_Str_FullWidth(s);
}

QString Fmt_Date_Sep(const QDate& D, const QString& Sep)
{
    return numfmt::zeroPad(D.year(), 4) + Sep + numfmt::zeroPad(D.month(), 2) + Sep
        + numfmt::zeroPad(D.day(), 2);
}

QString Fmt_Date_Sep(const QDateTime& D, const QString& Sep)
{
    return Fmt_Date_Sep(D.date(), Sep);
}

QString Fmt_DateTime_Sep(const QDateTime& D, const QString& Sep)
{
    const QTime t = D.time();
    return Fmt_Date_Sep(D.date(), Sep) + QLatin1Char(' ') + numfmt::zeroPad(t.hour(), 2) + QLatin1Char(':')
        + numfmt::zeroPad(t.minute(), 2) + QLatin1Char(':') + numfmt::zeroPad(t.second(), 2);
}

int Cnv_Time_Tenths(const QString& T)
{
    return Cnv_Time_Tenths(QByteArrayView(Cnv_Uni_SJIS(T)));
}

// Four or more bytes hold the minute in the first byte and tenths in the next three, with any
// further bytes ignored. Example: "1234" gives 1 * 600 + 234 = 834. A part that does not parse as
// an int counts as -100, so "x234" gives -59766.
int Cnv_Time_Tenths(QByteArrayView T)
{
    const auto number = [](QByteArrayView v) {
        qint64 n;
        return numfmt::tryParseInt(v.data(), v.size(), n) && n >= INT_MIN && n <= INT_MAX ? int(n) : -100;
    };
    // Three characters or fewer have no minute.
    if (T.size() <= 3)
        return number(T);
    return number(T.first(1)) * 600 + number(T.sliced(1, qMin<qsizetype>(3, T.size() - 1)));
}

int Rnd_Float(long double X)
{
    return static_cast<int>(numfmt::roundHalfAway(X));
}

// An empty line returns an empty string without calling get; otherwise the field's bytes lose
// their blanks on both sides and are decoded.
QString lineField(const QByteArray& line, QByteArray (*get)(const QByteArray&, const QString&), const QString& name)
{
    if (line.isEmpty())
        return QString();
    return Cnv_SJIS_Uni(Trm_Ansi_Both(get(line, name)));
}

QString lineField(const QByteArray& line, QByteArray (*get)(const QByteArray&, const QString&), const char* name)
{
    return lineField(line, get, QString::fromLatin1(name));
}
