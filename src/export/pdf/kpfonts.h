#pragma once
// The eight fonts the PDF writer can name. None is embedded: a document names the font and gives
// its metrics, and the viewer supplies the glyphs.
#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

enum TPDFFontID { fiCentury, fiCenturyBold, fiArial, fiArialBold, fiCourier, fiCourierBold, fiMincyo, fiGothic };
constexpr int kPDFFontCount = 8;

struct PDFFontBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Values of a font's descriptor dictionary.
class TPDFFontDescriptorDef {
public:
    int Ascent = 0;
    int CapHeight = 0;
    int Descent = 0;
    int Flags = 0;
    PDFFontBox FontBBox;
    QString FontName;
    int ItalicAngle = 0;
    int StemV = 0;
};

class TPDFFontDef {
public:
    virtual ~TPDFFontDef();
    // Runs InitFontDef, then ParseWidths; CreateFontDef calls it once on a new definition.
    void Create();

    // The font-specific lines of the font dictionary, each ending in CR LF.
    QByteArray DetailString() const { return GetDetailString(); }
    // Null when the font has no descriptor (or no descendant) of its own. The definition keeps
    // both; the PDF objects that render them only refer to them.
    TPDFFontDescriptorDef* FontDescriptor() const { return FFontDescriptor.get(); }
    TPDFFontDef* DescendantFont() const { return FDescendantFont.get(); }
    TPDFFontID FontID() const { return FFontID; }
    const QString& Subtype() const { return FSubtype; }
    const QString& BaseFont() const { return FBaseFont; }
    // Width of byte code C (0..255) in thousandths of the font size; the descendant's width
    // for a composite font.
    int GetCharWidth(int C) const;

protected:
    virtual QByteArray GetDetailString() const { return {}; }
    virtual void InitFontDef() {}
    virtual void ParseWidths() {}

    QString FSubtype;
    QString FBaseFont;
    std::unique_ptr<TPDFFontDescriptorDef> FFontDescriptor;
    std::unique_ptr<TPDFFontDef> FDescendantFont;
    TPDFFontID FFontID = fiCentury;
    std::array<int, 256> FWArray{};
};

class TPDFTrueTypeFontDef : public TPDFFontDef {
public:
    int FirstChar() const { return FFirstChar; }
    int LastChar() const { return FLastChar; }
    const QString& Encoding() const { return FEncoding; }
    const QByteArray& Widths() const { return FWidths; }

protected:
    QByteArray GetDetailString() const override;
    void ParseWidths() override;
    // Sets the common values of the six TrueType fonts; widths of codes 31 to 255.
    void initTrueType(TPDFFontID id, const char* baseFont, const std::array<int, 225>& widths,
                      const TPDFFontDescriptorDef& descriptor);

    unsigned char FFirstChar = 31;
    unsigned char FLastChar = 255;
    QByteArray FWidths;
    QString FEncoding;
};

class TPDFType0FontDef : public TPDFFontDef {
public:
    const QString& Encoding() const { return FEncoding; }

protected:
    QByteArray GetDetailString() const override;
    // Sets the values of a Type0 font over its descendant.
    void initType0(TPDFFontID id, const char* baseFont, std::unique_ptr<TPDFFontDef> descendant);

    QString FEncoding;
};

class TPDFCID2FontDef : public TPDFFontDef {
public:
    int WinCharSet() const { return FWinCharSet; }
    const QByteArray& CIDSystemInfo() const { return FCIDSystemInfo; }
    int DW() const { return FDW; }
    const QByteArray& W() const { return FW; }

protected:
    QByteArray GetDetailString() const override;
    void ParseWidths() override;
    // Sets the values of the Japanese descendant fonts.
    void initCID2(const char* baseFont, int flags);

    int FWinCharSet = 0;
    QByteArray FCIDSystemInfo;
    int FDW = 0;
    QByteArray FW;
};

class TCenturyFontDef : public TPDFTrueTypeFontDef {
protected:
    void InitFontDef() override;
};
class TCenturyBoldFontDef : public TPDFTrueTypeFontDef {
protected:
    void InitFontDef() override;
};
class TArialFontDef : public TPDFTrueTypeFontDef {
protected:
    void InitFontDef() override;
};
class TArialBoldFontDef : public TPDFTrueTypeFontDef {
protected:
    void InitFontDef() override;
};
class TCourierFontDef : public TPDFTrueTypeFontDef {
protected:
    void InitFontDef() override;
};
class TCourierBoldFontDef : public TPDFTrueTypeFontDef {
protected:
    void InitFontDef() override;
};
class TMSMincyoDFontDef : public TPDFCID2FontDef {
protected:
    void InitFontDef() override;
};
class TMSGothicDFontDef : public TPDFCID2FontDef {
protected:
    void InitFontDef() override;
};
class TMSMincyoFontDef : public TPDFType0FontDef {
protected:
    void InitFontDef() override;
};
class TMSGothicFontDef : public TPDFType0FontDef {
protected:
    void InitFontDef() override;
};

// The definition of the id's font. An id outside TPDFFontID raises PdfError
// "このフォントは現在サポートされていません (n)" and creates nothing.
std::unique_ptr<TPDFFontDef> CreateFontDef(int AFontID);
// The error for an id outside TPDFFontID.
[[noreturn]] void raiseUnsupportedFont(int AFontID);
