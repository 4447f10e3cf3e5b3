/*
 * Builds the metric definitions of the eight PDF fonts: six simple TrueType fonts with WinAnsi
 * widths for codes 31 to 255, and two Type0 composite fonts, each owning a CIDFontType2 descendant
 * with Japanese CID widths. CreateFontDef picks the class by id and calls Create, which clears any
 * descriptor and descendant, runs the subclass's InitFontDef to set the dictionary values and the
 * width text, then ParseWidths to read that text back into the 256-entry FWArray that GetCharWidth
 * serves. A Type0 font keeps no widths of its own and asks its descendant. Each GetDetailString
 * renders the font-specific dictionary lines with CR LF endings.
 */
#include "export/pdf/kpfonts.h"

#include "export/pdf/pdferror.h"

#include <initializer_list>

namespace {

using WidthTable = std::array<int, 225>;

// Widths of codes 31 to 255: the first sixteen (codes 31 to 46), then `rest` for codes 47 to 255.
// The export draws nothing in the Century and Arial fonts and no metric-compatible free font is
// installed with the program, so their codes 47 to 255 take one constant: 533, the width of "#"
// and "$" in their first sixteen.
constexpr int kFigureWidth = 533;
// Fills every entry with rest first, then overwrites from index 0 with the given values, so index
// i is code 31 + i; for Century, code 36 ("$") is index 5, width 533.
WidthTable widthsOf(std::initializer_list<int> first16, int rest = kFigureWidth)
{
    WidthTable w;
    w.fill(rest);
    int i = 0;
    for (int v : first16)
        w[i++] = v;
    return w;
}

// ItalicAngle is 0 for every font built here; FontName stays empty until initTrueType or initCID2
// copies the base font name into the stored descriptor.
TPDFFontDescriptorDef descriptor(int flags, PDFFontBox box, int stemV, int ascent, int capHeight, int descent)
{
    TPDFFontDescriptorDef d;
    d.Flags = flags;
    d.FontBBox = box;
    d.StemV = stemV;
    d.Ascent = ascent;
    d.CapHeight = capHeight;
    d.Descent = descent;
    d.ItalicAngle = 0;
    return d;
}

// The PDF name escapes of the Shift-JIS names of the two Japanese fonts.
const char* const kMincyoName = "#82#6C#82#72#20#96#BE#92#A9";
const char* const kGothicName = "#82#6C#82#72#20#83#53#83#56#83#62#83#4E";

// The W array of both descendants: CIDs 1 to 94 and 326 to 389, and the range 631.
QByteArray cidWidthsText()
{
    // Yields count copies of "479 ", each with its trailing space.
    auto line = [](int count) {
        QByteArray s;
        for (int i = 0; i < count; ++i)
            s += "479 ";
        return s;
    };
    QByteArray w = "[\r\n";
    // First group: 16 + 4 × 16 + 13 widths plus the closing 479 make 94, for CIDs 1 to 94.
    w += "1 [ " + line(16) + "\r\n";
    for (int i = 0; i < 4; ++i)
        w += line(16) + "\r\n";
    w += line(13) + "479]\r\n";
    // Second group: 958, then 15 + 3 × 16 widths, 64 in all, for CIDs 326 to 389.
    w += "326 [ 958 " + line(15) + "\r\n";
    for (int i = 0; i < 3; ++i)
        w += line(16) + "\r\n";
    w += "]\r\n";
    // The c_first c_last w form: CID 631 alone gets width 479.
    w += "631 631 479\r\n";
    w += "]\r\n";
    return w;
}

// Decimal digit runs of text[from, to) into widths[code], widths[code + 1] ...
void parseDigitRuns(const QByteArray& text, qsizetype from, qsizetype to, std::array<int, 256>& widths, int code)
{
    // Skips every non-digit byte and reads each maximal digit run as one decimal value; it stops
    // at to or once code reaches 256, so values past the array are dropped. Example: "[ 719 266"
    // from code 31 stores 719 at 31 and 266 at 32.
    qsizetype i = from;
    while (i < to && code < 256) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        int v = 0;
        while (i < to && text[i] >= '0' && text[i] <= '9')
            v = v * 10 + (text[i++] - '0');
        widths[code++] = v;
    }
}

// Create runs after construction because virtual calls made inside a constructor would not reach
// the subclass's InitFontDef and ParseWidths.
template <class T>
std::unique_ptr<TPDFFontDef> created()
{
    std::unique_ptr<TPDFFontDef> d = std::make_unique<T>();
    d->Create();
    return d;
}

} // namespace

TPDFFontDef::~TPDFFontDef() = default;

// Resetting first lets a definition be created again without an old descriptor or descendant;
// InitFontDef must come before ParseWidths, which reads the width text InitFontDef wrote.
void TPDFFontDef::Create()
{
    FFontDescriptor.reset();
    FDescendantFont.reset();
    InitFontDef();
    ParseWidths();
}

// A composite font answers from its descendant, so its own FWArray is never read here; codes
// outside 0 to 255 give 0.
int TPDFFontDef::GetCharWidth(int C) const
{
    if (FDescendantFont)
        return FDescendantFont->GetCharWidth(C);
    return C >= 0 && C < 256 ? FWArray[C] : 0;
}

QByteArray TPDFTrueTypeFontDef::GetDetailString() const
{
    return "/Subtype /" + FSubtype.toLatin1() + "\r\n/BaseFont /" + FBaseFont.toLatin1() + "\r\n/FirstChar "
           + QByteArray::number(FFirstChar) + "\r\n/LastChar " + QByteArray::number(FLastChar) + "\r\n/Widths "
           + FWidths + "\r\n/Encoding /" + FEncoding.toLatin1() + "\r\n";
}

void TPDFTrueTypeFontDef::ParseWidths()
{
    // The first number lands on FFirstChar (31) and the rest on consecutive codes up to 255; codes
    // 0 to 30 are not written.
    parseDigitRuns(FWidths, 0, FWidths.size(), FWArray, FFirstChar);
}

void TPDFTrueTypeFontDef::initTrueType(TPDFFontID id, const char* baseFont, const WidthTable& widths,
                                       const TPDFFontDescriptorDef& desc)
{
    FFontID = id;
    FSubtype = QStringLiteral("TrueType");
    FBaseFont = QString::fromLatin1(baseFont);
    FFirstChar = 31;
    FLastChar = 255;
    FEncoding = QStringLiteral("WinAnsiEncoding");
    FWidths = "[ ";
    // One number per code 31 to 255 with a CR LF after each sixteenth, so the 225 values fill
    // fourteen full lines and one line of a single value.
    for (int i = 0; i < int(widths.size()); ++i) {
        FWidths += QByteArray::number(widths[i]) + ' ';
        if ((i + 1) % 16 == 0)
            FWidths += "\r\n";
    }
    FWidths += ']';
    FFontDescriptor = std::make_unique<TPDFFontDescriptorDef>(desc);
    // The descriptor is a copy of desc; its name always equals BaseFont, such as "Century,Bold".
    FFontDescriptor->FontName = FBaseFont;
}

QByteArray TPDFType0FontDef::GetDetailString() const
{
    return "/Subtype /" + FSubtype.toLatin1() + "\r\n/BaseFont /" + FBaseFont.toLatin1() + "\r\n/Encoding /"
           + FEncoding.toLatin1() + "\r\n";
}

QByteArray TPDFCID2FontDef::GetDetailString() const
{
    return "/Subtype /" + FSubtype.toLatin1() + "\r\n/BaseFont /" + FBaseFont.toLatin1() + "\r\n/WinCharSet /"
           + QByteArray::number(FWinCharSet) + "\r\n/CIDSystemInfo <<\r\n" + FCIDSystemInfo + "\r\n>>\r\n/DW "
           + QByteArray::number(FDW) + "\r\n/W " + FW + "\r\n";
}

void TPDFCID2FontDef::ParseWidths()
{
    // Finds the first occurrence of start and parses the numbers up to the next "]" (or to the end
    // when there is none) into FWArray from firstCode; a missing start leaves those codes
    // unwritten.
    auto group = [this](const QByteArray& start, int firstCode) {
        const qsizetype at = FW.indexOf(start);
        if (at < 0)
            return;
        const qsizetype from = at + start.size();
        const qsizetype to = FW.indexOf(']', from);
        parseDigitRuns(FW, from, to < 0 ? FW.size() : to, FWArray, firstCode);
    };
    // CIDs 1 to 94 fill byte codes 32 to 125, and CIDs 326 to 389 fill codes 160 to 223.
    group("1 [", 32);
    group("326 [", 160);
    // Code 0 holds DW (1000); the width methods of TPDFContents take half of it as the width of
    // each byte of a double-byte character.
    FWArray[0] = FDW;
}

void TCenturyFontDef::InitFontDef()
{
    initTrueType(fiCentury, "Century",
                 widthsOf({719, 266, 283, 373, 533, 533, 798, 781, 196, 319, 319, 479, 581, 266, 319, 266}),
                 descriptor(34, {-219, -219, 1188, 1001}, 78, 1001, 1001, -219));
}

void TCenturyBoldFontDef::InitFontDef()
{
    initTrueType(fiCenturyBold, "Century,Bold",
                 widthsOf({719, 267, 284, 374, 533, 533, 799, 781, 196, 320, 320, 480, 581, 267, 320, 267}),
                 descriptor(16416, {-219, -219, 1189, 1001}, 156, 1001, 1001, -219));
}

void TArialFontDef::InitFontDef()
{
    initTrueType(fiArial, "Arial",
                 widthsOf({719, 266, 266, 340, 533, 533, 852, 639, 183, 319, 319, 373, 559, 266, 319, 266}),
                 descriptor(32, {-215, -215, 1313, 919}, 78, 919, 919, -215));
}

void TArialBoldFontDef::InitFontDef()
{
    initTrueType(fiArialBold, "Arial,Bold",
                 widthsOf({719, 266, 319, 454, 533, 533, 852, 692, 228, 319, 319, 373, 559, 266, 319, 266}),
                 descriptor(16416, {-215, -215, 1261, 919}, 78, 919, 919, -215));
}

void TCourierFontDef::InitFontDef()
{
    // With the empty list, every Courier code from 31 to 255 is 575 wide.
    initTrueType(fiCourier, "Courier", widthsOf({}, 575), descriptor(32, {-305, -305, 669, 845}, 78, 845, 845, -305));
}

void TCourierBoldFontDef::InitFontDef()
{
    initTrueType(fiCourierBold, "Courier,Bold", widthsOf({}, 575),
                 descriptor(16416, {-305, -305, 759, 845}, 78, 845, 845, -305));
}

void TPDFCID2FontDef::initCID2(const char* baseFont, int flags)
{
    // The CIDSystemInfo names the Adobe-Japan1 collection; CIDs absent from the W text take the
    // default width DW of 1000.
    FSubtype = QStringLiteral("CIDFontType2");
    FBaseFont = QString::fromLatin1(baseFont);
    FWinCharSet = 128;
    FCIDSystemInfo = "/Registry(Adobe)\r\n/Ordering(Japan1)\r\n/Supplement 2";
    FDW = 1000;
    FW = cidWidthsText();
    FFontDescriptor = std::make_unique<TPDFFontDescriptorDef>(
        descriptor(flags, {-143, -143, 1015, 872}, 78, 872, 872, -143));
    FFontDescriptor->FontName = FBaseFont;
}

void TMSMincyoDFontDef::InitFontDef()
{
    initCID2(kMincyoName, 6);
}

void TMSGothicDFontDef::InitFontDef()
{
    initCID2(kGothicName, 4);
}

void TPDFType0FontDef::initType0(TPDFFontID id, const char* baseFont, std::unique_ptr<TPDFFontDef> descendant)
{
    FFontID = id;
    FSubtype = QStringLiteral("Type0");
    FBaseFont = QString::fromLatin1(baseFont);
    FEncoding = QStringLiteral("90msp-RKSJ-H");
    FDescendantFont = std::move(descendant);
}

void TMSMincyoFontDef::InitFontDef()
{
    // The descendant is fully created, widths parsed, before this font owns it; both carry the
    // same base font name.
    initType0(fiMincyo, kMincyoName, created<TMSMincyoDFontDef>());
}

void TMSGothicFontDef::InitFontDef()
{
    initType0(fiGothic, kGothicName, created<TMSGothicDFontDef>());
}

void raiseUnsupportedFont(int AFontID)
{
    // Throws PdfError with the id appended; the function never returns, so CreateFontDef needs no
    // return after calling it.
    throw PdfError(QStringLiteral("このフォントは現在サポートされていません (%1)").arg(AFontID));
}

std::unique_ptr<TPDFFontDef> CreateFontDef(int AFontID)
{
    // Each known id yields a new definition on which Create has already run; any other int,
    // negative ones included, reaches the error.
    switch (AFontID) {
    case fiCentury: return created<TCenturyFontDef>();
    case fiCenturyBold: return created<TCenturyBoldFontDef>();
    case fiArial: return created<TArialFontDef>();
    case fiArialBold: return created<TArialBoldFontDef>();
    case fiCourier: return created<TCourierFontDef>();
    case fiCourierBold: return created<TCourierBoldFontDef>();
    case fiMincyo: return created<TMSMincyoFontDef>();
    case fiGothic: return created<TMSGothicFontDef>();
    }
    raiseUnsupportedFont(AFontID);
}
