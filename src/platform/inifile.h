#pragma once
// The settings file: an INI text file in Shift-JIS with CR LF line ends. Each line is read in the
// encoding it was written in (inilines.h): the program's own lines as the file's record says it
// wrote them, a line someone else typed by its own text or, where that is not clear, by who
// typed it. A file a user's editor saved in UTF-8 is read and written in UTF-8. A save rewrites
// only the lines whose values change, each in the file's encoding, or in UTF-8 where Shift-JIS
// cannot carry its text; every other line is kept byte for byte, so that a value the program only
// read is never written back as it misread it. A save that changes a line also writes the
// record, the file's first line, saying which lines the program wrote (in a file of ASCII alone
// only where it had one).
//
// Section and key names match without regard to case; a value is the text after the first "="
// with blanks at both ends removed; a missing section or key reads as empty text. Writing a key
// rewrites that one line in place (a key written with the value it holds leaves its line as it
// is), adds a missing key after the last key of its section and a missing section at the end of
// the file. The first of two sections or keys with the same name is the one read and written.
//
// A value a line break may have split (an editor that wraps long lines) has a reading and a write
// of its own, which take the lines it runs on to as part of it; a key added after it goes after
// those lines.
//
// Reading accepts CR LF, LF and CR line ends and skips a UTF-8 byte-order mark before the first
// line (both kept as they are when the file is saved); lines the class adds end in CR LF. Names
// are indexed once per load, so a look-up does not walk the file, and loading, writing a key and
// saving take time in proportion to the file's size.
//
// Several programs may write one file: a save applies the keys written since the last load or
// save to the file as it is on disk just before it replaces it (saveMergedFile), so a key another
// program saved meanwhile is kept; the programs of one user on one machine save one at a time
// (SaveLock).
#include "platform/inilines.h"
#include "platform/savefile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class IniFile {
public:
    // Reads the file (see load()). `link`: what a save makes of a symbolic link at the file's name
    // (see LinkAtName); a load reads the file a link leads to either way.
    explicit IniFile(const QString& path, LinkAtName link = LinkAtName::NotFollowed);

    // Reads the file again, dropping unsaved changes. A missing file gives an empty file and
    // true; false when an existing file cannot be read (errorString() says why).
    bool load();
    // The result of the last load().
    bool loaded() const { return m_loaded; }
    // Writes the file whole through a temporary file, creating it when missing. Holding the
    // file's lock, it reads the file again and, when another program changed it since this
    // object last read or saved it, applies this object's writes since then to the new content;
    // so again when another computer saves it before the rename. False when another program keeps
    // it locked or it cannot be read or written; the file on disk is then left as it was and the
    // writes stay to be saved.
    [[nodiscard]] bool save();
    // save(), when `agree` agrees with the file as it is on disk just before this object's writes
    // go onto it (read under the lock, and again in each merge round). When it does not, nothing
    // is written, the result is true (nothing failed) and the writes stay to be saved; agree
    // records why for its caller. With `left`, a save agree agrees with replaces the file even
    // where the writes leave its bytes as they are, so that another program can tell this save
    // from its own, and sets *left to the file it put in place (NewFile).
    [[nodiscard]] bool save(const std::function<bool(const IniFile& onDisk)>& agree, FileStamp* left = nullptr);

    QString readString(const QString& section, const QString& key) const;
    // The value as readString() reads it and, where someone else typed its line and the line
    // reads both ways, its other reading when that differs: what a folder's value may name.
    QStringList readings(const QString& section, const QString& key) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    // The value of the key's line joined with the lines after it that are neither a key line, a
    // section header nor a comment (";"), each with blanks at both ends removed; blank lines that
    // end that run are no part of it.
    QString readWrappedString(const QString& section, const QString& key) const;
    // Writes the key's line as writeString() does and removes the lines readWrappedString() joins
    // to it; the key's line takes the line end of the last line removed.
    void writeWrappedString(const QString& section, const QString& key, const QString& value);
    // Writes `value`, a number in decimal digits (a time stamp), unless the key holds a number of
    // as many digits that is not smaller; so again in a save's merge, onto the value another
    // program saved meanwhile: the larger stays, whatever the order of the two saves. A value of
    // another length or with other characters counts as none.
    void raiseString(const QString& section, const QString& key, const QString& value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;

    QString path() const { return m_path; }
    // Why the last load() or save() failed, in the user's words, for a message that names the file.
    QString errorString() const { return m_error; }

private:
    IniFile() = default;
    enum class End : char { None, CrLf, Lf, Cr };
    // A line: bytes of m_data, or a text of its own (m_own[off]) once written. Lines are chained
    // in file order, so adding one moves nothing.
    struct Line {
        qsizetype off = 0;
        qsizetype len = 0;
        qsizetype next = -1;
        bool own = false;  // its text is m_own[off]
        End end = End::None;
        bool utf8 = false; // read in UTF-8
        bool both = false; // its bytes read both ways
        inilines::Origin origin = inilines::Origin::Typed;
    };
    // The first section of a name: its header line and its last line with a key.
    struct Section {
        qsizetype header = 0;
        qsizetype lastKey = 0;
    };
    struct SectionRef {
        qsizetype id = -1;
    };
    // The first line of a key name in a section.
    struct KeyLine {
        qsizetype section = -1;
        qsizetype line = -1;
    };
    struct Write {
        QString section, key, value;
        bool wrapped = false; // by writeWrappedString()
        bool raise = false;   // by raiseString()
    };
    QByteArrayView text(qsizetype i) const;
    // The first line in file order, or -1: line 0, as a line is only ever added after another or
    // into an empty file.
    qsizetype first() const { return m_lines.isEmpty() ? -1 : 0; }
    // Takes `bytes` as the file's content and indexes it.
    void parse(QByteArray bytes);
    // The text of bytes of line i, read as the line is.
    QString textOf(qsizetype i, QByteArrayView bytes) const;
    // Registers the header line i of a section; -1 for a repeated name.
    qsizetype indexSection(qsizetype i);
    // Registers key line i of section id when it is the first of its name.
    void indexKey(qsizetype id, qsizetype i);
    qsizetype findSection(const QString& section) const;
    // The line of a key of section id, or -1.
    qsizetype findKey(qsizetype id, const QString& key) const;
    // The line of a key, or -1.
    qsizetype findKey(const QString& section, const QString& key) const;
    // The value on key line k, blanks at both ends removed.
    QByteArrayView lineValue(qsizetype k) const;
    // The last line of the value that starts on key line k: the last line readWrappedString()
    // joins to it, or k.
    qsizetype wrappedEnd(qsizetype k) const;
    // Adds a line of the program's own (CR LF) after line `after` (-1: into an empty file) and
    // returns it.
    qsizetype insertAfter(qsizetype after, const QString& text);
    void setText(qsizetype i, const QByteArray& text);
    // Makes line i the program's own, holding `text` in the file's encoding, or in UTF-8 where
    // Shift-JIS cannot carry it.
    void writeLine(qsizetype i, const QString& text);
    // A new last section; its id.
    qsizetype addSection(const QString& name);
    void apply(const Write& w);
    // The file's bytes as they stand, with a new record where a line changed; body: set to where
    // its lines begin.
    QByteArray bytes(qsizetype* body = nullptr) const;
    // The record of the lines as they stand (inilines::recordLine); none for a file of ASCII
    // alone that had none.
    QByteArray record() const;
    // Takes `all`, the bytes just saved whose lines begin at `body`, as the file's content, lines
    // and index kept.
    void rebase(const QByteArray& all, qsizetype body);

    QString m_path;
    LinkAtName m_link = LinkAtName::NotFollowed;
    QString m_error;
    bool m_loaded = false;
    QByteArray m_data; // the file as last read or saved, byte-order mark included
    qsizetype m_bom = 0;
    qsizetype m_body = 0;    // where the lines begin, after the byte-order mark and the record
    bool m_utf8 = false;     // the file is UTF-8 text, not Shift-JIS
    bool m_changed = false;  // a write changed a line since the last load or save
    QList<Line> m_lines;
    qsizetype m_tail = -1; // the last line in file order
    QList<QByteArray> m_own;
    QList<Write> m_writes; // since the last load or save
    QList<Section> m_sections;
    QHash<quint64, SectionRef> m_sectionByHash;  // by the hash of the folded name
    QHash<QByteArray, qsizetype> m_sectionByName; // folded names whose hash another name holds
    QHash<quint64, KeyLine> m_keys;               // by the section and the hash of the folded name
};
