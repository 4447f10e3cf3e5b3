// The horse window's training tabs: the range and month files of a fetch, the duplicate and
// deletion rules, the sort state, the weekday colours; and the training-video list read from
// JV-Link with its messages and play commands.
#include "details_fixture.h"
#include "grid_pixels.h"

#include "platform/ui/msgbox.h"
#include "platform/ui/tabsheet.h"
#include "platform/ui/stringgrid.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

namespace training_tab_test {

// Every window here is opened for this KettoNum, so training rows stored under any other number
// must never reach a grid.
constexpr const char* kHorse = "2019104567";

// Training_First_Range ends on the race date and starts the same day one month earlier, clamped to
// that month's end: 2024-03-31 gives 2024-02-29, and 2023-03-31 gives 2023-02-28. Mode 結果, or an
// empty race date, gives the month ending on the passed today instead.
TEST(TrainingRange, MonthBeforeTheRaceOrToday)
{
    // Today is passed in rather than read from the clock, so the last two cases have fixed
    // expected dates.
    const QDate today(2025, 1, 15);
    struct Case {
        const char* mode;
        const char* race;
        QDate from, to;
    } cases[] = {
        {"通常", "20240526", {2024, 4, 26}, {2024, 5, 26}},
        {"服色", "20240331", {2024, 2, 29}, {2024, 3, 31}}, // month end into a leap February
        {"通常", "20230331", {2023, 2, 28}, {2023, 3, 31}},
        {"通常", "20240115", {2023, 12, 15}, {2024, 1, 15}}, // over a year end
        {"結果", "20240526", {2024, 12, 15}, {2025, 1, 15}}, // the race is not read
        {"通常", "", {2024, 12, 15}, {2025, 1, 15}},         // no race date: today
    };
    for (const Case& c : cases) {
        const TrainingRange r = Training_First_Range(u8(c.mode), QString::fromLatin1(c.race), today);
        // Mode and race are streamed so a failing case can be identified among the six.
        EXPECT_EQ(r.from, c.from) << c.mode << c.race;
        EXPECT_EQ(r.to, c.to) << c.mode << c.race;
    }
}

// A row of the horse window's tab as the cleaner sees it: date, time, MakeDate, DataKubun and a
// tag in the KettoNum column to tell the rows apart.
QStringList tabRow(const char* date, const char* time, const char* made, const char* kubun, const char* tag)
{
    // Every other cell stays empty, so only the date (0), time (4), MakeDate (20) and DataKubun
    // (21) can decide what the cleaner does; column 8 only carries the tag read back afterwards.
    QStringList r(kUmaTrainingCols);
    r[0] = QString::fromLatin1(date);
    r[4] = QString::fromLatin1(time);
    r[8] = QString::fromLatin1(tag);
    r[20] = QString::fromLatin1(made);
    r[21] = QString::fromLatin1(kubun);
    return r;
}

// Rows with the same date and time form a run, and Del_HC_Dup keeps the row with the newest
// MakeDate wherever it sits. DataKubun 0 marks a deletion: if the newest row, or a row tied with
// it, is a deletion, the whole run goes. A deletion with no partner goes too, and rows differing
// in date or time by as little as a minute stay apart.
TEST(TrainingCleaner, DuplicatesAndDeletions)
{
    struct Case {
        const char* what;
        std::vector<QStringList> rows;
        QStringList kept;
    } cases[] = {
        {"newer below wins",
         {tabRow("2024.05.02", "07:00", "20240501", "1", "old"), tabRow("2024.05.02", "07:00", "20240503", "1", "new")},
         {"new"}},
        {"newer above wins",
         {tabRow("2024.05.02", "07:00", "20240503", "1", "new"), tabRow("2024.05.02", "07:00", "20240501", "1", "old")},
         {"new"}},
        {"newer deletion below removes the run",
         {tabRow("2024.05.02", "07:00", "20240501", "1", "a"), tabRow("2024.05.02", "07:00", "20240503", "0", "b")},
         {}},
        {"newer deletion above removes the run",
         {tabRow("2024.05.02", "07:00", "20240503", "0", "a"), tabRow("2024.05.02", "07:00", "20240501", "1", "b")},
         {}},
        {"older deletion loses to a newer delivery",
         {tabRow("2024.05.02", "07:00", "20240501", "0", "a"), tabRow("2024.05.02", "07:00", "20240503", "1", "b")},
         {"b"}},
        {"equal MakeDate keeps the upper",
         {tabRow("2024.05.02", "07:00", "20240501", "1", "a"), tabRow("2024.05.02", "07:00", "20240501", "1", "b")},
         {"a"}},
        {"equal MakeDate with a deletion removes both",
         {tabRow("2024.05.02", "07:00", "20240501", "1", "a"), tabRow("2024.05.02", "07:00", "20240501", "0", "b")},
         {}},
        {"three deliveries keep the newest",
         {tabRow("2024.05.02", "07:00", "20240501", "1", "a"), tabRow("2024.05.02", "07:00", "20240504", "1", "b"),
          tabRow("2024.05.02", "07:00", "20240502", "1", "c")},
         {"b"}},
        {"a lone deletion at the top goes, other runs stay",
         {tabRow("2024.05.03", "07:00", "20240503", "0", "del"), tabRow("2024.05.02", "07:00", "20240501", "1", "x"),
          tabRow("2024.05.02", "06:00", "20240501", "1", "y")},
         {"x", "y"}},
        {"other times and dates are no duplicates",
         {tabRow("2024.05.02", "07:00", "20240501", "1", "a"), tabRow("2024.05.02", "06:59", "20240503", "1", "b"),
          tabRow("2024.05.01", "07:00", "20240503", "1", "c")},
         {"a", "b", "c"}},
    };
    // Not const because Del_HC_Dup removes rows from the vector in place.
    for (Case& c : cases) {
        Del_HC_Dup(c.rows);
        // The tags left in column 8, in their remaining order, are compared with the expected
        // list.
        QStringList kept;
        for (const QStringList& r : c.rows)
            kept << r[8];
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

// Stores the sample horse before each test, then opens the horse window through open(), which
// fills the globals the window reads.
class TrainingTabTest : public DetailWindowTest {
protected:
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        storeHorse(kHorse, {{"Bamei", "サンプルホース"}, {"BirthDate", "20190315"}, {"SexCD", "1"}});
        // Held through a QPointer, so the pointer becomes null rather than dangling if top deletes
        // the Opener.
        opener = new Opener(top.get(), 100, 60);
    }

    // The gOpn* globals must all be set before openWindow, because the window reads them while it
    // opens; frUmaRes is then the window just opened.
    TfrUmaRes* open(const char* mode, const char* raceDate)
    {
        gOpnRaceDate = QString::fromLatin1(raceDate);
        gOpnRaceLbl = u8("東京11R");
        gOpnCrsLbl = u8("芝1600m");
        gOpnUmaMode = u8(mode);
        gOpnBamei = u8("サンプルホース");
        gOpnKettoNum = QString::fromLatin1(kHorse);
        // EXPECT rather than ASSERT, so a failed open still returns frUmaRes, which may be null;
        // every caller asserts on it.
        EXPECT_TRUE(top->openWindow(QStringLiteral("TfrUmaRes"), opener));
        return frUmaRes;
    }

    // Starts at row 1 to skip the fixed header row 0.
    static QStringList column(StringGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->RowCount(); ++r)
            out << g->Cells(col, r);
        return out;
    }

    QPointer<Opener> opener;
};

TEST_F(TrainingTabTest, FirstFetchListsTheMonthBeforeTheRaceNewestFirst)
{
    // The first argument picks the tab: true rows are read into hcTab, false rows into wcTab.
    storeTraining(true, "20240228", "0600", kHorse, {});                        // before the range
    // Its TresenKubun 0 is what row 3 later shows as 美浦, while the rows left at the default show
    // 栗東.
    storeTraining(true, "20240229", "0630", kHorse, {{"TresenKubun", "0"}}); // first day
    storeTraining(true, "20240330", "0700", kHorse, {{"HaronTime4", "0532"}, {"HaronTime3", "0391"},
                                                     {"HaronTime2", "0255"}, {"LapTime4", "141"},
                                                     {"LapTime3", "136"}, {"LapTime2", "130"},
                                                     {"LapTime1", "125"}});
    storeTraining(true, "20240330", "0815", kHorse, {});
    storeTraining(true, "20240331", "0700", "2019100001", {}); // another horse
    storeTraining(true, "20240401", "0700", kHorse, {});      // after the race
    // Inside the range, so it is the single row of the wcTab grid.
    storeTraining(false, "20240310", "0900", kHorse, {{"Course", "2"}});

    TfrUmaRes* w = open("通常", "20240331");
    ASSERT_TRUE(w);
    TUmaTrainingTab* hc = w->hcTab;
    EXPECT_EQ(hc->dtpFrom->date(), QDate(2024, 2, 29));
    EXPECT_EQ(hc->dtpTo->date(), QDate(2024, 3, 31));
    // Newest first by date and then by time, so 08:15 comes before 07:00 on 2024-03-30. Runs on
    // 02-28 and 04-01 and the other horse's run are left out.
    EXPECT_EQ(column(hc->grid, 1), QStringList({"20240330", "20240330", "20240229"}));
    EXPECT_EQ(column(hc->grid, 4), QStringList({"08:15", "07:00", "06:30"}));
    EXPECT_EQ(hc->stxtNum->text(), u"3");
    // After the first fetch the sort state is column 0, descending.
    EXPECT_EQ(hc->lbl_ClNum->text(), u"0");
    EXPECT_EQ(hc->lbl_SrtAsc->text(), u"FALSE");

    const QStringList row = hc->grid->model().rowCells(2);
    // Column 10 joins HaronTime4, 3 and 2 and LapTime1, each read in tenths: 0532 becomes 53.2 and
    // 125 becomes 12.5, separated by underscores.
    EXPECT_EQ(row.mid(0, 11),
              QStringList({"2024.03.30", "20240330", u8("[土]"), "6", "07:00", u8("栗東"), "1", u8("サンプルホース"),
                           kHorse, QStringLiteral("20240330") + kHorse, "53.2_39.1_25.5_12.5"}));
    // After the summary comes the raw HaronTime4, then each lap from LapTime4 down as a formatted
    // and raw pair, such as 14.1 and 141.
    EXPECT_EQ(row.mid(11, 9), QStringList({"0532", "14.1", "141", "13.6", "136", "13.0", "130", "12.5", "125"}));
    EXPECT_EQ(hc->grid->Cells(5, 3), u8("美浦"));

    TUmaTrainingTab* wc = w->wcTab;
    // One data row under the header, which is the 2024-03-10 row stored with false.
    ASSERT_EQ(wc->grid->RowCount(), 2);
    EXPECT_EQ(wc->grid->Cells(5, 1), u8("栗東C"));
    EXPECT_EQ(wc->grid->Cells(6, 1), u8("11C"));
    // Column 7 of this tab gets width -1.
    EXPECT_EQ(wc->grid->ColWidths(7), -1);
    EXPECT_EQ(wc->grid->Cells(5, 0), u8("ｺｰｽ"));
}

TEST_F(TrainingTabTest, FetchOverAYearEndReadsOnlyTheMonthsOfTheRange)
{
    // The 12-05 and 02-15 rows fall outside the range set below, so only the two middle rows may
    // be listed.
    for (const char* d : {"20231205", "20231225", "20240105", "20240215"})
        storeTraining(true, d, "0700", kHorse, {});
    TfrUmaRes* w = open("結果", "");
    ASSERT_TRUE(w);
    TUmaTrainingTab* hc = w->hcTab;
    hc->dtpFrom->setDate(QDate(2023, 12, 20));
    hc->dtpTo->setDate(QDate(2024, 1, 10));
    // The click fetches to the end before returning, so the grid and progress bar can be checked
    // right after.
    hc->btnGet->click();
    EXPECT_EQ(column(hc->grid, 1), QStringList({"20240105", "20231225"}));
    EXPECT_EQ(hc->stxtNum->text(), u"2");
    // The December and January files are read, February's is not counted.
    EXPECT_EQ(Training_Month_Files(TrainingKind::Slope, QDate(2023, 12, 20), QDate(2024, 1, 10)).size(), 3);
    // The progress maximum equals the number of month files and ends at that number.
    EXPECT_EQ(hc->pgc->maximum(), 3);
    EXPECT_EQ(hc->pgc->value(), 3);
    // Once a fetch is done, Get is enabled again and the stop button is hidden.
    EXPECT_TRUE(hc->btnGet->isEnabled());
    EXPECT_FALSE(hc->btnEsc->isVisible());

    // A range that ends before it starts is ignored.
    hc->dtpFrom->setDate(QDate(2024, 2, 1));
    // From is now after To, so nothing is fetched and the grid keeps its two rows.
    hc->btnGet->click();
    EXPECT_EQ(hc->stxtNum->text(), u"2");

    // Nothing in the range: one empty row and the count 0.
    hc->dtpFrom->setDate(QDate(2022, 1, 1));
    hc->dtpTo->setDate(QDate(2022, 2, 1));
    hc->btnGet->click();
    // An empty result still leaves one blank data row under the header.
    EXPECT_EQ(hc->grid->RowCount(), 2);
    EXPECT_EQ(hc->grid->Cells(0, 1), QString());
    EXPECT_EQ(hc->stxtNum->text(), u"0");
}

TEST_F(TrainingTabTest, AStoppedReadKeepsTheRowsReadSoFar)
{
    for (const char* d : {"20240105", "20240115", "20240125"}) // one file each
        storeTraining(true, d, "0700", kHorse, {});
    const QStringList files = Training_Month_Files(TrainingKind::Slope, QDate(2024, 1, 1), QDate(2024, 1, 31));
    ASSERT_EQ(files.size(), 3);
    // Asked before every file and line: stop at the third question (the second file).
    int asked = 0, read = 0;
    // The first question comes before file 1, the second before its only line, whose row is kept,
    // and the third before file 2 returns false. The read ends with one row, and the done-callback
    // has run once.
    const std::vector<QStringList> rows = Rd_Uma_Training(
        TrainingKind::Slope, files, kHorse, u8("名"), 20240101, 20240131, [&] { return ++asked < 3; }, [&] { ++read; });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], u"20240105");
    EXPECT_EQ(read, 1);
}

TEST_F(TrainingTabTest, HeaderSortsAfterOpeningAndAfterAFetch)
{
    for (const char* d : {"20240510", "20240520", "20240515"})
        storeTraining(true, d, "0700", kHorse, {});
    TfrUmaRes* w = open("通常", "20240526");
    ASSERT_TRUE(w);
    TUmaTrainingTab* hc = w->hcTab;
    // Only three rows, all on 07:00, so the order is decided by date alone.
    EXPECT_EQ(column(hc->grid, 1), QStringList({"20240520", "20240515", "20240510"}));
    // Right after opening the state is column 0 descending: the first click sorts ascending.
    hc->gridDblClick(0, 0);
    EXPECT_EQ(column(hc->grid, 1), QStringList({"20240510", "20240515", "20240520"}));
    EXPECT_EQ(hc->lbl_SrtAsc->text(), u"TRUE");
    hc->gridDblClick(0, 0);
    EXPECT_EQ(column(hc->grid, 1), QStringList({"20240520", "20240515", "20240510"}));
    // After a fetch the state is column 0 ascending though the rows are newest first.
    hc->btnGet->click();
    EXPECT_EQ(hc->lbl_ClNum->text(), u"0");
    EXPECT_EQ(hc->lbl_SrtAsc->text(), u"TRUE");
    hc->gridDblClick(0, 0);
    EXPECT_EQ(column(hc->grid, 1), QStringList({"20240520", "20240515", "20240510"}));
    EXPECT_EQ(hc->lbl_SrtAsc->text(), u"FALSE");
    // Another column starts ascending; a data row does nothing.
    hc->gridDblClick(2, 0);
    EXPECT_EQ(hc->lbl_ClNum->text(), u"2");
    EXPECT_EQ(hc->lbl_SrtAsc->text(), u"TRUE");
    EXPECT_EQ(column(hc->grid, 3), QStringList({"1", "3", "5"}));
    // Row 1 is a data row, so the sort state stays on column 2.
    hc->gridDblClick(0, 1);
    EXPECT_EQ(hc->lbl_ClNum->text(), u"2");
}

TEST_F(TrainingTabTest, WeekendCellsArePaintedBlueAndRed)
{
    // Listed newest first, so row 1 is Sunday, row 2 Saturday and row 3 Friday.
    for (const char* d : {"20240524", "20240525", "20240526"}) // Friday, Saturday, Sunday
        storeTraining(true, d, "0700", kHorse, {});
    TfrUmaRes* w = open("通常", "20240526");
    ASSERT_TRUE(w);
    // The page holding the slope grid is made current before its viewport is grabbed.
    w->pgcUList->setCurrentWidget(w->TabSheet4);
    StringGrid* g = w->hcTab->grid;
    // These asserts pin the row order first, so a colour failure cannot come from a sort failure.
    ASSERT_EQ(g->Cells(2, 1), u8("[日]"));
    ASSERT_EQ(g->Cells(2, 2), u8("[土]"));
    ASSERT_EQ(g->Cells(2, 3), u8("[金]"));
    // CellRect is used directly on this image, so cell rectangles and the grab share viewport
    // coordinates.
    const QImage img = g->viewport()->grab().toImage();
    // True if any single pixel of the weekday cell matches, so coloured text alone is enough.
    auto has = [&](int row, auto pred) {
        const QRect r = g->CellRect(2, row);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (pred(img.pixelColor(x, y)))
                    return true;
        return false;
    };
    // The thresholds are loose so that anti-aliased pixels of the colour still count.
    auto blue = [](const QColor& c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; };
    auto red = [](const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
    EXPECT_TRUE(has(1, red));
    EXPECT_FALSE(has(1, blue));
    EXPECT_TRUE(has(2, blue));
    EXPECT_FALSE(has(2, red));
    EXPECT_FALSE(has(3, red) || has(3, blue));
}

// ---- training videos ----

TEST(TrainingVideoList, EntriesFromJoinedChunks)
{
    using R = ScriptedJVLink;
    // Rd_Mv_List joins every read chunk and cuts the result into 18-character entries, an 8-digit
    // date and a 10-digit KettoNum. Trailing blanks are dropped, the first blank entry ends the
    // list, and a read error discards every entry read before it. There is always one JVMVOpen
    // first and exactly one JVClose, as the last call.
    struct Case {
        const char* what;
        QList<R::ReadAnswer> reads;
        QStringList entries;
    } cases[] = {
        {"chunks cut anywhere",
         {R::record("20240501201910"), R::record("4567202405022019"), R::record("104567")},
         {"202405012019104567", "202405022019104567"}},
        {"trailing blanks", {R::record("202405012019104567202405022019104567   ")},
         {"202405012019104567", "202405022019104567"}},
        {"the first empty chunk ends the list",
         {R::record("202405012019104567                  202405032019104567")}, {"202405012019104567"}},
        {"an empty first chunk gives none", {R::record("                  202405032019104567")}, {}},
        {"a read error drops what was read", {R::record("202405012019104567"), R::code(-502)}, {}},
    };
    for (const Case& c : cases) {
        // A fresh JVLink for each case, so the call log holds only that case's calls.
        ScriptedJVLink jv;
        jv.mvReads = c.reads;
        const MvListRead read = Rd_Mv_List(jv, QStringLiteral("13"), {QString::fromLatin1(kHorse)});
        EXPECT_EQ(read.entries, c.entries) << c.what;
        EXPECT_EQ(jv.calls.first(), QStringLiteral("JVMVOpen 13 ") + kHorse) << c.what;
        EXPECT_EQ(jv.calls.filter(QStringLiteral("JVClose")).size(), 1) << c.what;
        EXPECT_EQ(jv.calls.last(), u"JVClose") << c.what;
    }

    // A second key is tried only after -1, with a close between.
    ScriptedJVLink jv;
    // JVMVOpen answers -1 for the first key and 0 for the second.
    jv.codes[QStringLiteral("JVMVOpen")] = {-1, 0};
    jv.mvReads = {R::record("202405252019104567")};
    const MvListRead read = Rd_Mv_List(jv, QStringLiteral("11"), {"20240525", "20240526"});
    EXPECT_EQ(read.entries.size(), 1);
    // The second JVMVRead comes after the scripted record and ends the list.
    EXPECT_EQ(jv.calls, QStringList({"JVMVOpen 11 20240525", "JVClose", "JVMVOpen 11 20240526", "JVMVRead",
                                     "JVMVRead", "JVClose"}));
}

TEST(TrainingVideoList, MessageTexts)
{
    // The retry line is appended after a CRLF, and only to the download and data errors.
    const QString again = QStringLiteral("\r\n映像一覧取得を再度行ってください。");
    // In the first code, 0 and -1 give no text, -504 the maintenance text, and any other value its
    // number. With a first code of 0, the second code gives the download or bad-data text plus the
    // retry line, or else its number.
    struct Case {
        int r1, r2;
        QString text;
    } cases[] = {
        {0, 0, QString()},
        {-1, 0, QString()},
        {-504, 0, u8("サーバーメンテナンス中です。")},
        {-100, 0, u8("エラー番号 [-100]")},
        {0, -502, u8("ダウンロードに失敗しました。") + again},
        {0, -402, u8("ダウンロードしたデータが異常です。") + again},
        {0, -403, u8("ダウンロードしたデータが異常です。") + again},
        {0, -7, u8("エラー番号 [-7]")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mv_List_Message(c.r1, c.r2), c.text) << c.r1 << " " << c.r2;
}

TEST_F(TrainingTabTest, VideoTabListsThePlaysAndReportsErrors)
{
    // Must be set before opening, since it decides whether the fetch button is enabled.
    gRaceVtr = true;
    TfrUmaRes* w = open("結果", "");
    ASSERT_TRUE(w);
    TUmaVideoTab* mv = w->mvTab;
    EXPECT_TRUE(mv->btnMvlstGet->isEnabled());
    // Header plus one blank row, because nothing is read when the window opens.
    EXPECT_EQ(mv->stgChMovList->RowCount(), 2); // nothing fetched at opening
    // Cleared so that the JVClose count below covers only this fetch.
    jvlink->calls.clear();
    // The 34-character chunk and the 2-character chunk join into exactly two 18-character entries.
    jvlink->mvReads = {ScriptedJVLink::record("2024050120191045672024050820191045")};
    jvlink->mvReads << ScriptedJVLink::record("67");
    // Captures every message box, so its text and icon can be checked without a dialog blocking
    // the test.
    MessageBoxInterceptor boxes;
    mv->btnMvlstGet->click();
    EXPECT_EQ(mv->stxtMvNum->text(), u"2");
    EXPECT_EQ(mv->stgChMovList->model().rowCells(2),
              QStringList({"2024.05.08", "20240508", u8("サンプルホース"), kHorse, QStringLiteral("20240508") + kHorse}));
    EXPECT_EQ(jvlink->calls.filter(QStringLiteral("JVClose")).size(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Right-click then the pop-up item plays; -1 and other codes show their boxes.
    jvlink->codes[QStringLiteral("JVMVPlayWithType")] = {-1, -9, 0};
    const QRect cell = mv->stgChMovList->CellRect(0, 1);
    // A right-click on row 1 stores that row's date+KettoNum key in gOpnPopKey and puts its dotted
    // date into the menu item.
    mv->stgChMovListMouseDown(Qt::RightButton, cell.center().x(), cell.center().y());
    EXPECT_EQ(gOpnPopKey, QStringLiteral("20240501") + kHorse);
    EXPECT_EQ(mv->pmnPlayCHVTR->text(), u8("調教映像を再生 [2024.05.01] (&R)"));
    // Hidden here so the later check that an empty row pops nothing up cannot pass or fail because
    // of this popup.
    mv->PopupMenu2->hide();
    mv->pmnPlayCHVTRClick();
    mv->pmnPlayCHVTRClick();
    mv->pmnPlayCHVTRClick();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, u8("該当する映像データがありません。"));
    // Unlike the list message, the play error has no space before the bracket.
    EXPECT_EQ(boxes.shown()[1].text, u8("エラー番号[-9]"));
    EXPECT_TRUE(jvlink->calls.contains(QStringLiteral("JVMVPlayWithType 11 20240501") + kHorse));

    // A failed download: its two-line box and no rows.
    jvlink->mvReads = {ScriptedJVLink::code(-502)};
    // The -502 read empties the list back to one blank row and shows Mv_List_Message(0, -502) with
    // the error icon.
    mv->btnMvlstGet->click();
    EXPECT_EQ(mv->stxtMvNum->text(), u"0");
    EXPECT_EQ(mv->stgChMovList->RowCount(), 2);
    EXPECT_EQ(mv->stgChMovList->Cells(0, 1), QString());
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[2].text, u8("ダウンロードに失敗しました。\r\n映像一覧取得を再度行ってください。"));
    EXPECT_EQ(boxes.shown()[2].icon, MsgIcon::Error);

    // The empty row of an empty list pops nothing up.
    gOpnPopKey = QStringLiteral("before");
    const QRect empty = mv->stgChMovList->CellRect(0, 1);
    // Row 1 is now the blank row, so no key is taken and the popup stays hidden.
    mv->stgChMovListMouseDown(Qt::RightButton, empty.center().x(), empty.center().y());
    EXPECT_FALSE(mv->PopupMenu2->isVisible());
}

// With gRaceVtr off, the fetch button is disabled and the play item sends nothing to JV-Link.
TEST_F(TrainingTabTest, VideoCommandsAreOffWithoutRaceVideos)
{
    gRaceVtr = false;
    TfrUmaRes* w = open("結果", "");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->mvTab->btnMvlstGet->isEnabled());
    // A valid key is preset, so only gRaceVtr can stop the play.
    gOpnPopKey = QStringLiteral("20240501") + kHorse;
    jvlink->calls.clear();
    w->mvTab->pmnPlayCHVTRClick();
    // The substring also matches JVMVPlayWithType.
    EXPECT_TRUE(jvlink->calls.filter(QStringLiteral("JVMVPlay")).isEmpty());
}

} // namespace training_tab_test
