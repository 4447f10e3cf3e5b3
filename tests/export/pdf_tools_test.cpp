// A written document read back by independent PDF tools.
#include "export/pdf/kilnpage.h"
#include "export/pdf/pdfcontents.h"
#include "pdf_support.h"
#include "platform/clock.h"
#include "support/temp_store.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes a real two-page file with a fixed clock and set metadata, then has qpdf check its
// structure, pdftotext read its lines back and pdffonts list its font, and checks the raw bytes
// for the info dictionary and page size.
TEST(PdfTools, ADocumentOfJapaneseAndAsciiLinesReadsBack)
{
    TempDir dir;
    const QString path = dir.file("card.pdf");
    {
        // The clock is pinned so the /CreationDate checked at the end is exactly D:20240526154005.
        appclock::FixedNow clock(QDateTime(QDate(2024, 5, 26), QTime(15, 40, 5)));
        TKilnpage pdf;
        pdf.setPageWidth(595);
        pdf.Title = QStringLiteral("出馬表");
        pdf.Creator = QStringLiteral("Quorvel");
        // An empty Author still gets an /Author entry of its own in the raw check below.
        pdf.Author = QString();
        pdf.Subject = QStringLiteral("東京優駿(G1)");
        auto* file = new QFile(path);
        ASSERT_TRUE(file->open(QIODevice::WriteOnly));
        pdf.BeginDoc(file);
        TPDFContents* c = pdf.Canvas();
        c->Font = fiGothic;
        c->FontSize = 12;
        c->Leading = 16;
        // The CR LF pairs split the text into three lines, which pdftotext must give back as three
        // separate lines in this order.
        c->TextOut(50, 780, QStringLiteral("東京優駿 芝2400m\r\nRace 11 (G1)\r\nｱｲｳｴｵ ｶﾞｷﾞ"));
        c->FillColor = QColor(255, 0, 0);
        c->TextOut(50, 700, QStringLiteral("ダービー 15:40"));
        // The rectangle draws no text, so it adds nothing to the lines pdftotext returns.
        c->DrawRect(40, 680, 555, 800, false);
        pdf.NewPage();
        // The font is set again on the canvas of the new page before its text is drawn.
        pdf.Canvas()->Font = fiGothic;
        pdf.Canvas()->TextOut(50, 780, QStringLiteral("２ページ目"));
        pdf.EndDoc(true);
    }

    const ToolRun check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(check.code, 0) << check.out.toStdString(); // 3 would be warnings

    const ToolRun text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_EQ(text.code, 0);
    QStringList lines;
    // Blank lines and the padding of -layout are dropped, so only the texts and their order are
    // compared.
    for (const QString& l : text.out.split(u'\n'))
        if (!l.trimmed().isEmpty())
            lines << l.trimmed();
    const QStringList expected = {QStringLiteral("東京優駿 芝2400m"), QStringLiteral("Race 11 (G1)"),
                                  QStringLiteral("ｱｲｳｴｵ ｶﾞｷﾞ"), QStringLiteral("ダービー 15:40"),
                                  QStringLiteral("２ページ目")};
    EXPECT_EQ(lines, expected) << text.out.toStdString();

    const ToolRun fonts = run(QStringLiteral("pdffonts"), {path});
    ASSERT_EQ(fonts.code, 0);
    const QStringList rows = fonts.out.trimmed().split(u'\n');
    ASSERT_EQ(rows.size(), 3) << fonts.out.toStdString(); // header, rule, one font
    // The type column holds a space, so columns are counted from the right: emb is fifth from the
    // end, before sub, uni, object and ID. Requiring at least seven columns keeps that index
    // valid.
    const QStringList cols = rows[2].split(u' ', Qt::SkipEmptyParts);
    EXPECT_TRUE(rows[2].contains(QStringLiteral("CID TrueType"))) << rows[2].toStdString();
    EXPECT_TRUE(rows[2].contains(QStringLiteral("90msp-RKSJ-H"))) << rows[2].toStdString();
    ASSERT_GE(cols.size(), 7);
    EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("no")) << rows[2].toStdString(); // emb

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_TRUE(raw.contains("/CreationDate (D:20240526154005)\r\n"
                             "/Creator <FEFF001B6A61001B00510075006F007200760065006C>\r\n"
                             "/Producer (Kilnpage0.4)\r\n/Author <FEFF001B6A61001B>\r\n"
                             "/Title <FEFF001B6A61001B51FA99AC8868>\r\n"
                             "/Subject <FEFF001B6A61001B67714EAC512A99FF0028004700310029>\r\n"));
    // The width comes from setPageWidth; no call here sets the height 842.
    EXPECT_TRUE(raw.contains("/MediaBox [ 0 0 595 842 ]"));
}

} // namespace
