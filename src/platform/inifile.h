#pragma once
// The settings file: an INI text file in Shift-JIS with CR LF line ends.
//
// Section and key names match without regard to case; a value is the text after the first "="
// with blanks at both ends removed; a missing section or key reads as empty text. Writing a key
// rewrites that one line in place, adds a missing key after the last key of its section and a
// missing section at the end of the file; every other line is kept byte for byte. The first of
// two sections or keys with the same name is the one read and written.
//
// Reading accepts CR LF, LF and CR line ends and skips a UTF-8 byte-order mark before the first
// line (both kept as they are when the file is saved); lines the class adds end in CR LF. Names
// are indexed once per load, so a look-up does not walk the file.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class IniFile {
public:
    // Reads the file (see load()).
    explicit IniFile(const QString& path);

    // Reads the file again, dropping unsaved changes. A missing file gives an empty file and
    // true; false when an existing file cannot be read (errorString() says why).
    bool load();
    // The result of the last load().
    bool loaded() const { return m_loaded; }
    // Writes the file whole through a temporary file, creating it when missing. False when it
    // cannot be written; the file on disk is then left as it was.
    [[nodiscard]] bool save();

    QString readString(const QString& section, const QString& key) const;
    void writeString(const QString& section, const QString& key, const QString& value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    enum class End : char { None, CrLf, Lf, Cr };
    // A line: bytes of the file as read, or a text of its own once written.
    struct Line {
        qsizetype off = 0;
        qsizetype len = 0;
        qsizetype own = -1; // index in m_own, or -1
        End end = End::None;
    };
    // The first section of a name: its header line, the next header line (or the line count),
    // the last line with a key, and the first line of each key name by the name's hash.
    struct Section {
        qsizetype header = 0;
        qsizetype end = 0;
        qsizetype lastKey = 0;
        QHash<quint64, qsizetype> keys;
    };
    QByteArrayView text(qsizetype i) const;
    void buildIndex();
    // Registers key line i in s when it is the first of its name.
    void indexKey(Section& s, qsizetype i);
    const Section* findSection(const QString& section) const;
    // The line of a key of s, or -1.
    qsizetype findKey(const Section& s, const QString& key) const;
    // Inserts a line of its own (CR LF) at `at` and moves the index past it.
    void insertLine(qsizetype at, const QByteArray& text);
    void setText(qsizetype i, const QByteArray& text);

    QString m_path;
    QString m_error;
    bool m_loaded = false;
    QByteArray m_bom;
    QByteArray m_data; // the file as read, without its byte-order mark
    QList<Line> m_lines;
    QList<QByteArray> m_own;
    QHash<QByteArray, Section> m_sections; // by folded name
};
