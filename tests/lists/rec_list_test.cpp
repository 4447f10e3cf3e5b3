// The record time list: the built-in tables, the group and "better" rule of each view, rebuild
// dates, dead layouts, the obstacle box, the G1 view's newest record and course check, the
// finishing pass's fallbacks, sort keys and the openers.
#include "lists_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

namespace {

TEST(RecListTables, CoursesRebuildsAndG1Races)
{
    struct Renewal {
        const char* date;
        const char* jyo;
        bool counts;
    } renewals[] = {
        {"20030425", "05", false}, {"20030426", "05", true},  {"19970613", "03", false}, {"19970614", "03", true},
        {"20010713", "04", false}, {"20120302", "07", false}, {"20120303", "07", true},  {"19990716", "10", false},
        {"19800101", "01", true},  {"19800101", "09", true},
    };
    // Each row names a racecourse and a date: a record counts only from that date on, so the day
    // before a rebuild date fails and the date itself passes; 札幌 and 阪神 on 19800101 count because
    // no rebuild date bars them.
    for (const Renewal& r : renewals)
        EXPECT_EQ(Chk_Crs_Renewal(r.date, r.jyo), r.counts) << r.date << " " << r.jyo;

    // Chk_Rec_Course rejects layouts that are no longer run by racecourse, track and distance: 阪神
    // track 17 1600 (the inner course), 札幌 24 1500 and 阪神 52 3200. Other distances and tracks at
    // the same places pass.
    EXPECT_FALSE(Chk_Rec_Course("09", "17", "1600"));
    EXPECT_FALSE(Chk_Rec_Course("01", "24", "1500"));
    EXPECT_FALSE(Chk_Rec_Course("09", "52", "3200"));
    EXPECT_TRUE(Chk_Rec_Course("09", "18", "1600"));
    EXPECT_TRUE(Chk_Rec_Course("01", "24", "1700"));

    // A known special number replaces the race name with the listed G1 name. An unknown number, or
    // an empty one, gives back the name unchanged.
    EXPECT_EQ(Cnv_TokuNum_G1(u8("日本ダービー"), "0004"), u8("東京優駿"));
    EXPECT_EQ(Cnv_TokuNum_G1(u8("ある特別"), "0999"), u8("ある特別"));
    EXPECT_EQ(Cnv_TokuNum_G1(u8("ジャパンカップダート"), ""), u8("ジャパンカップダート")); // no number of its own
    // The order keys are returned as text, and any race the table lacks sorts last with "999".
    EXPECT_EQ(Cnv_G1_Order(u8("ホープフルＳ")), u"25");
    EXPECT_EQ(Cnv_G1_Order(u8("高松宮杯")), u"101");
    EXPECT_EQ(Cnv_G1_Order(u8("ある特別")), u"999");
    // The course check needs the racecourse, track and distance all to match the race's own entry,
    // so empty codes fail even for a listed race.
    EXPECT_TRUE(Chk_G1_Course(u8("東京優駿"), "05", "11", "2400"));
    EXPECT_FALSE(Chk_G1_Course(u8("東京優駿"), "05", "11", "2500"));
    EXPECT_FALSE(Chk_G1_Course(u8("高松宮杯"), "", "", ""));
    EXPECT_EQ(Cnv_G1_ShortName(u8("農林水産省賞典　阪神ジュベナイルフィリーズ")), u8("阪神ＪＦ"));
    EXPECT_EQ(Cnv_G1_ShortName(u8("ある特別")), u8("ある特別"));
    // A horse missing from the old-horse table has a birth year of 0.
    EXPECT_EQ(Get_OldHorse_Birth(u8("ヤマピット")), 1964);
    EXPECT_EQ(Get_OldHorse_Birth(u8("サンプル")), 0);
}

// One stored record. The fields in more are applied after the fixed ones, so they can override
// them; the G1 test uses this to set RecInfoKubun to "2".
struct Rec {
    const char* date;
    const char* jyo;
    const char* raceNum;
    const char* track;
    const char* kyori;
    const char* syubetu;
    const char* time;
    const char* ketto;
    const char* horse;
    Fields more = {};
    const char* jockeyCode = "01111";
    const char* jockeyName = "騎手　一";
};

void storeRec(const Rec& r)
{
    // The date text is split into Year and MonthDay, for example "20210801" into "2021" and
    // "0801".
    const QByteArray d(r.date);
    RecordBuilder b(RC_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20241103").set("RecInfoKubun", "1").set("Year", d.left(4))
        .set("MonthDay", d.mid(4, 4)).set("JyoCD", r.jyo).set("Kaiji", "01").set("Nichiji", "01")
        .set("RaceNum", r.raceNum).set("SyubetuCD", r.syubetu).set("Kyori", r.kyori).set("TrackCD", r.track)
        .set("RecKubun", "1").set("RecTime", r.time).set("TenkoCD", "1").set("SibaBabaCD", "1").set("DirtBabaCD", "0");
    put(b, r.more);
    // pad converts to Shift JIS and truncates or pads to n bytes, so a width counts bytes, not
    // characters.
    auto pad = [](const QString& s, int n) { return Cnv_Uni_SJIS(s).leftJustified(n, ' ', true); };
    // The holder block is fixed-width: pedigree number 10 bytes, horse name 36, "  1", "01001", 34
    // blank bytes, "570" (shown as 57.0 in column 31), jockey code 5 and jockey name 34.
    const QByteArray holder = QByteArray(r.ketto).leftJustified(10, ' ') + pad(u8(r.horse), 36) + "  1" + "01001" +
                              pad(QString(), 34) + "570" + QByteArray(r.jockeyCode) + pad(u8(r.jockeyName), 34);
    b.put(RC_Layout().field(QStringLiteral("RecUmaInfo1")).pos, holder);
    // A failing ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(Set_RC_Rec(b.bytes(), int(b.bytes().size()), gRCRec));
    ASSERT_TRUE(written(RecMasADD()));
}

class RecListTest : public ListWindowTest {
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        // 札幌: a group of three (the fastest, then an equal time read later), a two-year-old
        // record, an obstacle record, a layout no longer run.
        storeRec({"20200801", "01", "01", "17", "1800", "13", "1480", "2016100001", "ハヤイ"});
        // Same group as the previous record but faster, so this one becomes the shown best.
        storeRec({"20210801", "01", "02", "17", "1800", "13", "1475", "2017100002", "モットハヤイ"});
        // Equal time, stored later and with another SyubetuCD. The list keeps モットハヤイ, so an equal
        // time does not take the group.
        storeRec({"20220801", "01", "03", "17", "1800", "14", "1475", "2018100003", "オナジ"});
        // SyubetuCD 11 puts this record in the ２歳 group.
        storeRec({"20220802", "01", "04", "17", "1800", "11", "1490", "2020100004", "ニサイ"});
        storeRec({"20220803", "01", "05", "17", "1200", "13", "1090", "2018100005", "スプリント"});
        // Track 51 is the obstacle record that the chkHDReg box hides.
        storeRec({"20220804", "01", "06", "51", "2860", "18", "3050", "2017100006", "ショウガイ"});
        // 札幌 24 1500 is a layout Chk_Rec_Course rejects.
        storeRec({"20220805", "01", "07", "24", "1500", "13", "1300", "2017100007", "ナクナッタ"});
        // 東京: before and after the rebuild; 阪神 芝1600 on the old inner course.
        storeRec({"20030425", "05", "08", "11", "1400", "13", "1200", "1999100008", "マエ"});
        storeRec({"20030426", "05", "09", "11", "1400", "13", "1210", "1999100009", "アト"});
        storeRec({"20050101", "09", "10", "17", "1600", "13", "1320", "2001100010", "ウチ"});
        storeRec({"20050102", "09", "11", "18", "1600", "13", "1325", "2001100011", "ソト"});
    }
    // The old rows and old jockey readings are shared tables that tests fill, so they are emptied
    // before the next test.
    void TearDown() override
    {
        TfrTop::setWindowOpener(QStringLiteral("TfrRecList"), nullptr);
        recOldRows().clear();
        recOldJockeyKana().clear();
        ListWindowTest::TearDown();
    }

    TfrRecList* openList()
    {
        return openFromMenu("mnuRecList", frRecList);
    }
    // After setting the text, the handler is called directly so the chosen view is reloaded.
    static void choose(TfrRecList* w, const char* item)
    {
        w->cboCrs->setCurrentText(u8(item));
        w->cboCrsChange();
    }
    // Row 0 is the header, so only data rows are collected.
    static QStringList column(TfrRecList* w, int col)
    {
        QStringList out;
        for (int r = 1; r < w->stgRecList->RowCount(); ++r)
            out << w->stgRecList->Cells(col, r);
        return out;
    }
};

TEST_F(RecListTest, CourseViewKeepsTheBestOfEachGroup)
{
    TfrRecList* w = openList();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboCrs->currentText(), u8("札幌"));
    // Ordered by racecourse, age group, surface, distance and track: ２歳 before ３上.
    EXPECT_EQ(column(w, 26), QStringList({u8("ニサイ"), u8("スプリント"), u8("モットハヤイ")}));
    EXPECT_EQ(column(w, 0), QStringList({u8("２歳"), u8("３上"), u8("３上")}));
    EXPECT_EQ(column(w, 7), QStringList({u8("芝1800"), u8("芝1200"), u8("芝1800")}));
    // Row 3 is the third data row, the 札幌 芝1800 ３上 best (モットハヤイ).
    const QStringList best = w->stgRecList->model().rowCells(3);
    EXPECT_EQ(best[5], u8("札幌"));
    // A stored time of 1475 is shown as 1.47.5.
    EXPECT_EQ(best[11], u"1.47.5");
    EXPECT_EQ(best[12], u"1075");
    EXPECT_EQ(best[13], u8("基準"));
    EXPECT_EQ(best[15], u"2021.08.01");
    EXPECT_EQ(best[28], u8("牡4"));
    EXPECT_EQ(best[31], u"57.0");
    EXPECT_EQ(w->lbl_ClNum->text(), u"5");
    EXPECT_EQ(w->lbl_SrtAsc->text(), u"TRUE");

    // The obstacle record comes with the box cleared.
    w->chkHDReg->setChecked(false);
    w->cboCrsChange();
    EXPECT_TRUE(column(w, 26).contains(u8("ショウガイ")));
    EXPECT_FALSE(column(w, 26).contains(u8("ナクナッタ")));

    // Every racecourse: the rebuild date and the dead 阪神 layout.
    w->chkHDReg->setChecked(true);
    choose(w, "全場");
    const QStringList all = column(w, 26);
    EXPECT_TRUE(all.contains(u8("アト")));
    EXPECT_FALSE(all.contains(u8("マエ")));
    EXPECT_TRUE(all.contains(u8("ソト")));
    EXPECT_FALSE(all.contains(u8("ウチ")));
    EXPECT_FALSE(all.contains(u8("ショウガイ")));
    // Only the outer 阪神 1600 course remains in the all-racecourse view.
    EXPECT_EQ(column(w, 7).filter(u8("芝1600外")).size(), 1);
    // Column 5 twice: by racecourse, then reversed.
    dblClickCell(w, 5, 0);
    EXPECT_EQ(w->lbl_SrtAsc->text(), u"FALSE");
    EXPECT_EQ(w->stgRecList->Cells(6, 1), u"09");
    dblClickCell(w, 5, 0);
    EXPECT_EQ(w->stgRecList->Cells(6, 1), u"01");
}

TEST_F(RecListTest, AHolderOfUnknownBirthShowsItsSexAlone)
{
    // 函館: holders without a pedigree number, one an old horse of known birth.
    storeRec({"19700801", "02", "01", "17", "1800", "13", "1500", "0000000000", "ヤマピット"});
    storeRec({"19700802", "02", "02", "17", "1200", "13", "1110", "0000000000", "ダレカ"});
    TfrRecList* w = openList();
    ASSERT_TRUE(w);
    choose(w, "函館");
    EXPECT_EQ(column(w, 26), QStringList({u8("ダレカ"), u8("ヤマピット")}));
    // ダレカ has no pedigree number and no known birth, so only the sex is shown. ヤマピット was born in
    // 1964, giving 1970 − 1964 = 6.
    EXPECT_EQ(column(w, 28), QStringList({u8("牡"), u8("牡6")}));
    EXPECT_EQ(column(w, 30), QStringList({QString(), QStringLiteral("6")}));
}

TEST_F(RecListTest, JraViewComparesByCourseTextAndTakesTheOldRows)
{
    TfrRecList* w = openList();
    ASSERT_TRUE(w);
    choose(w, "JRA");
    EXPECT_EQ(w->view(), RecView::Jra);
    // 芝1800 of 札幌 and 芝1600 of 阪神 (inner and outer alike) are one group each.
    QStringList courses = column(w, 7);
    EXPECT_EQ(courses.filter(u8("芝1600")).size(), 1);
    EXPECT_EQ(courses.filter(u8("芝1400")).size(), 1);
    EXPECT_TRUE(column(w, 26).contains(u8("ウチ"))); // the JRA view has no dead layouts
    EXPECT_TRUE(column(w, 26).contains(u8("マエ"))); // nor rebuild dates
    EXPECT_EQ(w->stgRecList->ColWidths(5), -1);
    EXPECT_EQ(w->stgRecList->ColWidths(17), 30);

    // An old record row: cut into its columns; it stands until a stored record beats it.
    // Fields at their byte positions: age group, course, track, distance, surface, time, tenths,
    // kind, date text, date, racecourse and its code.
    QByteArray old;
    // Each field is converted to Shift JIS and padded to its byte width. The widths add up to 52
    // bytes, and the line is then padded to 177.
    for (const auto& [text, width] : {std::pair{"３上", 4}, {"芝1100", 6}, {"10", 2}, {"1100", 4}, {"1", 1},
                                      {"0.59.0", 6}, {"590", 4}, {"1", 1}, {"1970.01.01", 10}, {"19700101", 8},
                                      {"東京", 4}, {"05", 2}})
        old += Cnv_Uni_SJIS(u8(text)).leftJustified(width, ' ');
    old = old.leftJustified(177, ' ');
    // The old rows are read when the view loads, so JRA is chosen again after setting them.
    recOldRows() = {old};
    choose(w, "JRA");
    // indexOf gives −1 when the course is missing, so the row becomes 0 and the ASSERT stops the
    // test.
    const int row = int(column(w, 7).indexOf(u8("芝1100"))) + 1;
    ASSERT_GT(row, 0);
    EXPECT_EQ(w->stgRecList->Cells(11, row), u"0.59.0");
    EXPECT_EQ(w->stgRecList->Cells(16, row), u"19700101");
    // 0585 (0.58.5) at 東京 芝1100 beats the old 0.59.0, so after the reload the group's one row is
    // this record.
    storeRec({"20220806", "05", "12", "10", "1100", "13", "0585", "2018100012", "ハヤイセン"});
    choose(w, "JRA");
    EXPECT_EQ(column(w, 7).filter(u8("芝1100")).size(), 1);
    EXPECT_TRUE(column(w, 26).contains(u8("ハヤイセン")));
}

TEST_F(RecListTest, G1ViewListsTheNewestRecordOfEachCurrentRace)
{
    const Fields derby = {{"RecInfoKubun", "2"}, {"TokuNum", "0004"}, {"Hondai", "東京優駿"}};
    storeRec({"20190526", "05", "11", "11", "2400", "12", "2225", "2016100101", "ダービーイチ", derby});
    // The 2020 derby is slower than the 2019 one but is the one listed, because this view shows
    // the newest record and not the fastest.
    storeRec({"20200531", "05", "11", "11", "2400", "12", "2231", "2017100102", "ダービーニ", derby});
    // Run at another racecourse during a rebuild: not listed.
    storeRec({"20210530", "08", "11", "11", "2400", "12", "2220", "2018100103", "ダービーサン", derby});
    storeRec({"20190407", "09", "11", "18", "1600", "12", "1325", "2016100104", "オウカ",
              {{"RecInfoKubun", "2"}, {"TokuNum", "0001"}}});
    storeRec({"20191215", "09", "11", "18", "1600", "11", "1330", "2017100105", "アサヒ",
              {{"RecInfoKubun", "2"}, {"TokuNum", "0012"}}});
    TfrRecList* w = openList();
    ASSERT_TRUE(w);
    choose(w, "Ｇ１");
    // Rows follow the G1 order keys, not the dates.
    EXPECT_EQ(column(w, 1), QStringList({u8("桜花賞"), u8("東京優駿"), u8("朝日杯ＦＳ")}));
    EXPECT_EQ(column(w, 26), QStringList({u8("オウカ"), u8("ダービーニ"), u8("アサヒ")}));
    EXPECT_EQ(column(w, 0), QStringList({u8("古馬"), u8("古馬"), u8("２歳")}));
    // Column 2 is the date, racecourse and race number: "20200531" + "05" + "11".
    EXPECT_EQ(column(w, 2).at(1), u"202005310511");
    EXPECT_EQ(w->lbl_ClNum->text(), u"1");
    EXPECT_EQ(w->stgRecList->ColWidths(0), -1);
    EXPECT_EQ(w->stgRecList->Cells(0, 0), u8("世代"));
}

TEST_F(RecListTest, FinishingPassNamesAndJockeyFallbacks)
{
    storeRace("20210801", "01", "02", {{"Ryakusyo6", "札幌記念"}});
    // The race line has an empty short name, so the class text from Cnv_Class_Kyu is used instead.
    storeRace("20220803", "01", "05", {{"Ryakusyo6", ""}, {"JyokenCD5", "005"}, {"SyubetuCD", "13"}});
    // A jockey code with no jockey line. Its name contains a full-width space, which shows up
    // removed in column 32, and that name is the key into the reading table.
    storeRec({"20220807", "01", "08", "17", "2600", "13", "2400", "2018100013", "ナガイ",
              {{"Hondai", "ジャパンカップ"}}, "00000", "昔の　騎手"});
    storeJockey("01111", "騎手一");
    recOldJockeyKana().insert(u8("昔の騎手"), u8("ﾑｶｼﾉｷｼｭ"));
    TfrRecList* w = openList();
    ASSERT_TRUE(w);
    auto row = [&](const char* horse) {
        return w->stgRecList->model().rowCells(int(column(w, 26).indexOf(u8(horse))) + 1);
    };
    EXPECT_EQ(row("モットハヤイ")[23], u8("札幌記念"));
    EXPECT_EQ(row("スプリント")[23], Cnv_Class_Kyu("13", "005", "20220803"));
    EXPECT_EQ(row("ニサイ")[23], u8("<一般戦>")); // no RA line, no Hondai
    EXPECT_EQ(row("ナガイ")[23], u8("ジャパンＣ"));
    EXPECT_EQ(row("ニサイ")[32], u8("騎手一"));
    EXPECT_EQ(row("ナガイ")[32], u8("昔の騎手"));
    EXPECT_EQ(row("ナガイ")[34], u8("ﾑｶｼﾉｷｼｭ"));
    // "騎手名" sorts by the reading.
    dblClickCell(w, 32, 0);
    EXPECT_EQ(w->lbl_ClNum->text(), u"32");
    EXPECT_EQ(w->stgRecList->Cells(32, w->stgRecList->RowCount() - 1), u8("昔の騎手"));
}

TEST_F(RecListTest, AViewChosenDuringAScanRunsAfterIt)
{
    TfrRecList* w = openList();
    ASSERT_TRUE(w);
    // The scan lets events run at its first line: the choice made then waits for the scan.
    int choices = 0;
    // A zero timer fires when the scan first lets events run. The choice made there leaves the
    // view unchanged until the scan ends.
    QTimer::singleShot(0, w, [&] {
        ++choices;
        EXPECT_TRUE(w->running());
        w->cboCrs->setCurrentText(u8("JRA"));
        w->cboCrsChange();
        EXPECT_EQ(w->view(), RecView::Course);
    });
    choose(w, "全場");
    // The timer fires once, and after the scan the waiting JRA choice has run: the scan is over
    // and the combo is enabled again.
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(w->view(), RecView::Jra);
    EXPECT_FALSE(w->running());
    EXPECT_EQ(w->stgRecList->ColWidths(17), 30); // the JRA view's columns
    EXPECT_TRUE(column(w, 26).contains(u8("マエ")));
    EXPECT_TRUE(w->cboCrs->isEnabled());
}

TEST_F(RecListTest, OpensOnlyWhatIsStored)
{
    storeRace("20210801", "01", "02", {{"Ryakusyo6", "札幌記念"}});
    storeHorse("2017100002", {{"Bamei", "モットハヤイ"}});
    storeJockey("01111", "騎手一");
    QStringList opened;
    // Each opener records the global it would open with, so no real window is shown.
    TfrTop::setWindowOpener(QStringLiteral("TfrMain"), [&](TfrTop&, QWidget*) { opened << gOpnRaceDate; });
    TfrTop::setWindowOpener(QStringLiteral("TfrUmaRes"), [&](TfrTop&, QWidget*) { opened << gOpnKettoNum; });
    TfrTop::setWindowOpener(QStringLiteral("TfrKishu"), [&](TfrTop&, QWidget*) { opened << gOpnKisyuCode; });
    TfrRecList* w = openList();
    ASSERT_TRUE(w);
    const int best = int(column(w, 26).indexOf(u8("モットハヤイ"))) + 1;
    const int other = int(column(w, 26).indexOf(u8("ニサイ"))) + 1;
    // For the best row, the race name, horse and jockey columns open with the race key (date +
    // racecourse + race number), the pedigree number and the jockey code.
    for (int col : {23, 26, 32})
        dblClickCell(w, col, best);
    EXPECT_EQ(opened, QStringList({"202108010102", "2017100002", "01111"}));
    opened.clear();
    // ニサイ has neither a race line nor a horse record, and column 11 opens nothing, so nothing is
    // recorded.
    for (int col : {23, 26, 11})
        dblClickCell(w, col, other);
    EXPECT_TRUE(opened.isEmpty());
    TfrTop::setWindowOpener(QStringLiteral("TfrKishu"), nullptr);
}

} // namespace
