// The index tab: figures over the past-run lines, filters, the sort and the patch from a runner
// grid.
#include "subtab_store.h"

#include "rating/stdtime.h"

namespace {

class IndexTabTest : public SubTabTest {
protected:
    void SetUp() override
    {
        SubTabTest::SetUp();
        Set_StdTime_Tbls();
        runners(uma, 2);
        idx.setColCount(41);
        // Row 1's runs, newest first, with their time and last 3F against the standards of 東京:
        // +2/+4, -3/none (999), -1/+1, none (no standard for ダ1500), none (no times).
        const PastRun runs[] = {
            {"ダ1600", "100", "50", "95", "1392", "370"}, {"ダ1300", "***", "45", "90", "1196", "999"},
            {"芝1400", "80", "30", "70", "1222", "345"},   {"ダ1500", "88", "40", "85", "1330", "376"},
            {"ダ1400", "91", "41", "86", "", ""},
        };
        for (int k = 0; k < 5; ++k)
            uma.setCells(51 + k, 1, kakoLine(runs[k]));
        uma.setCells(40, 1, QStringLiteral("5.3"));
        uma.setCells(41, 1, QStringLiteral("36"));
        uma.setCells(40, 2, QStringLiteral("--"));
        uma.setCells(16, 1, QStringLiteral("3.4"));
        uma.setCells(14, 1, QStringLiteral("01234"));
        uma.setCells(44, 1, QStringLiteral("000777"));
    }
    QStringList cells(int r, std::initializer_list<int> cols) const { return rowTexts(idx, r, cols); }

    StringGridModel uma, idx;
};

TEST(IndexTab, RunCountFromTheDropDown)
{
    const std::pair<int, int> cases[] = {{0, 2}, {1, 3}, {2, 5}, {3, 10}, {-1, 5}, {4, 5}};
    for (const auto& [item, n] : cases)
        EXPECT_EQ(Idx_Run_Count(item), n) << item;
}

TEST_F(IndexTabTest, FiguresByFilterAndRunCount)
{
    struct Case {
        const char* flg;
        int runs;
        // RW average, key, latest, best; LS average; time and last-3F against the standard.
        std::initializer_list<const char*> want;
    } cases[] = {
        {"1", 5, {"89.75", "89.75", "100", "100", "41.20", "-1", "3"}},
        {"2", 5, {"93.00", "93.00", "100", "100", "44.00", "-1", "4"}},
        {"3", 5, {"89.50", "89.50", "88", "91", "42.00", "-3", "---"}},
        {"3", 3, {"--.--", "-999", "---", "---", "45.00", "-3", "---"}},
        {"1", 2, {"100.00", "100.00", "100", "100", "47.50", "-1", "4"}},
        {"x", 2, {"100.00", "100.00", "100", "100", "47.50", "-1", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flg) + " " + std::to_string(c.runs));
        Fill_IdxList(idx, uma, u8("ダート1400m"), c.runs, QString::fromLatin1(c.flg));
        QStringList want;
        for (const char* w : c.want)
            want << u8(w);
        EXPECT_EQ(cells(1, {13, 14, 15, 17, 19, 35, 37}), want);
    }
    // A runner without runs, and the copied columns.
    EXPECT_EQ(cells(2, {13, 14, 15, 16, 17, 18, 25, 35, 36, 37}),
              QStringList({u8("--.--"), u8("-999"), u8("---"), u8("-999"), u8("---"), u8("-999"), u8("--.--"),
                           u8("---"), u8("-999"), u8("---")}));
    EXPECT_EQ(cells(1, {4, 12, 31, 32, 33, 34, 39, 40}),
              QStringList({uma.Cells(4, 1), u8("3.4"), u8("5.3"), u8("5.3"), u8("36"), u8("36"), u8("000777"),
                           u8("01234")}));
    EXPECT_EQ(cells(2, {31, 32, 33, 34}), QStringList({u8("--"), u8("999"), u8("***"), u8("999")}));
}

TEST_F(IndexTabTest, SortTogglesByColumn)
{
    Fill_IdxList(idx, uma, u8("ダート1400m"), 5, QStringLiteral("1"));
    auto order = [&] { return cells(1, {1}) + cells(2, {1}); };
    IdxSort s = IdxSort::fromLabels(QStringLiteral("1"), QStringLiteral("TRUE"));
    struct Step {
        int col;
        bool asc;
        const char *first, *second;
    } steps[] = {
        {13, false, "01", "02"}, // a figure column starts descending: the runner without runs last
        {13, true, "02", "01"},  // the same column again turns
        {31, true, "01", "02"},  // 位 ascending by its key (999 for none)
        {31, false, "02", "01"},
        {12, true, "01", "02"},  // odds do not sort: number order
        {35, false, "01", "02"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.col);
        s = Srt_IdxList(idx, st.col, s);
        EXPECT_EQ(s.col, st.col);
        EXPECT_EQ(s.asc, st.asc);
        EXPECT_EQ(order(), QStringList({u8(st.first), u8(st.second)}));
    }
    EXPECT_EQ(s.colText(), QStringLiteral("35"));
    EXPECT_EQ(s.ascText(), QStringLiteral("FALSE"));
    EXPECT_EQ(IdxSort::fromLabels(QStringLiteral("x"), QStringLiteral("FALSE")).col, 1);

    // An entry list without numbers sorts by name, ascending every time.
    for (int r = 1; r <= 2; ++r)
        idx.setCells(1, r, QStringLiteral("00"));
    idx.setCells(4, 1, u8("ワ"));
    idx.setCells(4, 2, u8("ア"));
    for (int i = 0; i < 2; ++i) {
        s = Srt_IdxList(idx, 4, s);
        EXPECT_EQ(cells(1, {4}) + cells(2, {4}), QStringList({u8("ア"), u8("ワ")}));
    }
}

TEST_F(IndexTabTest, UpdateMatchesRowsByName)
{
    Fill_IdxList(idx, uma, u8("ダート1400m"), 5, QStringLiteral("1"));
    StringGridModel shu;
    runners(shu, 2);
    // The runner grid in another order, one horse renamed.
    shu.setCells(4, 1, uma.Cells(4, 2));
    shu.setCells(4, 2, u8("別馬"));
    shu.setCells(2, 1, u8("◎"));
    shu.setCells(16, 1, QStringLiteral("2.1"));
    shu.setCells(9, 1, u8("騎手"));
    shu.setCells(2, 2, u8("○"));
    idx.setCells(12, 1, QStringLiteral("old"));
    Upd_IdxList(shu, idx);
    EXPECT_EQ(cells(2, {2, 9, 12}), QStringList({u8("◎"), u8("騎手"), u8("2.1")}));
    EXPECT_EQ(cells(1, {2, 12}), QStringList({QString(), u8("old")}));
}

} // namespace
