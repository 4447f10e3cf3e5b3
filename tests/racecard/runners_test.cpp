// The runner grid's columns and the runners read from the store.
#include "card_fixture.h"

#include "platform/numfmt.h"

#include <gtest/gtest.h>

namespace {

// Cnv_Odds_Text takes the abnormality code, the four-character odds and the stopped flag. Odds are
// read in tenths, so "0123" gives 12.3 and "0035" gives 3.5. "----" and "****" stand for 取消 and
// 除外. Zero or empty odds give an empty cell.
TEST(RunnerColumns, OddsTexts)
{
    struct Case {
        const char* ijyo;
        const char* odds;
        bool stopped;
        const char* text;
    };
    // A nonzero abnormality code wins over the odds: 1 gives 取消 even with "0123", and 2 or 3 give
    // 除外 even with no odds. When stopped, only those codes survive, so "----" alone gives an empty
    // cell.
    const Case cases[] = {
        {"0", "0123", false, "12.3"}, {"0", "0035", false, "3.5"}, {"0", "9999", false, "999.9"},
        {"0", "----", false, "取消"}, {"0", "****", false, "除外"}, {"0", "0000", false, ""}, {"0", "", false, ""},
        {"1", "0123", false, "取消"}, {"2", "0123", false, "除外"}, {"3", "", false, "除外"},
        // A stopped race keeps the scratches and loses what the odds said.
        {"1", "0123", true, "取消"}, {"2", "", true, "除外"}, {"0", "0123", true, ""}, {"0", "----", true, ""},
        {"0", "****", true, ""},
    };
    for (const Case& c : cases) {
        // The trace names the input triple, so a failing row of the table can be found.
        SCOPED_TRACE(std::string(c.ijyo) + " " + c.odds + (c.stopped ? " stopped" : ""));
        EXPECT_EQ(Cnv_Odds_Text(u8(c.ijyo), u8(c.odds), c.stopped), u8(c.text));
    }
    // Odds_Shown turns empty odds into "---" only when its flag is false. With the flag true it
    // stays empty, and nonempty odds pass through unchanged.
    EXPECT_EQ(Odds_Shown(QString(), false), QStringLiteral("---"));
    EXPECT_EQ(Odds_Shown(QString(), true), QString());
    EXPECT_EQ(Odds_Shown(QStringLiteral("12.3"), false), QStringLiteral("12.3"));
}

// Each converter maps raw record fields to the text of one runner-grid column.
TEST(RunnerColumns, SexAgeWeightAndChange)
{
    const std::tuple<const char*, int, const char*> sexAge[] = {
        {"1", 4, "牡4"}, {"2", 3, "牝3"}, {"3", 7, "セ7"}, {"", 5, "**5"}, {"9", 2, "**2"}, {"1", 0, "牡??"}};
    for (const auto& [sex, age, text] : sexAge)
        EXPECT_EQ(Cnv_SexAge_Text(u8(sex), age), u8(text)) << sex << " " << age;

    // Weights carried are in tenths of a kilo: 550 gives 55 and 555 gives 55.5. The current value
    // wins when nonzero; 0 falls back to the earlier value (0, 560 gives 56). Both zero give an
    // empty cell.
    const std::tuple<int, int, const char*> futan[] = {{550, 0, "55"}, {555, 530, "55.5"}, {0, 560, "56"}, {0, 0, ""}};
    for (const auto& [now, before, text] : futan)
        EXPECT_EQ(Cnv_Futan_Text(now, before), u8(text)) << now << " " << before;

    // A body weight of 000 shows "---" and 999 shows 計不. An empty weight stays empty, and other
    // values are copied as they are.
    const std::pair<const char*, const char*> taiju[] = {{"", ""}, {"000", "---"}, {"999", "計不"}, {"482", "482"}};
    for (const auto& [w, text] : taiju)
        EXPECT_EQ(Cnv_Taiju_Text(u8(w)), u8(text)) << w;

    struct Zogen {
        const char *taiju, *fugo, *sa, *tozai, *text;
    };
    // An empty weight gives an empty change. A weight of 000 or 999, or a difference of 999, gives
    // "--". A sign and a difference give "+4" or "-12", and a blank sign with 000 gives "0". A
    // blank difference gives 初 for tozai 1 or 2 and "--" for 3.
    const Zogen zogen[] = {
        {"", "+", "004", "1", ""},      {"000", "+", "004", "1", "--"}, {"999", "", "", "1", "--"},
        {"480", "", "999", "1", "--"},  {"480", "+", "004", "1", "+4"}, {"480", "-", "012", "2", "-12"},
        {"480", "", "000", "1", "0"},   {"480", "", "", "1", "初"},     {"480", "", "", "2", "初"},
        {"480", "", "", "3", "--"},
    };
    for (const Zogen& z : zogen)
        EXPECT_EQ(Cnv_Zogen_Text(u8(z.taiju), u8(z.fugo), u8(z.sa), u8(z.tozai)), u8(z.text)) << z.taiju << z.sa;
}

// Fill_Past_Columns writes the rating results into one grid row: columns 40 to 42, 19, 51 and 52,
// and 61 to 69.
TEST(RunnerColumns, PastColumnsFromTheRatingEngine)
{
    struct Case {
        const char* name;
        QStringList kako;
        int maxSgIdx;
        double avg4c;
        int pace;
        // change is what column 19 holds before the call, so the test can see when the call
        // overwrites it.
        const char* change; // column 19 before
        const char *c40, *c41, *c42, *c62, *c19;
    };
    // A past-run line with its body weight at bytes 73-75 and blank fields at its end.
    QString run = QStringLiteral("2024050505") + QString(100, u' ');
    // Index 72 from zero is byte 73 counted from one. The "476" placed there is what comes back as
    // the past body weight in column 62.
    run.replace(72, 3, QStringLiteral("476"));
    // Columns 51 and 52 keep the run trimmed, so the two extra spaces on the first entry of the
    // second case vanish too.
    const QString trimmedRun = run.trimmed();
    // Index -150 gives "--" while -149 is printed, and an average of 0 gives "--" while 0.04 gives
    // "0.0". A pace of 0 gives "***". Without past runs, a change of "0" becomes "--"; with runs
    // it stays.
    const Case cases[] = {
        {"no past runs", {}, -150, 0, 0, "0", "--", "***", "--", "", "--"},
        {"past runs", {run + QStringLiteral("  "), run}, 88, 5.25, 357, "0", "5.3", "357", "88", "476", "0"},
        {"best index -149", {run}, -149, 0.04, 1, "+4", "0.0", "1", "-149", "476", "+4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row has the full card width, with sex-age, weight carried and body weight seeded in
        // the columns the copy block reads.
        QStringList row(kCardGridCols);
        row[6] = u8("牡4");
        row[7] = u8("57");
        row[18] = u8("480");
        row[19] = u8(c.change);
        Fill_Past_Columns(row, c.kako, c.maxSgIdx, c.avg4c, c.pace);
        EXPECT_EQ(row[40], u8(c.c40));
        EXPECT_EQ(row[41], u8(c.c41));
        EXPECT_EQ(row[42], u8(c.c42));
        EXPECT_EQ(row[62], u8(c.c62));
        EXPECT_EQ(row[19], u8(c.c19));
        // Column 51 holds the first past run and 52 the second; each is empty when there is no
        // such run.
        EXPECT_EQ(row[51], c.kako.isEmpty() ? QString() : trimmedRun);
        EXPECT_EQ(row[52], c.kako.size() > 1 ? trimmedRun : QString());
        // Columns 61 to 69 hold: body weight from column 18, past weight, three empty cells,
        // sex-age, weight carried, then copies of columns 40 and 41.
        EXPECT_EQ(row.mid(61, 9), (QStringList{u8("480"), row[62], QString(), QString(), QString(), u8("牡4"), u8("57"),
                                               row[40], row[41]}));
    }
}

class RunnerRows : public CardStoreTest {};

// The three runners are stored with horse number 00, and in status "1" all of them are kept.
TEST_F(RunnerRows, EntriesWithoutHorseNumbersInNameOrder)
{
    const RaceKey k = storeRace({{"DataKubun", "1"}});
    for (const char* name : {"ミドリ", "アオバ", "キイロ"})
        storeRunner(k, {{"Umaban", "00"}, {"Wakuban", "0"}, {"Bamei", name}, {"KettoNum", "2021100001"}}, "1");
    const auto l = loadRunners(k);
    EXPECT_EQ(l->load.status, QStringLiteral("1"));
    ASSERT_EQ(l->rows(), 3);
    // Rows come out sorted by name, not in stored order. Column 0 shows 仮, column 1 numbers them
    // 01 to 03 by row, and column 50 keeps the stored 00.
    const char* names[] = {"アオバ", "キイロ", "ミドリ"};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(l->cell(0, r), u8("仮"));
        EXPECT_EQ(l->cell(1, r), QStringLiteral("0%1").arg(r));
        EXPECT_EQ(l->cell(4, r), u8(names[r - 1]));
        EXPECT_EQ(l->cell(50, r), QStringLiteral("00"));
    }
    // The past-runs grid gets a header plus one row per runner.
    EXPECT_EQ(l->kako.RowCount(), 4);
}

TEST_F(RunnerRows, RaceCardColumnsChangesAndMarks)
{
    const RaceKey k = storeRace({});
    // Registering jockey 01126 with "1" is what puts "1" into column 12 of horse 02's row.
    storeJockey("01126", "1");
    storeRunner(k, {{"Umaban", "02"}, {"Wakuban", "2"}, {"Bamei", "ニバン"}, {"KettoNum", "2020100002"}, {"SexCD", "2"},
                    {"Barei", "04"}, {"TozaiCD", "2"}, {"Futan", "530"}, {"FutanBefore", "550"},
                    {"KisyuRyakusyo", "新騎手"}, {"KisyuRyakusyoBefore", "旧騎手"}, {"KisyuCode", "01126"},
                    {"KisyuCodeBefore", "01001"}, {"ChokyosiRyakusyo", "調教師"}, {"ChokyosiCode", "01050"},
                    {"BanusiCode", "123456"}, {"BaTaijyu", "480"}, {"ZogenFugo", "+"}, {"ZogenSa", "004"},
                    {"Odds", "0123"}, {"Ninki", "03"}, {"UserYoso", "_1"}});
    // Horse 01 is stored after 02 but lands on row 1, so the rows follow the horse number.
    storeRunner(k, {{"Umaban", "01"}, {"Wakuban", "1"}, {"Bamei", "イチバン"}, {"KettoNum", "2021100001"}, {"SexCD", "3"},
                    {"Barei", "03"}, {"TozaiCD", "1"}, {"Futan", "570"}, {"FutanBefore", "570"}, {"BaTaijyu", "999"},
                    {"IJyoCD", "1"}, {"Odds", "0045"}});
    storeRunner(k, {{"Umaban", "00"}, {"Bamei", "トリケシ"}});
    const auto l = loadRunners(k);
    ASSERT_EQ(l->rows(), 2); // the line without a horse number does not run
    const QStringList first = l->uma.rowCells(1), second = l->uma.rowCells(2);
    // In row 1, abnormality code 1 puts 取消 in the odds column, body weight 999 gives 計不, and the
    // change shows "--".
    EXPECT_EQ(first.mid(0, 20), (QStringList{u8("1"), u8("01"), "", "", u8("イチバン"), u8("2021100001"), u8("セ3"),
                                             u8("57"), "", "", "", "", "", "", "", u8("1"), u8("取消"), "",
                                             u8("計不"), u8("--")}));
    // In row 2, "*" in column 8 follows the weight carried changing from 550 to 530. "*" in column
    // 11 follows the jockey code changing from 01001. The stored UserYoso shows as ◎ in column 3,
    // and again in column 49.
    EXPECT_EQ(second.mid(0, 20), (QStringList{u8("2"), u8("02"), "", u8("◎"), u8("ニバン"), u8("2020100002"), u8("牝4"),
                                              u8("53"), u8("*"), u8("新騎手"), u8("01126"), u8("*"), u8("1"),
                                              u8("調教師"), u8("01050"), u8("2"), u8("12.3"), u8("03"), u8("480"),
                                              u8("+4")}));
    EXPECT_EQ(second.mid(44, 2), (QStringList{u8("123456"), Mk_FK_Path(u8("123456"))}));
    EXPECT_EQ(second.mid(49, 2), (QStringList{u8("◎"), u8("02")}));
    // Column 62 is empty because this horse has no past run. Columns 63 to 65 hold the jockey
    // code, the earlier jockey code and the trainer code.
    EXPECT_EQ(second.mid(61, 9), (QStringList{u8("480"), "", u8("01126"), u8("01001"), u8("01050"), u8("牝4"), u8("53"),
                                              second[40], second[41]}));
    // The grid holds the values now; the arrays are empty again.
    EXPECT_EQ(gCardOdds, QStringList({QString(), QString()}));
    // Each interval returns to -1 once the grid holds its value.
    EXPECT_EQ(gCardInterval, QList<int>({-1, -1}));
}

TEST_F(RunnerRows, LocalRaceOddsOwnerAndNames)
{
    // JyoCD 44 with status A is a local race: no odds are stored, so column 16 shows "---".
    const RaceKey k = storeRace({{"JyoCD", "44"}, {"DataKubun", "A"}});
    storeHorse("2020200001", "654321");
    storeRunner(k, {{"Umaban", "01"}, {"Wakuban", "1"}, {"KettoNum", "2020200001"}, {"BanusiCode", "000000"},
                    {"ChokyosiRyakusyo", "渡邊"}, {"KisyuRyakusyo", "澤田"}},
                "A");
    const auto l = loadRunners(k);
    ASSERT_EQ(l->rows(), 1);
    EXPECT_EQ(l->cell(16, 1), QStringLiteral("---"));
    // Owner code 000000 is replaced by the owner stored for the horse with storeHorse.
    EXPECT_EQ(l->cell(44, 1), QStringLiteral("654321"));
    // The trainer and jockey names come back with their variant kanji replaced: 渡邊 becomes 渡辺 and
    // 澤田 becomes 沢田.
    EXPECT_EQ(l->cell(13, 1), u8("渡辺"));
    EXPECT_EQ(l->cell(9, 1), u8("沢田"));
}

TEST_F(RunnerRows, OverseasRaceKeepsTheRunnerWithARegistrationNumber)
{
    // Horses 01 and 02 each appear twice, once with the all-zero registration number. Only the
    // line with a real number survives, while horse 00 keeps its only line.
    const RaceKey k = storeRace({{"JyoCD", "A4"}, {"DataKubun", "B"}});
    storeRunner(k, {{"Umaban", "01"}, {"Bamei", "ONE"}, {"KettoNum", "0000000000"}}, "B");
    storeRunner(k, {{"Umaban", "01"}, {"Bamei", "ONE"}, {"KettoNum", "2019100001"}}, "B");
    storeRunner(k, {{"Umaban", "02"}, {"Bamei", "TWO"}, {"KettoNum", "2019100002"}}, "B");
    storeRunner(k, {{"Umaban", "02"}, {"Bamei", "TWO"}, {"KettoNum", "0000000000"}}, "B");
    storeRunner(k, {{"Umaban", "00"}, {"Bamei", "ZERO"}, {"KettoNum", "0000000000"}}, "B");
    // Horse 01 ran before: its past run must stay on its row of the past-runs grid.
    const RaceKey before = storeRace({{"MonthDay", "0505"}, {"DataKubun", "7"}});
    storeRunner(before, {{"Umaban", "05"}, {"KettoNum", "2019100001"}}, "7");
    ASSERT_TRUE(written(mk_URDidx("2019100001", "", "1", "20240505", "05")));
    const auto l = loadRunners(k);
    ASSERT_EQ(l->rows(), 3);
    EXPECT_EQ(l->kako.RowCount(), 4);
    // Each row gives horse number, registration number and the past-run key found for it. Only
    // horse 01 has that key, so a misaligned past-runs grid shows up here.
    const QStringList kept[] = {{"00", "0000000000", ""}, {"01", "2019100001", "202405050511"},
                                {"02", "2019100002", ""}};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(l->cell(0, r), QString()); // no frames in an overseas race
        EXPECT_EQ((QStringList{l->cell(1, r), l->cell(5, r), l->kako.Cells(39, r)}), kept[r - 1]);
    }
}

TEST_F(RunnerRows, SpecialRegistrationFromTheEntriesAndTheLatestRuns)
{
    // This race is never stored, so the runners can only come from the special-registration record
    // built below.
    const RaceKey k{"2024", "0602", "05", "11"};
    // One horse lacks its sex and trainer, which its latest run on or before the race has.
    const RaceKey earlier = storeRace({{"MonthDay", "0505"}});
    storeRunner(earlier, {{"Umaban", "03"}, {"KettoNum", "2021100003"}, {"SexCD", "2"}, {"ChokyosiRyakusyo", "前調教"},
                          {"ChokyosiCode", "01077"}, {"TozaiCD", "2"}, {"BanusiCode", "000777"}},
                "7");
    ASSERT_TRUE(written(mk_URDidx("2021100003", "", "2", "20240505", "05")));
    // This index entry is dated after the race day, so the horse's sex and trainer must come from
    // the 0505 run instead.
    ASSERT_TRUE(written(mk_URDidx("2021100003", "", "2", "20240630", "05"))); // after the race
    storeHorse("2020100004", "000888");
    RecordBuilder tk(TK_Layout());
    tk.set("DataKubun", "1").set("Year", "2024").set("MonthDay", "0602").set("JyoCD", "05").set("RaceNum", "11")
        .set("TorokuTosu", "002");
    tk.set("TokuUmaInfo", tokuEntry(1, "2021100003", "ミライ", "0", "0", "00000", "", "550"), 0);
    tk.set("TokuUmaInfo", tokuEntry(2, "2020100004", "アサヒ", "1", "1", "01011", "登録調教", "570"), 1);
    // The record is appended with its first two and last two bytes removed.
    appendLine(Mk_TK_Path(k.Year, k.MonthDay), tk.bytes().mid(2, tk.bytes().size() - 4));

    // The second argument makes the load read the special-registration file.
    const auto l = loadRunners(k, true);
    EXPECT_EQ(l->load.status, QStringLiteral("1"));
    ASSERT_EQ(l->rows(), 2);
    // In name order, numbered by row; no jockey, odds or weight.
    EXPECT_EQ(l->uma.rowCells(1).mid(0, 20),
              (QStringList{u8("仮"), u8("1"), "", "", u8("アサヒ"), u8("2020100004"), u8("牡4"), u8("57"), "", "",
                           u8("00000"), "", "", u8("登録調教"), u8("01011"), u8("1"), "", "", "", ""}));
    // The horse without its own sex or trainer gets 牝, 前調教, 01077 and tozai 2 from its run of
    // 0505.
    EXPECT_EQ(l->uma.rowCells(2).mid(0, 16),
              (QStringList{u8("仮"), u8("2"), "", "", u8("ミライ"), u8("2021100003"), u8("牝3"), u8("55"), "", "",
                           u8("00000"), "", "", u8("前調教"), u8("01077"), u8("2")}));
    EXPECT_EQ(l->cell(44, 1), QStringLiteral("000888"));
    // Owner codes come from storeHorse for one horse and from the earlier run for the other.
    EXPECT_EQ(l->cell(44, 2), QStringLiteral("000777"));
}

TEST_F(RunnerRows, PastRunColumnsAndThePastRunsGrid)
{
    // A turf run of 2024-05-05 with its track-condition line, for the first horse only.
    Set_StdTime_Tbls();
    Load_CompIdx_Set();
    const RaceKey before = storeRace({{"MonthDay", "0505"}, {"DataKubun", "7"}, {"TrackCD", "11"}, {"Kyori", "1600"},
                                      {"SyubetuCD", "13"}, {"JyokenCD5", "999"}, {"GradeCD", "B"}, {"KigoCD", "000"}});
    storeRunner(before, {{"Umaban", "03"}, {"KettoNum", "2020100001"}, {"Time", "1348"}, {"HaronTimeL3", "348"},
                         {"TimeDiff", "+003"}, {"KakuteiJyuni", "03"}, {"Jyuni4c", "05"}, {"Futan", "570"},
                         {"BaTaijyu", "476"}},
                "7");
    ASSERT_TRUE(written(mk_URDidx("2020100001", "", "1", "20240505", "05")));
    // The line is the date and course, then 24 slots of four bytes; only the 11th and 23rd slots
    // carry values.
    QByteArray bb = "2024050505";
    for (int n = 1; n <= 24; ++n)
        bb += n == 11 ? "-03T" : n == 23 ? "+01T" : "****";
    appendLine(Mk_BB_Path(QStringLiteral("2024"), QStringLiteral("0505")), bb);

    const RaceKey k = storeRace({});
    storeRunner(k, {{"Umaban", "01"}, {"Wakuban", "1"}, {"KettoNum", "2020100001"}, {"BaTaijyu", "480"},
                    {"ZogenFugo", "+"}, {"ZogenSa", "004"}, {"SexCD", "1"}, {"Barei", "04"}, {"Futan", "570"}});
    storeRunner(k, {{"Umaban", "02"}, {"Wakuban", "2"}, {"KettoNum", "2020100002"}, {"BaTaijyu", "470"},
                    {"ZogenFugo", " "}, {"ZogenSa", "000"}});
    StringGridModel uma, kako;
    uma.setColCount(kCardGridCols);
    kako.setColCount(kCardGridCols);
    RunnerLoadArgs a;
    a.key = k;
    // Mode 4 makes the past-runs grid use the three-line text checked in column 38.
    a.mode = 4;
    a.crs = u8("芝1600m");
    Load_Runner_Grids(uma, kako, a);

    const QStringList first = uma.rowCells(1);
    ASSERT_TRUE(first[51].startsWith(QStringLiteral("20240505")));
    EXPECT_TRUE(first[52].isEmpty());
    const QString sg = Get_KakoIdx_Field(first[51], QStringLiteral("SgIdx")).trimmed();
    EXPECT_GT(numfmt::strToIntDef(sg, 0), 0);
    EXPECT_EQ(first[42], sg);
    // With a single run whose fourth-corner place is 05, the average in column 40 is 5.0.
    EXPECT_EQ(first[40], QStringLiteral("5.0"));
    EXPECT_GT(numfmt::strToIntDef(first[41], 0), 0);
    // Column 61 holds today's weight of 480 and column 62 the past weight of 476. This is the same
    // +4 that column 19 shows.
    EXPECT_EQ(first.mid(61, 2), (QStringList{u8("480"), u8("476")}));
    EXPECT_EQ(first[19], u8("+4"));
    EXPECT_EQ(first.mid(66, 4), (QStringList{u8("牡4"), u8("57"), first[40], first[41]}));
    // The horse without runs: no index, and a change of 0 means nothing without an earlier weight.
    const QStringList second = uma.rowCells(2);
    // A horse without runs gets the same placeholders as the no-past-runs case of
    // Fill_Past_Columns.
    EXPECT_EQ(second.mid(40, 3), (QStringList{u8("--"), u8("***"), u8("--")}));
    EXPECT_EQ(second[19], u8("--"));
    EXPECT_TRUE(second[51].isEmpty() && second[62].isEmpty());

    // The past-runs grid in the card's layout (4: the three-line text), with each run's key.
    EXPECT_EQ(kako.Cells(39, 1), QStringLiteral("202405050511"));
    EXPECT_TRUE(kako.Cells(38, 1).startsWith(u8("05.05東京芝16")));
    EXPECT_EQ(kako.Cells(38, 1), gCardKakoTxt3[0][0].trimmed());
    EXPECT_TRUE(kako.Cells(36, 1).isEmpty() && kako.Cells(38, 2).isEmpty());
    // The arrays the engine read are empty again; the past-run texts stay for the other tabs.
    for (const QStringList& col : gCardCols)
        EXPECT_EQ(col, QStringList({QString(), QString()}));
}

TEST_F(RunnerRows, PcMarksFromFiveRunnersNeverForOverseasResults)
{
    Set_StdTime_Tbls();
    // The marks are set to the digits 1 to 8, so a placed mark can be found as the text "1".
    gMarkNum = 5;
    for (int k = 1; k <= 8; ++k)
        gYsMark[k] = QString::number(k);
    // Every horse ran 2024-05-05 東京 11R (turf 1600 with its track values), four weeks before.
    const RaceKey past = storeRace({{"MonthDay", "0505"}, {"DataKubun", "7"}, {"TrackCD", "11"}, {"Kyori", "1600"},
                                    {"SyubetuCD", "14"}, {"JyokenCD5", "010"}, {"KigoCD", "000"}});
    QByteArray bb = "2024050505";
    for (int n = 1; n <= 24; ++n)
        bb += n == 11 ? "-03T" : n == 23 ? "+01T" : "****";
    appendLine(Mk_BB_Path(QStringLiteral("2024"), QStringLiteral("0505")), bb);
    struct Case {
        const char* name;
        const char* raceNum;
        const char* status;
        int n;
        bool marked;
    };
    // Five runners with status 2 are marked. Four runners, or five in an overseas result (status
    // B), get no marks and no interval.
    const Case cases[] = {
        {"five runners", "11", "2", 5, true},
        {"four runners", "10", "2", 4, false},
        {"overseas results", "09", "B", 5, false},
    };
    // The counter runs across cases, so every race gets new registration numbers. No case sees
    // another case's horses.
    int horse = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaceKey k = storeRace({{"RaceNum", c.raceNum}, {"DataKubun", c.status}, {"TrackCD", "11"}, {"Kyori", "1600"},
                                     {"SyubetuCD", "14"}, {"JyokenCD5", "010"}, {"KigoCD", "000"}});
        for (int u = 1; u <= c.n; ++u) {
            const QByteArray ketto = QByteArray::number(2020100000 + ++horse), umaban = numfmt::zeroPadA(u, 2);
            // Times of 1346 plus the horse number make each past run differ, giving the rating
            // distinct values.
            storeRunner(past, {{"Umaban", umaban.constData()}, {"KettoNum", ketto.constData()},
                               {"Time", QByteArray::number(1346 + u).constData()}, {"KakuteiJyuni", umaban.constData()},
                               {"TimeDiff", "+003"}, {"Futan", "570"}},
                        "7");
            ASSERT_TRUE(written(mk_URDidx(ketto, "", "1", "20240505", "05")));
            storeRunner(k, {{"Umaban", umaban.constData()}, {"Wakuban", "1"}, {"KettoNum", ketto.constData()},
                            {"Futan", "570"}, {"Odds", "0050"}},
                        c.status);
        }
        RunnerLoadArgs a;
        a.key = k;
        a.crs = u8("芝1600m");
        StringGridModel uma, kako;
        uma.setColCount(kCardGridCols);
        kako.setColCount(kCardGridCols);
        // The returned marks flag must agree with the marks actually written to column 2.
        EXPECT_EQ(Load_Runner_Grids(uma, kako, a).marks, c.marked);
        QStringList marks, intervals;
        for (int r = 1; r <= c.n; ++r) {
            marks << uma.Cells(2, r);
            intervals << uma.Cells(46, r);
        }
        EXPECT_EQ(marks.contains(QStringLiteral("1")), c.marked) << marks.join(u'|').toStdString();
        // Column 46 shows 4週 for each runner only when the race was rated, since the past run lies
        // four weeks before.
        EXPECT_EQ(intervals, QStringList(c.n, c.marked ? u8("4週") : QString()));
    }
}

TEST_F(RunnerRows, MissingFilesGiveAnEmptyCardAndTheNextLoadHasItsHeaderAgain)
{
    // An unstored race gives no rows from either the normal or the special-registration load.
    for (bool toku : {false, true})
        EXPECT_EQ(loadRunners({"2024", "0101", "05", "01"}, toku)->rows(), 0);
    const RaceKey k = storeRace({});
    storeRunner(k, {{"Umaban", "01"}, {"Wakuban", "1"}});
    StringGridModel uma, kako;
    uma.setColCount(kCardGridCols);
    kako.setColCount(kCardGridCols);
    RunnerLoadArgs a;
    a.key = {"2024", "0101", "05", "01"};
    // Loading the missing key leaves only the header row. The next load into the same models must
    // still give one fixed row on top of its runner.
    Load_Runner_Grids(uma, kako, a);
    EXPECT_EQ(uma.RowCount(), 1);
    a.key = k;
    Load_Runner_Grids(uma, kako, a);
    EXPECT_EQ(uma.RowCount(), 2);
    EXPECT_EQ(uma.FixedRows(), 1);
    EXPECT_EQ(kako.FixedRows(), 1);
}

TEST(GridRows, SetArrSbDspAndDelGridRow)
{
    StringGridModel g;
    g.setColCount(kCardGridCols);
    g.setRowCount(4);
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < kCardGridCols; ++c)
            g.setCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    // The arrays are sized for three runners, but only two grid rows are copied below, so the
    // third entry stays empty.
    Init_Race_Arrays(QStringLiteral("frmMain"), 3);
    Set_ArrSbDsp(g, 2);
    // Array index 0 is grid row 1. Registration numbers come from column 5, odds from 16 and
    // popularity from 17.
    EXPECT_EQ(gCardKettoNum, (QStringList{"5:1", "5:2", ""}));
    EXPECT_EQ(gCardOdds[1], QStringLiteral("16:2"));
    EXPECT_EQ(gCardNinki[0], QStringLiteral("17:1"));
    // Each gCardCols entry i is filled from grid column 48 plus i, so entry 32 reads column 80.
    EXPECT_EQ(gCardCols[0][0], QStringLiteral("48:1"));
    EXPECT_EQ(gCardCols[32][1], QStringLiteral("80:2"));
    EXPECT_EQ(gCardCols[33][1], QString()); // column 81 does not exist

    // Deleting row 1 moves every later row up by one, so row 1 now holds what row 2 held.
    Del_GridRow(g, 1);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(4, 1), QStringLiteral("4:2"));
    EXPECT_EQ(g.Cells(80, 2), QStringLiteral("80:3"));
}

} // namespace
