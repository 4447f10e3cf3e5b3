// The subset of a TrueType face: each glyph drawn as the face draws it, composite glyphs with their
// parts; a face whose tables do not agree, or a glyph outside them, refused without a read past
// them.
#include "platform/truetype.h"
#include "platform/fontfaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

namespace {

QRawFont symbolsFace()
{
    QFont f(kFaceSymbols);
    f.setPixelSize(200);
    return QRawFont::fromFont(f);
}

quint32 glyphOf(const QRawFont& raw, char32_t c)
{
    return raw.glyphIndexesForString(QString::fromUcs4(&c, 1)).value(0);
}

using Tables = QHash<QByteArray, QByteArray>;

Tables tablesOf(const QRawFont& raw)
{
    Tables t;
    for (const char* tag : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "name", "cvt ", "fpgm", "prep"})
        t.insert(tag, raw.fontTable(tag));
    return t;
}

TrueTypeFace faceOf(const Tables& t)
{
    return TrueTypeFace([&t](const char* tag) { return t.value(tag); });
}

// Where glyph g starts in glyf (the face's long offsets).
quint32 glyphOffset(const Tables& t, quint32 g)
{
    return qFromBigEndian<quint32>(t["loca"].constData() + 4 * g);
}

quint16 glyphCount(const QByteArray& maxp)
{
    return qFromBigEndian<quint16>(maxp.constData() + 4);
}

TEST(TrueTypeSubset, GlyphsAreDrawnAsTheFaceDrawsThem)
{
    ASSERT_TRUE(QFontDatabase::hasFamily(kFaceSymbols))
        << "the symbols face is not installed: ./scripts/setup-deps.sh test installs fonts-symbola";
    const QRawFont raw = symbolsFace();
    const Tables tables = tablesOf(raw);
    const TrueTypeFace face = faceOf(tables);
    ASSERT_TRUE(face.isValid());
    EXPECT_EQ(face.postScriptName(), QByteArray("Symbola"));
    // À is a composite of A and the grave accent; ❌ twice gives one glyph twice.
    const char32_t chars[] = {U'✓', U'❌', U'À', U'❌'};
    QList<quint32> glyphs;
    for (char32_t c : chars) {
        glyphs << glyphOf(raw, c);
        ASSERT_TRUE(face.hasGlyph(glyphs.last()));
    }
    const QByteArray program = face.subset(glyphs);
    const QRawFont cut(program, raw.pixelSize());
    ASSERT_TRUE(cut.isValid());
    for (qsizetype k = 0; k < glyphs.size(); ++k) {
        SCOPED_TRACE(k);
        const QPainterPath drawn = cut.pathForGlyph(quint32(k + 1));
        EXPECT_FALSE(drawn.isEmpty());
        EXPECT_EQ(drawn, raw.pathForGlyph(glyphs[k]));
        EXPECT_EQ(cut.advancesForGlyphIndexes(QList<quint32>{quint32(k + 1)}),
                  raw.advancesForGlyphIndexes(QList<quint32>{glyphs[k]}));
    }
    // .notdef, the four, then À's parts.
    EXPECT_GT(glyphCount(cut.fontTable("maxp")), 5);
}

TEST(TrueTypeSubset, ADamagedFaceOrGlyphIsRefused)
{
    ASSERT_TRUE(QFontDatabase::hasFamily(kFaceSymbols))
        << "the symbols face is not installed: ./scripts/setup-deps.sh test installs fonts-symbola";
    const QRawFont raw = symbolsFace();
    const Tables whole = tablesOf(raw);
    const quint32 check = glyphOf(raw, U'✓'), composite = glyphOf(raw, U'À');
    // A composite's first part is named at byte 12 of its data.
    auto firstPart = [&](Tables& t, quint16 part) {
        qToBigEndian(part, t["glyf"].data() + glyphOffset(t, composite) + 12);
    };
    const struct {
        const char* what;
        std::function<void(Tables&)> damage;
        bool valid;
        quint32 glyph;
        bool there;
    } cases[] = {
        {"whole", [](Tables&) {}, true, composite, true},
        {"no glyf: outlines of another kind", [](Tables& t) { t.remove("glyf"); }, false, check, false},
        {"head of another format", [](Tables& t) { t["head"][12] = 0; }, false, check, false},
        {"loca shorter than the glyphs", [](Tables& t) { t["loca"].chop(8); }, false, check, false},
        {"hmtx shorter than the glyphs", [](Tables& t) { t["hmtx"].chop(2); }, false, check, false},
        {"glyf ending inside the glyph",
         [&](Tables& t) { t["glyf"].truncate(glyphOffset(t, check) + 4); }, true, check, false},
        {"a composite whose part is itself", [&](Tables& t) { firstPart(t, quint16(composite)); }, true, composite, false},
        {"a composite whose part is past the glyphs", [&](Tables& t) { firstPart(t, 0xFFFF); }, true, composite, false},
        {"a composite whose only part runs past its end",
         [&](Tables& t) {
             // The first part made the last, the glyph ending a byte before that part does.
             char* flags = t["glyf"].data() + glyphOffset(t, composite) + 10;
             qToBigEndian(quint16(qFromBigEndian<quint16>(flags) & ~0x20), flags);
             qToBigEndian(glyphOffset(t, composite) + 10 + 5, t["loca"].data() + 4 * (composite + 1));
         },
         true, composite, false},
        {"a glyph past the glyphs", [](Tables&) {}, true, 0xFFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tables t = whole;
        c.damage(t);
        const TrueTypeFace face = faceOf(t);
        EXPECT_EQ(face.isValid(), c.valid);
        EXPECT_EQ(face.hasGlyph(c.glyph), c.there);
    }
}

} // namespace
