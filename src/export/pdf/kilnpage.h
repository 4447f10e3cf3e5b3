#pragma once
// A small PDF writer of the program's own. It keeps a whole document in memory as numbered PDF
// objects and writes it in one pass when the document ends: PDF 1.2, one uncompressed content
// stream per page, a classic cross-reference table and an Info dictionary of UTF-16BE hex texts.
// Every object's text is Shift-JIS; a character that code page 932 lacks is drawn from an
// installed face whose glyphs the document embeds (kpembed.h).
#include "export/pdf/kpfonts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QIODevice;
class TKilnpage;
class TPDFContents;
class TPDFEmbeddedFont;
class TPDFPage;
class InstalledFaces;

// An object that becomes an indirect PDF object. Creating one registers it with its document,
// which numbers it (1, 2, 3 ... in creation order) and owns it.
class TPDFObject {
public:
    explicit TPDFObject(TKilnpage* AOwner);
    virtual ~TPDFObject() = default;
    TPDFObject(const TPDFObject&) = delete;
    TPDFObject& operator=(const TPDFObject&) = delete;

    int ObjectID() const { return FObjectID; }
    // "n 0 obj", CR LF, the body, "endobj", CR LF.
    QByteArray GetObjectString() const;
    virtual QByteArray GetObjectBody() const { return {}; }

protected:
    int FObjectID = 0;
    TKilnpage* FOwner;
};

// References to objects; it owns none of them.
class TPDFObjectList {
public:
    // Appends and returns the new 0-based index; a null item is not added and gives -1.
    int AddItem(TPDFObject* AItem);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    // Raises PdfError "Internel Error Invalid Index n" outside 0 .. Count - 1.
    TPDFObject* GetItem(int Index) const;
    // "[", then "n 0 R " per item, then "]".
    QByteArray GetArrayString() const;

private:
    QList<TPDFObject*> FItems;
};

class TPDFPages : public TPDFObject {
public:
    explicit TPDFPages(TKilnpage* AOwner) : TPDFObject(AOwner) {}
    QByteArray GetObjectBody() const override;
    TPDFPage* GetKids(int Index) const;
    TPDFPage* AddPage();
    int Count() const { return FKids.Count(); }
    int Height() const { return FHeight; }
    int Width() const { return FWidth; }
    // A value of 0 or less is ignored.
    void setHeight(int v);
    void setWidth(int v);

private:
    TPDFObjectList FKids;
    int FHeight = 0;
    int FWidth = 0;
};

class TPDFCatalog : public TPDFObject {
public:
    // Registers the catalog, then makes its pages object with the document's page size.
    explicit TPDFCatalog(TKilnpage* AOwner);
    QByteArray GetObjectBody() const override;
    TPDFPages* Pages() const { return FPagesObject; }

private:
    TPDFPages* FPagesObject;
};

class TPDFPage : public TPDFObject {
public:
    // Registers the page, then its contents, which so take the next number.
    explicit TPDFPage(TKilnpage* AOwner);
    QByteArray GetObjectBody() const override;
    TPDFContents* Contents() const { return FContents; }
    void SetParent(TPDFPages* AParent) { FParent = AParent; }

private:
    TPDFContents* FContents;
    TPDFPages* FParent = nullptr;
};

class TPDFInfo : public TPDFObject {
public:
    explicit TPDFInfo(TKilnpage* AOwner) : TPDFObject(AOwner) {}
    QByteArray GetObjectBody() const override;
};

class TPDFFontDescriptor : public TPDFObject {
public:
    TPDFFontDescriptor(TKilnpage* AOwner, const TPDFFontDescriptorDef* ADef)
        : TPDFObject(AOwner), FFontDescriptorDef(ADef) {}
    QByteArray GetObjectBody() const override;

private:
    const TPDFFontDescriptorDef* FFontDescriptorDef;
};

class TPDFFont : public TPDFObject {
public:
    explicit TPDFFont(TKilnpage* AOwner) : TPDFObject(AOwner) {}
    QByteArray GetObjectBody() const override;
    // Keeps the definition (a top-level font owns it); makes the descriptor object, or the
    // descendant font object with its own descriptor.
    void SetFontDef(std::unique_ptr<TPDFFontDef> AFontDef);
    const TPDFFontDef* FontDef() const { return FFontDef; }
    TPDFFontID FontID() const { return FFontDef->FontID(); }
    // n of the resource name /Fn; 0 for a descendant font, which is never in the font list.
    int FontName() const { return FFontName; }
    void setFontName(int n) { FFontName = n; }

private:
    void setDef(const TPDFFontDef* def);

    std::unique_ptr<TPDFFontDef> FOwnedDef;
    const TPDFFontDef* FFontDef = nullptr;
    TPDFFontDescriptor* FFontDescriptor = nullptr;
    TPDFFont* FDescendantFont = nullptr;
    int FFontName = 0;
};

class TKilnpage {
public:
    TKilnpage();
    ~TKilnpage();
    TKilnpage(const TKilnpage&) = delete;
    TKilnpage& operator=(const TKilnpage&) = delete;

    // Starts a document on AStream (null raises "Invarid Stream" and changes nothing): the
    // objects of an earlier document are freed, the catalog, Info and first page made.
    void BeginDoc(QIODevice* AStream);
    // Adds a page, whose contents become the canvas. Raises std::logic_error without an open
    // document.
    void NewPage();
    // Writes the document to the stream; with ACloseStream the stream is closed and deleted.
    // The objects stay until the next BeginDoc. Raises std::logic_error without an open
    // document; a write failure raises PdfError with the device's error text.
    void EndDoc(bool ACloseStream);

    // The current page's contents; PdfError "BeginDocが呼び出されていません" without one.
    TPDFContents* Canvas() const;
    int Page() const { return FPage; }
    bool Printing() const { return FPrinting; }

    int PageWidth() const { return FPageWidth; }
    int PageHeight() const { return FPageHeight; }
    // Raise PdfError "出力中はサイズ変更はできません。" while a document is open; 0 or less is ignored.
    void setPageWidth(int v);
    void setPageHeight(int v);

    QString Author;
    QString Title;
    QString Creator;
    QString Subject;

    // Used by the objects and the page contents.
    int AddObject(TPDFObject* Obj);
    int AddFont(TPDFFont* Font);
    // The document's font object of the id, made on first use (resource names /F0, /F1 ... in
    // order of first use). An id outside TPDFFontID raises PdfError and makes nothing.
    TPDFFont* GetFont(int AFont);
    // "/Fn m 0 R" CR LF for every font of the document, then "/En m 0 R" for every embedded one.
    QByteArray GetFontResources() const;

    // The installed TrueType faces, in order, that draw a character code page 932 lacks, their
    // glyphs embedded: the first that holds the character draws it. By default the Japanese face,
    // then the face of symbols (fonts-symbola).
    QStringList EmbeddedFaces;
    // Whether the document draws every character of S: one code page 932 holds or one of
    // EmbeddedFaces holds. Faces are looked up on first use, once.
    bool CanDraw(const QString& S);
    // The document's embedded font that draws ucs4 and its code there, the font made on first use
    // (resource names /E0, /E1 ...); a null font when no face holds ucs4.
    std::pair<TPDFEmbeddedFont*, quint16> EmbeddedCode(char32_t ucs4);
    // The advance of ucs4 in thousandths of an em in the face that draws it; -1 when none does.
    int EmbeddedAdvance(char32_t ucs4);

    int ObjectCount() const { return int(FObjectList.size()); }

private:
    void ClearObjects();
    void addPage();
    QByteArray SaveToBytes() const;

    // EmbeddedFaces, looked up on first use.
    const InstalledFaces& faces();

    QIODevice* FStream = nullptr;
    TPDFCatalog* FRoot = nullptr;
    std::unique_ptr<InstalledFaces> FFaces; // those of EmbeddedFaces, once looked up
    QList<TPDFEmbeddedFont*> FEmbedded; // of this document, one per face used (null until then)
    QList<TPDFObject*> FObjectList; // owns the objects
    TPDFObjectList FFonts;
    TPDFContents* FCanvas = nullptr;
    TPDFInfo* FInfo = nullptr;
    std::array<bool, kPDFFontCount> FFontsStatus{};
    bool FPrinting = false;
    int FPage = 0;
    int FPageWidth = 596;
    int FPageHeight = 842;
};

// The Info dictionary's form of a text: "FEFF001B6A61001B", then every UTF-16 code unit of the
// text (after a round trip through Shift-JIS) as four upper-case hex digits.
QByteArray TextToPDFHex(const QString& S);
