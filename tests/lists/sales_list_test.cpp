// The market price list: years, markets, the load of a year and its fill passes, the sorts.
#include "breeding_store.h"
#include "lists/sales_list.h"

namespace {

constexpr int kThisYear = 2024;

class SalesListTest : public BreedingStoreTest {
protected:
    void SetUp() override
    {
        BreedingStoreTest::SetUp();
        storeSalesFixture();
        grid.setColCount(kSalesCols);
        grid.setFixedRows(1);
        grid.setRowCount(2);
    }
    int load(const char* year, const QString& sale)
    {
        steps = 0;
        return Ld_SalesList(grid, T(year), sale, tables, kThisYear, [this] { ++steps; });
    }
    StringGridModel grid;
    SalesTables tables;
    int steps = 0;
};

TEST_F(SalesListTest, YearsAndMarkets)
{
    EXPECT_EQ(Set_YearList(), QStringList({"2022", "2023"}));
    // First occurrence over the birth-year files 2020 to 2023.
    EXPECT_EQ(Set_SaleNameList("2023"), QStringList({kAllSales, T("ホッカイドウセール"), T("セレクトセール"), T("サマーセール")}));
    EXPECT_EQ(Set_SaleNameList("2022"), QStringList({kAllSales, T("オータムセール")}));
    EXPECT_EQ(Set_SaleNameList("x"), QStringList({kAllSales}));
}

TEST_F(SalesListTest, NoSaleDataGivesNoYears)
{
    QFile::remove(Mk_HS_Path("2021100001"));
    QFile::remove(Mk_HS_Path("2022100001"));
    EXPECT_EQ(Set_YearList(), QStringList());
}

TEST_F(SalesListTest, LoadOfAYearWithEveryMarket)
{
    ASSERT_EQ(load("2023", kAllSales), 4);
    EXPECT_EQ(steps, 4 * 6); // six walks over the rows
    // Sorted by first day.
    const QStringList want[] = {
        {T("セレクトセール"), "0001", "07.10", "20230710", T("アルファ"), "2022100001", "1", "1", "5000 ", "5000",
         T("牡2"), "1", "2", T("現役"), "0", "150.5 ", "15050", T("ディープシャドウ"), "1000001001", T("マザーッキー"),
         "1000002001", T("ノーザンファーム"), "01000001"},
        // Offspring line only: sex and age from it, "未登" changed to "----" for want of a name.
        {T("セレクトセール"), "0001", "07.11", "20230711", T("(マザーッキーの2022)"), "2022100004", "1", "1", "100 ",
         "100", T("ｾﾝ2"), "3", "2", "----", "3", "", "-1", T("ディープシャドウ"), "1000001001", T("マザーッキー"),
         "1000002001", T("ノーザンファーム"), "01000001"},
        // A registered name without a horse record; a price of 0.
        {T("サマーセール"), "0002", "08.21", "20230821", T("ガンマ"), "2022100003", "1", "1", "--", "0", T("牝2"), "2",
         "2", T("未登"), "2", "", "-1", T("ディープシャドウ"), "1000001001", T("マザーッキー"), "1000002001",
         T("ノーザンファーム"), "01000001"},
        // Neither offspring, horse nor name record: no sex, age, prize or breeder.
        {T("ホッカイドウセール"), "0003", "08.22", "20230822", T("(マザーッキーの2021)"), "2021100009", "1", "1",
         "30 ", "30", "", "", "", "----", "3", "", "", T("ディープシャドウ"), "1000001001", T("マザーッキー"),
         "1000002001", "", ""},
    };
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(grid.rowCells(r + 1), want[r]) << r;
}

TEST_F(SalesListTest, LoadOfOneMarketAndOfNothing)
{
    EXPECT_EQ(load("2023", T("セレクトセール")), 2);
    EXPECT_EQ(grid.Cells(5, 1) + grid.Cells(5, 2), "20221000012022100004");
    EXPECT_EQ(load("2023", T("セレクト")), 0);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.rowCells(1), QStringList(kSalesCols));
    EXPECT_EQ(load("0", kAllSales), 0);
}

TEST_F(SalesListTest, Sorts)
{
    storeSale("2021100001", "0001", "セレクトセール", "20230712", "0000100000"); // デルタ, a colt of 3
    load("2023", kAllSales);
    // Each row by its horse: the year's last two digits and the number's last digit.
    const auto horses = [&] {
        QStringList s;
        for (int r = 1; r < grid.RowCount(); ++r)
            s << grid.Cells(5, r).mid(2, 2) + grid.Cells(5, r).right(1);
        return s.join(u' ');
    };
    EXPECT_EQ(horses(), "221 224 211 223 219"); // by first day
    const struct {
        int col;
        GridSort want;
        const char* order;
    } steps[] = {
        {2, {2, false}, "219 223 211 224 221"},  // after a load (2, ascending) the first click flips
        {8, {8, true}, "223 211 219 224 221"},   // the price of 0 ("--") first
        {10, {10, true}, "219 221 211 223 224"}, // by SexCD (none, 1, 2, 3), by age within one sex
        {0, {0, true}, "223 221 211 224 219"},   // market names; equal names keep their order
    };
    GridSort s{2, true};
    for (const auto& st : steps) {
        s = Next_Header_Sort(s, st.col, true);
        EXPECT_EQ(s, st.want) << st.col;
        Srt_Sales(grid, s);
        EXPECT_EQ(horses(), QString::fromLatin1(st.order)) << st.col;
    }
}

} // namespace
