// The ride list over a small stored runner tree: filters, row texts, order, summary, stop and
// damaged runner files.
#include "person_records.h"
#include "support/store_fixture.h"

#include "details/ride_list.h"
#include "platform/stringgrid_model.h"
#include "store/class_labels.h"

#include <QFile>

using personrec::Fields;

namespace {

class RideListTest : public StoreTest {
protected:
    // A race and the runner of jockey 01001 and trainer 00501 in it.
    void ride(const char* date, const char* jyo, const char* raceNum, const Fields& race, const Fields& runner,
              const char* ketto = "2021100001")
    {
        // Race defaults: turf code 11 at 1600 m, 16 runners and race last three furlongs of 352,
        // read as 35.2; the case fields are appended after these and replace them.
        Fields r = {{"TrackCD", "11"}, {"Kyori", "1600"}, {"SyussoTosu", "16"}, {"TenkoCD", "1"},
                    {"SibaBabaCD", "2"}, {"DirtBabaCD", "3"}, {"HaronTimeL3", "352"}};
        r.insert(r.end(), race.begin(), race.end());
        personrec::storeRace(date, jyo, raceNum, r);
        // Runner defaults: jockey 01001, trainer 00501, 2nd as third favourite, time 1345, last
        // three 345 and body weight 480 up by 004, which the rows show as 480[+4].
        Fields s = {{"KisyuCode", "01001"}, {"KisyuRyakusyo", "岩田"}, {"ChokyosiCode", "00501"},
                    {"ChokyosiRyakusyo", "藤田"}, {"KakuteiJyuni", "02"}, {"Ninki", "03"}, {"Time", "1345"},
                    {"TimeDiff", "0002"}, {"HaronTimeL3", "345"}, {"Jyuni2c", "05"}, {"Jyuni3c", "04"},
                    {"Jyuni4c", "00"}, {"BaTaijyu", "480"}, {"ZogenFugo", "+"}, {"ZogenSa", "004"}, {"Futan", "570"}};
        s.insert(s.end(), runner.begin(), runner.end());
        personrec::storeRunner(date, jyo, raceNum, ketto, s);
    }

    // The year 2024 of jockey 01001, with runs that never list.
    void storeYear()
    {
        // Listed for 2024: this race, b (dirt 1150, trainer 00502), c (trainer 00502) and d. The
        // DataKubun 5 run, the TrackCD 51 jump race, the racecourse 44 run and another jockey's
        // horse never show; the 2023 run shows only in a range that reaches into 2023.
        ride("20240105", "06", "01", {{"SyubetuCD", "12"}, {"JyokenCD5", "703"}}, {{"KakuteiJyuni", "01"}});
        ride("20240310", "05", "11", {{"TrackCD", "23"}, {"Kyori", "1150"}, {"Ryakusyo6", "ダート特別"}},
             {{"KakuteiJyuni", "03"}, {"DataKubun", "A"}, {"ChokyosiCode", "00502"}});
        ride("20240310", "05", "05", {{"Kyori", "2000"}, {"Ryakusyo6", "芝特別"}},
             {{"KakuteiJyuni", "11"}, {"DataKubun", "B"}, {"ChokyosiCode", "00502"}});
        ride("20241228", "06", "11", {{"Kyori", "2500"}, {"Ryakusyo6", "有馬記念"}}, {{"DataKubun", "6"}});
        ride("20240310", "05", "06", {{"Ryakusyo6", "速報"}}, {{"DataKubun", "5"}});
        ride("20240310", "05", "08", {{"TrackCD", "51"}, {"Kyori", "3000"}, {"Ryakusyo6", "障害"}}, {});
        ride("20240310", "44", "11", {{"Ryakusyo6", "地方"}}, {});
        ride("20240105", "06", "01", {}, {{"KisyuCode", "01002"}, {"Umaban", "02"}}, "2021100002");
        ride("20231228", "06", "11", {{"Ryakusyo6", "前年"}}, {});
    }

    static QStringList keys(const QList<QStringList>& rows)
    {
        QStringList k;
        for (const QStringList& r : rows)
            k << r[kRcRaceKey];
        return k;
    }

    // Sorts through the grid, whose row 0 is a header, so the data is read from row 1.
    static QStringList sortedKeys(const RcListScan& scan)
    {
        StringGridModel grid;
        Set_RcList_Grid(grid, scan);
        QStringList k;
        for (int r = 1; r <= scan.rows.size(); ++r)
            k << grid.Cells(kRcRaceKey, r);
        return k;
    }
};

TEST_F(RideListTest, FiltersAndOrder)
{
    storeYear();
    struct Case {
        const char* what;
        int from, to;
        const char* crs;
        const char* dist;
        bool siba, dart;
        QStringList keys;
    };
    // Race keys are date, racecourse code and race number.
    const QString a = "202401050601", b = "202403100511", c = "202403100505", d = "202412280611";
    // The grid lists newest first, and within 20240310 race 11 before race 05. 東京 keeps the
    // racecourse 05 runs, 1150 the one race of that distance, turf the TrackCD 11 races and dirt
    // the 23 one; both ends of the date range are inclusive.
    const Case cases[] = {
        {"the year", 20240101, 20241231, "全場", "全距離", true, true, {d, b, c, a}},
        {"one racecourse", 20240101, 20241231, "東京", "全距離", true, true, {b, c}},
        {"one distance", 20240101, 20241231, "全場", "1150", true, true, {b}},
        {"turf only", 20240101, 20241231, "全場", "全距離", true, false, {d, c, a}},
        {"dirt only", 20240101, 20241231, "全場", "全距離", false, true, {b}},
        {"no surface", 20240101, 20241231, "全場", "全距離", false, false, {}},
        {"one day", 20240310, 20240310, "全場", "全距離", true, true, {b, c}},
        {"dates inclusive", 20240105, 20241228, "全場", "全距離", true, true, {d, b, c, a}},
        {"end before start", 20240311, 20240310, "全場", "全距離", true, true, {}},
        {"two years", 20231201, 20240131, "全場", "全距離", true, true, {a, "202312280611"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The code is passed with blanks around it and still matches 01001.
        const RcListFilter f = Mk_RcList_Filter(RcListPerson::Kisyu, QStringLiteral(" 01001 "), k.from, k.to,
                                                QString::fromUtf8(k.crs), QString::fromUtf8(k.dist), k.siba, k.dart);
        EXPECT_EQ(sortedKeys(Pick_RcList(f)), k.keys);
    }

    // The trainer filter matches the runner's trainer code, here the two runs with 00502.
    const RcListFilter trainer = Mk_RcList_Filter(RcListPerson::Chokyosi, QStringLiteral("00502"), 20240101, 20241231,
                                                  QStringLiteral("全場"), QStringLiteral("全距離"), true, true);
    EXPECT_EQ(sortedKeys(Pick_RcList(trainer)), QStringList({b, c}));
}

TEST_F(RideListTest, EveryMonthOfTheYearsIsVisited)
{
    storeYear();
    // -1 shows whether setFileCount was called at all.
    int max = -1, read = 0;
    RcListHooks hooks;
    hooks.setFileCount = [&](int n) { max = n; };
    hooks.fileRead = [&] { ++read; };
    // A range inside January still reads the runner files of all twelve months.
    const RcListScan scan = Pick_RcList(Mk_RcList_Filter(RcListPerson::Kisyu, QStringLiteral("01001"), 20240101,
                                                         20240131, QStringLiteral("全場"), QStringLiteral("全距離"),
                                                         true, true),
                                        hooks);
    EXPECT_EQ(keys(scan.rows), QStringList({"202401050601"}));
    EXPECT_EQ(max, 4); // January, two days of March (JRA and local), December
    EXPECT_EQ(read, 4);
    // scan.files matches the count handed to setFileCount.
    EXPECT_EQ(scan.files, 4);

    const RcListScan none = Pick_RcList(Mk_RcList_Filter(RcListPerson::Kisyu, QStringLiteral("01001"), 20250101,
                                                         20241231, QStringLiteral("全場"), QStringLiteral("全距離"),
                                                         true, true));
    EXPECT_EQ(none.files, 0);
    EXPECT_TRUE(none.rows.isEmpty());
    StringGridModel grid;
    // An empty scan returns the count text 0 and leaves one blank row under the header.
    EXPECT_EQ(Set_RcList_Grid(grid, none), QStringLiteral("0"));
    EXPECT_EQ(grid.RowCount(), 2);
}

TEST_F(RideListTest, RowTexts)
{
    struct Case {
        const char* what;
        Fields race, runner;
        // 人, 着, Time, record, 着差, 前, 上3F, 位置, 体重
        QStringList cells;
    };
    // IJyoCD 1 to 5 read 消, 除, 除, 止 and 失: 消 dashes every cell including the weight, 除 keeps only
    // the weight, 止 keeps popularity, positions and weight, and 失 keeps them all with its mark.
    // Popularity 00 and margin 0000 are dashed, RecordUpKubun 1 or 2 marks *, a zero corner reads
    // **, a change of 000 without sign reads [0], 999 reads [**], and no weight reads ---[--].
    const Case cases[] = {
        {"finished", {}, {}, {"03", "02", "1345", "", "0002", "36.0", "34.5(35.2)", "0504**", "480[+4]"}},
        {"scratched", {}, {{"IJyoCD", "1"}}, {"--", "消", "----", "", "----", "--.-", "--.-(35.2)", "------", "---[--]"}},
        {"excluded", {}, {{"IJyoCD", "2"}}, {"--", "除", "----", "", "----", "--.-", "--.-(35.2)", "------", "480[+4]"}},
        {"excluded at the start", {}, {{"IJyoCD", "3"}},
         {"--", "除", "----", "", "----", "--.-", "--.-(35.2)", "------", "480[+4]"}},
        {"did not finish", {}, {{"IJyoCD", "4"}}, {"03", "止", "----", "", "----", "--.-", "--.-(35.2)", "0504**", "480[+4]"}},
        {"disqualified", {}, {{"IJyoCD", "5"}}, {"03", "失", "1345", "", "0002", "36.0", "34.5(35.2)", "0504**", "480[+4]"}},
        {"no popularity, no margin, a record, no change",
         {},
         {{"Ninki", "00"}, {"TimeDiff", "0000"}, {"RecordUpKubun", "1"}, {"ZogenFugo", ""}, {"ZogenSa", "000"}},
         {"--", "02", "1345", "*", "----", "36.0", "34.5(35.2)", "0504**", "480[0]"}},
        {"no last furlongs, weight change unknown",
         {{"HaronTimeL3", "000"}},
         {{"HaronTimeL3", "000"}, {"ZogenSa", "999"}, {"RecordUpKubun", "2"}},
         {"03", "02", "1345", "*", "0002", "--.-", "--.-(--.-)", "0504**", "480[**]"}},
        {"no body weight", {}, {{"BaTaijyu", ""}, {"ZogenFugo", ""}, {"ZogenSa", ""}},
         {"03", "02", "1345", "", "0002", "36.0", "34.5(35.2)", "0504**", "---[--]"}},
    };
    // Each case gets its own race, 01 to 09, on 20240601; Pick_RcList returns rows in that stored
    // order, so row i belongs to case i, while the sorted order comes from Set_RcList_Grid.
    int raceNum = 0;
    for (const Case& c : cases)
        ride("20240601", "05", QByteArray::number(++raceNum).rightJustified(2, '0').constData(), c.race, c.runner);
    const RcListScan scan = Pick_RcList(Mk_RcList_Filter(RcListPerson::Kisyu, QStringLiteral("01001"), 20240601,
                                                         20240601, QStringLiteral("全場"), QStringLiteral("全距離"),
                                                         true, true));
    ASSERT_EQ(scan.rows.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < scan.rows.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QStringList& r = scan.rows[i];
        EXPECT_EQ(QStringList({r[8], r[9], r[19], r[20], r[21], r[22], r[23], r[24], r[25]}), cases[i].cells);
    }
}

TEST_F(RideListTest, RaceTextsAndMissingRaceRecord)
{
    // Without Ryakusyo6 the race name comes from Cnv_Class_Kyu on the class codes and date, and
    // the test also requires it to be non-empty.
    ride("20240105", "06", "01", {{"SyubetuCD", "12"}, {"JyokenCD5", "703"}, {"TenkoCD", "4"}},
         {{"SexCD", "2"}, {"Futan", "575"}, {"Umaban", "07"}, {"Bamei", "アカイホシ"}});
    ride("20240105", "06", "02", {{"TrackCD", "24"}, {"TenkoCD", "6"}, {"Ryakusyo6", "寒竹賞"}}, {});
    ride("20240203", "05", "01", {{"Ryakusyo6", "消える"}}, {});
    // Deleting the race file of 20240203 at racecourse 05 leaves the runner: its row still lists,
    // with an empty runner count, ** weather and going, and --.- for the race's last three
    // furlongs.
    QFile::remove(Mk_RA_Path(QStringLiteral("2024"), QStringLiteral("0203"), QStringLiteral("05")));

    const RcListScan scan = Pick_RcList(Mk_RcList_Filter(RcListPerson::Kisyu, QStringLiteral("01001"), 20240101,
                                                         20241231, QStringLiteral("全場"), QStringLiteral("全距離"),
                                                         true, true));
    ASSERT_EQ(scan.rows.size(), 3);
    const QStringList& a = scan.rows[0];
    EXPECT_EQ(QStringList({a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]}),
              QStringList({"20240105", "中山", "06", "01",
                           Cnv_Class_Kyu(QStringLiteral("12"), QStringLiteral("703"), QStringLiteral("20240105")),
                           "202401050601", "16", "07"}));
    EXPECT_FALSE(a[4].isEmpty());
    // Weight 575 reads 57.5 and 570 reads 57; TrackCD 11 reads 芝 and 24 reads ダ before the
    // distance.
    EXPECT_EQ(QStringList({a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18]}),
              QStringList({"アカイホシ", "2021100001", "牝3", "57.5", "岩田", "01001", "芝1600", "ｺｻ", "稍"}));
    EXPECT_EQ(QStringList({a[26], a[27]}), QStringList({"藤田", "00501"}));
    const QStringList& b = scan.rows[1];
    EXPECT_EQ(QStringList({b[4], b[12], b[13], b[16], b[17], b[18]}),
              QStringList({"寒竹賞", "牡3", "57", "ダ1600", "ｺﾕ", "重"}));
    // The race line vanished after the runner line was stored.
    const QStringList& c = scan.rows[2];
    EXPECT_EQ(QStringList({c[6], c[17], c[18], c[23]}), QStringList({"", "**", "**", "34.5(--.-)"}));
}

TEST_F(RideListTest, Summary)
{
    struct Case {
        QStringList marks;
        QStringList sum;
    };
    // Marks 01 to 03 count as placings and any other number as an out; 消, 除, a blank and 00 are
    // not rides, while 止 and 失 count as outs. The first case has 1 win, 1 third and 1 out of 3, so
    // rates 1/3, 1/3 and 2/3; with no rides every cell is stars.
    const Case cases[] = {
        {{"01", "03", "11"}, {"1", "0", "1", "1", "3", "0.333", "0.333", "0.667"}},
        {{"02", "消", "除", "止", "失", "", "00"}, {"0", "1", "0", "2", "3", "0.000", "0.333", "0.333"}},
        {{"消", "除"}, {"***", "***", "***", "****", "****", "*.***", "*.***", "*.***"}},
        {{}, {"***", "***", "***", "****", "****", "*.***", "*.***", "*.***"}},
    };
    for (const Case& c : cases) {
        StringGridModel grid;
        grid.setColCount(kRcColCount);
        grid.setRowCount(int(c.marks.size()) + 1);
        for (int i = 0; i < c.marks.size(); ++i)
            grid.setCells(kRcJyuni, i + 1, u' ' + c.marks[i]);
        const RcListSum s = Fill_RcList_Sum(grid);
        EXPECT_EQ(QStringList({s.c1, s.c2, s.c3, s.gai, s.sum, s.sho, s.ren, s.san}), c.sum) << c.marks.join(u',').toStdString();
    }
}

TEST_F(RideListTest, StopEmptiesTheList)
{
    storeYear();
    int calls = 0;
    RcListHooks hooks;
    // goOn answers false on its fifth call.
    hooks.goOn = [&] { return ++calls < 5; };
    const RcListScan scan = Pick_RcList(Mk_RcList_Filter(RcListPerson::Kisyu, QStringLiteral("01001"), 20240101,
                                                         20241231, QStringLiteral("全場"), QStringLiteral("全距離"),
                                                         true, true),
                                        hooks);
    EXPECT_TRUE(scan.stopped);
    EXPECT_EQ(calls, 5); // the stop is seen at once
    StringGridModel grid;
    // A stopped scan shows -- as its count, one blank row and a starred summary.
    EXPECT_EQ(Set_RcList_Grid(grid, scan), QStringLiteral("--"));
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(kRcRaceKey, 1), QString());
    EXPECT_EQ(Fill_RcList_Sum(grid).sum, QStringLiteral("****"));
}

TEST_F(RideListTest, DamagedRunnerFileGivesItsWholeLines)
{
    ride("20240105", "06", "01", {}, {});
    ride("20240105", "06", "02", {}, {});
    const QString path = Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0105"), QStringLiteral("06"));
    const QByteArray whole = fileBytes(path);
    // Each runner line is 566 bytes, so two races make 1132.
    ASSERT_EQ(whole.size(), 2 * 566);
    // A line of another length first, then the two lines, then a torn copy of the first.
    writeBytes(path, QByteArray("SE7short line\r\n") + whole + whole.left(300));
    QList<QStringList> rows;
    // The short line and the 300-byte torn tail give no rows, the lines between them are still
    // read, and the call still reports true.
    EXPECT_TRUE(Add_RcList_Rows(path,
                                Mk_RcList_Filter(RcListPerson::Kisyu, QStringLiteral("01001"), 20240101, 20241231,
                                                 QStringLiteral("全場"), QStringLiteral("全距離"), true, true),
                                rows));
    EXPECT_EQ(keys(rows), QStringList({"202401050601", "202401050602"}));
}

TEST_F(RideListTest, HeadersAndPopupCaptions)
{
    // Column 26 holds the trainer in a jockey's list and column 14 the jockey in a trainer's list;
    // the column of the listed person's own kind has width -1, and in a trainer's list column 26
    // has no header.
    EXPECT_EQ(RcList_Header(RcListPerson::Kisyu, 26), QStringLiteral("調教師"));
    EXPECT_EQ(RcList_ColWidth(RcListPerson::Kisyu, 14), -1);
    EXPECT_EQ(RcList_Header(RcListPerson::Chokyosi, 14), QStringLiteral("騎手"));
    EXPECT_EQ(RcList_ColWidth(RcListPerson::Chokyosi, 14), 52);
    EXPECT_EQ(RcList_ColWidth(RcListPerson::Chokyosi, 26), -1);
    EXPECT_EQ(RcList_Header(RcListPerson::Chokyosi, 26), QString());

    StringGridModel grid;
    grid.setColCount(kRcColCount);
    grid.setCells(kRcDate, 1, QStringLiteral("20240105"));
    grid.setCells(kRcJyoName, 1, QStringLiteral("中山"));
    grid.setCells(kRcRaceNum, 1, QStringLiteral("01"));
    grid.setCells(kRcRaceName, 1, QStringLiteral("寒竹賞 "));
    // Each caption holds the date, racecourse, race number with R and the race name with its
    // trailing blank cut; the second is padded so the brackets line up, and &R and &S set the
    // accelerators.
    EXPECT_EQ(RcList_Popup_Captions(grid, 1),
              QStringList({"レース動画を再生 [20240105.中山01R.寒竹賞] (&R)", "出馬表を開く       [20240105.中山01R.寒竹賞] (&S)"}));
}

} // namespace
