/*
 * Reads the tables of a TrueType face and writes a smaller font program holding only chosen
 * glyphs. The constructor copies the tables once and checks that head, hhea, maxp, hmtx and loca
 * agree in size. Every later read goes through u16, s16 and u32, which give 0 past a table's end,
 * so a damaged face yields zeros instead of out-of-range reads. glyphRange finds a glyph's bytes
 * in glyf through loca, and partsOf walks composite glyphs through glyphRange. subset uses both to
 * renumber glyphs, rewrite composite references and assemble the table directory and checksums.
 * The metric getters scale font units to thousandths of an em.
 */
#include "platform/truetype.h"

#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Parts of composite glyphs nest a few levels in real fonts; the walk of one glyph's parts stops
// past this many glyphs, so that a damaged face (a glyph that is its own part) cannot make it
// endless.
constexpr int kMaxVisits = 4096;

// Component flags of a composite glyph.
constexpr quint16 kArgsAreWords = 0x0001;
constexpr quint16 kScale = 0x0008;
constexpr quint16 kMoreComponents = 0x0020;
constexpr quint16 kXYScale = 0x0040;
constexpr quint16 kTwoByTwo = 0x0080;

// A read that would leave the array, or starts at a negative offset, gives 0. Callers then meet an
// empty glyph, a zero metric or a failed check.
quint16 u16(const QByteArray& b, qsizetype at)
{
    return at >= 0 && at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}

qint16 s16(const QByteArray& b, qsizetype at)
{
    return qint16(u16(b, at));
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return at >= 0 && at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}

// Unlike the readers, this write has no bound check, so the caller must pass an offset whose two
// bytes lie inside b.
void put16(QByteArray& b, qsizetype at, quint16 v)
{
    qToBigEndian(v, b.data() + at);
}

void append16(QByteArray& b, quint16 v)
{
    char c[2];
    qToBigEndian(v, c);
    b.append(c, 2);
}

void append32(QByteArray& b, quint32 v)
{
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}

// The sum of a table's big-endian 32-bit words, its last word padded with zero bytes.
quint32 checksum(const QByteArray& t)
{
    quint32 sum = 0;
    // Example: the bytes 01 02 03 04 05 sum to 0x01020304 + 0x05000000 = 0x06020304. The sum wraps
    // modulo 2^32 because it is unsigned.
    for (qsizetype i = 0; i < t.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < t.size() ? quint8(t[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// The size of one component record of a composite glyph, by its flags.
qsizetype componentSize(quint16 flags)
{
    // The 4 fixed bytes are the flags and the glyph index. The scale flags are tested in order and
    // only the first one set counts. Example: kArgsAreWords with kScale gives 4 + 4 + 2 = 10
    // bytes, and neither gives 4 + 2 = 6.
    const qsizetype args = flags & kArgsAreWords ? 4 : 2;
    const qsizetype transform = flags & kScale ? 2 : flags & kXYScale ? 4 : flags & kTwoByTwo ? 8 : 0;
    return 4 + args + transform;
}

} // namespace

TrueTypeFace::TrueTypeFace(const TableReader& table)
    : m_head(table("head")), m_hhea(table("hhea")), m_maxp(table("maxp")), m_hmtx(table("hmtx")),
      m_loca(table("loca")), m_glyf(table("glyf")), m_name(table("name"))
{
    // Hinting tables are kept only when the face has them, and are copied unchanged into every
    // subset.
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        const QByteArray t = table(tag);
        if (!t.isEmpty())
            m_hinting.append({QByteArray(tag), t});
    }
    // When a check fails, the glyph and metric counts stay 0 and m_valid stays false, so
    // glyphRange and advance report nothing. Checking the size first guarantees that the offsets
    // read below (18, 36..43, 50) lie inside head.
    if (m_head.size() < 54 || u32(m_head, 12) != 0x5F0F3CF5 || m_hhea.size() < 36 || m_maxp.size() < 6
        || m_glyf.isEmpty())
        return;
    m_unitsPerEm = u16(m_head, 18);
    const int locaFormat = s16(m_head, 50);
    m_longLoca = locaFormat == 1;
    m_glyphs = u16(m_maxp, 4);
    m_metrics = u16(m_hhea, 34);
    // hmtx must hold m_metrics 4-byte records and a 2-byte side bearing for each remaining glyph,
    // and loca must hold glyphs + 1 offsets. Example: 100 glyphs with 90 metrics need hmtx ≥ 360 +
    // 20 = 380 bytes and, for short loca, loca ≥ 202 bytes.
    m_valid = m_unitsPerEm >= 16 && m_unitsPerEm <= 16384 && (locaFormat == 0 || locaFormat == 1) && m_glyphs >= 1
              && m_metrics >= 1 && m_metrics <= m_glyphs
              && m_hmtx.size() >= qsizetype(4 * m_metrics + 2 * (m_glyphs - m_metrics))
              && m_loca.size() >= qsizetype((m_glyphs + 1) * (m_longLoca ? 4 : 2));
}

bool TrueTypeFace::glyphRange(quint32 g, qsizetype& from, qsizetype& to) const
{
    if (!m_valid || g >= m_glyphs)
        return false;
    // Short loca stores offsets halved, hence the doubling: a stored 0x0040 means byte 128 of
    // glyf. A range whose end comes before its start, or lies past glyf's end, is rejected.
    from = m_longLoca ? u32(m_loca, 4 * g) : 2 * qsizetype(u16(m_loca, 2 * g));
    to = m_longLoca ? u32(m_loca, 4 * (g + 1)) : 2 * qsizetype(u16(m_loca, 2 * (g + 1)));
    return from <= to && to <= m_glyf.size();
}

bool TrueTypeFace::partsOf(quint32 g, QList<quint32>* parts) const
{
    // The lambda captures visits by reference, so the count covers the whole tree of parts rather
    // than one level.
    int visits = 0;
    const std::function<bool(quint32, QList<quint32>*)> walk = [&](quint32 glyph, QList<quint32>* out) {
        qsizetype from = 0, to = 0;
        if (++visits > kMaxVisits || !glyphRange(glyph, from, to))
            return false;
        if (to == from)
            return true; // a glyph without outline, as a space
        // A glyph's header is 10 bytes (the contour count, then its box), so shorter data cannot
        // be read.
        if (to - from < 10)
            return false;
        // A non-negative contour count marks a simple glyph, which has no parts.
        if (s16(m_glyf, from) >= 0)
            return true;
        for (qsizetype p = from + 10;;) {
            if (p + 4 > to)
                return false;
            const quint16 flags = u16(m_glyf, p);
            const quint16 part = u16(m_glyf, p + 2);
            // Each part is checked recursively, but only the top glyph's direct parts reach out
            // (nullptr is passed below). subset therefore finds nested parts by calling partsOf
            // again for each part it appends.
            if (!walk(part, nullptr))
                return false;
            if (out)
                out->append(part);
            p += componentSize(flags);
            // The position passes the end only when the record's size exceeds the bytes left,
            // which fails the glyph.
            if (p > to)
                return false;
            if (!(flags & kMoreComponents))
                return true;
        }
    };
    return walk(g, parts);
}

bool TrueTypeFace::hasGlyph(quint32 g) const
{
    return partsOf(g, nullptr);
}

int TrueTypeFace::scaled(int units) const
{
    // Example: with 2048 units per em, 1434 units become 1434000 / 2048 = 700.2, which rounds to
    // 700.
    return int(std::lround(units * 1000.0 / m_unitsPerEm));
}

int TrueTypeFace::advance(quint32 g) const
{
    if (!m_valid || g >= m_glyphs)
        return 0;
    // Glyphs past the last full record share its advance: with 90 metrics, glyph 95 uses record
    // 89.
    return scaled(u16(m_hmtx, 4 * std::min(g, m_metrics - 1)));
}

int TrueTypeFace::ascent() const
{
    return scaled(s16(m_hhea, 4));
}

int TrueTypeFace::descent() const
{
    return scaled(s16(m_hhea, 6));
}

std::array<int, 4> TrueTypeFace::box() const
{
    return {scaled(s16(m_head, 36)), scaled(s16(m_head, 38)), scaled(s16(m_head, 40)), scaled(s16(m_head, 42))};
}

QStringList TrueTypeFace::names(int id) const
{
    QStringList out;
    // The count sits at offset 2, the string storage offset at 4, and 12-byte records start at 6.
    // Records past the table's end read as zeros and never match the ids asked for.
    const int count = u16(m_name, 2);
    const qsizetype strings = u16(m_name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i); // platform, encoding, language, name, length, offset
        if (u16(m_name, record + 6) != id)
            continue;
        const QByteArray raw = m_name.mid(strings + u16(m_name, record + 10), u16(m_name, record + 8));
        // Windows' names are UTF-16 big-endian, Macintosh's one byte a letter.
        out << (u16(m_name, record) == 3 ? QString(QStringDecoder(QStringConverter::Utf16BE).decode(raw))
                                         : QString::fromLatin1(raw));
    }
    return out;
}

QStringList TrueTypeFace::familyNames() const
{
    // Duplicates between the two name ids are not removed.
    return names(1) + names(16);
}

QByteArray TrueTypeFace::postScriptName() const
{
    // The first record of name 6 that keeps any letter wins, for example "IPA Gothic" →
    // "IPAGothic".
    for (const QString& text : names(6)) {
        QByteArray name;
        for (QChar c : text)
            if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_')
                name += char(c.unicode());
        if (!name.isEmpty())
            return name.left(56); // a PostScript name has at most 63 letters, the subset's tag and "+" among them
    }
    return QByteArrayLiteral("Embedded");
}

QByteArray TrueTypeFace::subset(const QList<quint32>& glyphs) const
{
    // Glyph 0 goes first, so it stays glyph 0.
    QList<quint32> order{0};
    order += glyphs;
    QHash<quint32, quint16> number; // old glyph -> new glyph, its first place in order
    for (qsizetype i = 0; i < order.size(); ++i)
        number.insert(order[i], quint16(number.value(order[i], quint16(i))));
    // The parts of composite glyphs follow, each once; the list grows as they are found.
    for (qsizetype i = 0; i < order.size(); ++i) {
        QList<quint32> parts;
        partsOf(order[i], &parts);
        for (quint32 part : parts) {
            if (!number.contains(part)) {
                number.insert(part, quint16(order.size()));
                order.append(part);
            }
        }
    }

    QByteArray glyf, loca, hmtx;
    for (quint32 g : order) {
        // The loca entry is written before the data, so an empty or unusable glyph gets equal
        // start and end offsets.
        append32(loca, quint32(glyf.size()));
        qsizetype from = 0, to = 0;
        // hasGlyph is checked first, so a composite with a part outside the tables is written
        // empty rather than naming parts that were never numbered.
        if (hasGlyph(g) && glyphRange(g, from, to) && to > from) {
            QByteArray data = m_glyf.mid(from, to - from);
            if (s16(data, 0) < 0) {
                // A composite names its parts by their new numbers.
                for (qsizetype p = 10; p + 4 <= data.size();) {
                    const quint16 flags = u16(data, p);
                    // Every part of this glyph was numbered above, because partsOf succeeded for
                    // it.
                    put16(data, p + 2, number.value(u16(data, p + 2)));
                    p += componentSize(flags);
                    if (!(flags & kMoreComponents))
                        break;
                }
            }
            glyf += data;
            // Padding to 4 bytes keeps each glyph's offset aligned for the long loca written into
            // head.
            glyf.append((4 - glyf.size() % 4) % 4, '\0');
        }
        // One full record is written per new glyph, so hmtx's record count equals n, which hhea is
        // given below. A glyph past m_metrics takes its side bearing from the trailing array.
        const quint32 metric = std::min(g, m_metrics - 1);
        append16(hmtx, u16(m_hmtx, 4 * metric));
        append16(hmtx, g < m_metrics ? u16(m_hmtx, 4 * g + 2) : u16(m_hmtx, 4 * m_metrics + 2 * (g - m_metrics)));
    }
    append32(loca, quint32(glyf.size()));

    const quint16 n = quint16(order.size());
    QByteArray head = m_head, hhea = m_hhea, maxp = m_maxp;
    std::fill_n(head.data() + 8, 4, '\0'); // checkSumAdjustment, set once the whole file is known
    put16(head, 50, 1);                   // long offsets in loca
    put16(hhea, 34, n);
    put16(maxp, 4, n);

    QList<std::pair<QByteArray, QByteArray>> tables = m_hinting;
    tables += {{"glyf", glyf}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}};
    // The directory lists tables in ascending tag order, compared byte by byte.
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const quint16 count = quint16(tables.size());
    // entrySelector ends as log2 of the largest power of two ≤ count. Example: 9 tables give
    // entrySelector 3, searchRange 128 and rangeShift 144 − 128 = 16.
    quint16 entrySelector = 0;
    while ((2u << entrySelector) <= count)
        ++entrySelector;
    const quint16 searchRange = quint16(16u << entrySelector);
    QByteArray font;
    append32(font, 0x00010000);
    append16(font, count);
    append16(font, searchRange);
    append16(font, entrySelector);
    append16(font, quint16(count * 16 - searchRange));
    // Bodies start after the 12-byte header and one 16-byte entry per table. Each later offset
    // adds the padded bodies written so far.
    qsizetype offset = 12 + 16 * count;
    QByteArray bodies;
    qsizetype headAt = 0;
    for (const auto& [tag, t] : tables) {
        if (tag == "head")
            headAt = offset;
        font += tag;
        // Each checksum covers the unpadded table, and head's is taken while its adjustment is
        // still zero.
        append32(font, checksum(t));
        append32(font, quint32(offset));
        append32(font, quint32(t.size()));
        bodies += t;
        bodies.append((4 - t.size() % 4) % 4, '\0');
        offset = 12 + 16 * count + bodies.size();
    }
    font += bodies;
    // The adjustment is written last, into head's copy inside font, after the whole file has been
    // summed.
    qToBigEndian(quint32(0xB1B0AFBA - checksum(font)), font.data() + headAt + 8);
    return font;
}
