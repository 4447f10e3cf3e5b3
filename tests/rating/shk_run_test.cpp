// The prediction totals run over a small stored period with the user's marks: race selection,
// race rows, bets, counters, summary and tallies.
#include "shk_fixture.h"

#include "platform/sysreason.h"
#include "support/unreadable_folder.h"

namespace {

// Every test starts with the whole period already stored.
class ShkRunTest : public ShkStoreTest {
protected:
    void SetUp() override
    {
        ShkStoreTest::SetUp();
        storeShkPeriod();
    }

    // Covers the whole period from January 1 to February 29, 2024, with the user's marks as the
    // prediction source. All other conditions keep their defaults, under which the "defaults" case
    // lists six races.
    static ShkConditions usrRun(const char* betType = "馬連")
    {
        ShkConditions c;
        c.dtpFromDate = QDate(2024, 1, 1);
        c.dtpToDate = QDate(2024, 2, 29);
        c.YosoMode = QStringLiteral("USR");
        c.BetType = QString::fromUtf8(betType);
        return c;
    }

    // Race row of a key, -1 when it is not listed.
    int rowOf(const char* key) const { return int(raceKeys().indexOf(QString::fromLatin1(key))) + 1; }
};

// The expected messages show the checks run in this order: dates, race numbers, runner counts,
// months. Equal start and end dates pass. In the last case both the month and race-number ranges
// are wrong, and only the race-number message is returned.
TEST_F(ShkRunTest, RangesAreCheckedInTheirOrder)
{
    struct Case {
        std::function<void(ShkConditions&)> change;
        const char* message;
    } cases[] = {
        {[](ShkConditions&) {}, ""},
        {[](ShkConditions& c) { c.dtpToDate = c.dtpFromDate; }, ""},
        {[](ShkConditions& c) { c.dtpToDate = c.dtpFromDate.addDays(-1); }, "開始日と終了日を正しく指定してください"},
        {[](ShkConditions& c) { c.cboFrRcN = 5, c.cboToRcN = 4; }, "レース番号の範囲を正しく指定してください"},
        {[](ShkConditions& c) { c.cboFrShu = 10, c.cboToShu = 9; }, "出走頭数の範囲を正しく指定してください"},
        {[](ShkConditions& c) { c.cboMthFr = 3, c.cboMthTo = 2; }, "集計月の範囲を正しく指定してください"},
        {[](ShkConditions& c) { c.cboMthFr = 3, c.cboMthTo = 2, c.cboFrRcN = 5, c.cboToRcN = 4; },
         "レース番号の範囲を正しく指定してください"},
    };
    // Each case starts from a fresh usrRun, so one case's change does not carry into the next.
    for (const Case& k : cases) {
        ShkConditions c = usrRun();
        k.change(c);
        EXPECT_EQ(shkRangeError(c), QString::fromUtf8(k.message)) << k.message;
    }
}

// Every case runs on the same grids, so a run must clear the previous run's rows; raceKeys reads
// only the Race grid.
TEST_F(ShkRunTest, RacesPassingTheConditions)
{
    struct Case {
        const char* name;
        std::function<void(ShkConditions&)> change;
        QStringList keys;
    } cases[] = {
        {"defaults", [](ShkConditions&) {}, {kKeyA, kKeyB, kKeyC, kKeyD, kKeyG, kKeyH}},
        {"one day", [](ShkConditions& c) { c.dtpFromDate = c.dtpToDate = QDate(2024, 1, 6); }, {kKeyA}},
        {"days cut the first and last month",
         [](ShkConditions& c) { c.dtpFromDate = QDate(2024, 1, 7), c.dtpToDate = QDate(2024, 2, 1); },
         {kKeyB, kKeyC, kKeyD, kKeyG}},
        {"empty racecourse text", [](ShkConditions& c) { c.cboCrs.clear(); }, {kKeyA, kKeyB, kKeyC, kKeyD, kKeyG, kKeyH}},
        {"中４", [](ShkConditions& c) { c.cboCrs = QStringLiteral("中４"); }, {kKeyA, kKeyB, kKeyC, kKeyD, kKeyH}},
        {"地６", [](ShkConditions& c) { c.cboCrs = QStringLiteral("地６"); }, {kKeyG}},
        {"関東", [](ShkConditions& c) { c.cboCrs = QStringLiteral("関東"); }, {kKeyA, kKeyC, kKeyD}},
        {"関西", [](ShkConditions& c) { c.cboCrs = QStringLiteral("関西"); }, {kKeyB, kKeyH}},
        {"京都", [](ShkConditions& c) { c.cboCrs = QStringLiteral("京都"); }, {kKeyB}},
        {"a local racecourse", [](ShkConditions& c) { c.cboCrs = QStringLiteral("大井"); }, {}},
        {"no racecourse", [](ShkConditions& c) { c.cboCrs = QStringLiteral("どこか"); }, {}},
        {"race numbers", [](ShkConditions& c) { c.cboFrRcN = 4, c.cboToRcN = 11; }, {kKeyB, kKeyC, kKeyD}},
        {"runner counts", [](ShkConditions& c) { c.cboFrShu = 1, c.cboToShu = 5; }, {kKeyB, kKeyG}},
        {"months", [](ShkConditions& c) { c.cboMthFr = c.cboMthTo = 2; }, {kKeyG, kKeyH}},
        {"half-width name", [](ShkConditions& c) { c.edtRcName = QStringLiteral(" JC "); }, {kKeyB}},
        {"no going box", [](ShkConditions& c) { c.chkB1 = c.chkB2 = c.chkB3 = c.chkB4 = false; }, {}},
        {"no 重: TrackCD 52 by its dirt going", [](ShkConditions& c) { c.chkB3 = false; }, {kKeyA, kKeyD, kKeyG, kKeyH}},
        {"no 稍: TrackCD 51 by its turf going", [](ShkConditions& c) { c.chkB2 = false; },
         {kKeyA, kKeyB, kKeyC, kKeyG, kKeyH}},
        {"no class box", [](ShkConditions& c) {
             c.chkShin = c.chkMishori = c.chk500man = c.chk1000man = c.chk1600man = c.chkOpen = c.chkListed =
                 c.chkJusho = c.chkG3 = c.chkG2 = c.chkG1 = false;
         }, {}},
        {"G2 only", [](ShkConditions& c) {
             c.chkShin = c.chkMishori = c.chk500man = c.chk1000man = c.chk1600man = c.chkOpen = c.chkListed =
                 c.chkJusho = c.chkG3 = c.chkG1 = false;
         }, {kKeyB}},
        {"未勝 and 2 wins", [](ShkConditions& c) {
             c.chkShin = c.chk500man = c.chk1600man = c.chkOpen = c.chkListed = c.chkJusho = c.chkG3 = c.chkG2 =
                 c.chkG1 = false;
         }, {kKeyC, kKeyG, kKeyH}},
        {"3歳上 only", [](ShkConditions& c) { c.chk2sai = c.chk3sai = c.chk4jyo = false; }, {kKeyA, kKeyC, kKeyD, kKeyH}},
        {"obstacles only", [](ShkConditions& c) { c.chkTurf = c.chkDart = false; }, {kKeyC, kKeyD}},
        {"distances 1400 to 1800", [](ShkConditions& c) { c.cboFrom = QStringLiteral("1400"), c.cboTo = QStringLiteral("1800"); },
         {kKeyA, kKeyB, kKeyH}},
        {"fillies only", [](ShkConditions& c) { c.chkZenSei = c.chkBoHin = c.chkBoSen = false; }, {kKeyB}},
        {"weight for age only", [](ShkConditions& c) { c.chkTeiryo = c.chkBettei = c.chkHande = false; },
         {kKeyC, kKeyD, kKeyG}},
    };
    for (const Case& k : cases) {
        ShkConditions c = usrRun();
        k.change(c);
        const ShkRunOutcome out = runShkTotals(c, grids);
        EXPECT_EQ(raceKeys(), k.keys) << k.name;
        EXPECT_EQ(out.raceCount, k.keys.size()) << k.name;
        EXPECT_FALSE(out.cancelled) << k.name;
        // A run that lists no race still leaves Race and Month at the header plus one blank row,
        // with an empty label cell.
        if (k.keys.isEmpty()) {
            EXPECT_EQ(grids[ShkGrid::Race].RowCount(), 2) << k.name;
            EXPECT_EQ(grids[ShkGrid::Month].RowCount(), 2) << k.name;
            EXPECT_EQ(grids[ShkGrid::Month].Cells(0, 1), QString()) << k.name;
        }
    }
}

TEST_F(ShkRunTest, RaceRowsOfAQuinellaRun)
{
    // storeFilesOpened is a running count, so the difference over one run is compared.
    const qint64 opened = storeFilesOpened();
    runShkTotals(usrRun(), grids);
    // Each file once: two race files, the runner files of A, B, G and H, two payout files.
    EXPECT_EQ(storeFilesOpened() - opened, 8);
    const StringGridModel& g = grids[ShkGrid::Race];
    // Columns 11 to 16 hold tickets, the ◎'s place, hit mark, payout, payout less 100 per ticket,
    // and payout as a percentage of the stake. In A's quinella run, the ◎ pairs with ○, ▲ and △,
    // giving 3 tickets and a stake of 300. The payout is 1200, so 1200 - 300 = 900, and 1200 / 300
    // gives 400.0.
    const QStringList want[] = {
        {"20240106", "中山", "06", "01", "３上１勝級", "06", "芝1600", "芝", "1600", "良", "1", "3", "1", "○",
         "1200", "900", "400.0", "３上", "0500", "0", "4", "13"},
        {"20240107", "京都", "08", "11", "ＪＣ杯(G2)", "04", "ダ1800", "ダ", "1800", "重", "3", "2", "2", "○", "900",
         "700", "450.0", "４上", "Ｇ２", "2", "2", "14"},
        {"20240113", "中山", "06", "04", "障害未勝利", "10", "障3200", "障", "3200", "重", "3", "", "", "", "", "",
         "", "", "障未", "0", "3", "18"},
        {"20240114", "中山", "06", "05", "障害ＯＰ", "08", "障3000", "障", "3000", "稍", "2", "", "", "", "", "",
         "", "", "障OP", "0", "3", "18"},
        {"20240201", "新潟", "04", "02", "３歳未勝利", "05", "芝2000", "芝", "2000", "良", "1", "--", "--", "--", "---",
         "---", "---", "３歳", "未勝", "0", "3", "12"},
        {"20240203", "阪神", "09", "03", "３上２勝級", "08", "ダ1400", "ダ", "1400", "良", "1", "1", "1", "○",
         "400", "300", "400.0", "３上", "1000", "0", "4", "13"},
    };
    // Seven rows: the header and one per listed race; E and F are not listed.
    ASSERT_EQ(g.RowCount(), 7);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(rowCells(g, r + 1), want[r]) << r;
    // Six races; three have a ◎ (A, B and H), and all three hit. The stake is 300 + 200 + 100 =
    // 600 and the payout 1200 + 900 + 400 = 2500, so the return is 2500 / 600 = 416.7, with a
    // highest payout of 1200.
    const ShkSummary s = shkSummary(6);
    EXPECT_EQ(QStringList({s.stxtRaceCnt, s.stxtYosoCnt, s.stxtHitNum, s.stxtHitRate, s.stxtRate, s.stxtBuySum,
                           s.stxtPaySum, s.stxtRcvRate, s.stxtMaxPay}),
              QStringList({"6", "3", "3", "100.0", "100.0", "600", "2500", "416.7", "1200"}));
}

TEST_F(ShkRunTest, BetResultsByBetType)
{
    // Columns 11 to 16 of A, B, G and H; C and D have no runners and keep them empty.
    struct Case {
        const char* bet;
        QStringList a, b, g, h;
        QStringList summary; // tickets, hits, hit rate, axis rate, stake, payout, return rate, highest
    } cases[] = {
        {"単勝", {"1", "1", "○", "350", "250", "350.0"}, {"1", "2", "×", "0", "-100", "0.0"},
         {"--", "--", "--", "---", "---", "---"}, {"1", "1", "○", "240", "140", "240.0"},
         {"3", "2", "66.7", "100.0", "300", "590", "196.7", "350"}},
        {"馬連", {"3", "1", "○", "1200", "900", "400.0"}, {"2", "2", "○", "900", "700", "450.0"},
         {"--", "--", "--", "---", "---", "---"}, {"1", "1", "○", "400", "300", "400.0"},
         {"3", "3", "100.0", "100.0", "600", "2500", "416.7", "1200"}},
        {"馬単", {"3", "1", "○", "2000", "1700", "666.7"}, {"2", "2", "×", "0", "-200", "0.0"},
         {"--", "--", "--", "---", "---", "---"}, {"1", "1", "○", "650", "550", "650.0"},
         {"3", "2", "66.7", "66.7", "600", "2650", "441.7", "2000"}},
        {"連複", {"2", "1", "○", "3000", "2800", "1500.0"}, {"1", "2", "○", "2000", "1900", "2000.0"},
         {"--", "--", "--", "---", "---", "---"}, {"--", "1", "--", "---", "---", "---"},
         {"2", "2", "100.0", "150.0", "300", "5000", "1666.7", "3000"}},
    };
    // The grids are reused across bet types, and each run must overwrite columns 11 onward.
    for (const Case& k : cases) {
        runShkTotals(usrRun(k.bet), grids);
        const StringGridModel& g = grids[ShkGrid::Race];
        EXPECT_EQ(rowCells(g, rowOf(kKeyA), 11).mid(0, 6), k.a) << k.bet;
        EXPECT_EQ(rowCells(g, rowOf(kKeyB), 11).mid(0, 6), k.b) << k.bet;
        // QStringList(6) is six empty cells: C has no runner lines.
        EXPECT_EQ(rowCells(g, rowOf(kKeyC), 11).mid(0, 6), QStringList(6)) << k.bet;
        EXPECT_EQ(rowCells(g, rowOf(kKeyG), 11).mid(0, 6), k.g) << k.bet;
        EXPECT_EQ(rowCells(g, rowOf(kKeyH), 11).mid(0, 6), k.h) << k.bet;
        const ShkSummary s = shkSummary(6);
        EXPECT_EQ(QStringList({s.stxtYosoCnt, s.stxtHitNum, s.stxtHitRate, s.stxtRate, s.stxtBuySum, s.stxtPaySum,
                               s.stxtRcvRate, s.stxtMaxPay}),
                  k.summary)
            << k.bet;
    }
}

TEST_F(ShkRunTest, TalliesOfAWinRun)
{
    runShkTotals(usrRun("単勝"), grids);
    auto labels = [&](ShkGrid g) {
        QStringList out;
        for (int r = 1; r < grids[g].RowCount(); ++r)
            out << grids[g].Cells(0, r);
        return out;
    };
    EXPECT_EQ(labels(ShkGrid::Day), QStringList({"20240106", "20240107", "20240113", "20240114", "20240201", "20240203"}));
    EXPECT_EQ(labels(ShkGrid::Year), QStringList({"2024"}));
    // Over a period spanning two months, calendar-month rows come before the year-month rows.
    EXPECT_EQ(labels(ShkGrid::Month), QStringList({"[ 1月]", "[ 2月]", "202401", "202402"}));
    EXPECT_EQ(labels(ShkGrid::Course),
              QStringList({" 新潟", " 中山", " 京都", " 阪神", "[新潟芝]", "[中山芝]", "[中山障]", "[京都ダ]", "[阪神ダ]"}));
    EXPECT_EQ(labels(ShkGrid::Class),
              QStringList({" 未勝利", " １勝", " ２勝", " [条件]", " Ｇ２", " [重賞]", " 障未勝", " 障OPEN", " [障害]"}));
    EXPECT_EQ(labels(ShkGrid::Kyori),
              QStringList({" 芝1400～1799", " 芝1800～2199", " [芝全距離]", " ダ1400～1799", " ダ1800～2199", " [ダ全距離]",
                           " 障3000～3999", " [障全距離]", " 芝1600", " 芝2000", " ダ1400", " ダ1800"}));
    EXPECT_EQ(labels(ShkGrid::SeiJyu), QStringList({" 牡牝セ", " 牝", " [全性別]", " 馬齢", " 定量", " 別定", " [全重量]",
                                                    " ３歳", " ３歳上", " ４歳上", " [全年齢]"}));

    // The tallies count the axis of a win run only when it won: B's second place is left out.
    const StringGridModel& m = grids[ShkGrid::Month];
    EXPECT_EQ(m.Cells(4, 0), QStringLiteral("軸勝率"));
    // January holds A, B, C and D, so four races. Only A and B have a ◎, giving a stake of 200.
    // A's 350 is the one payout: 350 - 200 = 150, and 350 / 200 gives 175.0. One hit in four races
    // is 25.0.
    EXPECT_EQ(rowCells(m, 1), QStringList({"[ 1月]", "1", "4", "1", "25.0", "25.0", "200", "350", "150", "175.0", "350"}));
    EXPECT_EQ(rowCells(m, 4), QStringList({"202402", "202402", "2", "1", "50.0", "50.0", "100", "240", "140", "240.0", "240"}));
    // The whole year: six races and two hits (2 / 6 = 33.3), a stake of 300, a payout of 590, a
    // profit of 290, and 196.7 percent.
    EXPECT_EQ(rowCells(grids[ShkGrid::Year], 1),
              QStringList({"2024", "6", "2", "33.3", "33.3", "300", "590", "290", "196.7", "350"}));
    EXPECT_EQ(rowCells(grids[ShkGrid::Course], 7),
              QStringList({"[中山障]", "63", "2", "0", "0.0", "0.0", "0", "0", "0", "0.0", "0"}));
    EXPECT_EQ(grids[ShkGrid::Class].Cells(1, 4), QStringLiteral("10"));

    // A period within one month: one year-month row and no calendar months.
    ShkConditions jan = usrRun("単勝");
    jan.dtpToDate = QDate(2024, 1, 31);
    runShkTotals(jan, grids);
    EXPECT_EQ(labels(ShkGrid::Month), QStringList({"202401"}));
}

TEST_F(ShkRunTest, CancelKeepsTheRowsSoFar)
{
    ShkRunHooks hooks;
    QStringList shown;
    // showRace receives one text per race. The hook sets the cancel flag on the first race shown,
    // yet A's row and tallies are still kept, so exactly one race counts.
    hooks.showRace = [&](const QString& text) {
        shown << text;
        gShkCancel = true; // as the cancel button would through the next pump
    };
    const ShkRunOutcome out = runShkTotals(usrRun(), grids, hooks);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(shown, QStringList({"20240106 中山 01 ３上１勝級"}));
    EXPECT_EQ(raceKeys(), QStringList({kKeyA}));
    EXPECT_EQ(out.raceCount, 1);
    EXPECT_EQ(grids[ShkGrid::Day].Cells(0, 1), QStringLiteral("20240106"));
    // The summary after the cancel holds A's quinella payout alone.
    EXPECT_EQ(shkSummary(out.raceCount).stxtPaySum, QStringLiteral("1200"));

    // The next run starts afresh.
    EXPECT_EQ(runShkTotals(usrRun(), grids).raceCount, 6);
}

TEST_F(ShkRunTest, UnreadableStoreFileEndsTheRunAsACancelDoes)
{
    // A folder where C's runner file belongs cannot be read as a file.
    const QString se = Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0113"), QStringLiteral("06"));
    // mkpath makes a folder where C's runner file belongs, so reading it fails once C is reached,
    // after A and B are done.
    ASSERT_TRUE(QDir().mkpath(se));
    const ShkRunOutcome out = runShkTotals(usrRun(), grids);
    EXPECT_EQ(out.errorPath, se);
    EXPECT_FALSE(out.errorText.isEmpty());
    // C is listed and counted before its runner file fails, so three races remain and the Year
    // grid's race-count cell reads 3.
    EXPECT_EQ(raceKeys(), QStringList({kKeyA, kKeyB, kKeyC}));
    EXPECT_EQ(out.raceCount, 3);
    EXPECT_EQ(grids[ShkGrid::Year].Cells(1, 1), QStringLiteral("3"));
}

// A year's race folder that cannot be read (a failing disk or share, a link to a disk not there)
// ends the run with the folder and the reason, not with totals that leave its races out unsaid.
TEST_F(ShkRunTest, AnUnreadableRaceFolderEndsTheRunNamingIt)
{
    // The year folder of race lines, which exists because SetUp stored races there.
    const QString folder = gDataDir + QStringLiteral("RA/2024/");
    ASSERT_TRUE(QDir(folder).exists());
    // Both ways of making the folder unreadable are tried in turn. After the loop the folder reads
    // again, as the final run of six races shows.
    for (const Unreadable how : {Unreadable::ReadFails, Unreadable::LinkToNothing}) {
        UnreadableFolder unreadable(folder, how);
        // err() is the system error the folder gives; the run's message must begin with
        // sysReason's text for that error.
        ASSERT_NE(unreadable.err(), 0);
        const ShkRunOutcome out = runShkTotals(usrRun(), grids);
        EXPECT_EQ(out.errorPath, unreadable.named());
        EXPECT_TRUE(out.errorText.startsWith(QStringLiteral("フォルダーの中身を読み込めません（%1").arg(sysReason(unreadable.err()))))
            << out.errorText.toStdString();
        EXPECT_EQ(out.raceCount, 0);
    }
    EXPECT_EQ(runShkTotals(usrRun(), grids).raceCount, 6);
}

TEST_F(ShkRunTest, MarkLinesWrittenThroughTheHookWhenAsked)
{
    QStringList calls;
    ShkRunHooks hooks;
    hooks.writeMarks = [&](const QString& yr, const QString& md, const QString& jc, const QString& rn,
                           const QString& kai, const QString& nch, const QString& yflg, const QString& yso,
                           QStringList*) {
        calls << QStringList({yr, md, jc, rn, kai, nch, yflg, yso}).join(u',');
    };
    ShkConditions c = usrRun();
    runShkTotals(c, grids, hooks);
    // Without TgtMrk set, the hook is never called.
    EXPECT_TRUE(calls.isEmpty());
    c.TgtMrk = true;
    c.dtpToDate = QDate(2024, 1, 31);
    // With TgtMrk set and January only, A and B call the hook while C and D, having no runner
    // lines, do not. Each call passes year, day, racecourse, race number, Kaiji, Nichiji, the text
    // frShmain and the mode USR.
    runShkTotals(c, grids, hooks);
    // Races without runner lines write nothing.
    EXPECT_EQ(calls, QStringList({"2024,0106,06,01,01,02,frShmain,USR", "2024,0107,08,11,01,02,frShmain,USR"}));
}

} // namespace
