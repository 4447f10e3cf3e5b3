/*
 * Tests StringGrid's cell geometry, hit testing, scrolling, selection, events and custom drawing
 * on one shared layout. CellRect and MouseToCell map between cells and viewport pixels, with
 * one-pixel grid lines, a hidden zero-width column and a fixed row and column that never scroll.
 * TopRow and LeftCol set the scrolled origin, and the grid clamps them so the view stays filled.
 * Signals and the OnSelectCell, OnKeyDown and OnDrawCell handlers are checked through real mouse
 * and key events on the viewport and the grid.
 */
#include "platform/ui/stringgrid.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// 6 columns of 50 (column 2 hidden), 30 rows of 20, one fixed row and column.
struct Grid {
    // Each cell's text is "c,r", so a lookup or draw can tell which cell it touched.
    StringGrid g;
    Grid()
    {
        g.setColCount(6);
        g.setRowCount(30);
        for (int c = 0; c < 6; ++c)
            g.setColWidths(c, 50);
        // A width of -1 hides column 2 but keeps its cells' data.
        g.setColWidths(2, -1);
        for (int r = 0; r < 30; ++r)
            g.setRowHeights(r, 20);
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 6; ++c)
                g.setCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        // The grid is shown and events are processed so the viewport has its final size before
        // CellRect is used.
        g.resize(260, 200);
        g.show();
        QApplication::processEvents();
    }
    // Cell rectangles are in viewport coordinates, which is why click sends its events to the
    // viewport.
    QPoint centre(int c, int r) const { return g.CellRect(c, r).center(); }
    void click(int c, int r) { QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, centre(c, r)); }
};

TEST(StringGrid, HiddenColumnKeepsItsDataAndTakesNoSpace)
{
    Grid t;
    EXPECT_EQ(t.g.Cells(2, 5), QStringLiteral("2,5"));
    EXPECT_TRUE(t.g.CellRect(2, 1).isEmpty());
    // Columns 0, 1, 3 lie side by side: 50 pixels and a grid line each.
    EXPECT_EQ(t.g.CellRect(0, 1), QRect(0, 21, 50, 20));
    // Column 0 spans 0..49 with a line at 50, so column 1 starts at 51. Column 1 ends at 100 with
    // a line at 101, and column 3 starts at 102 because the hidden column takes no line either.
    EXPECT_EQ(t.g.CellRect(1, 1).left(), 51);
    EXPECT_EQ(t.g.CellRect(3, 1).left(), 102);
    int c = 0, r = 0;
    // x = 110 lies in column 3 (102..151), and y = 25 lies in row 1 (21..40).
    t.g.MouseToCell(110, 25, c, r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 1);
    // Showing the column again moves the ones behind it.
    t.g.setColWidths(2, 30);
    // 102 + 30 + 1 for column 2's line gives 133.
    EXPECT_EQ(t.g.CellRect(3, 1).left(), 133);
}

TEST(StringGrid, RowHeightsAndMouseToCell)
{
    Grid t;
    t.g.setRowHeights(1, 40);
    // Row 1 covers 21..60 with its line at 61, so row 2 starts at 62.
    EXPECT_EQ(t.g.CellRect(1, 1), QRect(51, 21, 50, 40));
    EXPECT_EQ(t.g.CellRect(1, 2).top(), 62);
    struct Case {
        int x, y, col, row;
    } cases[] = {
        {5, 5, 0, 0},     // fixed corner
        {60, 30, 1, 1},   // inside the tall row
        {60, 61, 1, 1},   // on the grid line below it
        {60, 62, 1, 2},
        {255, 5, -1, -1}, // right of the last column
    };
    for (const Case& k : cases) {
        int c = 0, r = 0;
        t.g.MouseToCell(k.x, k.y, c, r);
        EXPECT_EQ(c, k.col) << k.x << "," << k.y;
        EXPECT_EQ(r, k.row) << k.x << "," << k.y;
    }
}

TEST(StringGrid, FixedRowsAndColumnsStayWhileTheRestScrolls)
{
    Grid t;
    // Row 0 and column 0 stay at the origin, and the first scrolled cell (3, 10) follows them
    // directly at 51, 21.
    t.g.setTopRow(10);
    t.g.setLeftCol(3);
    EXPECT_EQ(t.g.CellRect(0, 0), QRect(0, 0, 50, 20));
    EXPECT_EQ(t.g.CellRect(3, 10), QRect(51, 21, 50, 20));
    EXPECT_TRUE(t.g.CellRect(1, 1).isEmpty()); // scrolled away
    int c = 0, r = 0;
    t.g.MouseToCell(5, 25, c, r);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 10);
    // The scroll range ends where the last row is the bottom one.
    t.g.setTopRow(100);
    EXPECT_LT(t.g.TopRow(), 30);
    EXPECT_FALSE(t.g.CellRect(0, 29).isEmpty());
}

TEST(StringGrid, SelectionByMouseAndKeys)
{
    Grid t;
    QSignalSpy changed(&t.g, &StringGrid::CurrentCellChanged);
    // The initial current cell is (1, 1), the first non-fixed one.
    EXPECT_EQ(t.g.Row(), 1);
    EXPECT_EQ(t.g.Col(), 1);
    t.click(3, 4);
    EXPECT_EQ(t.g.Col(), 3);
    EXPECT_EQ(t.g.Row(), 4);
    t.click(0, 6); // a fixed cell is never selected
    EXPECT_EQ(t.g.Row(), 4);

    // The select-cell event can refuse a cell.
    t.g.OnSelectCell = [](StringGrid*, int, int ARow, bool& CanSelect) { CanSelect = ARow != 5; };
    // Row 5 is refused, so the selection stays on row 4.
    t.click(3, 5);
    EXPECT_EQ(t.g.Row(), 4);
    t.g.OnSelectCell = nullptr;

    // Moving down past the view scrolls the current row into it.
    t.g.setFocus();
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&t.g, Qt::Key_Down);
    EXPECT_EQ(t.g.Row(), 24);
    EXPECT_FALSE(t.g.CellRect(3, 24).isEmpty());
    EXPECT_LE(t.g.CellRect(3, 24).bottom(), t.g.viewport()->height());
    QTest::keyClick(&t.g, Qt::Key_Home);
    EXPECT_EQ(t.g.Row(), 1);
    EXPECT_EQ(t.g.TopRow(), 1);
    // The count is 22: one for the click on (3, 4), twenty for the downs and one for Home. The
    // refused click and the fixed-cell click signal nothing.
    EXPECT_EQ(changed.count(), 22);
}

TEST(StringGrid, DoubleClickAndMouseDown)
{
    Grid t;
    QSignalSpy dbl(&t.g, &StringGrid::DblClick);
    QSignalSpy down(&t.g, &StringGrid::MouseDown);
    t.click(4, 3);
    QTest::mouseDClick(t.g.viewport(), Qt::LeftButton, {}, t.centre(4, 3));
    EXPECT_EQ(dbl.count(), 1);
    QTest::mousePress(t.g.viewport(), Qt::RightButton, {}, t.centre(1, 7));
    ASSERT_GE(down.count(), 1);
    // MouseDown carries the button at index 0 and the x and y at indices 2 and 3 in the
    // coordinates MouseToCell takes.
    const QList<QVariant> last = down.takeLast();
    EXPECT_EQ(last[0].value<Qt::MouseButton>(), Qt::RightButton);
    int c = 0, r = 0;
    t.g.MouseToCell(last[2].toInt(), last[3].toInt(), c, r);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 7);
    // Row 3 was set by the left click before the double click.
    EXPECT_EQ(t.g.Row(), 3); // a right click does not move the selection
}

TEST(StringGrid, FixedPartChangedLaterStillShowsEveryColumnAndRowOnce)
{
    Grid t;
    // With no fixed columns, column 0 becomes an ordinary cell and the current column becomes 0.
    t.g.setFixedCols(0);
    EXPECT_EQ(t.g.CellRect(0, 1), QRect(0, 21, 50, 20));
    EXPECT_EQ(t.g.Col(), 0);
    // A model that loses its rows loses its fixed row; given back, the header shows once.
    t.g.setRowCount(1);
    t.g.setRowCount(5);
    // The fixed row is set again through the model after the row count came back.
    t.g.model().setFixedRows(1);
    EXPECT_EQ(t.g.TopRow(), 1);
    EXPECT_EQ(t.g.CellRect(0, 0), QRect(0, 0, 50, 20));
    EXPECT_EQ(t.g.CellRect(0, 1).top(), 21);
}

TEST(StringGrid, GridScrolledToItsEndStaysFilledWhenItGrows)
{
    Grid t;
    t.g.setLeftCol(5);
    t.g.setTopRow(29);
    const int top = t.g.TopRow();
    // At 260 pixels wide, the grid cannot scroll all columns into view, so LeftCol stays past 1.
    ASSERT_GT(t.g.LeftCol(), 1); // scrolled as far as 260 pixels allow
    t.g.resize(400, 400);
    QApplication::processEvents();
    // At 400 × 400 every column fits, so LeftCol returns to 1 and TopRow moves up to fill the
    // space below row 29.
    EXPECT_EQ(t.g.LeftCol(), 1);
    EXPECT_LT(t.g.TopRow(), top);
    EXPECT_FALSE(t.g.CellRect(5, 29).isEmpty());
    EXPECT_FALSE(t.g.CellRect(1, t.g.TopRow()).isEmpty());
}

TEST(StringGrid, TopLeftChangedWhateverMovedIt)
{
    Grid t;
    QSignalSpy moved(&t.g, &StringGrid::TopLeftChanged);
    t.g.setTopRow(4);
    // Setting the same top row again neither moves the grid nor emits a signal.
    t.g.setTopRow(4); // no move, no signal
    EXPECT_EQ(moved.count(), 1);
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"scroll bar", [&] { t.g.verticalScrollBar()->setValue(6); }},
        {"cell brought into view", [&] { t.g.setCurrentCell(1, 29); }},
        {"left column", [&] { t.g.setLeftCol(3); }},
        {"fewer rows than the top row", [&] { t.g.setRowCount(3); }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        const int before = int(moved.count());
        const int top = t.g.TopRow(), left = t.g.LeftCol();
        move();
        // Each move must change the top row or the left column and emit TopLeftChanged at least
        // once more.
        EXPECT_TRUE(top != t.g.TopRow() || left != t.g.LeftCol());
        EXPECT_GT(moved.count(), before);
    }
    // After the row count drops to 3, the top row ends at 2.
    EXPECT_EQ(t.g.TopRow(), 2);
}

TEST(StringGrid, MouseMoveAndKeyDown)
{
    Grid t;
    QSignalSpy move(&t.g, &StringGrid::MouseMove);
    QTest::mouseMove(t.g.viewport(), t.centre(3, 2));
    ASSERT_GE(move.count(), 1);
    int c = 0, r = 0;
    // MouseMove carries x and y at indices 1 and 2.
    t.g.MouseToCell(move.last()[1].toInt(), move.last()[2].toInt(), c, r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 2);

    // The key event comes first and may take the key away.
    QList<int> keys;
    t.g.OnKeyDown = [&](StringGrid*, int& Key, Qt::KeyboardModifiers) {
        keys << Key;
        if (Key == Qt::Key_Down)
            Key = 0;
    };
    t.g.setFocus();
    QTest::keyClick(&t.g, Qt::Key_Down);
    EXPECT_EQ(t.g.Row(), 1);
    QTest::keyClick(&t.g, Qt::Key_End);
    EXPECT_EQ(t.g.Row(), 29);
    EXPECT_EQ(keys, (QList<int>{Qt::Key_Down, Qt::Key_End}));
}

TEST(StringGrid, DrawCellEventPaintsEachShownCellWithItsState)
{
    Grid t;
    t.g.setRowSelect(true);
    t.g.setCurrentCell(1, 2);
    // With default drawing off, only OnDrawCell paints the cells.
    t.g.setDefaultDrawing(false);
    QList<QString> seen;
    t.g.OnDrawCell = [&](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                         QPainter& Canvas) {
        seen << g->Cells(ACol, ARow);
        QColor fill = Qt::white;
        if (State & gdFixed)
            fill = Qt::gray;
        else if (State & gdSelected)
            fill = Qt::blue;
        else if (ACol == 4)
            fill = Qt::green;
        Canvas.fillRect(Rect, fill);
    };
    // Grabbing the viewport paints it, calling OnDrawCell for each shown cell.
    const QImage img = t.g.viewport()->grab().toImage();
    EXPECT_TRUE(seen.contains(QStringLiteral("0,0")));
    EXPECT_FALSE(seen.contains(QStringLiteral("2,1"))); // hidden column
    // The fixed state is tested before the selected one, so fixed cells are gray.
    EXPECT_EQ(img.pixelColor(t.centre(0, 3)), QColor(Qt::gray));
    // With row select on, every cell of the current row 2 is selected, not only the current column
    // 1.
    EXPECT_EQ(img.pixelColor(t.centre(3, 2)), QColor(Qt::blue)); // the whole row is selected
    EXPECT_EQ(img.pixelColor(t.centre(4, 3)), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(t.centre(3, 3)), QColor(Qt::white));
}

} // namespace
