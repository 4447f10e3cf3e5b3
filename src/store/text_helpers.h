#pragma once
// Text helpers: the bridge between Unicode text and the Shift-JIS byte lines of the store.
// Text is QString; a Shift-JIS byte string is QByteArray. Blanks are the half-width space and
// the full-width space (0x81 0x40) only.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstring>

QByteArray Cnv_Uni_SJIS(const QString& S);
// Plain Shift-JIS decoding, the way back from the store's bytes.
QString Cnv_SJIS_Uni(const QByteArray& S);

QString Rep_SJIS_All(const QString& S, const QString& OldPattern, const QString& NewPattern);
QString Cpy_SJIS_Str(const QString& S, int From, int Count);

// S without the half-width and full-width blanks at both ends, every other character as it is
// (one code page 932 lacks too, which Trm_SJIS_Both would make '?').
QString trimmedBlanks(const QString& S);
QString Trm_SJIS_Left(const QString& S);
QString Trm_SJIS_Right(const QString& S);
QString Trm_SJIS_Both(const QString& S);
QByteArray Trm_Ansi_Left(const QByteArray& S);
QByteArray Trm_Ansi_Right(const QByteArray& S);
QByteArray Trm_Ansi_Both(const QByteArray& S);

QString Pad_SJIS_Right(const QString& S, int Width);
QByteArray Pad_Ansi_Right(const QByteArray& S, int Width);
QString Pad_SJIS_Left(const QString& S, int Width);

QString Cnv_Str_HalfWidth(const QString& S);
QString Cnv_Str_FullWidth(const QString& S);
QString Cnv_Num_Circled(const QString& S);
QString Fmt_Num_Comma(const QString& S, int Digits);
QString Nrm_Kana_Name(const QString& S);
QString Fmt_Date_Sep(const QDateTime& D, const QString& Sep);
QString Fmt_Date_Sep(const QDate& D, const QString& Sep);
QString Fmt_DateTime_Sep(const QDateTime& D, const QString& Sep);
int Cnv_Time_Tenths(const QString& T);
// The same on the Shift-JIS bytes of a time.
int Cnv_Time_Tenths(QByteArrayView T);
int Rnd_Float(long double X);

// The text of a field of a stored line, read by one of the store's byte readers (Get_RA_FieldA
// ...) and trimmed of blanks at both ends; empty for an empty line.
QString lineField(const QByteArray& line, QByteArray (*get)(const QByteArray&, const QString&), const QString& name);
QString lineField(const QByteArray& line, QByteArray (*get)(const QByteArray&, const QString&), const char* name);

// Byte-level building blocks shared with the store's line builder.
namespace sjis {
// True when the eight bytes at p are half-width blanks: one compare passes over eight of a long run.
inline bool eightBlanks(const char* p)
{
    quint64 w;
    std::memcpy(&w, p, 8);
    return w == 0x2020202020202020ull;
}
// Start of the run of blanks that ends b[from..n), or n when the last character is no blank.
qsizetype trailingBlankStart(const char* b, qsizetype from, qsizetype n);
// [begin, end) of the value of b[0..n) without blanks at either end. The right walk goes by
// characters, so the trail byte of a two-byte character is never taken for a blank.
void trimBounds(const char* b, qsizetype n, qsizetype& begin, qsizetype& end);
// The value of v without blanks at either end, viewed in place.
inline QByteArrayView trimmed(QByteArrayView v)
{
    qsizetype begin, end;
    trimBounds(v.data(), v.size(), begin, end);
    return v.sliced(begin, end - begin);
}
inline bool isAscii(QByteArrayView v)
{
    for (const char c : v)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}
// Copies v to `to` and returns the end; an empty view, whose data may be null, copies nothing.
inline char* put(char* to, QByteArrayView v)
{
    if (!v.isEmpty())
        std::memcpy(to, v.data(), size_t(v.size()));
    return to + v.size();
}
// Up to n bytes of v from pos on, as QByteArray::mid cuts them.
inline QByteArrayView mid(QByteArrayView v, qsizetype pos, qsizetype n)
{
    pos = qBound<qsizetype>(0, pos, v.size());
    return v.sliced(pos, qMin(n, v.size() - pos));
}
// Appends the trimmed value of b[0..n) to out and pads it with spaces to `width` bytes.
void appendPadded(QByteArray& out, const char* b, qsizetype n, int width);
} // namespace sjis
