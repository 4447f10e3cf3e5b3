/*
 * Tests StringGridModel, whose Cells and Objects take (column, row) while the item-model side
 * takes (row, column). It also covers the grid's bounds, resizing, fixed-count clamping and column
 * widths.
 */
#include "platform/stringgrid_model.h"

#include <gtest/gtest.h>

namespace {

TEST(StringGridModel, CellsByColumnAndRow)
{
    StringGridModel g;
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FixedRows(), 1);

    g.setColCount(3);
    g.setRowCount(4);
    g.setCells(2, 1, "c2r1");
    g.setObjects(2, 1, 42);
    EXPECT_EQ(g.Cells(2, 1), "c2r1");
    EXPECT_EQ(g.Cells(1, 2), "");
    EXPECT_EQ(g.Objects(2, 1).toInt(), 42);
    EXPECT_EQ(g.data(g.index(1, 2)).toString(), "c2r1"); // the view's (row, column)
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.columnCount(), 3);

    // Outside the grid: reads empty, writes ignored.
    g.setCells(3, 0, "x");
    // Column 3 and row 4 lie just past the last indexes, 2 and 3, of this 3-by-4 grid.
    g.setCells(0, 4, "x");
    g.setCells(-1, 0, "x");
    EXPECT_EQ(g.Cells(3, 0), "");
    EXPECT_EQ(g.Cells(0, 4), "");
    EXPECT_FALSE(g.Objects(9, 9).isValid());

    // Growing keeps cells; shrinking drops the cut ones.
    g.setColCount(6);
    g.setRowCount(8);
    EXPECT_EQ(g.Cells(2, 1), "c2r1");
    g.setColCount(2);
    g.setColCount(3);
    // Cutting to two columns dropped column 2, so widening again brings back an empty cell and no
    // object.
    EXPECT_EQ(g.Cells(2, 1), "");
    EXPECT_FALSE(g.Objects(2, 1).isValid());
}

TEST(StringGridModel, FixedCountsStayBelowTheGrid)
{
    StringGridModel g;
    g.setRowCount(3);
    g.setFixedRows(2);
    EXPECT_EQ(g.FixedRows(), 2);
    // Five is not below the row count of 3, so the fixed count stays 2.
    g.setFixedRows(5);
    EXPECT_EQ(g.FixedRows(), 2);
    // Two rows pull the fixed count down to 1, and one column pulls the fixed columns to 0.
    g.setRowCount(2);
    EXPECT_EQ(g.FixedRows(), 1);
    g.setColCount(1);
    EXPECT_EQ(g.FixedCols(), 0);
}

TEST(StringGridModel, ColumnWidthsKeepHiddenColumnsData)
{
    StringGridModel g;
    EXPECT_EQ(g.ColWidths(4), StringGridModel::DefaultColWidth);
    // A width of -1 leaves the column's cells in place, and growing the grid keeps that width
    // while new columns get the default.
    g.setColWidths(1, -1);
    g.setCells(1, 1, "kept");
    EXPECT_EQ(g.ColWidths(1), -1);
    EXPECT_EQ(g.Cells(1, 1), "kept");
    g.setColCount(7);
    EXPECT_EQ(g.ColWidths(1), -1);
    EXPECT_EQ(g.ColWidths(6), StringGridModel::DefaultColWidth);
}

} // namespace
