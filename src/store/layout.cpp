/*
 * Implements record layouts. LayoutBuilder appends named fields and elementary widths in record
 * order, tracking the next free 1-based position, and done() checks the total against the line
 * length. Layout::field finds names through a hash into the field list. buildLine turns a raw
 * JV-Data record, two-letter type first, into a stored line by trimming and blank-padding each
 * elementary field and appending CR LF. The cut functions read fields back from stored lines, and
 * RecordBuilder writes records the other way, at the stored-line position plus two.
 */
#include "store/layout.h"

#include "platform/cp932.h"
#include "store/text_helpers.h"

#include <cstring>
#include <stdexcept>

// m_index maps a name to its place in m_fields. An unknown name gives a default Field, whose pos 0
// makes it invalid.
Field Layout::field(const QString& name) const
{
    const auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? Field() : m_fields[*it].field;
}

namespace {

// The first byte at or after p that is no half-width blank, or end.
const char* skipBlanks(const char* p, const char* end)
{
    // Runs of eight that sjis::eightBlanks accepts are passed in one step and the rest byte by
    // byte. A range of blanks only returns end.
    while (end - p >= 8 && sjis::eightBlanks(p))
        p += 8;
    while (p < end && *p == ' ')
        ++p;
    return p;
}

// True when trimming a field (no NUL in it) changes its bytes: a blank at its start, or a last
// byte before trailing half-width blanks that may end a full-width blank.
bool changedByTrim(const char* p, int w)
{
    if (w == 0)
        return false;
    // A leading blank, half-width or full-width, always moves the value left.
    if (p[0] == ' ' || (w > 1 && static_cast<unsigned char>(p[0]) == 0x81 && p[1] == 0x40))
        return true;
    // Trailing half-width blanks alone change nothing, because trimming removes them and padding
    // puts them back. Only a byte 0x40 just before them sends the field to trimBounds; that byte
    // may be the second byte of a full-width blank 0x81 0x40 or any other 0x40.
    int end = w;
    while (end > 0 && p[end - 1] == ' ')
        --end;
    return end > 0 && p[end - 1] == 0x40;
}

} // namespace

QByteArray Layout::buildLine(const char* record, qsizetype recordLen) const
{
    QByteArray line(m_lineLen, Qt::Uninitialized);
    char* out = line.data();
    const qsizetype body = m_lineLen - 2;
    // Records rarely hold a NUL: one search over the record spares one per field.
    const bool nuls = recordLen > 0 && std::memchr(record, '\0', static_cast<size_t>(recordLen));
    // The copy path needs a record with no NUL and at least the body's length after its type.
    // Short records and records holding a NUL go field by field.
    if (!nuls && recordLen - 2 >= body) {
        // Most fields are their trimmed value already: the record copied whole, the others mended
        // in place. A field without a blank or a byte 0x40 is its trimmed value, so the fields
        // before the first such byte are passed over.
        std::memcpy(out, record + 2, static_cast<size_t>(body));
        const char* blank = static_cast<const char*>(std::memchr(out, ' ', static_cast<size_t>(body)));
        const qsizetype beforeBlank = blank ? blank - out : body;
        const char* at = static_cast<const char*>(std::memchr(out, 0x40, static_cast<size_t>(beforeBlank)));
        // first is the earlier of the first blank and the first byte 0x40. A field ending at or
        // before it holds neither byte and needs no mending. When first reaches body, the loop
        // does not run at all.
        const qsizetype first = at ? at - out : beforeBlank;
        // Fields of blanks only (unused entries) stay as they are.
        const char* nonBlank = out;
        qsizetype off = 0;
        for (auto w = m_elements.begin(); first < body && w != m_elements.end(); off += *w++) {
            char* p = out + off;
            if (off + *w <= first)
                continue;
            // nonBlank moves forward only when it falls behind the field, so a run of blank fields
            // is scanned once. When it lies past the field's end, the field holds only half-width
            // blanks and trimming would give the same bytes.
            if (nonBlank < p)
                nonBlank = skipBlanks(p, out + body);
            if (nonBlank < p + *w && changedByTrim(p, *w)) {
                qsizetype begin, end;
                sjis::trimBounds(p, *w, begin, end);
                // memmove because the value moves left within its own field. Example: a 5-byte
                // field of two blanks, AB and a blank becomes AB followed by three blanks.
                std::memmove(p, p + begin, static_cast<size_t>(end - begin));
                std::memset(p + (end - begin), ' ', static_cast<size_t>(*w - (end - begin)));
            }
        }
    } else {
        // Blanks first, then each field's trimmed value at its place.
        std::memset(out, ' ', static_cast<size_t>(body));
        qsizetype off = 2; // after the record type
        for (int w : m_elements) {
            // n is the part of the field the record holds. With recordLen 100, off 98 and w 5 it
            // is 2; past the record's end it is 0 and the field stays blank.
            qsizetype n = qBound<qsizetype>(0, recordLen - off, qsizetype(w));
            const char* p = record + off;
            if (nuls && n > 0) {
                if (const void* nul = std::memchr(p, '\0', static_cast<size_t>(n)))
                    n = static_cast<const char*>(nul) - p;
            }
            qsizetype begin, end;
            sjis::trimBounds(p, n, begin, end);
            std::memcpy(out, p + begin, static_cast<size_t>(end - begin));
            out += w;
            off += w;
        }
    }
    // out is reset because the copy path never advances it. The elements sum to body, as done()
    // checks, so the slow path also ends here.
    out = line.data() + body;
    out[0] = '\r';
    out[1] = '\n';
    return line;
}

LayoutBuilder::LayoutBuilder(const char* type, int recLen, int lineLen)
{
    m_l.m_type = type;
    m_l.m_recLen = recLen;
    m_l.m_lineLen = lineLen;
}

void LayoutBuilder::addName(const QString& name, Field f)
{
    // A repeated name throws std::logic_error, so each name maps to one field.
    if (m_l.m_index.contains(name))
        throw std::logic_error("duplicate field name " + name.toStdString());
    m_l.m_index.insert(name, static_cast<int>(m_l.m_fields.size()));
    m_l.m_fields.push_back({name, f});
}

LayoutBuilder& LayoutBuilder::f(const QString& name, int width)
{
    return split(name, {width});
}

LayoutBuilder& LayoutBuilder::date(const QString& name)
{
    return split(name, {4, 2, 2});
}

LayoutBuilder& LayoutBuilder::parts(const QString& name, int partWidth, int n)
{
    // Example: parts("ChakuSogo", 3, 6) gives one 18-byte name and six 3-byte elements.
    addName(name, Field{m_next, partWidth * n, 0, 0});
    for (int i = 0; i < n; ++i)
        m_l.m_elements.push_back(partWidth);
    m_next += partWidth * n;
    return *this;
}

LayoutBuilder& LayoutBuilder::split(const QString& name, std::initializer_list<int> widths)
{
    int total = 0;
    for (int w : widths)
        total += w;
    addName(name, Field{m_next, total, 0, 0});
    return unnamed(widths);
}

LayoutBuilder& LayoutBuilder::rep(const QString& stem, int width, int n)
{
    for (int k = 1; k <= n; ++k)
        f(stem + QString::number(k), width);
    return *this;
}

LayoutBuilder& LayoutBuilder::unnamed(std::initializer_list<int> widths)
{
    for (int w : widths) {
        m_l.m_elements.push_back(w);
        m_next += w;
    }
    return *this;
}

LayoutBuilder& LayoutBuilder::raceHead()
{
    return f("DataKubun", 1).date("MakeDate").f("Year", 4).f("MonthDay", 4).f("JyoCD", 2).f("Kaiji", 2)
        .f("Nichiji", 2).f("RaceNum", 2);
}

LayoutBuilder& LayoutBuilder::alias(const QString& name, int pos, int width)
{
    // alias and indexed add names only. They add no elements and leave m_next unchanged, so they
    // do not enter the coverage check in done().
    addName(name, Field{pos, width, 0, 0});
    return *this;
}

LayoutBuilder& LayoutBuilder::indexed(const QString& name, int pos, int width, int stride, int count)
{
    addName(name, Field{pos, width, stride, count});
    return *this;
}

Layout LayoutBuilder::done()
{
    // m_next is the first free position, so full cover of the lineLen - 2 body bytes leaves it at
    // lineLen - 1. For UM, 1607 gives 1606, and recLen 1609 is lineLen plus the two type bytes.
    if (m_next != m_l.m_lineLen - 1)
        throw std::logic_error("layout " + m_l.m_type.toStdString() + " covers " + std::to_string(m_next - 1)
                               + " bytes, line has " + std::to_string(m_l.m_lineLen - 2));
    if (m_l.m_recLen != 0 && m_l.m_recLen != m_l.m_lineLen + 2)
        throw std::logic_error("layout " + m_l.m_type.toStdString() + ": record and line lengths disagree");
    // The layout is moved out, leaving the builder's m_l moved-from.
    return std::move(m_l);
}

QByteArrayView fieldBytes(const QByteArray& line, const Field& f, int index)
{
    const int pos = f.posAt(index);
    // pos 0 comes from an unknown name or from an index outside the range. Example: with line size
    // 100, pos 98 and width 5, the result is the 3 bytes at 98 to 100.
    if (pos <= 0 || pos > line.size())
        return QByteArrayView();
    return QByteArrayView(line).sliced(pos - 1, qMin<qsizetype>(f.width, line.size() - (pos - 1)));
}

QByteArray cutField(const QByteArray& line, const Field& f, int index)
{
    return fieldBytes(line, f, index).toByteArray();
}

QByteArray readFieldA(const Layout& l, const QByteArray& line, const QString& name, int index)
{
    return cutField(line, l.field(name), index);
}

QString readField(const Layout& l, const QString& line, const QString& name, int index)
{
    const Field f = l.field(name);
    if (!f.valid())
        return QString();
    // The whole line is encoded so that positions count Shift-JIS bytes, not characters.
    return cp932::decode(cutField(cp932::encode(line), f, index));
}

// A layout with recLen 0 gets lineLen + 2 bytes, leaving room for the type. m_l is held by
// reference, so the layout must outlive the builder; the function-static layouts do.
RecordBuilder::RecordBuilder(const Layout& l) : m_l(l), m_rec(l.recLen() ? l.recLen() : l.lineLen() + 2, ' ')
{
    std::memcpy(m_rec.data(), l.type().constData(), 2);
    m_rec[m_rec.size() - 2] = '\r';
    m_rec[m_rec.size() - 1] = '\n';
}

RecordBuilder& RecordBuilder::set(const QString& name, const QByteArray& value, int index)
{
    const Field f = m_l.field(name);
    const int pos = f.posAt(index);
    // Unknown names and indexes outside an indexed field's range both throw std::invalid_argument.
    if (pos <= 0)
        throw std::invalid_argument("no field " + name.toStdString() + " in " + m_l.type().toStdString());
    if (value.size() > f.width)
        throw std::invalid_argument("value too wide for " + name.toStdString());
    return put(pos, value + QByteArray(f.width - value.size(), ' '));
}

RecordBuilder& RecordBuilder::set(const QString& name, const QString& value, int index)
{
    return set(name, cp932::encode(value), index);
}

RecordBuilder& RecordBuilder::put(int pos, const QByteArray& value)
{
    // Stored-line position pos is record index pos + 1 (0-based), after the two type bytes, and
    // the check keeps writes off the closing CR LF. Example: in a 1609-byte record, one byte at
    // pos 1605 gives 1605 + 1 + 1 = 1607, which passes and writes index 1606.
    if (pos < 1 || pos + 1 + value.size() > m_rec.size() - 2)
        throw std::out_of_range("record position out of range");
    std::memcpy(m_rec.data() + pos + 1, value.constData(), static_cast<size_t>(value.size()));
    return *this;
}

std::vector<Field> fieldsOf(const Layout& l, std::initializer_list<const char*> names)
{
    std::vector<Field> out;
    for (const char* n : names) {
        const Field f = l.field(QString::fromLatin1(n));
        // A missing name is a layout error and throws std::logic_error, so a key list never holds
        // invalid fields.
        if (!f.valid())
            throw std::logic_error(std::string("no field ") + n + " in " + l.type().toStdString());
        out.push_back(f);
    }
    return out;
}

QString asciiField(const QByteArray& line, const Field& f)
{
    return QString::fromLatin1(cutField(line, f));
}
