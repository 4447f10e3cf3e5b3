// Page contents: number and colour operands, the operators, text output, escaping and hex,
// widths and line breaking.
#include "export/pdf/pdfcontents.h"
#include "pdf_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A page canvas of an open document.
class ContentsTest : public ::testing::Test {
protected:
    // The buffer is opened before BeginDoc gets it, and c is the canvas Canvas() gives right after
    // BeginDoc, shared by every case of a test.
    void SetUp() override
    {
        buf.open(QIODevice::ReadWrite);
        pdf.BeginDoc(&buf);
        c = pdf.Canvas();
    }
    // What the call appended to the buffer.
    QByteArray appended(const std::function<void(TPDFContents&)>& call)
    {
        // The canvas buffer keeps growing over a test's calls, so only the bytes past its size
        // before the call are returned and earlier cases never leak into a later expectation.
        const qsizetype before = c->Buffer().size();
        call(*c);
        return c->Buffer().mid(before);
    }
    QBuffer buf;
    TKilnpage pdf;
    TPDFContents* c = nullptr;
};

TEST(FloatToPDF, RoundsAtHundredthsAndWritesTheShortestForm)
{
    struct Case {
        double value;
        const char* text;
    };
    // 1.3f is not exactly 1.3 as a float, yet rounding to hundredths still writes 1.3.
    const Case cases[] = {
        {10, "10"},       {36.5, "36.5"},  {1.3f, "1.3"},     {2.0 / 3, "0.67"}, {0, "0"},
        {0.004, "0"},     {0.125, "0.13"}, {0.05, "0.05"},    {100.1, "100.1"},  {787, "787"},
        {-2, "-2"},       {-0.5, "-0.5"},  {-1.234, "-1.23"}, {-0.005, "-0.01"}, {-0.004, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToPDF(c.value).toStdString(), c.text) << c.value;
}

// Each operator is written with its operands and a closing CR; the colour operators alone leave a
// space before it.
TEST_F(ContentsTest, Operators)
{
    struct Case {
        std::function<void(TPDFContents&)> call;
        QByteArray text;
    };
    // Colour channels become channel/255 through the same rounding: 128 gives 0.5 and 51 gives
    // 0.2. The dash array keeps a space after a nonzero dash whose gap is 0, and is empty when
    // both are 0. Literal text escapes parentheses and backslashes, while pShowJText writes hex.
    // The composite calls set width, join or cap, and colour themselves; DrawRect ends with s,
    // while FillRect closes the path with h before f.
    const Case cases[] = {
        {[](TPDFContents& p) { p.pCFillStroke(); }, "b\r"},
        {[](TPDFContents& p) { p.pFillStroke(); }, "B\r"},
        {[](TPDFContents& p) { p.pCEofillStroke(); }, "b*\r"},
        {[](TPDFContents& p) { p.pEofillStroke(); }, "B*\r"},
        {[](TPDFContents& p) { p.pCurveTo(1, 2, 3.5f, 4, 5, 6.25f); }, "1 2 3.5 4 5 6.25 c\r"},
        {[](TPDFContents& p) { p.pSetDash(3, 2, 0); }, "[3 2]0 d\r"},
        {[](TPDFContents& p) { p.pSetDash(0, 0, 1); }, "[]1 d\r"},
        {[](TPDFContents& p) { p.pSetDash(4, 0, 2); }, "[4 ]2 d\r"},
        {[](TPDFContents& p) { p.pFillPath(); }, "f\r"},
        {[](TPDFContents& p) { p.pEofillPath(); }, "f*\r"},
        {[](TPDFContents& p) { p.pClosePath(); }, "h\r"},
        {[](TPDFContents& p) { p.pEndPath(); }, "n\r"},
        {[](TPDFContents& p) { p.pSetFlatness(1.5f); }, "1.5 i\r"},
        {[](TPDFContents& p) { p.pSetLineJoin(ljBevelJoin); }, "2 j\r"},
        {[](TPDFContents& p) { p.pSetLineCap(lcRoundEnd); }, "1 J\r"},
        {[](TPDFContents& p) { p.pLineTo(15, 820); }, "15 820 l\r"},
        {[](TPDFContents& p) { p.pMoveTo(0.5f, 2); }, "0.5 2 m\r"},
        {[](TPDFContents& p) { p.pSetMitterLimit(10); }, "10 M\r"},
        {[](TPDFContents& p) { p.pSetRGBFillColor(QColor(255, 0, 0)); }, "1 0 0 rg \r"},
        {[](TPDFContents& p) { p.pSetRGBStrokeColor(QColor(128, 128, 128)); }, "0.5 0.5 0.5 RG \r"},
        {[](TPDFContents& p) { p.pSetRGBFillColor(QColor(0, 51, 255)); }, "0 0.2 1 rg \r"},
        {[](TPDFContents& p) { p.pClosePathStroke(); }, "s\r"},
        {[](TPDFContents& p) { p.pStroke(); }, "S\r"},
        {[](TPDFContents& p) { p.pSetCharSpace(0.25f); }, "0.25 Tc\r"},
        {[](TPDFContents& p) { p.pMoveTextPoint(87, 787); }, "87 787 Td\r"},
        {[](TPDFContents& p) { p.pSetFontAndSize(fiGothic, 9.5f); }, "/F0 9.5 Tf\r"},
        {[](TPDFContents& p) { p.pShowText(QStringLiteral("(a)\\b")); }, "(\\(a\\)\\\\b) Tj\r"},
        {[](TPDFContents& p) { p.pShowText(QStringLiteral("ｱ")); }, "(\xB1) Tj\r"},
        // ソ is 83 5C: its trail byte is no backslash of its own.
        {[](TPDFContents& p) { p.pShowText(QStringLiteral("ソ(")); }, "(\x83\x5C\\() Tj\r"},
        {[](TPDFContents& p) { p.pShowJText(QStringLiteral("出a")); }, "<8F6F61> Tj\r"},
        {[](TPDFContents& p) { p.pSetLeading(12); }, "12 TL\r"},
        {[](TPDFContents& p) { p.pSetTextRendering(trInvisible); }, "3 Tr\r"},
        {[](TPDFContents& p) { p.pSetWordSpace(1); }, "1 Tw\r"},
        {[](TPDFContents& p) { p.pSetHolizontalScaling(80); }, "80 Tz\r"},
        {[](TPDFContents& p) { p.pMoveToNextLine(); }, "T*\r"},
        {[](TPDFContents& p) { p.pSetLineWidth(0.75f); }, "0.75 w\r"},
        {[](TPDFContents& p) { p.pClip(); }, "W\r"},
        {[](TPDFContents& p) { p.pSaveGState(); }, "q\r"},
        {[](TPDFContents& p) { p.pRestoreGState(); }, "Q\r"},
        {[](TPDFContents& p) { p.pEoclip(); }, "W*\r"},
        {[](TPDFContents& p) { p.pTextShowNextLine(QStringLiteral("(x")); }, "((x) '\r"},
        {[](TPDFContents& p) { p.pJTextShowNextLine(QStringLiteral("馬")); }, "<946E> '\r"},
        {[](TPDFContents& p) { p.LineTo(1, 2, 3, 4); }, "1 2 m\r0 J\r0 0 0 RG \r1 w\r3 4 l\rS\rn\r"},
        {[](TPDFContents& p) { p.DrawRect(15, 780, 580, 820, false); },
         "15 780 m\r1 w\r0 j\r0 0 0 RG \r15 820 l\r580 820 l\r580 780 l\rs\r"},
        {[](TPDFContents& p) { p.FillRect(1, 2, 3, 4, false); },
         "1 2 m\r1 w\r0 j\r0 0 0 rg \r1 4 l\r3 4 l\r3 2 l\rh\rf\r"},
        {[](TPDFContents& p) { p.DrawAndFillRect(1, 2, 3, 4, false); },
         "1 2 m\r1 w\r0 j\r0 0 0 rg \r0 0 0 RG \r1 4 l\r3 4 l\r3 2 l\rh\rB\r"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(appended(k.call).toStdString(), k.text.toStdString()) << k.text.toStdString();
}

// A clipping call saves the state with q only when none is saved yet, and W comes before the
// painting operator so the path clips as it is drawn; the FillRect here adds no second q.
TEST_F(ContentsTest, ClippingKeepsOneSavedState)
{
    EXPECT_EQ(appended([](TPDFContents& p) {
                  p.DrawRect(1, 2, 3, 4, true);
                  p.FillRect(5, 6, 7, 8, true);
              }).toStdString(),
              "1 2 m\r1 w\r0 j\r0 0 0 RG \r1 4 l\r3 4 l\r3 2 l\rq\rW\rs\r"
              "5 6 m\r1 w\r0 j\r0 0 0 rg \r5 8 l\r7 8 l\r7 6 l\rW\rf\r");
    // CancelClip restores the one saved state; a second call has nothing to restore and writes
    // nothing.
    EXPECT_EQ(appended([](TPDFContents& p) { p.CancelClip(); }), "Q\r");
    EXPECT_EQ(appended([](TPDFContents& p) { p.CancelClip(); }), "");
}

TEST_F(ContentsTest, TextOut)
{
    c->Font = fiGothic;
    c->FontSize = 19;
    // Every TextOut opens a text object and sets font, fill colour, leading, character and word
    // spacing, then moves to the point before showing anything.
    const QByteArray setup = "BT\r/F0 19 Tf\r0 0 0 rg \r0 TL\r0 Tc\r0 Tw\r87 787 Td\r";
    struct Case {
        const char* text;
        QByteArray shown; // after the set-up, before ET
    };
    // Lines split at CR, and an LF right after it is skipped. A text ending in CR LF still writes
    // T*, a lone trailing CR does not, and an empty middle line shows (). A line holding a
    // double-byte character is written all in hex, its single-byte characters too.
    const Case cases[] = {
        {"12", "(12) Tj\r"},
        {"", ""},
        {"ab\r\n", "(ab) Tj\rT*\r"},
        {"ab\r", "(ab) Tj\r"},
        {"a\rb", "(a) Tj\rT*\r(b) Tj\r"},
        {"a\r\n\r\nb", "(a) Tj\rT*\r() Tj\rT*\r(b) Tj\r"},
        {"(a)\\b", "(\\(a\\)\\\\b) Tj\r"},
        {"ABC\r\n出走ｱ\r\nｱｲ(1)", "(ABC) Tj\rT*\r<8F6F9196B1> Tj\rT*\r(\xB1\xB2\\(1\\)) Tj\r"},
        // Characters code page 932 lacks from the embedded faces, the Japanese face's (E0) before
        // the symbols' (E1), each code given once; one no face holds stays "?".
        {"✓", "/E0 19 Tf\r<0001> Tj\r/F0 19 Tf\r"},
        {"A❌出✓", "(A) Tj\r/E1 19 Tf\r<0001> Tj\r/F0 19 Tf\r<8F6F> Tj\r/E0 19 Tf\r<0001> Tj\r/F0 19 Tf\r"},
        {"❌❌\r\n\U0010FFFD", "/E1 19 Tf\r<00010001> Tj\r/F0 19 Tf\rT*\r(?) Tj\r"},
    };
    // Each fallback run is followed by /F0 at size 19 again, so the characters after it return to
    // the main face.
    for (const Case& k : cases) {
        const QByteArray out = appended([&](TPDFContents& p) { p.TextOut(87, 787, QString::fromUtf8(k.text)); });
        EXPECT_EQ(out.toStdString(), (setup + k.shown + "ET\r").toStdString()) << k.text;
    }
}

// Length counts the buffer's bytes exactly; the stream data is followed by a bare LF before
// endstream, the same mark drawnTexts searches for.
TEST_F(ContentsTest, StreamBodyCountsTheBufferBytes)
{
    c->Font = fiGothic;
    c->TextOut(1, 2, QStringLiteral("出馬表 ｱ"));
    const QByteArray bytes = c->Buffer();
    EXPECT_EQ(c->GetObjectBody().toStdString(),
              ("<<\r\n/Length " + QByteArray::number(bytes.size()) + "\r\n>>\r\nstream\r\n" + bytes
               + "\nendstream\r\n").toStdString());
}

// The Gothic face is a Type0 font without a descriptor of its own, and its descendant carries one.
// Of the sampled codes, 0 gives 1000, 160 gives 958, 32, 65, 125, 161 and 223 give 479, and 31,
// 126, 129 and 224 give 0.
TEST(FontDefs, GothicAndCourierWidths)
{
    const auto gothic = CreateFontDef(fiGothic);
    EXPECT_EQ(gothic->Subtype(), QStringLiteral("Type0"));
    EXPECT_EQ(gothic->FontDescriptor(), nullptr);
    ASSERT_NE(gothic->DescendantFont(), nullptr);
    EXPECT_NE(gothic->DescendantFont()->FontDescriptor(), nullptr);
    struct Case {
        int code;
        int width;
    };
    for (const Case& k : {Case{65, 479}, Case{0, 1000}, Case{126, 0}, Case{160, 958}, Case{32, 479}, Case{125, 479},
                          Case{161, 479}, Case{223, 479}, Case{224, 0}, Case{31, 0}, Case{129, 0}})
        EXPECT_EQ(gothic->GetCharWidth(k.code), k.width) << k.code;

    const auto courier = CreateFontDef(fiCourier);
    EXPECT_NE(courier->FontDescriptor(), nullptr);
    // Courier gives every code from 31 up the same width 575, and the codes below it 0.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(courier->GetCharWidth(code), code >= 31 ? 575 : 0) << code;
}

TEST(FontDefs, DictionaryLines)
{
    const auto century = CreateFontDef(fiCentury);
    const QByteArray detail = century->DetailString();
    // 225 widths broken after every 16th give breaks after the 16th up to the 224th, which is 14.
    EXPECT_EQ(detail.count("\r\n"), 6 + 14); // six entries; the widths text breaks after every 16th width
    EXPECT_TRUE(detail.startsWith("/Subtype /TrueType\r\n/BaseFont /Century\r\n/FirstChar 31\r\n/LastChar 255\r\n"
                                  "/Widths [ 719 266 283 373 533 533 798 781 196 319 319 479 581 266 319 266 \r\n"));
    EXPECT_TRUE(detail.endsWith(" ]\r\n/Encoding /WinAnsiEncoding\r\n"));
    const auto* tt = static_cast<const TPDFTrueTypeFontDef*>(century.get());
    // Every non-digit becomes a space, so the words left are the widths: FirstChar 31 to LastChar
    // 255 is 225.
    QByteArray digits = tt->Widths();
    for (char& ch : digits)
        if (ch < '0' || ch > '9')
            ch = ' ';
    EXPECT_EQ(digits.simplified().split(' ').size(), 225);
    EXPECT_EQ(century->GetCharWidth(33), 283);
    EXPECT_TRUE(CreateFontDef(fiCourierBold)->DetailString().startsWith("/Subtype /TrueType\r\n/BaseFont /Courier,Bold\r\n"));

    const QByteArray cid = CreateFontDef(fiMincyo)->DescendantFont()->DetailString();
    const QByteArray head = "/Subtype /CIDFontType2\r\n/BaseFont /#82#6C#82#72#20#96#BE#92#A9\r\n/WinCharSet /128\r\n"
                            "/CIDSystemInfo <<\r\n/Registry(Adobe)\r\n/Ordering(Japan1)\r\n/Supplement 2\r\n>>\r\n"
                            "/DW 1000\r\n/W [\r\n1 [ 479 ";
    EXPECT_TRUE(cid.startsWith(head));
    // Splitting the /W text at LF leaves a CR at each line's end. The array mixes both forms of
    // the PDF widths array: a first CID followed by a bracketed list, and a first and last CID
    // sharing one width, as in 631 631 479.
    const QList<QByteArray> w = cid.mid(cid.indexOf("/W ") + 3).split('\n');
    ASSERT_EQ(w.size(), 16); // 14 lines, the blank line, the empty rest
    EXPECT_EQ(w[6], QByteArray("479 479 479 479 479 479 479 479 479 479 479 479 479 479]\r"));
    EXPECT_TRUE(w[7].startsWith("326 [ 958 479 "));
    EXPECT_EQ(w[11], QByteArray("]\r"));
    EXPECT_EQ(w[12], QByteArray("631 631 479\r"));
    EXPECT_EQ(w[13], QByteArray("]\r"));
    EXPECT_EQ(w[14], QByteArray("\r"));
    EXPECT_EQ(CreateFontDef(fiGothic)->DetailString(),
              QByteArray("/Subtype /Type0\r\n/BaseFont /#82#6C#82#72#20#83#53#83#56#83#62#83#4E\r\n"
                         "/Encoding /90msp-RKSJ-H\r\n"));
}

TEST_F(ContentsTest, TextWidth)
{
    c->Font = fiGothic;
    c->FontSize = 10;
    // At size 10 a width of 479 thousandths is 4.79, so AB is 9.58, and a double-byte character is
    // 10.
    EXPECT_FLOAT_EQ(c->TextWidth(QStringLiteral("AB")), 9.58f);
    EXPECT_FLOAT_EQ(c->TextWidth(QStringLiteral("出")), 10);
    EXPECT_FLOAT_EQ(c->TextWidth(QString()), 0);
    c->CharSpace = 1;
    // CharSpace is added between characters, not after the last, so three characters get it twice.
    EXPECT_FLOAT_EQ(c->TextWidth(QStringLiteral("A出B")), 4.79f + 1 + 10 + 1 + 4.79f);
    EXPECT_FLOAT_EQ(c->TextWidth(QStringLiteral("出A")), 10 + 1 + 4.79f);
    c->CharSpace = 0;
    c->WordSpace = 2;
    // WordSpace is added once for the one space, on top of the space's own 4.79.
    EXPECT_FLOAT_EQ(c->TextWidth(QStringLiteral("A B")), 3 * 4.79f + 2);
    c->Font = fiCourier;
    // Courier's 575 gives 5.75 per character at size 10.
    EXPECT_FLOAT_EQ(c->TextWidth(QStringLiteral("ab")), 11.5f);
}

TEST_F(ContentsTest, MeasureAndArrangeText)
{
    c->Font = fiGothic;
    c->FontSize = 10; // single-byte characters 4.79 wide, double-byte 10
    struct Case {
        const char* text;
        float width;
        int fits;
    };
    const Case cases[] = {
        {"ab cd", 15, 3},        // breaks after the space
        {"ab cd", 100, 5},       // everything fits
        {"abcdefgh", 10, 8},     // one word is never cut
        {"abc def", 10, 4},      // the space that crossed the width stays on the line
        {"", 10, 0},
        {"出走馬場", 14, 2},     // breaks after a double-byte character
        {"出走馬場", 25, 6},     // the character that crossed the width stays on the line
        {"ab出", 5, 4},          // no break point before a double-byte character
    };
    // The counts are in Shift-JIS bytes: ab出 at width 5 gives 4 for three characters, and 6 at
    // width 25 is three double-byte characters.
    for (const Case& k : cases)
        EXPECT_EQ(c->MeasureText(QString::fromUtf8(k.text), k.width), k.fits) << k.text << " " << k.width;

    // dst starts non-empty to show that ArrangeText replaces it rather than appending to it.
    QString dst = QStringLiteral("old");
    // The result is the line count, and each line, the last one too, ends in CR LF.
    EXPECT_EQ(c->ArrangeText(QStringLiteral("ab cd ef"), dst, 15), 3);
    EXPECT_EQ(dst, QStringLiteral("ab \r\ncd \r\nef\r\n"));
    EXPECT_EQ(c->ArrangeText(QStringLiteral("出走馬場"), dst, 25), 2);
    EXPECT_EQ(dst, QStringLiteral("出走馬\r\n場\r\n"));
    EXPECT_EQ(c->ArrangeText(QString(), dst, 25), 0);
    EXPECT_TRUE(dst.isEmpty());
}

} // namespace
