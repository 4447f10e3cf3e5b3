#pragma once
// Who wrote each line of a settings file, and so how the line is read.
//
// The bytes of a short line cannot say who wrote them: the same bytes are half-width kana in
// Shift-JIS and a letter in UTF-8 (ﾎｱ and α). The program knows which lines it wrote, so every
// settings file it saves starts with a comment line, its record: the encoding the program wrote
// the file in and a short digest of the text of each line beyond ASCII that it wrote, tagged with
// the encoding it wrote that line in, besides the lines someone else wrote that read both ways,
// tagged with the encoding the program read them in then. A copy of the file carries it.
//
// A line whose text, read in the encoding its digest is tagged with, has that digest is the
// program's own (or one it read so before), read as it was written whatever its text looks like.
// One that has the digest of a line the program wrote, read in the other encoding, was converted
// by an editor: an editor that saved the whole file so, which tells the file's encoding from then
// on. Every other line beyond ASCII is someone else's, typed since: one that is text in one
// encoding alone is read in it; one that reads both ways by its own text where that is clear,
// else in the encoding of the session the program runs in (or, in a file an editor converted,
// in the file's), which is what this program's user types in. A record that is missing, damaged
// or matches no line decides nothing: such a file is read by the guess (cp932::writtenInUtf8).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace inilines {

enum class Origin : char {
    Typed,   // someone else's, since the program last saved the file (or the file has no record)
    Kept,    // someone else's, read so when the program last saved the file
    Program, // the program's own, as it wrote it or as an editor converted it
};

// A line of the file that holds a byte beyond ASCII.
struct Line {
    qsizetype from = 0, length = 0; // its bytes in the file, the line end left out
    bool utf8 = false;              // read in UTF-8
    bool both = false;              // text in both encodings, so that its other reading is a text too
    Origin origin = Origin::Typed;
};

struct Reading {
    qsizetype body = 0;  // where the lines after a byte-order mark and the record line begin
    bool record = false; // a sound record leads the file: the program saved it
    bool utf8 = false;   // the file's encoding, the one the program adds lines in
    QList<Line> lines;   // the lines after body that hold a byte beyond ASCII, in order
};

// How the lines of `file` are read; sessionUtf8: the session's user types UTF-8 (sessionTypesUtf8).
Reading read(QByteArrayView file, bool sessionUtf8);

// A line of the file that the record names: its text as read, in which encoding, and whether the
// program wrote it.
struct Entry {
    QString text;
    bool utf8 = false;
    bool program = false;
};

// The record line (without its line end) of a file in UTF-8 or not whose lines beyond ASCII that
// the record names are `entries`.
QByteArray recordLine(bool fileUtf8, const QList<Entry>& entries);

// Whether the user of this session types UTF-8: unless the locale (LC_ALL, LC_CTYPE, LANG, the
// first that is set) names a Japanese code page.
bool sessionTypesUtf8();

} // namespace inilines
