#pragma once
// Shift-JIS (Windows code page 932) conversion, the one codec of the program.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace cp932 {

// Unicode text to code page 932. Code points that Linux input methods produce for CP932
// characters are folded first (wave dash, minus sign ...); a character without a CP932 form
// becomes the single byte '?'.
QByteArray encode(const QString& s);
QByteArray encode(const QChar* s, qsizetype len);

// Whether every character of s has a code page 932 form (folded as encode() folds them): what a
// file that must be Shift-JIS can hold of it.
bool canEncode(const QString& s);
// Whether code page 932 holds s exactly: its encoding decodes to s again (no '?', no folded
// code point).
bool carries(const QString& s);

// Code page 932 to Unicode. An invalid byte sequence decodes to a substitute character.
QString decode(const QByteArray& b);
QString decode(const char* b, qsizetype len);

// Whether the bytes are UTF-8 text: every byte beyond ASCII in a well-formed sequence of UTF-8
// (no overlong form, no surrogate, nothing beyond U+10FFFF).
bool isUtf8(QByteArrayView b);
// The length of the longest UTF-8 sequence in b (1 for ASCII), or 0 when b is no UTF-8 text.
int longestUtf8Sequence(QByteArrayView b);
// Whether every byte of b is part of a character of code page 932's form: ASCII, a half-width
// kana, or a lead byte with its trail byte.
bool isCp932Text(QByteArrayView b);
// Whether b is code page 932 text whose every character is one the code page maps: of its form,
// and no pair that decodes to a substitute or to a user-defined character (what UTF-8 of
// three bytes often makes of a pair).
bool isMappedCp932(QByteArrayView b);

// A line of a file that holds a byte beyond ASCII, and the encodings it is text in.
struct TypedLine {
    qsizetype from = 0, length = 0; // its bytes in the file, the line end left out
    bool utf8 = false;              // UTF-8 text (isUtf8)
    bool sjis = false;              // code page 932 text whose every character maps (isMappedCp932)
    bool inUtf8 = false;            // of a line of both: read in UTF-8 (writtenInUtf8)
    int lean = 0;                   // of a line of both: the price of its UTF-8 reading over its other
};

// Whether a file meant to be code page 932 was written in UTF-8 (a user's editor): it starts with
// UTF-8's byte-order mark, or its lines beyond ASCII are likelier a Japanese user's text in UTF-8.
// A line that is text in one encoding only (of code page 932's form, for it) counts for that
// encoding, as an editor of that encoding likely wrote the file; the lines that read both ways
// count by the likelier text: a misreading of code page 932 as UTF-8 gives rare kanji, stray
// ASCII letters beside symbols, scripts no such settings hold (Thaana, Hebrew, IPA) and lone
// accented or Cyrillic letters; one of UTF-8 as code page 932 gives half-width kana out of their
// place in a word and odd kanji among the letters. Pure ASCII reads the same in both and counts as
// code page 932, and so does a tie. With `lines`, it gets b's lines beyond ASCII, in order; a line
// that reads both ways is read by its own text where that is clear, as a line typed into the file
// by an editor of the other encoding is: the file's other lines weigh at most as one line of one
// encoding alone, those of a standard mark (mrk1=◎, which the program writes into every file)
// nothing; a file with a byte-order mark reads every such line in UTF-8.
bool writtenInUtf8(QByteArrayView b, QList<TypedLine>* lines = nullptr);
// Whether a line of a file in UTF-8 (or not) is read in UTF-8: one that reads both ways as
// writtenInUtf8 decided; one that is text in one encoding only in that one (an editor of that
// encoding typed it); one of neither in the file's.
inline bool readInUtf8(const TypedLine& l, bool fileInUtf8)
{
    if (l.utf8 && l.sjis)
        return l.inUtf8;
    return fileInUtf8 ? l.utf8 || !l.sjis : l.utf8 && !l.sjis;
}

// True for a byte that starts a two-byte character.
inline bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool isTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Length in bytes of the character that starts at b[i] (1 or 2), given n bytes in all.
inline int charLen(const char* b, qsizetype i, qsizetype n)
{
    return (isLeadByte(static_cast<unsigned char>(b[i])) && i + 1 < n
            && isTrailByte(static_cast<unsigned char>(b[i + 1]))) ? 2 : 1;
}

// The largest k <= want such that b[0..k) ends on a character boundary.
qsizetype boundaryAtOrBefore(const char* b, qsizetype n, qsizetype want);

} // namespace cp932
