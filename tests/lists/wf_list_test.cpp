/*
 * Checks the WIN5 list built from stored WIN5 records, races and runners: the rows
 * `Ld_WFList_Rows` gives, the mark run that rates each race through a replaceable rater, the
 * grid's column sorts, and the window that ties these together. Each fixture stores the same data
 * in `SetUp`. The mark tests install `RecordingRater`, which logs every rating call and fills
 * `gWorkCols` the way a rating run would. The window tests then open `TfrWFList` from its menu and
 * drive it with clicks.
 */
#include "lists_fixture.h"

#include "rating/globals.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

#include <stdexcept>

namespace {

// Builds one fixed-layout record by field name, parses it into `gWFRec` and adds it under its year
// and month-day; `RaceInfo` and `PayInfo` are repeated fields filled by index, one per race and
// per payout entry.
void storeWF(const char* year, const char* monthDay, const char* kubun, const QList<const char*>& races,
             const QList<const char*>& payouts, const char* sold = "00000001000", const char* carry = "000000000000000")
{
    RecordBuilder b(WF_Layout());
    b.set("DataKubun", kubun).set("MakeDate", "20241101").set("Year", year).set("MonthDay", monthDay)
        .set("Hatsubai_Hyo", sold).set("COZanDaka", carry);
    for (int i = 0; i < races.size(); ++i)
        b.set("RaceInfo", races[i], i);
    for (int i = 0; i < payouts.size(); ++i)
        b.set("PayInfo", payouts[i], i);
    ASSERT_TRUE(Set_WF_Rec(b.bytes(), int(b.bytes().size()), gWFRec));
    ASSERT_TRUE(written(WinFivADD(QString::fromLatin1(year), QString::fromLatin1(monthDay))));
}

// Two WIN5 days of 2024 (the first with two winning combinations), one of 2023, one record that
// is not final; the first day's five races and some of their runners.
void storeWin5Year()
{
    // Race 1 gets every field the rater passes on, so its call can be checked whole; race 2 has no
    // `Ryakusyo6`, so its row name comes from its class codes.
    storeRace("20241103", "05", "11",
              {{"Ryakusyo6", "テスト１"}, {"TrackCD", "11"}, {"Kyori", "1600"}, {"SibaBabaCD", "1"}, {"JyuryoCD", "4"},
               {"SyubetuCD", "13"}, {"KigoCD", "000"}, {"GradeCD", "A"}, {"JyokenCD5", "999"}});
    storeRace("20241103", "08", "11", {{"SyubetuCD", "13"}, {"JyokenCD5", "005"}, {"TrackCD", "23"}, {"DirtBabaCD", "2"}});
    storeRace("20241103", "05", "10", {{"Ryakusyo6", "テスト３"}, {"TrackCD", "52"}, {"SibaBabaCD", "1"}, {"DirtBabaCD", "4"}});
    storeRace("20241103", "08", "12", {{"Ryakusyo6", "テスト４"}, {"TrackCD", "30"}});
    storeRace("20241103", "06", "11", {{"Ryakusyo6", "テスト５"}});
    storeRunner("20241103", "05", "11", "2020100001", {{"Umaban", "01"}, {"Ninki", "03"}});
    storeRunner("20241103", "08", "11", "2020100002", {{"Umaban", "02"}, {"Ninki", "12"}});
    storeRunner("20241103", "05", "10", "2020100003", {{"Umaban", "03"}, {"Ninki", "01"}});
    storeRunner("20241103", "06", "11", "2020100005", {{"Umaban", "05"}, {"Ninki", "05"}});
    // Row race keys are the date plus the first two and last two digits of each entry, as
    // "05040211" on 20241103 gives "202411030511"; the 20241117 and 2023 records reuse these
    // entries.
    const QList<const char*> races = {"05040211", "08040211", "05040210", "08040212", "06030211"};
    storeWF("2024", "1103", "3", races,
            {"01020304050012345670000000001", "06070009100005000000000000003"}, "12345678901", "000012345678901");
    storeWF("2024", "1110", "7", {"05040311", "08040311", "05040310", "08040312", "06030311"},
            {"11121314150000100000000000010"});
    // `DataKubun` "1" is the record that is not final, and it gives no row.
    storeWF("2024", "1117", "1", races, {"01020304050000100000000000010"});
    storeWF("2023", "1105", "7", races, {"01020304050000100000000000010"});
}

class Win5Store : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        storeWin5Year();
    }
};

TEST_F(Win5Store, OneRowPerPayoutEntry)
{
    // Years come newest first, and they include 2023 though its record is the only one that year.
    EXPECT_EQ(WF_Year_List(), QStringList({"2024", "2023"}));
    const std::vector<QStringList> rows = Ld_WFList_Rows(QStringLiteral("2024"));
    ASSERT_EQ(rows.size(), 3u);
    // The name a race gets with no stored race line, as the 20241110 races have.
    const QString noName = Cnv_Class_Short(QString(), QString(), QStringLiteral("20241110"));
    // Popularity is traced from the runners: the winners 01, 02, 03, 04 and 05 have `Ninki` 03, 12
    // and 01, no runner line for 04 (so 0), and 05. That gives " 3-12- 1- 0- 5", their sum 21 and
    // the packed "0312010005". The last two columns, for marks and key, start empty.
    const QStringList first = {"3", "2024.11.03", "20241103", " 1- 2- 3- 4- 5", "1,234,567円", "1234567", "1票", "1",
                               "12,345,678,901票", "12345678901", "12,345,678,901円", "12345678901",
                               " 3-12- 1- 0- 5", "21", "0312010005",
                               "テスト１", "202411030511", "３上1勝ｸﾗｽ", "202411030811", "テスト３", "202411030510",
                               "テスト４", "202411030812", "テスト５", "202411030611", "", ""};
    EXPECT_EQ(rows[0], first);
    // The same day's second combination: a winner without a runner line is "0", a horse number 0
    // has no popularity.
    EXPECT_EQ(rows[1].mid(0, 15), QStringList({"3", "2024.11.03", "20241103", " 6- 7- 0- 9-10", "500,000円", "500000",
                                               "3票", "3", "12,345,678,901票", "12345678901", "12,345,678,901円",
                                               "12345678901", " 0- 0-  - 0- 0", "0", "0000000000"}));
    // The row of 20241110, whose races are not stored, keeps the race key and takes the no-name
    // class text.
    EXPECT_EQ(rows[2][2] + rows[2][15] + rows[2][16], QStringLiteral("20241110") + noName + "202411100511");
    EXPECT_TRUE(Ld_WFList_Rows(QStringLiteral("2022")).empty());
}

// A stand-in for the rating run: the marks of each race's runners, and every call recorded.
struct RecordingRater {
    // One entry per rating call, its thirteen arguments joined with '|'.
    QStringList calls;
    QHash<QString, QList<QPair<QString, QString>>> runners; // race key -> (horse number, mark)
    QString failing;                                        // a race key whose rating throws
    // Runs before the failure check, so the window test can request a stop from inside a rating.
    std::function<void()> onCall;

    RaceRater rater()
    {
        return [this](const QString& id, const QString& y, const QString& md, const QString& j, const QString& r,
                      const QString& course, const QString& going, const QString& jyoken, const QString& grade,
                      const QString& jyuryo, const QString& syubetu, const QString& kigo, const QString& name) {
            calls << QStringList{id, y, md, j, r, course, going, jyoken, grade, jyuryo, syubetu, kigo, name}.join(u'|');
            if (onCall)
                onCall();
            if (y + md + j + r == failing)
                throw std::runtime_error("no runner file");
            // Starts `kRaceCols` empty columns on every call, so one race's runners never carry
            // into the next. Column 0 gets the marks and column 2 the matching horse numbers.
            gWorkCols = QList<QStringList>(kRaceCols);
            for (const auto& [uma, mark] : runners.value(y + md + j + r)) {
                gWorkCols[0] << mark;
                gWorkCols[2] << uma;
            }
        };
    }
};

void setMarks()
{
    // Index 0 is never copied; marks 1 to 8 go to `gYsMark` in this order, so ◎ is mark 1.
    const char* marks[] = {"", "◎", "○", "▲", "△", "×", "☆", "＊", "注"};
    for (int k = 1; k <= 8; ++k)
        gYsMark[k] = QString::fromUtf8(marks[k]);
}

RecordingRater firstDayMarks()
{
    RecordingRater r;
    r.runners[QStringLiteral("202411030511")] = {{"01", "◎"}, {"02", ""}, {"03", "▲"}};
    r.runners[QStringLiteral("202411030811")] = {{"02", "○"}, {"07", "注"}};
    r.runners[QStringLiteral("202411030510")] = {{"03", ""}};
    // "Ｘ" is not among `setMarks`' symbols.
    r.runners[QStringLiteral("202411030812")] = {{"04", "Ｘ"}};
    // The fifth race's rating throws.
    r.failing = QStringLiteral("202411030611");
    return r;
}

TEST_F(Win5Store, MarksCodesAndKeysRatingEachRaceOnce)
{
    setMarks();
    RecordingRater rec = firstDayMarks();
    const std::vector<QStringList> rows = Ld_WFList_Rows(QStringLiteral("2024"));
    WFMarkRun run(rec.rater());
    const struct {
        int row;
        const char* marks;
        const char* key;
    } cases[] = {
        // ◎ 01, ○ 02, no mark, a symbol that is no configured mark; race 5 fails and adds nothing.
        {0, "◎○－Ｘ", "701029999"},
        // Winner 06 and horse number 0 are not in their races' sets.
        {1, "注", "808"},
        // Races without any runners.
        {2, "", "9"},
    };
    for (const auto& c : cases) {
        const QStringList& r = rows[size_t(c.row)];
        const WFMarkRun::Marks m = run.rowMarks(r[3], {r[16], r[18], r[20], r[22], r[24]});
        EXPECT_EQ(m.marks, QString::fromUtf8(c.marks)) << c.row;
        EXPECT_EQ(m.key, QString::fromUtf8(c.key)) << c.row;
    }
    // The ten calls are both days' five races; the second row shares the first row's races and
    // rates none again.
    EXPECT_EQ(rec.calls.size(), 10); // five races a day, each rated once
    EXPECT_EQ(run.racesRated(), 10);
    EXPECT_EQ(rec.calls[0], QStringLiteral("frmWFList|2024|1103|05|11|芝1600|良|999|A|4|13|000|テスト１"));
    EXPECT_EQ(rec.calls[1].section(u'|', 5, 6), QStringLiteral("ダ|稍")); // no distance stored
    EXPECT_EQ(rec.calls[2].section(u'|', 6, 6), QStringLiteral("不")); // obstacle race on track 52: dirt going
    EXPECT_EQ(rec.calls[3].section(u'|', 6, 6), QStringLiteral("--")); // surface ??
}

TEST_F(Win5Store, SortsAndTheInvertedMarkOrder)
{
    const std::vector<QStringList> rows = Ld_WFList_Rows(QStringLiteral("2024"));
    StringGridModel grid;
    grid.setColCount(kWFCols);
    grid.setRowCount(2);
    grid.setFixedRows(1);
    Put_Grid_Rows(grid, rows);
    grid.setRowCount(grid.RowCount() + 1);
    const QStringList keys = {"701029999", "808", "9"};
    for (int r = 0; r < 3; ++r)
        grid.setCells(26, r + 1, keys[r]);
    grid.setCells(3, 4, QStringLiteral("unmarked"));
    auto column = [&](int c) {
        QStringList out;
        for (int r = 1; r < grid.RowCount(); ++r)
            out << grid.Cells(c, r);
        return out;
    };
    // The mark column orders by the key column with its flag inverted: false puts the lowest key
    // first, with an empty key lowest. The added fourth row has no key.
    Srt_WFList(grid, {25, false});
    EXPECT_EQ(column(26), QStringList({"", "701029999", "808", "9"}));
    Srt_WFList(grid, {25, true});
    EXPECT_EQ(column(26), QStringList({"9", "808", "701029999", ""}));
    // With false, other columns order descending by their raw-value column, so the payout text of
    // column 4 orders by column 5 and the empty row goes last.
    Srt_WFList(grid, {4, false});
    EXPECT_EQ(column(5), QStringList({"1234567", "500000", "10000", ""}));
    // Ascending puts the empty value first, and "21" after the zeros, as numbers.
    Srt_WFList(grid, {12, true});
    EXPECT_EQ(column(13), QStringList({"", "0", "0", "21"}));
    Srt_WFList(grid, {8, false}); // tickets sold past 2^31 sort as numbers
    EXPECT_EQ(column(9).first(), QStringLiteral("12345678901"));
}

class Win5Window : public ListWindowTest {
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        storeWin5Year();
        setMarks();
        // The `SetUp` marks are set before the window opens.
        w = openFromMenu("mnuWFList", frWFList);
        ASSERT_NE(w, nullptr);
    }
    QPointer<TfrWFList> w;
};

TEST_F(Win5Window, LoadsTheNewestYearNewestFirstAndSortsByHeaders)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ＷＩＮ５一覧 - 2024年"));
    EXPECT_EQ(windowMenu().last()->text(), QStringLiteral("ＷＩＮ５一覧 - 2024年"));
    ASSERT_EQ(w->stgWFList->RowCount(), 4);
    // Newest first: 20241110's single row comes before 20241103's two.
    EXPECT_EQ(w->stgWFList->Cells(2, 1), QStringLiteral("20241110"));
    EXPECT_EQ(w->stgWFList->Cells(3, 2), QStringLiteral(" 1- 2- 3- 4- 5")); // payout-entry order within a day
    EXPECT_EQ(w->sortState(), (GridSort{1, false}));
    // A double-click on header row 0 sorts by that column; a second click on the same column
    // reverses it.
    dblClickCell(w, 4, 0);
    EXPECT_EQ(w->stgWFList->Cells(5, 1), QStringLiteral("1234567"));
    dblClickCell(w, 4, 0);
    EXPECT_EQ(w->stgWFList->Cells(5, 1), QStringLiteral("10000"));
    dblClickCell(w, 0, 0); // the hidden first column is never a header target
    EXPECT_EQ(w->sortState(), (GridSort{4, true}));
    // Another year resets the order to newest first.
    w->cboYear->setCurrentIndex(1);
    // Index 1 is 2023, since the year list runs newest first.
    w->cboYearSelect();
    EXPECT_EQ(w->sortState(), (GridSort{1, false}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ＷＩＮ５一覧 - 2023年"));
    // The header row plus 2023's one row.
    EXPECT_EQ(w->stgWFList->RowCount(), 2);
}

TEST_F(Win5Window, MarkRunFillsTheMarksAndAStopLeavesTheRestEmpty)
{
    RecordingRater rec = firstDayMarks();
    TfrWFList::markRater() = rec.rater();
    w->btnMarkPut->click();
    // Row 2 is 20241103's first combination, because 20241110 is row 1.
    EXPECT_EQ(w->stgWFList->Cells(25, 2) + w->stgWFList->Cells(26, 2), QStringLiteral("◎○－Ｘ701029999"));
    EXPECT_EQ(w->stgWFList->Cells(26, 1), QStringLiteral("9"));
    // One step per row, three rows.
    EXPECT_EQ(w->ProgressBar1->value(), 3);
    dblClickCell(w, 25, 0); // the first click puts the best-marked rows first
    EXPECT_EQ(w->stgWFList->Cells(26, 1), QStringLiteral("701029999"));

    // A stop during the first row: that row is finished, the rest stay empty; all is usable again.
    rec.calls.clear();
    // The stop is requested on the first rating call.
    rec.onCall = [&] { w->requestStop(); };
    w->btnMarkPut->click();
    EXPECT_FALSE(w->stgWFList->Cells(26, 1).isEmpty());
    EXPECT_EQ(w->stgWFList->Cells(26, 2), QString());
    EXPECT_EQ(w->stgWFList->Cells(26, 3), QString());
    EXPECT_TRUE(w->btnMarkPut->isEnabled());
    EXPECT_TRUE(w->cboYear->isEnabled());
    EXPECT_TRUE(w->btnClose->isEnabled());
    EXPECT_TRUE(w->stgWFList->isEnabled());
    EXPECT_FALSE(w->brnMkCancel->isVisible());
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());
}

TEST_F(Win5Window, DoubleClicksOpenTheWin5WindowUnderALockAndRaceCards)
{
    QPointer<TfrGrcList> other = openFromMenu("mnuGrdList", frGrcList);
    QStringList opened;
    // Records the day passed through `gOpnRaceDate`, whether the other list window was disabled
    // while the WIN5 window opened, and whether the list window owns it.
    TfrTop::setWindowOpener(QStringLiteral("TfrWinF"), [&](TfrTop&, QWidget* owner) {
        opened << gOpnRaceDate + (other->isEnabled() ? " unlocked" : " locked") + (owner == w ? " owned" : "");
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrMain"), [&](TfrTop&, QWidget* owner) {
        opened << gOpnShuMode + gOpnRaceDate + gOpnJyoCD + gOpnRaceNum;
        // Gives the race card a child window owned by the list, as the real opener would.
        new TMdiChild(owner, QStringLiteral("frMain"));
    });
    // Both cells are in row 2, the 20241103 row.
    dblClickCell(w, 6, 2);  // 的中数
    dblClickCell(w, 19, 2); // 第３Ｒ
    EXPECT_EQ(opened, QStringList({"20241103 locked owned", "過去202411030510"}));
    // The lock ends once the WIN5 window is open.
    EXPECT_TRUE(other->isEnabled());

    // Right-click: the race columns only.
    const QRect race = w->stgWFList->CellRect(15, 2);
    // Column 15 is race 1's name; the right-click sets the popup's race key and caption from that
    // race.
    w->stgWFListMouseDown(Qt::RightButton, race.center().x(), race.center().y());
    w->popup->PopupMenu1->hide();
    EXPECT_EQ(gOpnPopKey, QStringLiteral("202411030511"));
    EXPECT_EQ(w->popup->pmnOpnShu->text(), QStringLiteral("出馬表を開く       [20241103.東京11R.テスト１] (&S)"));
    // Cleared so the next check shows that the date column sets no key.
    gOpnPopKey.clear();
    const QRect date = w->stgWFList->CellRect(1, 2);
    w->stgWFListMouseDown(Qt::RightButton, date.center().x(), date.center().y());
    EXPECT_EQ(gOpnPopKey, QString());
}

} // namespace
