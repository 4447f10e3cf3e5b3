/*
 * Builds a PDF in memory and writes it in one pass. Each TPDFObject registers with its TKilnpage
 * when constructed, takes the next number and is deleted by ClearObjects. BeginDoc makes the
 * catalog with its pages object, the Info and the first page. NewPage adds pages, and drawing goes
 * to Canvas(). EndDoc serialises every object in number order with the cross-reference offsets and
 * trailer, and writes the bytes to the stream. Fonts are made on first use by GetFont and
 * EmbeddedCode. Because each page's resources are built at write time, every page names every
 * font.
 */
#include "export/pdf/kilnpage.h"

#include "export/pdf/kpembed.h"
#include "export/pdf/pdfcontents.h"
#include "export/pdf/pdferror.h"
#include "platform/clock.h"
#include "platform/filereason.h"
#include "platform/fontfaces.h"
#include "platform/savefile.h"
#include "platform/truetype.h"
#include "store/text_helpers.h"

#include <QFileDevice>
#include <QIODevice>

#include <stdexcept>

namespace {
QByteArray pdfNum(qint64 v)
{
    return QByteArray::number(v);
}
// An indirect reference, always generation 0, such as "5 0 R".
QByteArray ref(const TPDFObject* o)
{
    return pdfNum(o->ObjectID()) + " 0 R";
}
} // namespace

TPDFObject::TPDFObject(TKilnpage* AOwner) : FOwner(AOwner)
{
    // AddObject returns the list size after appending, so numbers start at 1; entry 0 of the
    // cross-reference table is the free head.
    FObjectID = AOwner->AddObject(this);
}

QByteArray TPDFObject::GetObjectString() const
{
    return pdfNum(FObjectID) + " 0 obj\r\n" + GetObjectBody() + "endobj\r\n";
}

int TPDFObjectList::AddItem(TPDFObject* AItem)
{
    if (!AItem)
        return -1;
    // Duplicates are not checked; the same object added twice appears twice in the array.
    FItems.append(AItem);
    return int(FItems.size()) - 1;
}

TPDFObject* TPDFObjectList::GetItem(int Index) const
{
    if (Index < 0 || Index >= FItems.size())
        throw PdfError(QStringLiteral("Internel Error Invalid Index %1").arg(Index));
    return FItems[Index];
}

QByteArray TPDFObjectList::GetArrayString() const
{
    QByteArray s = "[";
    for (const TPDFObject* o : FItems)
        s += ref(o) + ' ';
    return s + ']';
}

TPDFCatalog::TPDFCatalog(TKilnpage* AOwner) : TPDFObject(AOwner), FPagesObject(new TPDFPages(AOwner))
{
    // The page size is copied here, when BeginDoc makes the catalog; setPageWidth refuses changes
    // while a canvas exists, so the MediaBox stays as copied.
    FPagesObject->setWidth(AOwner->PageWidth());
    FPagesObject->setHeight(AOwner->PageHeight());
}

QByteArray TPDFCatalog::GetObjectBody() const
{
    return "<<\r\n/Type /Catalog\r\n/Pages " + ref(FPagesObject) + "\r\n>>\r\n";
}

void TPDFPages::setHeight(int v)
{
    if (v > 0)
        FHeight = v;
}

void TPDFPages::setWidth(int v)
{
    if (v > 0)
        FWidth = v;
}

TPDFPage* TPDFPages::GetKids(int Index) const
{
    // The static_cast holds because FKids only ever receives pages from AddPage.
    return static_cast<TPDFPage*>(FKids.GetItem(Index));
}

TPDFPage* TPDFPages::AddPage()
{
    auto* page = new TPDFPage(FOwner);
    FKids.AddItem(page);
    // The parent must be set before the page is written, because its body references /Parent.
    page->SetParent(this);
    return page;
}

QByteArray TPDFPages::GetObjectBody() const
{
    // With the document defaults this gives "/MediaBox [ 0 0 596 842 ]".
    return "<<\r\n/Kids " + FKids.GetArrayString() + "\r\n/Count " + pdfNum(FKids.Count())
           + "\r\n/Type /Pages\r\n/MediaBox [ 0 0 " + pdfNum(FWidth) + ' ' + pdfNum(FHeight) + " ]\r\n>>\r\n";
}

TPDFPage::TPDFPage(TKilnpage* AOwner) : TPDFObject(AOwner), FContents(new TPDFContents(AOwner)) {}

QByteArray TPDFPage::GetObjectBody() const
{
    // GetFontResources runs when the page is written, so a font first used on a later page is
    // still listed here.
    return "<<\r\n/Type /Page\r\n/Parent " + ref(FParent) + "\r\n/Resources <<\r\n/Font <<\r\n"
           + FOwner->GetFontResources() + ">>\r\n/ProcSet [ /PDF /Text ]\r\n>>\r\n/Contents " + ref(FContents)
           + "\r\n>>\r\n";
}

QByteArray TextToPDFHex(const QString& S)
{
    // Characters without a Shift-JIS form come back as the conversion replaces them.
    const QString t = Cnv_SJIS_Uni(Cnv_Uni_SJIS(S));
    QByteArray s = "FEFF001B6A61001B";
    for (QChar c : t)
        s += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return s;
}

QByteArray TPDFInfo::GetObjectBody() const
{
    // The time is taken when the Info object is written, in local digits without a time-zone
    // suffix.
    const QByteArray date = appclock::now().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    return "<<\r\n/CreationDate (D:" + date + ")\r\n/Creator <" + TextToPDFHex(FOwner->Creator)
           + ">\r\n/Producer (Kilnpage0.4)\r\n/Author <" + TextToPDFHex(FOwner->Author) + ">\r\n/Title <"
           + TextToPDFHex(FOwner->Title) + ">\r\n/Subject <" + TextToPDFHex(FOwner->Subject) + ">\r\n>>\r\n";
}

QByteArray TPDFFontDescriptor::GetObjectBody() const
{
    const TPDFFontDescriptorDef& d = *FFontDescriptorDef;
    return "<<\r\n/Type /FontDescriptor\r\n/FontName /" + d.FontName.toLatin1() + "\r\n/Flags " + pdfNum(d.Flags)
           + "\r\n/FontBBox [ " + pdfNum(d.FontBBox.left) + ' ' + pdfNum(d.FontBBox.top) + ' '
           + pdfNum(d.FontBBox.right) + ' ' + pdfNum(d.FontBBox.bottom) + " ]\r\n/StemV " + pdfNum(d.StemV)
           + "\r\n/Ascent " + pdfNum(d.Ascent)
           + "\r\n/CapHeight " + pdfNum(d.CapHeight) + "\r\n/Descent " + pdfNum(d.Descent) + "\r\n/ItalicAngle "
           + pdfNum(d.ItalicAngle) + "\r\n>>\r\n";
}

void TPDFFont::SetFontDef(std::unique_ptr<TPDFFontDef> AFontDef)
{
    // The top-level font owns the definition, while descendant fonts made in setDef only point
    // into it.
    FOwnedDef = std::move(AFontDef);
    setDef(FOwnedDef.get());
}

void TPDFFont::setDef(const TPDFFontDef* def)
{
    FFontDef = def;
    // The descriptor and descendant objects are registered after this font, so they take the
    // following numbers. setDef recurses, so a descendant gets its own descriptor.
    if (def->FontDescriptor())
        FFontDescriptor = new TPDFFontDescriptor(FOwner, def->FontDescriptor());
    if (def->DescendantFont()) {
        FDescendantFont = new TPDFFont(FOwner);
        FDescendantFont->setDef(def->DescendantFont());
    }
}

QByteArray TPDFFont::GetObjectBody() const
{
    QByteArray s = "<<\r\n/Type /Font\r\n/Name /F" + pdfNum(FFontName) + "\r\n" + FFontDef->DetailString();
    if (FFontDescriptor)
        s += "/FontDescriptor " + ref(FFontDescriptor) + "\r\n";
    if (FDescendantFont)
        s += "/DescendantFonts [" + ref(FDescendantFont) + "]\r\n";
    return s + ">>\r\n";
}

TKilnpage::TKilnpage() : EmbeddedFaces{kFaceGothic, kFaceSymbols} {}

TKilnpage::~TKilnpage()
{
    ClearObjects();
}

int TKilnpage::AddObject(TPDFObject* Obj)
{
    FObjectList.append(Obj);
    return int(FObjectList.size());
}

int TKilnpage::AddFont(TPDFFont* Font)
{
    return FFonts.AddItem(Font);
}

void TKilnpage::ClearObjects()
{
    // The objects are deleted in reverse creation order. FFonts and FEmbedded only hold references
    // to them, so they are cleared without deleting.
    for (qsizetype i = FObjectList.size() - 1; i >= 0; --i)
        delete FObjectList[i];
    FObjectList.clear();
    FFonts.Clear();
    FEmbedded.clear();
    // Looked up again by the next document, as the faces installed may have changed.
    FFaces.reset();
    // With these reset, Canvas raises until the next BeginDoc.
    FRoot = nullptr;
    FInfo = nullptr;
    FCanvas = nullptr;
}

void TKilnpage::BeginDoc(QIODevice* AStream)
{
    if (!AStream)
        throw PdfError(QStringLiteral("Invarid Stream"));
    FStream = AStream;
    ClearObjects();
    // ClearObjects has just emptied the list, so numbering restarts: catalog 1, pages 2, Info 3,
    // then the first page 4 with its contents 5.
    FRoot = new TPDFCatalog(this);
    // The font flags are reset because the font objects of the earlier document were deleted
    // above; GetFont must make them afresh.
    FFontsStatus.fill(false);
    FInfo = new TPDFInfo(this);
    FPage = 0;
    addPage();
    FPrinting = true;
}

void TKilnpage::addPage()
{
    FCanvas = FRoot->Pages()->AddPage()->Contents();
    ++FPage;
}

void TKilnpage::NewPage()
{
    if (!FPrinting)
        throw std::logic_error("NewPage without an open document");
    addPage();
}

void TKilnpage::EndDoc(bool ACloseStream)
{
    if (!FPrinting)
        throw std::logic_error("EndDoc without an open document");
    FPrinting = false;
    const QByteArray file = SaveToBytes();
    // Seeking to 0 makes the file start at the stream's beginning whatever was written before. A
    // file device reports its error through fileReason, and any other device through errorString.
    if (!FStream->seek(0) || !writeWhole(*FStream, file)) {
        const auto* device = qobject_cast<const QFileDevice*>(FStream);
        throw PdfError(device ? fileReason(*device) : FStream->errorString());
    }
    // Clearing the canvas allows the page size to be changed again before the next BeginDoc.
    FCanvas = nullptr;
    if (ACloseStream) {
        FStream->close();
        // With ACloseStream the caller hands the stream over, and it is deleted here.
        delete FStream;
        FStream = nullptr;
    }
}

QByteArray TKilnpage::SaveToBytes() const
{
    const qsizetype n = FObjectList.size();
    // The table holds n + 1 entries, entry 0 being the free head with generation 65535.
    QByteArray xref = "xref\r\n0 " + pdfNum(n + 1) + "\r\n0000000000 65535 f\r\n";
    QByteArray out = "%PDF-1.2 \r\n";
    for (const TPDFObject* o : FObjectList) {
        // The offset is recorded before the object is appended. The first object follows the
        // 11-byte header, so its entry is "0000000011 00000 n".
        xref += pdfNum(out.size()).rightJustified(10, '0') + " 00000 n\r\n";
        out += o->GetObjectString();
    }
    // startxref points at the "xref" keyword, which sits right after the last object.
    const qsizetype start = out.size();
    out += xref;
    out += "trailer\r\n<<\r\n/Size " + pdfNum(n + 1) + "\r\n/Root " + ref(FRoot) + "\r\n/Info " + ref(FInfo)
           + "\r\n>>\r\nstartxref\r\n" + pdfNum(start) + "\r\n%%EOF\r\n";
    return out;
}

TPDFContents* TKilnpage::Canvas() const
{
    if (!FCanvas)
        throw PdfError(QStringLiteral("BeginDocが呼び出されていません"));
    return FCanvas;
}

void TKilnpage::setPageWidth(int v)
{
    if (FCanvas)
        throw PdfError(QStringLiteral("出力中はサイズ変更はできません。"));
    if (v > 0)
        FPageWidth = v;
}

void TKilnpage::setPageHeight(int v)
{
    if (FCanvas)
        throw PdfError(QStringLiteral("出力中はサイズ変更はできません。"));
    if (v > 0)
        FPageHeight = v;
}

TPDFFont* TKilnpage::GetFont(int AFont)
{
    if (AFont < 0 || AFont >= kPDFFontCount)
        raiseUnsupportedFont(AFont);
    // Once a font of this id exists, it is found by searching the list.
    if (FFontsStatus[AFont]) {
        for (int i = 0; i < FFonts.Count(); ++i) {
            auto* f = static_cast<TPDFFont*>(FFonts.GetItem(i));
            if (f->FontID() == AFont)
                return f;
        }
        return nullptr;
    }
    auto* font = new TPDFFont(this);
    // The resource number is the font's index in FFonts, giving /F0, /F1 and so on. It is set
    // before SetFontDef so that the name exists when the definition's objects are made.
    font->setFontName(AddFont(font));
    font->SetFontDef(CreateFontDef(AFont));
    FFontsStatus[AFont] = true;
    return font;
}

QByteArray TKilnpage::GetFontResources() const
{
    QByteArray s;
    for (int i = 0; i < FFonts.Count(); ++i) {
        const auto* f = static_cast<const TPDFFont*>(FFonts.GetItem(i));
        s += "/F" + pdfNum(f->FontName()) + ' ' + ref(f) + "\r\n";
    }
    // Slots of faces not yet used are null and are skipped.
    for (const TPDFEmbeddedFont* f : FEmbedded)
        if (f)
            s += "/E" + pdfNum(f->FontName()) + ' ' + ref(f) + "\r\n";
    return s;
}

const InstalledFaces& TKilnpage::faces()
{
    // The faces are looked up once per document, since ClearObjects resets FFaces. FEmbedded gets
    // one null slot per face.
    if (!FFaces) {
        FFaces = std::make_unique<InstalledFaces>(EmbeddedFaces);
        FEmbedded = QList<TPDFEmbeddedFont*>(EmbeddedFaces.size(), nullptr);
    }
    return *FFaces;
}

bool TKilnpage::CanDraw(const QString& S)
{
    return faces().drawsAll(S);
}

int TKilnpage::EmbeddedAdvance(char32_t ucs4)
{
    quint32 glyph = 0;
    const int i = faces().faceFor(ucs4, &glyph);
    return i < 0 ? -1 : faces().tables(i).advance(glyph);
}

std::pair<TPDFEmbeddedFont*, quint16> TKilnpage::EmbeddedCode(char32_t ucs4)
{
    quint32 glyph = 0;
    const int i = faces().faceFor(ucs4, &glyph);
    if (i < 0)
        return {nullptr, 0};
    // This is a reference into the slot, so the font made below fills it for later calls.
    TPDFEmbeddedFont*& font = FEmbedded[i];
    if (!font) {
        // The resource number counts the embedded fonts already made, not the face index. If the
        // symbol face is used first it gets /E0, and the Japanese face used later gets /E1.
        int used = 0;
        for (const TPDFEmbeddedFont* f : std::as_const(FEmbedded))
            used += f != nullptr;
        font = new TPDFEmbeddedFont(this, &FFaces->tables(i), used);
    }
    return {font, font->CodeOf(ucs4, glyph)};
}
