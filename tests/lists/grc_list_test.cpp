/*
 * Tests the graded-race list. They cover the grade order table, captions built from the year and
 * the ticked kinds, and which stored races each kind loads. They also check the texts of a loaded
 * row and how the grid sorts. Most tests call the free functions directly on a store set up by
 * storeGradedYear. The window test drives TfrGrcList, where a change made while a load is pumping
 * events starts one more load instead of a nested one. It also checks how a right-click on a row
 * sets up the popup menu.
 */
#include "lists_fixture.h"

#include <QTimer>

namespace {

// The same grade text ranks by the code passed with it. Ｇ１ with 5 gives 1, with 44 gives 2 and
// with 0 gives 4. Jpn1 gives 3 with 44 but 16 with 5, and both ----- and Jpn2 with 0 give 18.
TEST(GradedList, GradeOrderTable)
{
    const struct {
        const char* grade;
        int jyo;
        const char* order;
    } cases[] = {
        {"Ｇ１", 5, "1"},    {"Ｇ１", 44, "2"},  {"Jpn1", 44, "3"},  {"Ｇ１", 0, "4"},    {"Ｇ２", 1, "5"},
        {"Ｇ２", 30, "6"},   {"Jpn2", 30, "7"},  {"Ｇ２", 0, "8"},   {"Ｇ３", 10, "9"},   {"Ｇ３", 45, "10"},
        {"Jpn3", 45, "11"},  {"Ｇ３", 0, "12"},  {"J・G1", 6, "13"}, {"J・G2", 9, "14"}, {"J・G3", 8, "15"},
        {"重賞", 5, "16"},   {"Jpn1", 5, "16"},  {"----", 0, "18"},  {"Jpn2", 0, "18"},   {"J・G1", 44, "17"},
        {"重賞", 44, "17"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_GradeOrder(QString::fromUtf8(c.grade), c.jyo), QString::fromLatin1(c.order))
            << c.grade << " " << c.jyo;
}

// The year is trimmed, from " 2024 " to 2024. Ticked kinds appear in the order 中央 地方 海外 inside
// angle brackets, and with none ticked the bracket part is dropped.
TEST(GradedList, Captions)
{
    const struct {
        GrcKinds kinds;
        const char* caption;
    } cases[] = {
        {{true, false, false}, "重賞一覧 - 2024年<中央>"},
        {{true, true, false}, "重賞一覧 - 2024年<中央 地方>"},
        {{false, true, true}, "重賞一覧 - 2024年<地方 海外>"},
        {{false, false, false}, "重賞一覧 - 2024年"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Grc_Caption(QStringLiteral(" 2024 "), c.kinds), QString::fromUtf8(c.caption));
}

// Graded races of 2024 of every kind, and races that are never listed.
void storeGradedYear()
{
    storeRace("20240526", "05", "11",
              {{"Ryakusyo10", "テストダービー"}, {"GradeCD", "A"}, {"JyokenCD5", "999"}, {"SyubetuCD", "12"},
               {"KigoCD", "020"}, {"TrackCD", "11"}, {"Kyori", "2400"}, {"SibaBabaCD", "1"}, {"TenkoCD", "1"},
               {"SyussoTosu", "18"}});
    storeRace("20240414", "06", "11",
              {{"Ryakusyo10", "テスト大障害"}, {"GradeCD", "F"}, {"JyokenCD5", "999"}, {"SyubetuCD", "18"},
               {"TrackCD", "51"}, {"Kyori", "4250"}, {"SibaBabaCD", "0"}, {"DirtBabaCD", "3"}});
    // This race and the next one appear in none of the expected key lists below.
    storeRace("20240303", "09", "11", {{"Ryakusyo10", "オープン"}, {"GradeCD", "E"}, {"JyokenCD5", "999"}});
    storeRace("20240304", "09", "10", {{"Ryakusyo10", "ミカクテイ"}, {"GradeCD", "C"}, {"DataKubun", "5"}});
    // This race and the next have code 44 and DataKubun A and load under the local kind. The A6
    // race with DataKubun B loads under the overseas kind.
    storeRace("20241229", "44", "10", {{"Ryakusyo10", "東京大賞典"}, {"GradeCD", "A"}, {"JyokenCD5", "999"}, {"DataKubun", "A"}});
    storeRace("20241103", "44", "11", {{"Ryakusyo10", "テスト杯"}, {"GradeCD", "A"}, {"JyokenCD5", "999"}, {"DataKubun", "A"}});
    storeRace("20241006", "A6", "01", {{"Ryakusyo10", "テスト凱旋"}, {"GradeCD", "A"}, {"JyokenCD5", "999"}, {"DataKubun", "B"}});
}

// Collects column 6, the race key, from each row and sorts the keys, so the comparison does not
// depend on load order.
QStringList keysOf(const std::vector<QStringList>& rows)
{
    QStringList keys;
    for (const QStringList& r : rows)
        keys << r[6];
    keys.sort();
    return keys;
}

class GradedListStore : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        storeGradedYear();
    }
};

TEST_F(GradedListStore, KindsChooseTheFiles)
{
    // The third argument of Ld_GrcList_Rows is a callable, and here it returns true throughout.
    const auto always = [] { return true; };
    const struct {
        GrcKinds kinds;
        QStringList keys;
    } cases[] = {
        {{true, false, false}, {"202404140611", "202405260511"}},
        {{false, true, false}, {"202411034411", "202412294410"}},
        {{false, false, true}, {"20241006A601"}},
        {{true, true, true}, {"202404140611", "202405260511", "20241006A601", "202411034411", "202412294410"}},
        {{false, false, false}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keysOf(Ld_GrcList_Rows(QStringLiteral("2024"), c.kinds, always)), c.keys)
            << c.kinds.jra << c.kinds.local << c.kinds.overseas;
    // No races were stored for 2023. Grc_Year_List lists only 2024.
    EXPECT_TRUE(Ld_GrcList_Rows(QStringLiteral("2023"), {true, true, true}, always).empty());
    EXPECT_EQ(Grc_Year_List(), QStringList({"2024"}));
}

TEST_F(GradedListStore, RowTextsGradesAndOrders)
{
    const std::vector<QStringList> rows = Ld_GrcList_Rows(QStringLiteral("2024"), {true, true, true}, [] { return true; });
    std::map<QString, QStringList> byKey;
    for (const QStringList& r : rows)
        byKey[r[6]] = r;
    EXPECT_EQ(byKey.at(QStringLiteral("202405260511")),
              QStringList({"2024.05.26", "20240526", "東京", "05", "11", "テストダービー", "202405260511", "Ｇ１", "1",
                           "３歳", "牝", "2", "芝2400", "良", "1", "晴", "1", "18"}));
    // A jump race whose turf going is "**" shows its dirt going.
    const QStringList& jump = byKey.at(QStringLiteral("202404140611"));
    // The concatenation gives the grade J・G1 with order 13, ３歳上, the track 障4250, then going 重 and
    // its code 3, which come from DirtBabaCD because SibaBabaCD is 0.
    EXPECT_EQ(jump[7] + jump[8] + jump[9] + jump[12] + jump[13] + jump[14], QStringLiteral("J・G113３歳上障4250重3"));
    // Both races have code 44 and GradeCD A, yet one shows Ｇ１ with order 2 and the other Jpn1 with
    // order 3.
    EXPECT_EQ(byKey.at(QStringLiteral("202412294410"))[7] + byKey.at(QStringLiteral("202412294410"))[8],
              QStringLiteral("Ｇ１2"));
    EXPECT_EQ(byKey.at(QStringLiteral("202411034411"))[7] + byKey.at(QStringLiteral("202411034411"))[8],
              QStringLiteral("Jpn13"));
    // The overseas race gets order 4, the same as Ｇ１ with code 0 in the table above.
    EXPECT_EQ(byKey.at(QStringLiteral("20241006A601"))[8], QStringLiteral("4"));

    // Row 0 is the fixed header, and Put_Grid_Rows fills the grid from row 1. The keys compared
    // below are the first 8 characters of the race key, which is the date.
    StringGridModel grid;
    grid.setColCount(kGrcCols);
    grid.setRowCount(2);
    grid.setFixedRows(1);
    Put_Grid_Rows(grid, rows);
    auto keys = [&] {
        QStringList k;
        for (int r = 1; r < grid.RowCount(); ++r)
            k << grid.Cells(6, r).left(8);
        return k;
    };
    // As loaded, the rows are ordered by date descending.
    Srt_GrcList_Loaded(grid);
    EXPECT_EQ(keys(), QStringList({"20241229", "20241103", "20241006", "20240526", "20240414"}));
    // Sorting on column 7 follows the grade order, not the grade text. Orders 1, 2, 3 and 4 come
    // first, and the jump race with 13 comes last.
    Srt_GrcList(grid, {7, true});
    EXPECT_EQ(keys(), QStringList({"20240526", "20241229", "20241103", "20241006", "20240414"}));
    Srt_GrcList(grid, {0, true});
    EXPECT_EQ(keys(), QStringList({"20240414", "20240526", "20241006", "20241103", "20241229"}));
    // Column 0 starts descending, while column 7 starts ascending.
    EXPECT_FALSE(Grc_Default_Asc(0));
    EXPECT_TRUE(Grc_Default_Asc(7));
}

class GradedListWindow : public ListWindowTest {};

TEST_F(GradedListWindow, AChangeDuringALoadLoadsAgainWithoutNesting)
{
    storeGradedYear();
    TfrGrcList* w = openFromMenu("mnuGrdList", frGrcList);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("重賞一覧 - 2024年<中央>"));
    // The 3 rows are the header and the two races of the first kind, the one ticked by default.
    EXPECT_EQ(w->stgRcList->RowCount(), 3);
    const int before = w->loadsStarted();
    // The local box is ticked while the load pumps before its first file.
    QTimer::singleShot(0, w, [w] { w->chkT02->click(); });
    w->Ld_GrcList();
    EXPECT_EQ(w->loadsStarted(), before + 2);
    // The 5 rows are the header and four races. The newest, 202412294410, comes first, and the
    // sort state is back to date descending.
    EXPECT_EQ(w->stgRcList->RowCount(), 5);
    EXPECT_EQ(w->stgRcList->Cells(6, 1), QStringLiteral("202412294410"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("重賞一覧 - 2024年<中央 地方>"));
    EXPECT_EQ(w->sortState(), (GridSort{0, false}));

    // Right-click on an overseas race: the card item is disabled.
    w->chkT03->click();
    int row = 1;
    // Finds the row whose column 3 is A6, the overseas race.
    while (row < w->stgRcList->RowCount() && w->stgRcList->Cells(3, row) != u"A6")
        ++row;
    const QRect rc = w->stgRcList->CellRect(5, row);
    // A right-click sets gOpnPopKey to the row's race key and names the race in the video item.
    // For this row it disables the card item pmnOpnShu.
    w->stgRcListMouseDown(Qt::RightButton, rc.center().x(), rc.center().y());
    w->popup->PopupMenu1->hide();
    EXPECT_EQ(gOpnPopKey, QStringLiteral("20241006A601"));
    EXPECT_EQ(w->popup->pmnPlayVTR->text(), QStringLiteral("レース動画を再生 [2024.10.06.イギ01R.テスト凱旋] (&R)"));
    EXPECT_FALSE(w->popup->pmnOpnShu->isEnabled());
    // Row 1, the first row in the current order, leaves the card item enabled.
    const QRect jra = w->stgRcList->CellRect(0, 1);
    w->stgRcListMouseDown(Qt::RightButton, jra.center().x(), jra.center().y());
    w->popup->PopupMenu1->hide();
    EXPECT_TRUE(w->popup->pmnOpnShu->isEnabled());
}

} // namespace
