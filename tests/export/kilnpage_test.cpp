// The document writer: object order and numbers, the file frame, fonts on demand, the Info
// dictionary and the error texts.
#include "export/pdf/kilnpage.h"
#include "export/pdf/pdfcontents.h"
#include "export/pdf/pdferror.h"
#include "pdf_support.h"
#include "platform/clock.h"
#include "platform/fontfaces.h"

#include <QFont>
#include <QRawFont>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Written into the Info dictionary as D:20240506070809 while FixedNow holds the clock.
const QDateTime kWhen(QDate(2024, 5, 6), QTime(7, 8, 9));

TEST(Kilnpage, EmptyOnePageDocumentIsExact)
{
    // The fixed clock makes the creation date in the golden text predictable.
    appclock::FixedNow clock(kWhen);
    TKilnpage pdf;
    const QByteArray doc = writeDoc(pdf, [](TKilnpage&) {});
    // The header "%PDF-1.2 \r\n" is 11 bytes, so object 1 starts at 11. It is 55 bytes long, so
    // object 2 starts at 66. The 56-byte object 5 at 483 ends at 539, where the xref table starts.
    const QByteArray golden =
        "%PDF-1.2 \r\n"
        "1 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 2 0 R\r\n>>\r\nendobj\r\n"
        "2 0 obj\r\n<<\r\n/Kids [4 0 R ]\r\n/Count 1\r\n/Type /Pages\r\n/MediaBox [ 0 0 596 842 ]\r\n>>\r\nendobj\r\n"
        "3 0 obj\r\n<<\r\n/CreationDate (D:20240506070809)\r\n/Creator <FEFF001B6A61001B>\r\n"
        "/Producer (Kilnpage0.4)\r\n/Author <FEFF001B6A61001B>\r\n/Title <FEFF001B6A61001B>\r\n"
        "/Subject <FEFF001B6A61001B>\r\n>>\r\nendobj\r\n"
        "4 0 obj\r\n<<\r\n/Type /Page\r\n/Parent 2 0 R\r\n/Resources <<\r\n/Font <<\r\n>>\r\n"
        "/ProcSet [ /PDF /Text ]\r\n>>\r\n/Contents 5 0 R\r\n>>\r\nendobj\r\n"
        "5 0 obj\r\n<<\r\n/Length 0\r\n>>\r\nstream\r\n\nendstream\r\nendobj\r\n"
        "xref\r\n0 6\r\n0000000000 65535 f\r\n"
        "0000000011 00000 n\r\n0000000066 00000 n\r\n0000000158 00000 n\r\n"
        "0000000355 00000 n\r\n0000000483 00000 n\r\n"
        "trailer\r\n<<\r\n/Size 6\r\n/Root 1 0 R\r\n/Info 3 0 R\r\n>>\r\nstartxref\r\n539\r\n%%EOF\r\n";
    EXPECT_EQ(doc.toStdString(), golden.toStdString());
    EXPECT_EQ(pdf.Page(), 1);
}

TEST(Kilnpage, FontObjectsTakeTheNumbersOfTheirFirstUse)
{
    // Objects 1 to 5 are always the catalog, pages, info, first page and its contents. Each font
    // takes the next numbers at its first use.
    TKilnpage pdf;
    const QByteArray doc = writeDoc(pdf, [](TKilnpage& p) {
        TPDFContents* c = p.Canvas();
        c->Font = fiCourier;
        c->TextOut(10, 10, QStringLiteral("a"));  // Courier 6, its descriptor 7
        c->Font = fiGothic;
        c->TextOut(10, 20, QStringLiteral("b"));  // Type0 8, descendant 9, its descriptor 10
        c->Font = fiCourier;
        c->TextOut(10, 30, QStringLiteral("c"));  // reused
        p.NewPage();                              // page 11, contents 12
        p.Canvas()->Font = fiGothic;
        p.Canvas()->TextOut(10, 10, QStringLiteral("d"));
    });
    // Every object sits at its cross-reference offset.
    ASSERT_EQ(xrefOffsets(doc).size(), 13);
    for (int n = 1; n <= 12; ++n)
        EXPECT_FALSE(objectAt(doc, n).isEmpty()) << n;
    EXPECT_TRUE(doc.contains("/Size 13\r\n"));

    struct Case {
        int object;
        QByteArray part;
    };
    // The second page's resources list both fonts made so far, though that page draws only with
    // Gothic.
    const Case cases[] = {
        {2, "/Kids [4 0 R 11 0 R ]\r\n/Count 2\r\n"},
        {4, "/Font <<\r\n/F0 6 0 R\r\n/F1 8 0 R\r\n>>\r\n"},
        {11, "/Parent 2 0 R\r\n/Resources <<\r\n/Font <<\r\n/F0 6 0 R\r\n/F1 8 0 R\r\n>>\r\n"},
        {11, "/Contents 12 0 R\r\n"},
        {5, "(a) Tj\r"},
        {5, "/F1 10 Tf\r"},
        {5, "(c) Tj\r"},
        {12, "/F1 10 Tf\r"},
        {6, "/Name /F0\r\n/Subtype /TrueType\r\n/BaseFont /Courier\r\n"},
        {6, "/FontDescriptor 7 0 R\r\n>>\r\n"},
        {7, "/Type /FontDescriptor\r\n/FontName /Courier\r\n/Flags 32\r\n/FontBBox [ -305 -305 669 845 ]\r\n"},
        {8, "/Name /F1\r\n/Subtype /Type0\r\n"},
        {8, "/Encoding /90msp-RKSJ-H\r\n/DescendantFonts [9 0 R]\r\n>>\r\n"},
        // The descendant is never in the font list, so its name stays /F0.
        {9, "/Name /F0\r\n/Subtype /CIDFontType2\r\n"},
        {9, "/FontDescriptor 10 0 R\r\n>>\r\n"},
        {10, "/Flags 4\r\n/FontBBox [ -143 -143 1015 872 ]\r\n/StemV 78\r\n/Ascent 872\r\n/CapHeight 872\r\n"
             "/Descent -143\r\n/ItalicAngle 0\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(objectAt(doc, c.object).contains(c.part)) << c.object << ": " << c.part.toStdString();
    // The Type0 font carries no descriptor; its descendant, object 9, points to descriptor 10.
    EXPECT_FALSE(objectAt(doc, 8).contains("/FontDescriptor"));
    // Courier is chosen twice on page 1, for "a" and again for "c", so its select operator is
    // written each time.
    EXPECT_EQ(objectAt(doc, 5).count("/F0 10 Tf\r"), 2);
}

// A character code page 932 lacks is drawn from the first face of the list that is installed and
// holds it (a face not installed is none, whatever Qt would give in its place), its glyph embedded
// with its width and the map back to the character.
TEST(Kilnpage, EmbeddedFacesInTheirOrder)
{
    // Face lists are tried in order for a character that code page 932 lacks.
    const struct {
        QStringList faces;
        char32_t c;
        const char* drawnBy; // the embedded face's name, or null: none holds it
    } cases[] = {
        {{kFaceGothic, kFaceSymbols}, U'✓', "IPAGothic"},
        {{kFaceSymbols, kFaceGothic}, U'✓', "Symbola"},
        {{kFaceGothic, kFaceSymbols}, U'❌', "Symbola"},
        {{kFaceGothic}, U'❌', nullptr},
        {{QStringLiteral("No Such Face")}, U'✓', nullptr},
        {{}, U'✓', nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faces.join(u',').toStdString() + " " + std::to_string(uint(c.c)));
        TKilnpage pdf;
        pdf.EmbeddedFaces = c.faces;
        const QString text = QString::fromUcs4(&c.c, 1);
        bool drawable = false;
        const QByteArray doc = writeDoc(pdf, [&](TKilnpage& p) {
            p.Canvas()->Font = fiCourier; // font 6, its descriptor 7
            // CanDraw must agree with what TextOut will do: true only when some listed, installed
            // face holds the character.
            drawable = p.Canvas()->CanDraw(text);
            p.Canvas()->TextOut(10, 10, text);
        });
        EXPECT_EQ(drawable, c.drawnBy != nullptr);
        // When no face holds the character, no Identity-H font is added at all.
        if (!c.drawnBy) {
            EXPECT_FALSE(doc.contains("/Identity-H")) << doc.toStdString();
            continue;
        }
        // The Type0 font 8, then its descendant, descriptor, font program and map.
        EXPECT_TRUE(objectAt(doc, 4).contains("/F0 6 0 R\r\n/E0 8 0 R\r\n"));
        // The subset's base name ends in "+" and the face name.
        const QByteArray name = "+" + QByteArray(c.drawnBy) + "\r\n";
        EXPECT_TRUE(objectAt(doc, 8).contains("/Subtype /Type0\r\n/BaseFont /") && objectAt(doc, 8).contains(name));
        EXPECT_TRUE(objectAt(doc, 8).contains("/DescendantFonts [9 0 R]\r\n/ToUnicode 12 0 R\r\n"));
        // Qt gives the glyph's advance at pixel size 1000. The /W entry for CID 1 must hold that
        // width rounded.
        QFont face(QString::fromLatin1(c.drawnBy));
        face.setPixelSize(1000);
        const QRawFont raw = QRawFont::fromFont(face);
        const int width = qRound(raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text)).value(0).x());
        EXPECT_TRUE(objectAt(doc, 9).contains("/W [ 1 [ " + QByteArray::number(width) + " ] ]\r\n/CIDToGIDMap /Identity"))
            << objectAt(doc, 9).toStdString();
        EXPECT_TRUE(objectAt(doc, 10).contains("/FontFile2 11 0 R"));
        // The ToUnicode map sends CID 1 back to the code point in upper-case hex; for ✓ that is
        // "<0001> <2713>".
        EXPECT_TRUE(objectAt(doc, 12).contains("<0001> <" + QByteArray::number(uint(c.c), 16).toUpper() + ">\n"));
    }
}

// A second document on the same writer numbers objects and pages from the start again.
TEST(Kilnpage, ASecondDocumentStartsAgain)
{
    TKilnpage pdf;
    writeDoc(pdf, [](TKilnpage& p) {
        p.Canvas()->Font = fiGothic;
        p.Canvas()->TextOut(0, 0, QStringLiteral("x"));
        p.NewPage();
    });
    const QByteArray second = writeDoc(pdf, [](TKilnpage& p) {
        p.Canvas()->Font = fiCourier;
        p.Canvas()->TextOut(0, 0, QStringLiteral("y"));
    });
    // Size 8 covers object 0, the five fixed objects, Courier 6 and its descriptor 7. Nothing from
    // the first document's Gothic font or second page is kept.
    EXPECT_TRUE(second.contains("/Size 8\r\n"));
    EXPECT_TRUE(objectAt(second, 2).contains("/Kids [4 0 R ]"));
    EXPECT_TRUE(objectAt(second, 6).contains("/Name /F0\r\n/Subtype /TrueType\r\n/BaseFont /Courier"));
    EXPECT_EQ(pdf.Page(), 1);
}

TEST(Kilnpage, PageSizeRules)
{
    TKilnpage pdf;
    // Values of zero or below are ignored and leave the sizes at 596 x 842.
    pdf.setPageWidth(0);
    pdf.setPageHeight(-5);
    EXPECT_EQ(pdf.PageWidth(), 596);
    EXPECT_EQ(pdf.PageHeight(), 842);
    pdf.setPageWidth(595);
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    pdf.BeginDoc(&buf);
    // Resizing while a document is open raises PdfError and keeps the width set before BeginDoc.
    EXPECT_THROW(pdf.setPageWidth(600), PdfError);
    EXPECT_EQ(pdf.PageWidth(), 595);
    pdf.EndDoc(false);
    EXPECT_TRUE(buf.data().contains("/MediaBox [ 0 0 595 842 ]"));
    pdf.setPageHeight(500); // allowed again once the document is written
    EXPECT_EQ(pdf.PageHeight(), 500);
}

TEST(Kilnpage, InfoTextsAreHexOfTheirShiftJisRoundTrip)
{
    struct Case {
        QString text;
        QByteArray hex;
    };
    // Each text gets the same 16-digit prefix, then four hex digits per UTF-16 unit of its
    // Shift-JIS round trip. A character with no Shift-JIS form comes back as '?', 003F.
    const Case cases[] = {
        {QString(), "FEFF001B6A61001B"},
        {QStringLiteral("A"), "FEFF001B6A61001B0041"},
        {QStringLiteral("出馬表"), "FEFF001B6A61001B51FA99AC8868"},
        {QStringLiteral("ｱ"), "FEFF001B6A61001BFF71"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "FEFF001B6A61001B003F"}, // no Shift-JIS form
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToPDFHex(c.text).toStdString(), c.hex.toStdString()) << c.text.toStdString();

    // Long texts are not cut.
    EXPECT_EQ(TextToPDFHex(QString(600, u'x')).size(), 16 + 600 * 4);

    TKilnpage pdf;
    pdf.Creator = QStringLiteral("Q");
    pdf.Author = QStringLiteral("A");
    pdf.Title = QStringLiteral("T");
    pdf.Subject = QStringLiteral("S");
    const QByteArray info = objectAt(writeDoc(pdf, [](TKilnpage&) {}), 3);
    EXPECT_TRUE(info.contains("/Creator <FEFF001B6A61001B0051>\r\n/Producer (Kilnpage0.4)\r\n"
                              "/Author <FEFF001B6A61001B0041>\r\n/Title <FEFF001B6A61001B0054>\r\n"
                              "/Subject <FEFF001B6A61001B0053>\r\n"));
}

TEST(Kilnpage, ErrorTexts)
{
    // Returns the PdfError text of the call, or "(none)" when it raises nothing. Other exception
    // types pass through.
    auto textOf = [](auto call) {
        try {
            call();
        } catch (const PdfError& e) {
            return e.text();
        }
        return QStringLiteral("(none)");
    };
    TKilnpage pdf;
    EXPECT_EQ(textOf([&] { pdf.BeginDoc(nullptr); }), QStringLiteral("Invarid Stream"));
    EXPECT_EQ(textOf([&] { pdf.Canvas(); }), QStringLiteral("BeginDocが呼び出されていません"));
    EXPECT_EQ(textOf([] { CreateFontDef(8); }), QStringLiteral("このフォントは現在サポートされていません (8)"));
    EXPECT_EQ(textOf([] { TPDFObjectList().GetItem(0); }), QStringLiteral("Internel Error Invalid Index 0"));
    // Before BeginDoc these two raise std::logic_error rather than PdfError.
    EXPECT_THROW(pdf.NewPage(), std::logic_error);
    EXPECT_THROW(pdf.EndDoc(false), std::logic_error);

    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    pdf.BeginDoc(&buf);
    EXPECT_EQ(textOf([&] { pdf.setPageHeight(100); }), QStringLiteral("出力中はサイズ変更はできません。"));
    EXPECT_EQ(textOf([&] { pdf.Canvas()->pSetFontAndSize(-1, 10); }),
              QStringLiteral("このフォントは現在サポートされていません (-1)"));
    // The five objects a begun document holds (catalog, pages, info, page, contents); the refused
    // font added none.
    EXPECT_EQ(pdf.ObjectCount(), 5); // the refused font made nothing
    pdf.EndDoc(false);
    // After EndDoc the writer is closed again, so Canvas fails as before BeginDoc and a second
    // EndDoc raises.
    EXPECT_EQ(textOf([&] { pdf.Canvas(); }), QStringLiteral("BeginDocが呼び出されていません"));
    EXPECT_THROW(pdf.EndDoc(false), std::logic_error);
}

TEST(Kilnpage, AStreamThatCannotBeWrittenRaises)
{
    TKilnpage pdf;
    QBuffer buf;
    // BeginDoc takes the read-only buffer; the failure shows only when EndDoc writes to it.
    buf.open(QIODevice::ReadOnly);
    pdf.BeginDoc(&buf);
    EXPECT_THROW(pdf.EndDoc(false), PdfError);
}

} // namespace
