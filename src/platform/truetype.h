#pragma once
// The glyphs of a TrueType face cut out into a font program of their own, for a PDF to embed as a
// CIDFontType2 font: the tables head, hhea, maxp, hmtx, loca and glyf with the glyphs renumbered
// (.notdef first, then the glyphs asked for, then the parts of composite glyphs), and the hinting
// tables cvt, fpgm and prep as they are. Every read of the face's tables is bounded: a face whose
// tables do not agree is not valid, a glyph outside them is not there.
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <array>
#include <functional>

class TrueTypeFace {
public:
    // A table of the face by its four-letter tag; empty when the face has none.
    using TableReader = std::function<QByteArray(const char* tag)>;
    explicit TrueTypeFace(const TableReader& table);

    // False for a face without TrueType outlines (a CFF face) or whose tables do not agree.
    bool isValid() const { return m_valid; }
    // Whether glyph g, and every glyph a composite g is made of, lies within the tables.
    bool hasGlyph(quint32 g) const;
    // Glyph g's advance, ascent, descent and the face's bounding box (left, bottom, right, top)
    // in thousandths of an em.
    int advance(quint32 g) const;
    int ascent() const;
    int descent() const;
    std::array<int, 4> box() const;
    // The face's PostScript name in the letters a PDF name keeps; "Embedded" when it has none.
    QByteArray postScriptName() const;
    // The face's family names in every language it gives them in (IPAGothic and IPAゴシック).
    QStringList familyNames() const;
    // The font program of .notdef and `glyphs` (each one hasGlyph() holds for) as glyphs 1, 2 ...
    // in their order; the parts of composite glyphs follow them.
    QByteArray subset(const QList<quint32>& glyphs) const;

private:
    bool glyphRange(quint32 g, qsizetype& from, qsizetype& to) const;
    // The glyphs a composite glyph g names, appended to *parts when given (none for a simple
    // glyph); false when g or one of its parts lies outside the tables.
    bool partsOf(quint32 g, QList<quint32>* parts) const;
    int scaled(int units) const;
    // The texts of name `id` of the face's name table, in the order of its records.
    QStringList names(int id) const;

    QByteArray m_head, m_hhea, m_maxp, m_hmtx, m_loca, m_glyf, m_name;
    QList<std::pair<QByteArray, QByteArray>> m_hinting; // tag, table
    bool m_valid = false;
    bool m_longLoca = false;
    quint32 m_glyphs = 0;
    quint32 m_metrics = 0;
    int m_unitsPerEm = 1000;
};
