// The rules of the grid layouts: what the special-registration mode and the past-run layout
// change.
#include "card_fixture.h"

#include <gtest/gtest.h>

namespace {

// Card_Grid_Layout(grid, special, mode) returns the grid's columns with header and width. Special
// registration sets some widths to -1 (UmaList 3, SubList1 9, IdxList 9) and widens others
// (SubList1 4 from 100 to 120). The past-run mode moves headers, such as Kako column 30 showing
// ５走前 in mode 3, and changes widths, such as SubList4 column 17 at 25 in mode 3 and 38 in mode 4.
TEST(CardLayouts, SpecialRegistrationAndPastRunLayoutRules)
{
    struct Case {
        CardGrid grid;
        bool special;
        int mode;
        int col;
        const char* header;
        int width;
    };
    const Case cases[] = {
        {CardGrid::UmaList, false, 1, 3, "US", 13},       {CardGrid::UmaList, true, 1, 3, "US", -1},
        {CardGrid::UmaList, false, 1, 41, "S3", -1},      {CardGrid::UmaList, false, 1, 46, "間", 24},
        {CardGrid::UmaList, false, 1, 80, "", -1},        {CardGrid::Kako, false, 3, 28, "６走前", -1},
        {CardGrid::Kako, false, 3, 30, "５走前", 71},     {CardGrid::Kako, false, 4, 21, "", -1},
        {CardGrid::SubList1, false, 1, 4, "馬名", 100},   {CardGrid::SubList1, true, 1, 4, "馬名", 120},
        {CardGrid::SubList1, true, 1, 9, "騎手", -1},     {CardGrid::SubList1, true, 1, 24, "生産者名", 205},
        {CardGrid::SubList1, true, 1, 12, "単勝", -1},    {CardGrid::SubList2, false, 1, 18, "", -1},
        {CardGrid::SubList2, true, 1, 13, "当該騎手", -1}, {CardGrid::SubList3, true, 1, 4, "馬名", 100},
        {CardGrid::SubList4, false, 3, 17, "服色", 25},   {CardGrid::SubList4, false, 4, 17, "服色", 38},
        {CardGrid::SubList4, true, 1, 22, "馬名の意味由来", 380}, {CardGrid::SubList5, false, 3, 39, "前６", -1},
        {CardGrid::SubList5, false, 3, 41, "前５", 35},   {CardGrid::SubList5, false, 2, 31, "前10", 35},
        {CardGrid::IdxList, false, 1, 9, " 騎手", 52},    {CardGrid::IdxList, true, 1, 9, " 騎手", -1},
        {CardGrid::IdxList, true, 1, 12, "単勝", 28},     {CardGrid::IdxList, false, 1, 34, "", -1},
        {CardGrid::RList, false, 1, 22, "", -1},          {CardGrid::Change, false, 5, 5, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.grid)) + (c.special ? " special" : "") + " mode " + std::to_string(c.mode)
                     + " col " + std::to_string(c.col));
        const GridLayout l = Card_Grid_Layout(c.grid, c.special, c.mode);
        // Checks that the index is in range before the column is read, so a short layout fails
        // here rather than indexing past the end.
        ASSERT_GT(l.cols.size(), c.col);
        EXPECT_EQ(l.cols[c.col].header, u8(c.header));
        EXPECT_EQ(l.cols[c.col].width, c.width);
    }
    // The column counts of every listed grid in mode 1 without special registration.
    const std::pair<CardGrid, int> counts[] = {{CardGrid::UmaList, 81}, {CardGrid::Kako, 81}, {CardGrid::Umaren, 3},
                                               {CardGrid::SubList1, 29}, {CardGrid::SubList2, 21},
                                               {CardGrid::SubList3, 23}, {CardGrid::SubList4, 24},
                                               {CardGrid::SubList5, 53}, {CardGrid::IdxList, 41},
                                               {CardGrid::RList, 23}, {CardGrid::Cancel, 4}, {CardGrid::Change, 7}};
    for (const auto& [grid, n] : counts)
        EXPECT_EQ(Card_Grid_Layout(grid, false, 1).cols.size(), n) << int(grid);
}

} // namespace
