#include "platform/ui/cellpaint.h"

#include "platform/fontfaces.h"
#include "text_ink.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>

namespace {

// Paints one cell at x 20..59 of a white strip and returns the strip.
QImage paintCell(const CellStyle& s, int stgPos, bool header, const QString& text = QStringLiteral("WW"))
{
    QImage img(100, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(QFont(QStringLiteral("Noto Sans Mono CJK JP"), 9));
    Draw_GridCell(p, QRect(20, 0, 40, 20), text, s, stgPos, header);
    return img;
}

// The first and last columns of the strip that hold a pixel of colour c.
std::pair<int, int> columnsOf(const QImage& img, const QColor& c)
{
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixelColor(x, y) == c) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}

TEST(CellPaint, FillMovesWithTheTextOffsetAndTextFollowsTheAlignment)
{
    CellStyle s;
    s.brush = Qt::yellow;
    s.font = Qt::red;
    struct Case {
        int stgPos;
        int fillFrom; // first column of the fill
    };
    for (const Case& c : {Case{0, 20}, Case{3, 17}, Case{-5, 25}}) {
        SCOPED_TRACE(c.stgPos);
        const QImage img = paintCell(s, c.stgPos, false);
        EXPECT_EQ(columnsOf(img, Qt::yellow).first, c.fillFrom);
        EXPECT_EQ(columnsOf(img, Qt::yellow).second, 59);
    }
    // Left-aligned text starts at the fill; right-aligned ends at the cell's right edge;
    // a header starts one pixel further right whatever the alignment.
    const int left = columnsOf(paintCell(s, 0, false), Qt::red).first;
    s.align = Qt::AlignRight;
    const auto right = columnsOf(paintCell(s, 0, false), Qt::red);
    const int header = columnsOf(paintCell(s, 0, true), Qt::red).first;
    EXPECT_LT(left, 26);
    EXPECT_GT(right.first, left + 5);
    EXPECT_GE(right.second, 55);
    EXPECT_EQ(header, left + 1);
}

TEST(CellPaint, AMarkWiderThanItsCellIsDrawnSmallerAndWhole)
{
    // A centred mark of the card's 12-pixel face in a cell of `width` from x 40 of a wide strip.
    const auto ink = [](const QString& text, int width, bool fit) {
        QImage img(120, 25, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(pixelFont(kFaceGothic, 12));
        CellStyle s;
        s.brush = Qt::white;
        s.align = Qt::AlignHCenter;
        s.fit = fit;
        Draw_GridCell(p, QRect(40, 0, width, 25), text, s, 0);
        return inkColumns(img);
    };
    const QString two = QStringLiteral("◎✓");
    const auto wide = ink(two, 60, false); // as wide as it is drawn whole
    ASSERT_GE(wide.first, 0);
    const int whole = wide.second - wide.first + 1;
    const struct {
        QString text;
        int width;
    } cells[] = {{two, 13}, {two, 18}, {two, 20}, {QStringLiteral("穴穴"), 13}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.width));
        // Without fitting the first character is cut at the cell's left edge.
        EXPECT_EQ(ink(c.text, c.width, false).first, 40);
        const auto fitted = ink(c.text, c.width, true);
        EXPECT_GT(fitted.first, 40);
        EXPECT_LT(fitted.second, 40 + c.width - 1);
        EXPECT_LT(fitted.second - fitted.first + 1, whole);
    }
    // A mark that fits keeps its size.
    for (const QString& one : {QStringLiteral("◎"), QStringLiteral("✓")})
        EXPECT_EQ(ink(one, 13, true), ink(one, 13, false)) << one.toStdString();
}

TEST(CellPaint, TextIndentFromTheAlignedEdge)
{
    CellStyle s;
    s.brush = Qt::yellow;
    s.font = Qt::red;
    const int left = columnsOf(paintCell(s, 0, false), Qt::red).first;
    const int header = columnsOf(paintCell(s, 0, true), Qt::red).first;
    s.indent = 3;
    EXPECT_EQ(columnsOf(paintCell(s, 0, false), Qt::red).first, left + 3);
    EXPECT_EQ(columnsOf(paintCell(s, 0, true), Qt::red).first, header + 3);
    s.align = Qt::AlignRight;
    s.indent = 0;
    const int right = columnsOf(paintCell(s, 0, false), Qt::red).second;
    s.indent = 4;
    EXPECT_EQ(columnsOf(paintCell(s, 0, false), Qt::red).second, right - 4);
    // Centred text takes no indent.
    s.align = Qt::AlignHCenter;
    const auto centred = columnsOf(paintCell(s, 0, false), Qt::red);
    s.indent = 0;
    EXPECT_EQ(columnsOf(paintCell(s, 0, false), Qt::red), centred);
}

TEST(CellPaint, DataCellsOfTheSortedColumnAreTinted)
{
    StringGrid g;
    const QColor base = g.palette().color(QPalette::Base);
    const QColor fixed = g.palette().color(QPalette::Button);
    EXPECT_EQ(gridCellStyle(g, {}, 2, 2).brush, QColor(0xE0, 0xFF, 0xEE));
    EXPECT_EQ(gridCellStyle(g, gdSelected, 2, 2).brush, sortedColumnTint());
    EXPECT_EQ(gridCellStyle(g, gdFixed, 2, 2).brush, fixed);
    EXPECT_EQ(gridCellStyle(g, {}, 1, 2).brush, base);
    EXPECT_EQ(gridCellStyle(g, {}, 2, -1).brush, base);
    EXPECT_EQ(gridCellStyle(g, {}).brush, base);
}

// Every line of a past-run cell stays inside its row: two lines in the 25-pixel rows, three in
// the 38-pixel rows, each line in its own band of one font height, none past the right edge.
TEST(CellPaint, CellLinesStepByTheFontHeightAndFitTheirRow)
{
    const QStringList lines = {QStringLiteral("東京芝16 06"), QStringLiteral("05(05)(02)"), QStringLiteral("1.34.5 35.1")};
    for (const int count : {2, 3}) {
        SCOPED_TRACE(count);
        const int rowHeight = count == 2 ? 25 : 38;
        QImage img(80, 60, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            QFont f(QStringLiteral("Noto Sans Mono CJK JP"));
            f.setPixelSize(12);
            p.setFont(f);
            p.setPen(Qt::black);
            Draw_CellLines(p, QRect(0, 0, 50, rowHeight), lines.mid(0, count).join(QStringLiteral("\r\n")));
        }
        // A line wider than the cell is cut at its right edge.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 50; x < img.width(); ++x)
                ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
        std::vector<int> inkPerRow(img.height(), 0);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                inkPerRow[y] += img.pixelColor(x, y).lightness() < 160;
        for (int y = rowHeight; y < img.height(); ++y)
            EXPECT_EQ(inkPerRow[y], 0) << "ink below the row at y " << y;
        for (int i = 0; i < count; ++i) {
            int ink = 0;
            for (int y = i * 12 + 2; y < i * 12 + 10; ++y)
                ink += inkPerRow[y];
            EXPECT_GT(ink, 0) << "line " << i;
        }
    }
}

} // namespace
