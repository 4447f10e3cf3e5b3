/*
 * Checks the bet tab. Umaren, umatan and trio combinations are built from one mark column of the
 * runner grid. Dsp_Kaime fills the four combination grids with odds and hit marks. The file also
 * covers the hit checks against stored payouts and lookups in the runner grid. Odds and payouts
 * are written to the fixture's store as records for the race kRace.
 */
#include "racecard/bet_tab.h"

#include "odds_fixture.h"

namespace {

const char* const kMarks[] = {"", "◎", "○", "▲", "△", "×", "☆", "＊", "注"};

class BetTabTest : public CardStoreTest {
protected:
    void SetUp() override
    {
        CardStoreTest::SetUp();
        // Marks 1 to 8 are the symbols the cases write into the grid.
        for (int k = 1; k <= 8; ++k)
            gYsMark[k] = u8(kMarks[k]);
        runnerGrid(uma, 10);
    }
    // Marks as horse -> symbol in column col.
    void mark(int col, std::initializer_list<std::pair<int, const char*>> marks)
    {
        for (const auto& [h, m] : marks)
            uma.setCells(col, h, u8(m));
    }
    KaimeLabels fill(int col = kPcMarkCol)
    {
        return Dsp_Kaime(uma, col, grids, kRace.Year, kRace.MonthDay, kRace.JyoCD, kRace.RaceNum);
    }
    // Column 0, 1 and 2 of the data rows of a grid, "|" between cells and "/" between rows.
    static QString rows(const StringGridModel& g)
    {
        QStringList out;
        for (int r = 1; r < g.RowCount(); ++r)
            out << g.Cells(0, r) + u'|' + g.Cells(1, r) + u'|' + g.Cells(2, r);
        return out.join(u'/');
    }
    static QString labels(const KaimeLabels& l)
    {
        return l.Umaren + u'|' + l.Umatan1 + u'|' + l.Umatan2 + u'|' + l.Renfuku;
    }
    void storeBetOdds()
    {
        // Odds are stored as data kind 3 and the expectations read them with one decimal: 0205
        // with 000123 shows as 12.3, and 0507 with 001234 as 123.4.
        storeOdds(O2_Layout(), "3", "OddsUmaren", {"0205000123001", "0507001234002"});
        storeOdds(O4_Layout(), "3", "OddsUmatan", {"0502000250001", "0705000991002"});
        storeOdds(O5_Layout(), "3", "OddsSanren", {"050709001000001"});
    }

    StringGridModel uma, umaren, umatan1, umatan2, renfuku;
    KaimeGrids grids{umaren, umatan1, umatan2, renfuku};
};

TEST_F(BetTabTest, CombinationLists)
{
    // Worked example: ◎5 with ○2, ▲7 and △9 gives the pairs 02-05, 05-07 and 05-09, each sorted.
    // The exactas come with ◎ first, then with ◎ second. The trios are ◎ with each pair of the
    // other three, each sorted: 020507, 020509 and 050709.
    const struct {
        const char* name;
        int col;
        std::initializer_list<std::pair<int, const char*>> marks;
        const char* umaren;
        const char* umatan;
        const char* sanren;
    } cases[] = {
        {"worked example", kPcMarkCol, {{5, "◎"}, {2, "○"}, {7, "▲"}, {9, "△"}}, "020505070509",
         "050205070509" "020507050905", "020507020509050709"},
        {"two ◎: the first is the pair axis, the last the trio axis", kUserMarkCol,
         {{3, "◎"}, {6, "◎"}, {1, "○"}, {8, "▲"}}, "01030308", "03010308" "01030803", "010608"},
        {"◎ and ▲ without ○", kPcMarkCol, {{4, "◎"}, {2, "▲"}, {6, "△"}, {9, "×"}}, "020404060409",
         "040204060409" "020406040904", "020406020409"},
        {"◎ alone", kPcMarkCol, {{4, "◎"}}, "", "", ""},
        {"no ◎", kPcMarkCol, {{1, "○"}, {2, "▲"}, {3, "△"}}, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StringGridModel fresh;
        runnerGrid(fresh, 10);
        for (const auto& [h, m] : c.marks)
            fresh.setCells(c.col, h, u8(m));
        const int other = c.col == kPcMarkCol ? kUserMarkCol : kPcMarkCol;
        fresh.setCells(other, 10, u8("◎")); // the other source is not read
        EXPECT_EQ(Mk_Umaren_Kaime(fresh, c.col, 10), u8(c.umaren));
        EXPECT_EQ(Mk_Umatan_Kaime(fresh, c.col, 10), u8(c.umatan));
        EXPECT_EQ(Mk_Sanren_Kaime(fresh, c.col, 10), u8(c.sanren));
    }
    // The three numbers are sorted ascending into one string, whatever order they come in.
    EXPECT_EQ(Srt_Sanren_Kumi(u8("09"), u8("05"), u8("07")), u"050709");
}

TEST_F(BetTabTest, OddsWithoutPayouts)
{
    storeRace({});
    storeBetOdds();
    mark(kPcMarkCol, {{5, "◎"}, {2, "○"}, {7, "▲"}, {9, "△"}});
    const KaimeLabels l = fill();
    // Combinations without stored odds show --.-, and the third column stays empty while no
    // payouts are stored.
    EXPECT_EQ(rows(umaren), u8("02－05|12.3|/05－07|123.4|/05－09|--.-|"));
    EXPECT_EQ(rows(umatan1), u8("05→02|25.0|/05→07|--.-|/05→09|--.-|"));
    EXPECT_EQ(rows(umatan2), u8("02→05|--.-|/07→05|99.1|/09→05|--.-|"));
    EXPECT_EQ(rows(renfuku), u8("020507|--.-|/020509|--.-|/050709|100.0|"));
    EXPECT_EQ(labels(l), u8("馬連|馬単１着付け|馬単２着付け|３連複"));
}

TEST_F(BetTabTest, HitsAndPaidOdds)
{
    storeRace({{"DataKubun", "7"}});
    storeBetOdds();
    mark(kPcMarkCol, {{5, "◎"}, {2, "○"}, {7, "▲"}, {9, "△"}});
    // A dead heat: six paid exactas, ours the 4th to 6th.
    auto payout = [&](const char* kubun) {
        RecordBuilder hr = raceRecord(HR_Layout(), kubun);
        hr.set("PayUmarenKumi1", "0709").set("PayUmarenPay1", "000004400");
        const char* umatan[][2] = {{"0907", "000009990"}, {"0709", "000008880"}, {"0207", "000007770"},
                                   {"0509", "000004560"}, {"0502", "000001230"}, {"0205", "000002340"}};
        for (int k = 0; k < 6; ++k)
            hr.set(QStringLiteral("PayUmatanKumi%1").arg(k + 1), umatan[k][0])
                .set(QStringLiteral("PayUmatanPay%1").arg(k + 1), umatan[k][1]);
        hr.set("PaySanrenpukuKumi1", "050709").set("PaySanrenpukuPay1", "000012340");
        storeRecord(hr);
    };

    // With payouts under kubun 1, a paid combination shows its payout divided by 100 in place of
    // the stored odds. 0509's 000004560 gives 45.6, and 0502's 000001230 replaces 25.0 with 12.3.
    // Umaren pays only 0709, so every umaren row is ×.
    payout("1");
    KaimeLabels l = fill();
    EXPECT_EQ(rows(umaren), u8("02－05|12.3|×/05－07|123.4|×/05－09|--.-|×"));
    EXPECT_EQ(rows(umatan1), u8("05→02|12.3|○/05→07|--.-|×/05→09|45.6|○"));
    EXPECT_EQ(rows(umatan2), u8("02→05|23.4|○/07→05|99.1|×/09→05|--.-|×"));
    EXPECT_EQ(rows(renfuku), u8("020507|--.-|×/020509|--.-|×/050709|123.4|○"));
    EXPECT_EQ(labels(l), u8("馬連<ﾊｽﾞﾚ>|馬単１着付け<的中>|馬単２着付け<的中>|３連複<的中>"));
    EXPECT_EQ(Chk_Umatan_Hit(kRace.Year, kRace.MonthDay, kRace.JyoCD, kRace.RaceNum, u8("0205")), u"TRUE");
    EXPECT_EQ(Chk_Umaren_Hit(kRace.Year, kRace.MonthDay, kRace.JyoCD, kRace.RaceNum, u8("0205")), u"FALSE");
    EXPECT_EQ(Chk_Renhuku_Hit(kRace.Year, kRace.MonthDay, kRace.JyoCD, kRace.RaceNum, u8("050709")), u"TRUE");

    // Payouts not fixed: the hits show, the stored odds stay.
    payout("9");
    fill();
    EXPECT_EQ(rows(umatan1), u8("05→02|25.0|○/05→07|--.-|×/05→09|--.-|○"));

    // The user's marks have no ◎: every list empty, one empty row, plain labels.
    l = fill(kUserMarkCol);
    for (const StringGridModel* g : {&umaren, &umatan1, &umatan2, &renfuku})
        EXPECT_EQ(rows(*g), u"||");
    EXPECT_EQ(labels(l), u8("馬連|馬単１着付け|馬単２着付け|３連複"));
}

TEST_F(BetTabTest, NoPayoutLineLeavesTheHitColumnEmpty)
{
    // With neither race nor payout stored, the hit check returns an empty string rather than TRUE
    // or FALSE.
    EXPECT_EQ(Chk_Umaren_Hit(kRace.Year, kRace.MonthDay, kRace.JyoCD, kRace.RaceNum, u8("0205")), u"");
    mark(kUserMarkCol, {{5, "◎"}, {2, "○"}});
    const KaimeLabels l = fill(kUserMarkCol);
    // ◎ with only ○ makes one pair but no trio, since a trio needs two partners, so the trio grid
    // keeps one empty row.
    EXPECT_EQ(rows(umaren), u8("02－05|--.-|"));
    EXPECT_EQ(rows(renfuku), u"||");
    EXPECT_EQ(l.Umaren, u8("馬連"));
}

TEST_F(BetTabTest, LookupsByNumberAndHorse)
{
    // Row 3's horse number becomes 12, so its name is found by 12 and not by 3, which shows that
    // the lookup reads the number column; number 0 finds nothing.
    uma.setCells(1, 3, u8("12"));
    uma.setCells(2, 3, u8(" ▲ "));
    EXPECT_EQ(Get_Bamei_ByUmaban(uma, 12), u8("ウマ３"));
    EXPECT_EQ(Get_Bamei_ByUmaban(uma, 3), u"");
    EXPECT_EQ(Get_Bamei_ByUmaban(uma, 0), u"");
    // The stored mark is trimmed of its spaces, and an unknown KettoNum gives an empty string.
    EXPECT_EQ(Get_PCMark_ByKetto(uma, uma.Cells(5, 3)), u8("▲"));
    EXPECT_EQ(Get_PCMark_ByKetto(uma, u8("9999999999")), u"");
}

} // namespace
