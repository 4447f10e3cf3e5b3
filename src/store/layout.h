#pragma once
// Record layouts as data. A layout lists the elementary fields of a record in order (the grain at
// which the stored-line builder trims and pads) and the names by which readers cut fields out of a
// stored line. Positions are 1-based byte positions in the stored line, which is the JV-Data record
// without its two-letter type; the same tables drive the readers, the line builder, the test
// record builder and the feed generator.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <initializer_list>
#include <vector>

struct Field {
    int pos = 0;    // 1-based byte position; 0 for a name the layout does not hold
    int width = 0;  // bytes
    int stride = 0; // indexed fields: distance between entries
    int count = 0;  // indexed fields: number of entries (0 for a plain field)
    bool valid() const { return pos > 0; }
    // Position of entry `index` (0-based) of an indexed field, 0 outside its range.
    int posAt(int index) const
    {
        if (count == 0)
            return index == 0 ? pos : 0;
        return index >= 0 && index < count ? pos + stride * index : 0;
    }
};

struct NamedField {
    QString name;
    Field field;
};

class Layout {
public:
    Layout() = default;

    const QByteArray& type() const { return m_type; }
    // Length of the JV-Data record (type to CR LF); 0 for a layout of a stored line only.
    int recLen() const { return m_recLen; }
    // Length of the stored line, CR LF included.
    int lineLen() const { return m_lineLen; }

    // The field of that name (exact, case-sensitive); an invalid Field when unknown.
    Field field(const QString& name) const;
    const std::vector<NamedField>& fields() const { return m_fields; }
    // Widths of the elementary fields, in order, covering bytes 1 .. lineLen - 2.
    const std::vector<int>& elements() const { return m_elements; }

    // The stored line of a JV-Data record: every elementary field taken up to its first NUL,
    // trimmed of blanks and padded with spaces to its width, then CR LF.
    QByteArray buildLine(const char* record, qsizetype recordLen) const;

private:
    friend class LayoutBuilder;
    QByteArray m_type;
    int m_recLen = 0;
    int m_lineLen = 0;
    std::vector<NamedField> m_fields;
    QHash<QString, int> m_index;
    std::vector<int> m_elements;
};

// Builds a layout from its fields in record order; done() checks that they cover the line exactly.
class LayoutBuilder {
public:
    // recLen: JV-Data record length or 0; lineLen: stored line length with CR LF.
    LayoutBuilder(const char* type, int recLen, int lineLen);

    // One elementary field.
    LayoutBuilder& f(const QString& name, int width);
    // A date of year, month and day: one field of 8 bytes padded as 4, 2 and 2.
    LayoutBuilder& date(const QString& name);
    // One named field padded as `n` parts of `partWidth` bytes (lap times, flags, counts).
    LayoutBuilder& parts(const QString& name, int partWidth, int n);
    // One named field padded as parts of the given widths.
    LayoutBuilder& split(const QString& name, std::initializer_list<int> widths);
    // Fields stem1 .. stemN of one width each.
    LayoutBuilder& rep(const QString& stem, int width, int n);
    // Elementary fields without a name of their own.
    LayoutBuilder& unnamed(std::initializer_list<int> widths);
    // A name for bytes already laid out (no elementary fields of its own).
    LayoutBuilder& alias(const QString& name, int pos, int width);
    // An indexed name: entry i (0-based) lies at pos + stride * i.
    LayoutBuilder& indexed(const QString& name, int pos, int width, int stride, int count);

    // The head of most records: DataKubun and MakeDate, then the race key Year, MonthDay,
    // JyoCD, Kaiji, Nichiji and RaceNum.
    LayoutBuilder& raceHead();

    // Next free position (1-based).
    int next() const { return m_next; }

    Layout done();

private:
    void addName(const QString& name, Field f);
    Layout m_l;
    int m_next = 1;
};

// Field cuts on stored lines. Bytes beyond the line's end are simply missing.
QByteArray cutField(const QByteArray& line, const Field& f, int index = 0);
// The same bytes, not copied: valid while `line` is.
QByteArrayView fieldBytes(const QByteArray& line, const Field& f, int index = 0);
// The common readers: the field of that name, not trimmed; empty for an unknown name.
QByteArray readFieldA(const Layout& l, const QByteArray& line, const QString& name, int index = 0);
QString readField(const Layout& l, const QString& line, const QString& name, int index = 0);

// Writes JV-Data records field by field (tests and the feed generator).
class RecordBuilder {
public:
    // A record of the layout's length: the type, spaces, CR LF.
    explicit RecordBuilder(const Layout& l);
    // Puts the value at the field, left-aligned and padded with spaces to the field's width.
    // A value wider than the field is an error of the caller.
    RecordBuilder& set(const QString& name, const QByteArray& value, int index = 0);
    RecordBuilder& set(const QString& name, const QString& value, int index = 0);
    RecordBuilder& set(const QString& name, const char* value, int index = 0)
    {
        return set(name, QByteArray(value), index);
    }
    // Puts raw bytes at a 1-based line position.
    RecordBuilder& put(int pos, const QByteArray& value);
    const QByteArray& bytes() const { return m_rec; }

private:
    const Layout& m_l;
    QByteArray m_rec;
};

// The fields of those names, in order (key fields of writers and lookups).
std::vector<Field> fieldsOf(const Layout& l, std::initializer_list<const char*> names);
// A field of a line as Latin-1 text, for path parts (non-ASCII bytes never make a plausible code).
QString asciiField(const QByteArray& line, const Field& f);
