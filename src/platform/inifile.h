#pragma once
// The settings file: an INI text file in Shift-JIS with CR LF line ends.
//
// Section and key names match without regard to case; a value is the text after the first "="
// with blanks at both ends removed; a missing section or key reads as empty text. Writing a key
// rewrites that one line in place, adds a missing key after the last key of its section and a
// missing section at the end of the file; every other line is kept byte for byte. The first of
// two sections or keys with the same name is the one read and written.
#include <QByteArray>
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
    // Writes the file whole, creating it when missing. False when it cannot be written.
    [[nodiscard]] bool save();

    QString readString(const QString& section, const QString& key) const;
    void writeString(const QString& section, const QString& key, const QString& value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    struct Line {
        QByteArray text; // the line without its end
        QByteArray end;  // "\r\n", "\n" or empty for a last line without an end
    };
    // Index of the section's header line, or -1.
    qsizetype findSection(const QString& section) const;
    // End of the section that starts at header line h: the next header line or the line count.
    qsizetype sectionEnd(qsizetype h) const;
    // Index of the key's line within the section that starts at header line h, or -1.
    qsizetype findKey(qsizetype h, const QString& key) const;
    void appendLine(qsizetype at, const QByteArray& text);

    QString m_path;
    QString m_error;
    bool m_loaded = false;
    QList<Line> m_lines;
};
