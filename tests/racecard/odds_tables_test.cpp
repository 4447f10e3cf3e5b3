/*
 * Tests the odds tab: the odds and notice texts, the rule for fetching odds, and Build_Odds_Table.
 * Build_Odds_Table fills the win/place grid, the frame-pair matrix and the pair and trio matrices
 * from records stored through odds_fixture's writers. Paid combinations are marked "*" in kumi and
 * kumi2. The fixture's six models go by reference into every build, and later builds in a test
 * reuse them; the stale-hits test relies on this to show nothing is kept from a previous race.
 */
#include "racecard/odds_tables.h"

#include "odds_fixture.h"

#include <QSet>

namespace {

using Cell = std::pair<int, int>;

// Collects each cell whose text is exactly "*" as (column, row), which is how the builder marks a
// paid combination.
QSet<Cell> flagged(const StringGridModel& g)
{
    QSet<Cell> s;
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            if (g.Cells(c, r) == u"*")
                s.insert({c, r});
    return s;
}

class OddsTablesTest : public CardStoreTest {
protected:
    OddsBuild build(const QString& kind, const QString& axis = QString(), const RaceKey& r = kRace)
    {
        return Build_Odds_Table(kind, grids, r.Year, r.MonthDay, r.JyoCD, r.RaceNum, axis);
    }

    StringGridModel uma, tanfuku, wakuren, oddsList, kumi, kumi2;
    // The grids hold references to the members declared just before, which are constructed first
    // because members are initialised in declaration order.
    OddsGrids grids{uma, tanfuku, wakuren, oddsList, kumi, kumi2};
};

TEST(OddsTexts, TenthsNoticeAndTrioKeys)
{
    // The last digit is tenths and leading zeros are dropped: "000123" gives 12.3 and "0015" gives
    // 1.5.
    EXPECT_EQ(Odds_Tenths_Text("000123"), u"12.3");
    EXPECT_EQ(Odds_Tenths_Text("0015"), u"1.5");
    EXPECT_EQ(Odds_Tenths_Text("0012345"), u"1234.5");

    // Kubun 1 shows the time field MMDDhhmm as month/day hour:minute, with a leading zero of the
    // month or hour turned into a space: "03051405" gives " 3/05 14:05". The other kubun values
    // give fixed texts, and empty input gives [情報未取得].
    const struct {
        const char* kubun;
        const char* time;
        const char* notice;
    } notices[] = {{"3", "10250930", "<最終オッズ>"},      {"4", "10250930", "<確定オッズ>"},
                   {"5", "10250930", "<確定オッズ>"},      {"2", "10250930", "<前日売最終オッズ>"},
                   {"9", "10250930", "<レース中止>"},      {"1", "10250930", "10/25  9:30"},
                   {"1", "03051405", " 3/05 14:05"},       {"", "", "[情報未取得]"}};
    for (const auto& c : notices)
        EXPECT_EQ(Dsp_Odds_Happyo(u8(c.kubun), u8(c.time)), u8(c.notice)) << c.kubun << " " << c.time;

    // The three numbers are zero-padded and sorted: 07,03,12 gives 030712, and "x" counts as 00,
    // so 05,x,1 gives 000105. Fmt_Sanren_Kumi also sorts, and each name stays with its own number.
    EXPECT_EQ(Mk_Sanren_Key(u8("07"), u8("03"), u8("12")), u"030712");
    EXPECT_EQ(Mk_Sanren_Key(u8("05"), u8("x"), u8("1")), u"000105");
    EXPECT_EQ(Fmt_Sanren_Kumi(7, 3, 12, u8("ｱ"), u8("ｲ"), u8("ｳ")), u8("3番ｲ－7番ｱ－12番ｳ"));
}

TEST(OddsTexts, OddsGetRule)
{
    // In the table, fetching is on only for a JRA race in 通常 mode with oddsKubun empty or 0 to 2
    // and status 2, 5 or empty. Kubun 3 to 5, statuses 1, 7, 9 or A, 禁止, and non-JRA races turn it
    // off.
    const struct {
        const char* oddsKubun;
        const char* status;
        bool jra;
        const char* mode;
        bool on;
    } cases[] = {
        {"", "2", true, "通常", true},    {"0", "2", true, "通常", true},   {"1", "2", true, "通常", true},
        {"2", "2", true, "通常", true},   {"3", "2", true, "通常", false},  {"4", "2", true, "通常", false},
        {"5", "2", true, "通常", false},  {"1", "1", true, "通常", false},  {"1", "7", true, "通常", false},
        {"1", "9", true, "通常", false},  {"1", "5", true, "通常", true},   {"", "", true, "通常", true},
        {"1", "2", true, "禁止", false},  {"1", "2", false, "通常", false}, {"", "A", false, "通常", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Odds_Get_Enabled(u8(c.oddsKubun), u8(c.status), c.jra, u8(c.mode)), c.on)
            << c.oddsKubun << " " << c.status << " " << c.jra << " " << c.mode;
}

TEST_F(OddsTablesTest, WinPlaceAndFramePairs)
{
    storeRace({});
    runnerGrid(uma, 9); // frames 1-7 one horse each, frame 8 horses 8 and 9
    uma.setCells(3, 1, u8("◎"));
    uma.setCells(2, 1, u8("○"));
    for (auto [col, text] : std::initializer_list<std::pair<int, const char*>>{
             {6, "牡3"}, {7, "57.0"}, {9, "ルメール"}, {10, "05339"}, {16, "2.5"}, {17, "1"}, {18, "480"}, {19, "+4"}})
        uma.setCells(col, 1, u8(text));
    uma.setCells(17, 2, u8("0"));

    RecordBuilder o1 = raceRecord(O1_Layout(), "1");
    // Place entries traced: "010012003401" is horse 01 with 0012 and 0034, shown "  1.2～  3.4".
    // All zeros show nothing, and a zero low value shows ***.
    o1.set("OddsFukusyo", "010012003401", 0).set("OddsFukusyo", "020000000000", 1)
        .set("OddsFukusyo", "030105025003", 2).set("OddsFukusyo", "040000002002", 3);
    // Frame-pair entries are two frames and five odds digits: "120015001" gives 15.0 for frames
    // 1-2. Odds 00000 leave the cell empty.
    o1.set("OddsWakuren", "120015001", 0).set("OddsWakuren", "880052302", 1).set("OddsWakuren", "340000003", 2);
    storeRecord(o1);
    RecordBuilder hr = raceRecord(HR_Layout(), "2");
    hr.set("PayTansyoUmaban1", "03").set("PayFukusyoUmaban1", "03").set("PayFukusyoUmaban2", "01")
        .set("PayFukusyoUmaban3", "09").set("PayWakurenKumi1", "12");
    storeRecord(hr);

    const OddsBuild b = build(oddskind::Tanfuku);
    EXPECT_EQ(b.DataKubun, u"1");
    EXPECT_EQ(b.HappyoTime, u"06021530");
    EXPECT_EQ(b.RaceStatus, u"2");

    // The runner grid's columns are copied across: 9 and 10 become 8 and 9, 16 and 17 become 11
    // and 12, and weight with change in 18 and 19 joins into column 10. A "0" in column 17 shows
    // nothing.
    ASSERT_EQ(tanfuku.ColCount(), 14);
    ASSERT_EQ(tanfuku.RowCount(), 10);
    EXPECT_EQ(tanfuku.Cells(13, 0), u8("複勝"));
    EXPECT_EQ(tanfuku.ColWidths(13), 76);
    EXPECT_LT(tanfuku.ColWidths(5), 1);
    EXPECT_LT(tanfuku.ColWidths(9), 1);
    const struct {
        int col, row;
        const char* text;
    } cells[] = {
        {0, 1, "1"},    {1, 1, "01"},    {2, 1, ""},   {3, 1, "◎"},  {4, 1, "ウマ１"}, {6, 1, "牡3"},
        {7, 1, "57.0"}, {8, 1, "ルメール"}, {9, 1, "05339"}, {10, 1, "480( +4)"}, {11, 1, "2.5"},
        {12, 1, "1"},   {12, 2, ""},     {10, 2, ""},
        {13, 1, "  1.2～  3.4"}, {13, 2, ""}, {13, 3, " 10.5～ 25.0"}, {13, 4, "  ***～  2.0"}, {13, 5, ""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(tanfuku.Cells(c.col, c.row), u8(c.text)) << c.col << "," << c.row;
    // kumi uses horse minus 1 as the row, with column 0 for the win and column 1 for the place.
    // Win 03 and places 03, 01, 09 give (0,2), (1,2), (1,0) and (1,8).
    EXPECT_EQ(flagged(kumi), (QSet<Cell>{{0, 2}, {1, 2}, {1, 0}, {1, 8}}));

    ASSERT_EQ(wakuren.ColCount(), 9);
    ASSERT_EQ(wakuren.RowCount(), 9);
    EXPECT_EQ(wakuren.Cells(0, 0), u8("(枠番)"));
    EXPECT_EQ(wakuren.Cells(3, 0), u8("3枠"));
    EXPECT_EQ(wakuren.Cells(0, 3), u8("3枠"));
    EXPECT_EQ(wakuren.ColWidths(0), 38);
    EXPECT_EQ(wakuren.ColWidths(8), 45);
    EXPECT_EQ(wakuren.Cells(1, 2), u"15.0");
    EXPECT_EQ(wakuren.Cells(2, 1), u"15.0");
    // The diagonal shows **** for a frame with one horse, but frame 8 with horses 8 and 9 shows
    // its odds.
    EXPECT_EQ(wakuren.Cells(1, 1), u"****"); // one horse in frame 1
    EXPECT_EQ(wakuren.Cells(8, 8), u"52.3"); // two horses in frame 8
    EXPECT_EQ(wakuren.Cells(3, 4), u"");
    EXPECT_EQ(wakuren.Cells(5, 6), u"");
    // Frame pair 12 is flagged both ways at frame minus 1.
    EXPECT_EQ(flagged(kumi2), (QSet<Cell>{{0, 1}, {1, 0}}));
}

TEST_F(OddsTablesTest, PairMatrices)
{
    storeRace({});
    runnerGrid(uma, 5);
    // Pair entries are four horse digits, six odds digits and three more digits: "0102000123001"
    // gives 12.3. The 0304 entry has odds 0.
    storeOdds(O2_Layout(), "3", "OddsUmaren", {"0102000123001", "0304000000002"});
    storeOdds(O4_Layout(), "1", "OddsUmatan", {"0102000456001", "0201000789002"});
    storeOdds(O3_Layout(), "1", "OddsWide", {"01020001200034001"});
    // A dead heat for third: seven paid quinella-place pairs.
    RecordBuilder hr = raceRecord(HR_Layout(), "1");
    hr.set("PayUmarenKumi1", "0102").set("PayUmatanKumi1", "0201");
    const char* wide[] = {"0102", "0103", "0104", "0105", "0203", "0204", "0205"};
    for (int k = 0; k < 7; ++k)
        hr.set(QStringLiteral("PayWideKumi%1").arg(k + 1), wide[k]);
    storeRecord(hr);

    const struct {
        // Columns are the first horse and rows the second. Umaren and wide mirror across the
        // diagonal, while umatan 0201 puts 78.9 at column 2, row 1. kumi marks both orders for
        // umaren and all seven wide pairs, but only (1,0) for umatan 0201.
        QString kind;
        const char* corner;
        int width;
        const char* c12; // column 1, row 2
        const char* c21;
        QString kubun;
        QSet<Cell> paid;
    } cases[] = {
        {oddskind::Umaren, "(相手＼軸)", 42, "12.3", "12.3", "3", {{0, 1}, {1, 0}}},
        {oddskind::Umatan, "(相手＼頭)", 42, "45.6", "78.9", "1", {{1, 0}}},
        {oddskind::Wide, "(相手＼軸)", 80, "   1.2-   3.4", "   1.2-   3.4", "1",
         {{0, 1}, {1, 0}, {0, 2}, {2, 0}, {0, 3}, {3, 0}, {0, 4}, {4, 0}, {1, 2}, {2, 1}, {1, 3}, {3, 1}, {1, 4}, {4, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const OddsBuild b = build(c.kind);
        EXPECT_EQ(b.DataKubun, c.kubun);
        ASSERT_EQ(oddsList.ColCount(), 6);
        ASSERT_EQ(oddsList.RowCount(), 6);
        EXPECT_EQ(oddsList.Cells(0, 0), u8(c.corner));
        EXPECT_EQ(oddsList.ColWidths(0), 100);
        EXPECT_EQ(oddsList.ColWidths(5), c.width);
        EXPECT_EQ(oddsList.Cells(0, 2), u8(" 2:ｳﾏ2"));
        EXPECT_EQ(oddsList.Cells(2, 0), u8(" 2番"));
        EXPECT_EQ(oddsList.Cells(1, 2), u8(c.c12));
        EXPECT_EQ(oddsList.Cells(2, 1), u8(c.c21));
        EXPECT_EQ(oddsList.Cells(3, 3), u"****");
        EXPECT_EQ(oddsList.Cells(3, 4), u""); // odds of 0: a scratched horse's pair
        EXPECT_EQ(oddsList.Cells(4, 5), u"");
        EXPECT_EQ(flagged(kumi), c.paid);
        EXPECT_TRUE(flagged(kumi2).isEmpty());
    }
}

TEST_F(OddsTablesTest, TrioMatricesLeaveOutTheAxis)
{
    storeRace({});
    runnerGrid(uma, 5);
    storeOdds(O5_Layout(), "1", "OddsSanren", {"010203000567001", "030405000000002"});
    storeOdds(O6_Layout(), "1", "OddsSantan", {"03010200012340001"});
    RecordBuilder hr = raceRecord(HR_Layout(), "1");
    hr.set("PaySanrenpukuKumi1", "010203").set("PaySanrentanKumi1", "030102");
    storeRecord(hr);

    // The axis horse 3 is left out, so the five-by-five matrix holds horses 1, 2, 4 and 5 at
    // indexes 1 to 4.
    const QString axis = u8("03番：ウマ３");
    const struct {
        QString kind;
        int width;
        const char* c12; // column horse 1, row horse 2
        const char* c21;
        QSet<Cell> paid;
    } cases[] = {
        {oddskind::Renhuku, 43, "56.7", "56.7", {{0, 1}, {1, 0}}},
        {oddskind::Rentan, 50, "123.4", "", {{0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        build(c.kind, axis);
        ASSERT_EQ(oddsList.ColCount(), 5);
        ASSERT_EQ(oddsList.RowCount(), 5);
        EXPECT_EQ(oddsList.Cells(0, 0), u8("(相手＼軸)"));
        // Horses 1, 2, 4, 5 at indexes 1-4.
        EXPECT_EQ(oddsList.Cells(0, 3), u8(" 4:ｳﾏ4"));
        EXPECT_EQ(oddsList.Cells(3, 0), u8(" 4番"));
        EXPECT_EQ(oddsList.Cells(4, 0), u8(" 5番"));
        EXPECT_EQ(oddsList.ColWidths(4), c.width);
        EXPECT_EQ(oddsList.Cells(1, 2), u8(c.c12));
        EXPECT_EQ(oddsList.Cells(2, 1), u8(c.c21));
        EXPECT_EQ(oddsList.Cells(2, 2), u"****");
        EXPECT_EQ(oddsList.Cells(3, 4), u""); // 03-04-05 at odds 0
        EXPECT_EQ(flagged(kumi), c.paid);
        EXPECT_EQ(kumi.ColCount(), 5);
    }
}

TEST_F(OddsTablesTest, NoStoredLinesAndNoStaleHits)
{
    // Race 12: 16 runners, place odds for all, horse 16 placed, frame pair 7-8 paid.
    RaceKey big = kRace;
    big.RaceNum = QStringLiteral("12");
    // A twelfth race is stored alongside the default race, so both can be built in turn from the
    // same store.
    storeRace({{"RaceNum", "12"}});
    RecordBuilder o1 = raceRecord(O1_Layout(), "1", big);
    for (int h = 1; h <= 16; ++h)
        o1.set("OddsFukusyo", two(h) + "0011002201", h - 1);
    storeRecord(o1, big);
    RecordBuilder hr = raceRecord(HR_Layout(), "1", big);
    hr.set("PayFukusyoUmaban1", "16").set("PayWakurenKumi1", "78").set("PayTansyoUmaban1", "16");
    storeRecord(hr, big);
    storeRace({});

    // A pair matrix of the smaller race first, then the larger race's win and place table.
    runnerGrid(uma, 5);
    // With no stored odds, DataKubun is empty, the diagonal shows ****, and the other cells stay
    // empty.
    const OddsBuild none = build(oddskind::Umaren);
    EXPECT_EQ(none.DataKubun, u"");
    EXPECT_EQ(oddsList.Cells(1, 1), u"****");
    EXPECT_EQ(oddsList.Cells(1, 2), u"");
    runnerGrid(uma, 16);
    build(oddskind::Tanfuku, QString(), big);
    for (int h = 1; h <= 16; ++h)
        EXPECT_EQ(tanfuku.Cells(13, h), u8("  1.1～  2.2")) << h;
    // Horse 16's win and place land at row 15, and frames 7-8 are flagged both ways.
    EXPECT_EQ(flagged(kumi), (QSet<Cell>{{0, 15}, {1, 15}}));
    EXPECT_EQ(flagged(kumi2), (QSet<Cell>{{6, 7}, {7, 6}}));

    // The smaller race without odds or payouts keeps nothing of it.
    runnerGrid(uma, 5);
    const OddsBuild b = build(oddskind::Tanfuku);
    EXPECT_EQ(b.DataKubun, u"");
    EXPECT_EQ(Dsp_Odds_Happyo(b.DataKubun, b.HappyoTime), u8("[情報未取得]"));
    // Rebuilding the five-runner race shrinks tanfuku and kumi to six rows and clears every flag
    // left by race 12. The frame diagonal shows **** for all eight frames.
    EXPECT_EQ(tanfuku.RowCount(), 6);
    EXPECT_TRUE(flagged(kumi).isEmpty());
    EXPECT_TRUE(flagged(kumi2).isEmpty());
    EXPECT_EQ(kumi.RowCount(), 6);
    for (int f = 1; f <= 8; ++f)
        EXPECT_EQ(wakuren.Cells(f, f), u"****");
    EXPECT_EQ(wakuren.Cells(7, 8), u"");
}

TEST_F(OddsTablesTest, SelectedCellText)
{
    runnerGrid(uma, 5);
    const QString axis = u8("03番：ウマ３");
    const struct {
        QString kind;
        const char* cell;
        const char* row;
        const char* col;
        const char* text;
    } cases[] = {
        {oddskind::Umaren, "12.3", " 2:ｳﾏ2", " 1番", "1番ｳﾏ1－2番ｳﾏ2： 12.3倍"},
        {oddskind::Wide, "   1.2-   3.4", " 1:ｳﾏ1", " 2番", "1番ｳﾏ1－2番ｳﾏ2：    1.2-   3.4倍"},
        {oddskind::Umatan, "45.6", " 2:ｳﾏ2", " 1番", "1番ｳﾏ1→2番ｳﾏ2： 45.6倍"},
        {oddskind::Renhuku, "56.7", " 5:ｳﾏ5", " 1番", "1番ｳﾏ1－3番ｳﾏ3－5番ｳﾏ5： 56.7倍"},
        {oddskind::Rentan, "", " 5:ｳﾏ5", " 1番", "3番ｳﾏ3→1番ｳﾏ1→5番ｳﾏ5： ----"},
    };
    for (const auto& c : cases) {
        // Names come from the runner grid in half-width form. Umatan and trifecta use an arrow,
        // with the column horse before the row horse and the axis leading the trifecta. The trio
        // puts the axis in number order, giving 1-3-5. The odds follow "： " with 倍 appended, and
        // an empty cell shows ----.
        EXPECT_EQ(Odds_Kumi_Text(c.kind, u8(c.cell), u8(c.row), u8(c.col), axis, uma), u8(c.text));
        // A **** cell is not a combination, so the text is empty.
        EXPECT_EQ(Odds_Kumi_Text(c.kind, u8("****"), u8(" 4:ｳﾏ4"), u8(" 4番"), axis, uma), u"") << c.text;
    }
}

} // namespace
