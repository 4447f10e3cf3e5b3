// The mining tab: forecast, ranks, finishing positions and run differences.
#include "subtab_store.h"

#include "rating/stdtime.h"

namespace {

class MiningTest : public SubTabTest {
protected:
    void SetUp() override
    {
        SubTabTest::SetUp();
        // Calc_Time_Sa needs the standard-time tables to be loaded.
        Set_StdTime_Tbls();
        runners(uma, 4);
        kako.setColCount(81);
        kako.setRowCount(5);
        // Fifty-three columns make column 52, the average, exist.
        sub.setColCount(53);
    }
    // The forecast: predicted times (5 digits) and scores (4) of the horses numbered 1, 2, ...;
    // an empty text leaves the entry blank.
    void storeForecast(std::initializer_list<const char*> times, std::initializer_list<const char*> scores)
    {
        RecordBuilder dm(DM_Layout()), tm(TM_Layout());
        // DM and TM carry the same race header, so both forecasts belong to the race being filled.
        for (RecordBuilder* b : {&dm, &tm})
            b->set("DataKubun", "2").set("MakeDate", "20240601").set("Year", "2024").set("MonthDay", "0602")
                .set("JyoCD", "05").set("RaceNum", "11").set("MakeHM", "0930");
        int i = 0;
        for (const char* t : times) {
            if (*t)
                dm.set("DMInfo", QByteArray::number(i + 1).rightJustified(2, '0') + t + "00100020", i);
            ++i;
        }
        i = 0;
        for (const char* s : scores) {
            if (*s)
                tm.set("TMInfo", QByteArray::number(i + 1).rightJustified(2, '0') + s, i);
            ++i;
        }
        // Each record is parsed and then added. The forecast fill depends on both stored files.
        ASSERT_TRUE(Set_DM_Rec(dm.bytes(), int(dm.bytes().size()), gDMRec));
        ASSERT_TRUE(written(TimeDmADD()));
        ASSERT_TRUE(Set_TM_Rec(tm.bytes(), int(tm.bytes().size()), gTMRec));
        ASSERT_TRUE(written(CompDmADD()));
    }
    QStringList column(int c) const { return columnTexts(sub, c); }

    StringGridModel uma, kako, sub;
};

TEST_F(MiningTest, TimeDifferenceAgainstTheMeanStandard)
{
    // 東京芝1600: tables 1 and 5 both 1:34.8; 中山芝1200: 1:08.3 and 1:09.6, mean 68.95 s taken
    // as 69.0 (half away from zero).
    struct Case {
        const char *jyo, *course, *time;
        int want;
    } cases[] = {
        {"05", "芝1600", "1345", 3},   {"05", "芝1600", "1350", -2}, {"06", "芝1200", "1087", 3},
        {"06", "芝1200", "1090", 0},  {"05", "芝1600", "0000", -150}, {"05", "芝1600", "", -150},
        {"05", "芝9999", "1345", -150}, {"30", "ダ1400", "1260", -150},
    };
    // Times are in tenths, and a positive result means faster than the standard. 1345 against
    // 1:34.8 gives 3, and 1087 against 69.0 gives 3. A zero or empty time, a distance without a
    // table, and JyoCD 30 all give −150.
    for (const Case& c : cases)
        EXPECT_EQ(Calc_Time_Sa(u8(c.jyo), u8(c.course), u8(c.time)), c.want) << c.jyo << c.course << c.time;
}

TEST_F(MiningTest, ForecastRanksAndFinishingPositions)
{
    // Rows 1 and 3 tie; row 4 has no forecast.
    storeForecast({"13456", "13450", "13456", ""}, {"0853", "", "", ""});
    const char* places[] = {"01", "99", "97", nullptr};
    for (int r = 1; r <= 4; ++r)
        if (places[r - 1])
            storeRunner(race.key, {{"KettoNum", uma.Cells(5, r).toLatin1().constData()}, {"KakuteiJyuni", places[r - 1]}});
    ASSERT_TRUE(Fill_Mining_List(sub, uma, kako, race));
    // 13456 is 1:34.56, shown as 1.34.56 and kept in column 14 as 9456 hundredths. A missing entry
    // gets 99999. The fastest time, row 2, ranks 1. The tied rows 1 and 3 rank 2 and 3 in row
    // order, and row 4 ranks last. A score of 0853 shows as 085.3 and sorts as 0853; a missing
    // score gives ---.- and 9999.
    EXPECT_EQ(column(13), texts({"1.34.56", "1.34.50", "1.34.56", "-.--.--"}));
    EXPECT_EQ(column(14), texts({"9456", "9450", "9456", "99999"}));
    EXPECT_EQ(column(15), texts({"2", "1", "3", "4"}));
    EXPECT_EQ(column(16), texts({"085.3", "---.-", "---.-", "---.-"}));
    EXPECT_EQ(column(17), texts({"0853", "9999", "9999", "9999"}));
    // Places "01", "99" and "97" show as 1, 中止 and --. A row without a runner line also gets --.
    EXPECT_EQ(column(19), texts({"1", "中止", "--", "--"}));

    // Without a forecast every rank stays "--"; a special registration or local graded card is
    // neither shown nor ranked.
    QFile::remove(Mk_DM_Path(race.key.Year, race.key.MonthDay));
    Fill_Mining_List(sub, uma, kako, race);
    EXPECT_EQ(column(15), texts({"--", "--", "--", "--"}));
    storeForecast({"13456"}, {});
    SubTabRace toku = race, chiGrd = race, local = race;
    toku.toku = true;
    chiGrd.chiGrd = true;
    local.key.JyoCD = QStringLiteral("30");
    // A special registration or a local graded card returns false and leaves the rank at --.
    for (const SubTabRace& r : {toku, chiGrd}) {
        EXPECT_FALSE(Fill_Mining_List(sub, uma, kako, r));
        EXPECT_EQ(sub.Cells(15, 1), u8("--"));
    }
    EXPECT_FALSE(Fill_Mining_List(sub, uma, kako, local));
}

TEST_F(MiningTest, RunDifferencesMaximumAndAverage)
{
    const QString k = uma.Cells(5, 1);
    const QByteArray kb = k.toLatin1();
    // Only the runs at columns 39, 37 and 31 have stored runner lines.
    storeRunner(RaceKey{u8("2024"), u8("0505"), u8("05"), u8("03")}, {{"KettoNum", kb.constData()}, {"TrackCD", "11"}, {"Kyori", "1600"}, {"Time", "1345"}});
    storeRunner(RaceKey{u8("2024"), u8("0414"), u8("06"), u8("11")}, {{"KettoNum", kb.constData()}, {"TrackCD", "17"}, {"Kyori", "1200"}, {"Time", "1097"}});
    storeRunner(RaceKey{u8("2024"), u8("0120"), u8("06"), u8("01")}, {{"KettoNum", kb.constData()}, {"TrackCD", "54"}, {"Kyori", "3000"}, {"Time", "3200"}});
    // Newest run in past-runs column 39, the tenth-last in 21.
    const std::pair<int, const char*> keys[] = {{39, "202405050503"}, {37, "202404140611"}, {35, "202403013001"},
                                               {33, "20240201A011"}, {31, "202401200601"}, {29, "202312240510"}};
    // Each past-runs column c shows in sub column c + 10. Column 39 (東京芝1600, 1345) gives 3, and
    // column 37 (中山芝1200, 1097) gives −7. The JyoCD-30 key, the A key and track 54 give the
    // bracketed labels, the unstored key 29 gives ***, and the empty columns give blanks.
    for (const auto& [c, key] : keys)
        kako.setCells(c, 1, QString::fromLatin1(key));
    uma.setCells(42, 1, QStringLiteral("88"));
    Fill_Mining_List(sub, uma, kako, race);
    QStringList runs;
    for (int c = 31; c <= 49; c += 2)
        runs << sub.Cells(c, 1);
    EXPECT_EQ(runs, texts({"", "", "", "", "***", "[障害]", "[海外]", "[地方]", "-7", "3"}));
    EXPECT_EQ(sub.Cells(50, 1), u8("202405050503"));
    EXPECT_EQ(sub.Cells(32, 1), QString());
    // Only the numeric differences count: the maximum of 3 and −7 is 3, and their average (3 − 7)
    // / 2 is −2.00. Row 2 has no runs and shows --- for both.
    EXPECT_EQ(sub.Cells(51, 1), u8("3"));
    EXPECT_EQ(sub.Cells(52, 1), u8("-2.00"));
    EXPECT_EQ(sub.Cells(30, 1), u8("88"));
    EXPECT_EQ(sub.Cells(51, 2), u8("---"));
    EXPECT_EQ(sub.Cells(52, 2), u8("---"));
    // The hint depends on the column: a difference column, the maximum column 51, and nothing on
    // header row 0.
    EXPECT_EQ(Mining_Hint(33, 1), u8("距離別基準タイムと走破タイムの差です"));
    EXPECT_EQ(Mining_Hint(51, 1), u8("タイム差の最大値です"));
    EXPECT_EQ(Mining_Hint(52, 0), QString());
}

} // namespace
