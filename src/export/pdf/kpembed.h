#pragma once
// Characters code page 932 lacks (a mark ✓ or ❌) drawn from an installed TrueType face whose
// glyphs the document embeds: a Type0 font (Identity-H) over a CIDFontType2 font, with its
// descriptor, the font program cut down to the glyphs drawn, and a ToUnicode map so that the text
// can be copied and searched. Codes are given in order of first use, 1, 2 ...; the font program
// and the maps are made when the document is written, once every code is known.
#include "export/pdf/kilnpage.h"

#include <QList>

#include <functional>

class TrueTypeFace;

// An object whose body is made when the document is written.
class TPDFDeferredObject : public TPDFObject {
public:
    TPDFDeferredObject(TKilnpage* AOwner, std::function<QByteArray()> ABody)
        : TPDFObject(AOwner), FBody(std::move(ABody)) {}
    QByteArray GetObjectBody() const override { return FBody(); }

private:
    std::function<QByteArray()> FBody;
};

class TPDFEmbeddedFont : public TPDFObject {
public:
    // Registers the font, then its descendant, descriptor, font program and ToUnicode map. The
    // face outlives the document's objects.
    TPDFEmbeddedFont(TKilnpage* AOwner, const TrueTypeFace* AFace, int AFontName);
    QByteArray GetObjectBody() const override;
    // n of the resource name /En.
    int FontName() const { return FFontName; }
    // The code that draws ucs4 with the face's glyph `glyph`, given on its first use.
    quint16 CodeOf(char32_t ucs4, quint32 glyph);

private:
    // The subset's name: a tag of six capitals that follows from the glyphs, "+", the face's name.
    QByteArray BaseFont() const;
    QByteArray DescendantBody() const;
    QByteArray DescriptorBody() const;
    QByteArray FontFileBody() const;
    QByteArray ToUnicodeBody() const;

    const TrueTypeFace* FFace;
    int FFontName;
    QList<char32_t> FChars;  // code k + 1 draws FChars[k]
    QList<quint32> FGlyphs;  // with the face's glyph FGlyphs[k]
    TPDFObject* FDescendant;
    TPDFObject* FDescriptor;
    TPDFObject* FFontFile;
    TPDFObject* FToUnicode;
};

// A stream object's text: its dictionary with /Length (and further entries), the data, one LF
// (not counted) and "endstream".
QByteArray PDFStream(const QByteArray& Data, const QByteArray& Entries = {});
