#include "store/grid_sort.h"

#include <gtest/gtest.h>

namespace {

// A grid of one header row and two columns: the keys in column 1, a row tag in column 0 and
// as the row's object, so that tests see whole rows move.
void fill(StringGridModel& g, const QStringList& keys)
{
    g.setColCount(2);
    g.setRowCount(int(keys.size()) + 1);
    g.setFixedRows(1);
    g.setCells(0, 0, "tag");
    g.setCells(1, 0, "key");
    for (int i = 0; i < keys.size(); ++i) {
        g.setCells(0, i + 1, QString::number(i));
        g.setCells(1, i + 1, keys[i]);
        g.setObjects(0, i + 1, i);
    }
}

QStringList column(const StringGridModel& g, int col)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        out << g.Cells(col, r);
    return out;
}

TEST(GridSort, Orders)
{
    const struct {
        QStringList keys;
        bool numeric, descending;
        QStringList wantTags;
    } cases[] = {
        // "" and "x" count as 0 and keep their order.
        {{"10", "9", "", "x", "9.5"}, true, false, {"2", "3", "1", "4", "0"}},
        {{"10", "9", "", "x", "9.5"}, true, true, {"0", "4", "1", "2", "3"}},
        // A thousands separator is no number; blanks around a number are allowed.
        {{"1,234", " 52.3", "52.2 ", "-1"}, true, false, {"3", "0", "2", "1"}},
        // Text: by character codes, a proper prefix first.
        {{"b", "B", "a"}, false, false, {"1", "2", "0"}},
        {{"ab", "a", "abc", ""}, false, false, {"3", "1", "0", "2"}},
        {{"b", "B", "a"}, false, true, {"0", "2", "1"}},
        {{"10", "9", "100"}, false, false, {"0", "2", "1"}},
        // Equal keys keep their order in both directions.
        {{"2", "1", "2", "1", "2"}, true, false, {"1", "3", "0", "2", "4"}},
        {{"2", "1", "2", "1", "2"}, true, true, {"0", "2", "4", "1", "3"}},
        {{"b", "a", "b", "a"}, false, true, {"0", "2", "1", "3"}},
        {{"7"}, true, false, {"0"}},
    };
    for (const auto& c : cases) {
        StringGridModel g;
        fill(g, c.keys);
        (c.descending ? Srt_Grid_Desc : Srt_Grid_Asc)(g, 1, c.numeric);
        EXPECT_EQ(column(g, 0), c.wantTags) << c.keys.join('|').toStdString() << (c.descending ? " desc" : " asc");
        // Whole rows moved: the object and the key went with the tag.
        for (int r = 1; r < g.RowCount(); ++r) {
            const int tag = g.Cells(0, r).toInt();
            EXPECT_EQ(g.Objects(0, r).toInt(), tag);
            EXPECT_EQ(g.Cells(1, r), c.keys[tag]);
        }
        EXPECT_EQ(g.Cells(1, 0), "key");
    }
}

TEST(GridSort, HeaderRowsWidthsAndFixedColumnsStay)
{
    StringGridModel g;
    g.setColCount(3);
    g.setRowCount(6);
    g.setFixedRows(2);
    g.setColWidths(2, -1); // hidden, data kept
    const QStringList keys = {"c", "a", "b", "d", "e", "f"};
    for (int r = 0; r < 6; ++r) {
        g.setCells(0, r, keys[r]);
        g.setCells(2, r, QString::number(r));
    }
    Srt_Grid_Desc(g, 0, false);
    EXPECT_EQ(column(g, 0), QStringList({"f", "e", "d", "b"}));
    EXPECT_EQ(column(g, 2), QStringList({"5", "4", "3", "2"}));
    EXPECT_EQ(g.Cells(0, 0), "c");
    EXPECT_EQ(g.Cells(0, 1), "a");
    EXPECT_EQ(g.ColWidths(2), -1);
    EXPECT_EQ(g.ColWidths(0), StringGridModel::DefaultColWidth);
}

} // namespace
