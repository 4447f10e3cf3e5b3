/*
 * Embeds a subset of an installed TrueType face as a Type0 font. TKilnpage::EmbeddedCode makes one
 * TPDFEmbeddedFont per face used and calls CodeOf for each character drawn, so the font gathers
 * characters and glyphs in order of first use. Its descendant, descriptor, font program and
 * ToUnicode objects are deferred objects whose bodies call back into the font only when the
 * document is written, so they see every code given until then. Each body names the subset through
 * BaseFont, which hashes the glyph list, so all objects of one write carry the same tag.
 */
#include "export/pdf/kpembed.h"

#include "platform/truetype.h"

namespace {

QByteArray refTo(const TPDFObject* o)
{
    return QByteArray::number(o->ObjectID()) + " 0 R";
}

QByteArray hex4(uint v)
{
    return QByteArray::number(v, 16).toUpper().rightJustified(4, '0');
}

// A character as UTF-16 big-endian hex, a surrogate pair for one past the BMP.
QByteArray utf16Hex(char32_t c)
{
    // For a character past the BMP, U+1F600 minus 0x10000 is 0xF600. The high unit is 0xD800 +
    // 0x3D = D83D and the low unit is 0xDC00 + 0x200 = DE00.
    if (c < 0x10000)
        return hex4(c);
    c -= 0x10000;
    return hex4(0xD800 + (c >> 10)) + hex4(0xDC00 + (c & 0x3FF));
}

} // namespace

QByteArray PDFStream(const QByteArray& Data, const QByteArray& Entries)
{
    // /Length counts only Data, so the LF before "endstream" is outside it.
    return "<<\r\n/Length " + QByteArray::number(Data.size()) + "\r\n" + Entries + ">>\r\nstream\r\n" + Data
           + "\nendstream\r\n";
}

TPDFEmbeddedFont::TPDFEmbeddedFont(TKilnpage* AOwner, const TrueTypeFace* AFace, int AFontName)
    : TPDFObject(AOwner), FFace(AFace), FFontName(AFontName),
      FDescendant(new TPDFDeferredObject(AOwner, [this] { return DescendantBody(); })),
      FDescriptor(new TPDFDeferredObject(AOwner, [this] { return DescriptorBody(); })),
      FFontFile(new TPDFDeferredObject(AOwner, [this] { return FontFileBody(); })),
      FToUnicode(new TPDFDeferredObject(AOwner, [this] { return ToUnicodeBody(); }))
{
}

quint16 TPDFEmbeddedFont::CodeOf(char32_t ucs4, quint32 glyph)
{
    // A repeated character gets its first code back. Codes are the index plus 1, so code 0 is
    // never given: the first character gets 1, a new one 2, and the first again 1.
    const qsizetype at = FChars.indexOf(ucs4);
    if (at >= 0)
        return quint16(at + 1);
    FChars.append(ucs4);
    FGlyphs.append(glyph);
    return quint16(FChars.size());
}

QByteArray TPDFEmbeddedFont::BaseFont() const
{
    // FNV-1a over the glyphs: the same glyphs give the same tag, other glyphs another.
    quint32 h = 2166136261u;
    for (quint32 g : FGlyphs)
        h = (h ^ g) * 16777619u;
    QByteArray tag;
    // The low base-26 digits of the hash become letters, lowest first.
    for (int i = 0; i < 6; ++i, h /= 26)
        tag += char('A' + h % 26);
    return tag + '+' + FFace->postScriptName();
}

QByteArray TPDFEmbeddedFont::GetObjectBody() const
{
    return "<<\r\n/Type /Font\r\n/Name /E" + QByteArray::number(FFontName) + "\r\n/Subtype /Type0\r\n/BaseFont /"
           + BaseFont() + "\r\n/Encoding /Identity-H\r\n/DescendantFonts [" + refTo(FDescendant) + "]\r\n/ToUnicode "
           + refTo(FToUnicode) + "\r\n>>\r\n";
}

QByteArray TPDFEmbeddedFont::DescendantBody() const
{
    QByteArray w;
    // Widths are listed in code order, matching "/W [ 1 [ ... ] ]", which starts at code 1.
    for (qsizetype k = 0; k < FGlyphs.size(); ++k)
        w += QByteArray::number(FFace->advance(FGlyphs[k])) + ' ';
    return "<<\r\n/Type /Font\r\n/Subtype /CIDFontType2\r\n/BaseFont /" + BaseFont()
           + "\r\n/CIDSystemInfo <<\r\n/Registry (Adobe)\r\n/Ordering (Identity)\r\n/Supplement 0\r\n>>\r\n"
             "/FontDescriptor "
           + refTo(FDescriptor) + "\r\n/DW 1000\r\n/W [ 1 [ " + w + "] ]\r\n/CIDToGIDMap /Identity\r\n>>\r\n";
}

QByteArray TPDFEmbeddedFont::DescriptorBody() const
{
    const auto b = FFace->box();
    QByteArray box;
    for (int v : b)
        box += QByteArray::number(v) + ' ';
    // Flags 4: symbolic, its glyphs outside the standard Latin set.
    return "<<\r\n/Type /FontDescriptor\r\n/FontName /" + BaseFont() + "\r\n/Flags 4\r\n/FontBBox [ " + box
           + "]\r\n/ItalicAngle 0\r\n/Ascent " + QByteArray::number(FFace->ascent()) + "\r\n/Descent "
           + QByteArray::number(FFace->descent()) + "\r\n/CapHeight " + QByteArray::number(FFace->ascent())
           + "\r\n/StemV 80\r\n/FontFile2 " + refTo(FFontFile) + "\r\n>>\r\n";
}

QByteArray TPDFEmbeddedFont::FontFileBody() const
{
    // Glyph k + 1 of the subset is code k + 1: the codes are the glyphs (CIDToGIDMap /Identity).
    const QByteArray program = FFace->subset(FGlyphs);
    // /Length1 is the length of the font program itself; the data is not compressed.
    return PDFStream(program, "/Length1 " + QByteArray::number(program.size()) + "\r\n");
}

QByteArray TPDFEmbeddedFont::ToUnicodeBody() const
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most 100 entries a block.
    for (qsizetype from = 0; from < FChars.size(); from += 100) {
        // 250 characters give blocks of 100, 100 and 50 entries.
        const qsizetype n = std::min<qsizetype>(100, FChars.size() - from);
        map += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = from; k < from + n; ++k)
            map += '<' + hex4(uint(k + 1)) + "> <" + utf16Hex(FChars[k]) + ">\n";
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return PDFStream(map);
}
