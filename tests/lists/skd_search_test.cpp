// The offspring search: scan, fill passes, name filter, final order, stop, header sorts.
#include "breeding_store.h"
#include "lists/skd_search.h"

namespace skd_search_test {

// Fixed year handed to every search, so age limits give the same rows on any run date. Age 2 then
// means the foals of 2022, as the unnamed foal's label shows.
constexpr int kThisYear = 2024;

class SkdSearchTest : public BreedingStoreTest {
protected:
    StringGridModel grid;
    SkdTables tables;
    void SetUp() override
    {
        BreedingStoreTest::SetUp();
        // A header row plus one blank data row is the empty-grid shape. StopGivesAnEmptyGrid
        // expects a stopped search to leave exactly this shape.
        grid.setColCount(kSkdSchCols);
        grid.setFixedRows(1);
        grid.setRowCount(2);
    }
    int run(const SkdSchConds& c, bool stop = false)
    {
        // The first callback does nothing. The second returns !stop, so stop = true makes every
        // continue check fail, and the search returns -1.
        return Run_SkdSch(grid, c, kThisYear, tables, [] {}, [stop] { return !stop; });
    }
    QStringList column(int col) const
    {
        QStringList out;
        // Starts at row 1 to skip the fixed header row.
        for (int r = 1; r < grid.RowCount(); ++r)
            out << grid.Cells(col, r);
        return out;
    }
    static SkdSchConds ages(int from, int to)
    {
        SkdSchConds c;
        c.fromAge = from;
        c.toAge = to;
        return c;
    }
};

TEST_F(SkdSearchTest, RowsOfTheFoalsFilledByThePasses)
{
    ASSERT_EQ(run(ages(2, 2)), 4);
    // Sorted by name as text; the unnamed foal's label starts with "(".
    EXPECT_EQ(column(0), QStringList({T("(マザーッキーの2022)"), T("アルファ"), T("ガンマ"), T("ベータ")}));
    // Column 3 holds the sort key of the status text in column 2: 現 is 0, 消 is 1, 未 is 2 and "--"
    // is 3. HeaderSorts relies on this key when sorting column 2.
    EXPECT_EQ(column(2), QStringList({"--", T("現"), T("未"), T("消")}));
    EXPECT_EQ(column(3), QStringList({"3", "0", "2", "1"}));
    EXPECT_EQ(column(4), QStringList({T("ｾﾝ"), T("牡"), T("牝"), T("牝")}));
    // Row of ベータ: every column of the table.
    const QStringList beta = grid.rowCells(4);
    const QStringList want = {T("ベータ"), "2022100002", T("消"), "1", T("牝"), "2", "2", "2", T("輸入"), "3",
                              "2023", T("鹿"), "03", T("ディープシャドウ"), "1000001001", T("マザーッキー"),
                              "1000002001", T("キングカメハ"), "1000001002", T("日高"), T("ノーザンファーム"),
                              T("ﾉｰｻﾞﾝﾌｧｰﾑ"), "Northern Farm", "01000001"};
    EXPECT_EQ(beta, want);
    // Row 1 is the unnamed foal. Its import fields show "----" and, for a year of 0000, an empty
    // cell, where ベータ shows 輸入 and 2023.
    EXPECT_EQ(grid.Cells(8, 1), "----");
    EXPECT_EQ(grid.Cells(10, 1), ""); // import year 0000
}

TEST_F(SkdSearchTest, AgesSexesAndNameFilters)
{
    // Copies the conditions, applies one change and returns the copy, so each case starts from the
    // same base.
    const auto with = [](SkdSchConds c, auto&& change) {
        change(c);
        return c;
    };
    const struct {
        const char* what;
        SkdSchConds conds;
        QStringList names;
    } cases[] = {
        {"ages 2 to 3", ages(2, 3), {T("(マザーッキーの2022)"), T("アルファ"), T("ガンマ"), T("デルタ"), T("ベータ")}},
        {"age 3", ages(3, 3), {T("デルタ")}},
        {"lower age above upper", ages(3, 2), {""}},
        {"fillies", with(ages(2, 2), [](auto& c) { c.sexes = "2"; }), {T("ガンマ"), T("ベータ")}},
        {"colts and geldings", with(ages(2, 3), [](auto& c) { c.sexes = "13"; }),
         {T("(マザーッキーの2022)"), T("アルファ"), T("デルタ")}},
        {"sire part", with(ages(2, 3), [](auto& c) { c.tiName = T("シップ"); }), {T("デルタ")}},
        {"sire part with 完", with(ages(2, 3), [](auto& c) { c.tiName = T("シップ"); c.tiKan = true; }), {""}},
        {"sire whole with 完, half-width",
         with(ages(2, 3), [](auto& c) { c.tiName = T("ｺﾞｰﾙﾄﾞｼｯﾌﾟｽ"); c.tiKan = true; }), {T("デルタ")}},
        {"dam with a small letter typed full size", with(ages(2, 2), [](auto& c) { c.haName = T("マザーツキー"); c.haKan = true; c.sexes = "1"; }),
         {T("アルファ")}},
        {"dam-sire", with(ages(2, 3), [](auto& c) { c.htName = T("カメハ"); c.sexes = "1"; }),
         {T("アルファ"), T("デルタ")}},
        {"breeder typed with spaces", with(ages(2, 3), [](auto& c) { c.breeder = T("ノーザン　ファ ーム"); c.sexes = "1"; }),
         {T("アルファ")}},
        {"breeder across a stored space", with(ages(2, 3), [](auto& c) { c.breeder = T("台ファ"); }), {""}},
        {"breeder before a stored space", with(ages(2, 3), [](auto& c) { c.breeder = T("社台"); }), {T("デルタ")}},
    };
    for (const auto& c : cases) {
        const int n = run(c.conds);
        EXPECT_EQ(column(0), c.names) << c.what;
        // A search with no hit still leaves one blank data row. The name column then reads {""}
        // while the returned count is 0.
        EXPECT_EQ(n, c.names == QStringList{""} ? 0 : c.names.size()) << c.what;
    }
}

TEST_F(SkdSearchTest, StopGivesAnEmptyGrid)
{
    // A stop returns -1 and resets the grid to the header plus one row of kSkdSchCols empty cells.
    EXPECT_EQ(run(ages(2, 3), true), -1);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.rowCells(1), QStringList(kSkdSchCols));
}

TEST(SkdSearchSort, HeaderSorts)
{
    StringGridModel g;
    g.setColCount(kSkdSchCols);
    g.setFixedRows(1);
    g.setRowCount(5);
    // name, status key, age, breeder kana, breeder English
    const struct {
        const char *name, *status, *age, *kana, *eng;
    } rows[] = {{"A", "3", "2", "ｱ", "B"}, {"B", "0", "5", "ｲ", "A"}, {"C", "2", "3", "ｱ", "A"}, {"D", "1", "4", "ｳ", "C"}};
    // Only the columns the sorts read are filled: the status key in 3 for column 2, the age in 7
    // for column 6, and the kana in 21 with the English name in 22 for column 20.
    for (int i = 0; i < 4; ++i) {
        g.setCells(0, i + 1, T(rows[i].name));
        g.setCells(3, i + 1, T(rows[i].status));
        g.setCells(7, i + 1, T(rows[i].age));
        g.setCells(21, i + 1, T(rows[i].kana));
        g.setCells(22, i + 1, T(rows[i].eng));
    }
    const auto names = [&] {
        QString s;
        for (int r = 1; r < 5; ++r)
            s += g.Cells(0, r);
        return s;
    };
    const struct {
        int col;
        GridSort want;
        const char* order;
    } steps[] = {
        {2, {2, true}, "BDCA"},   // 現 消 未 --
        {6, {6, false}, "BDCA"},  // oldest first
        {6, {6, true}, "ACDB"},
        {20, {20, true}, "CABD"}, // kana, then English name
        {20, {20, false}, "DBAC"},
    };
    // Starting on column 0 means the first click on any other column takes that column's default
    // direction.
    GridSort s{0, true};
    for (const auto& st : steps) {
        // A new column starts in its default direction: ascending for 2 and 20, descending for 6.
        // Clicking the same column again flips it, as the second clicks on 6 and on 20 show.
        s = Next_Header_Sort(s, st.col, SkdSch_Default_Asc(st.col));
        EXPECT_EQ(s, st.want) << st.col;
        // Worked example for column 20 ascending: A and C share kana ｱ and are split by English
        // name, so C ("A") comes before A ("B"). B with ｲ and D with ｳ follow, giving CABD.
        Srt_SkdSch(g, s);
        EXPECT_EQ(names(), QString::fromLatin1(st.order)) << st.col;
    }
}

} // namespace skd_search_test
