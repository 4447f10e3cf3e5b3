/*
 * Tests the race search in three layers. The first is the condition checks of RceSchScan against
 * single race lines built from one base race, plus the range warnings. The second is scans over
 * stored race files: their row texts, sort orders, stop callback and which files count. The third
 * is the search window, opened from the top window's menu with the period set to May 2024 and
 * driven by buttons, keys and mouse clicks, checking the grid, message boxes, popup captions and
 * JV-Link calls. Store fixtures write races and runners before each test, and raLine turns a field
 * list into one race line.
 */
#include "lists_fixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QFileInfo>
#include <QMenu>
#include <QTest>

#include <functional>

namespace {

// A JRA turf 1600 m race that passes every box, on 2024-05-05 at 東京, race 11.
const Fields kBase = {{"SyubetuCD", "13"},  {"JyokenCD5", "999"}, {"GradeCD", "A"},       {"KigoCD", "000"},
                      {"JyuryoCD", "4"},    {"Kyori", "1600"},    {"TrackCD", "11"},      {"SyussoTosu", "16"},
                      {"SibaBabaCD", "1"},  {"DirtBabaCD", "3"},  {"TenkoCD", "1"},       {"Hondai", "テスト記念"},
                      {"Ryakusyo10", "テスト記念"}, {"Ryakusyo6", "キネン"}};

// Appends the overrides after kBase. The cases rely on the later entry of a field taking effect,
// as Kyori 1150 fails a 1200 minimum although kBase says 1600.
Fields over(Fields fields)
{
    Fields all = kBase;
    all.insert(all.end(), fields.begin(), fields.end());
    return all;
}

// Every case starts from conditions that accept all of 2024, changes one box group through its
// edit, and checks passes() on a single race line built from kBase plus the case's fields.
TEST(RaceSearchConditions, EveryBoxGroupAgainstRaceLines)
{
    using Edit = std::function<void(RceSchConds&)>;
    const Edit none = [](RceSchConds&) {};
    const struct {
        const char* what;
        Fields fields;
        Edit edit;
        bool passes;
    } cases[] = {
        {"the base race", {}, none, true},
        {"results of race day", {{"DataKubun", "6"}}, none, true},
        {"not yet final", {{"DataKubun", "5"}}, none, false},
        {"local results", {{"DataKubun", "A"}}, none, false},
        {"before the period", {}, [](RceSchConds& c) { c.fromDate = 20240506; }, false},
        {"last day included", {}, [](RceSchConds& c) { c.toDate = 20240505; }, true},
        {"全場 is the ten JRA courses", {{"JyoCD", "44"}}, none, false},
        {"全場 includes 小倉", {{"JyoCD", "10"}}, none, true},
        {"a typed local name", {{"JyoCD", "44"}}, [](RceSchConds& c) { c.jyoCD = RceSch_JyoCode(QStringLiteral(" 大井 ")); }, true},
        {"another racecourse", {}, [](RceSchConds& c) { c.jyoCD = RceSch_JyoCode(QStringLiteral("中山")); }, false},
        {"an unknown name", {}, [](RceSchConds& c) { c.jyoCD = RceSch_JyoCode(QStringLiteral("火星")); }, false},
        {"a half-width fragment of Hondai", {}, [](RceSchConds& c) { c.name = RceSch_NameText(QStringLiteral("ﾃｽﾄ")); }, true},
        {"a fragment of Ryakusyo6 only", {}, [](RceSchConds& c) { c.name = RceSch_NameText(QStringLiteral("ｷﾈﾝ")); }, true},
        {"a fragment of no name", {}, [](RceSchConds& c) { c.name = RceSch_NameText(QStringLiteral("ﾀﾞｰﾋﾞｰ")); }, false},
        {"shorter than the range", {{"Kyori", "1150"}}, [](RceSchConds& c) { c.fromKyori = 1200; }, false},
        {"turf unticked", {}, [](RceSchConds& c) { c.surface[SurfTurf] = false; }, false},
        {"dirt ticked alone", {{"TrackCD", "23"}}, [](RceSchConds& c) { c.surface = {false, true, false}; }, true},
        {"surface ??", {{"TrackCD", "30"}}, none, false},
        {"3 and up jump race", {{"SyubetuCD", "18"}, {"TrackCD", "51"}}, [](RceSchConds& c) { c.age[AgeThreeUp] = false; }, false},
        {"another SyubetuCD", {{"SyubetuCD", "15"}}, none, false},
        {"1勝級 unticked", {{"JyokenCD5", "005"}, {"GradeCD", " "}}, [](RceSchConds& c) { c.cls[ClsOneWin] = false; }, false},
        {"3勝級 by number", {{"JyokenCD5", "016"}, {"GradeCD", " "}}, [](RceSchConds& c) { c.cls.fill(false); c.cls[ClsThreeWin] = true; }, true},
        {"listed alone", {{"GradeCD", "L"}}, [](RceSchConds& c) { c.cls.fill(false); c.cls[ClsListed] = true; }, true},
        {"open without grade", {{"GradeCD", " "}}, [](RceSchConds& c) { c.cls[ClsOpen] = false; }, false},
        {"jump G1 is Ｇ１", {{"GradeCD", "F"}, {"TrackCD", "51"}}, [](RceSchConds& c) { c.cls.fill(false); c.cls[ClsG1] = true; }, true},
        {"fillies only unticked", {{"KigoCD", "020"}}, [](RceSchConds& c) { c.sex[SexFilly] = false; }, false},
        {"colts and geldings", {{"KigoCD", "A10"}}, [](RceSchConds& c) { c.sex.fill(false); c.sex[SexColtGelding] = true; }, true},
        {"handicap unticked", {{"JyuryoCD", "1"}}, [](RceSchConds& c) { c.weight[WgtHande] = false; }, false},
        {"track 52 by its dirt going", {{"TrackCD", "52"}, {"DirtBabaCD", "4"}}, [](RceSchConds& c) { c.going = {false, true, true, true}; }, true},
        {"track 52 not by turf", {{"TrackCD", "52"}, {"DirtBabaCD", "4"}}, [](RceSchConds& c) { c.going[GoingFuryo] = false; }, false},
        {"track 51 by its turf going", {{"TrackCD", "51"}, {"DirtBabaCD", "4"}}, [](RceSchConds& c) { c.going[GoingFuryo] = false; }, true},
        {"going outside 1 to 4", {{"SibaBabaCD", "0"}}, none, false},
        {"race number above the range", {}, [](RceSchConds& c) { c.toRace = 10; }, false},
        {"field size above the range", {}, [](RceSchConds& c) { c.toTosu = 15; }, false},
    };
    for (const auto& c : cases) {
        RceSchConds conds = RceSchConds::everything(20240101, 20241231);
        c.edit(conds);
        EXPECT_EQ(RceSchScan(conds).passes(raLine(over(c.fields))), c.passes) << c.what;
    }
}

// An empty string means no warning. A day count of 0 is a one-day search and passes, while -1
// fails. Race numbers 4 to 2 and field sizes 9 to 7 fail because the start is above the end.
TEST(RaceSearchConditions, RangeWarnings)
{
    const struct {
        qint64 days;
        int frRc, toRc, frSh, toSh;
        const char* warning;
    } cases[] = {
        {0, 0, 11, 0, 17, ""},
        {-1, 0, 11, 0, 17, "開始日と終了日を正しく指定してください"},
        {3, 4, 2, 0, 17, "レース番号の範囲を正しく指定してください"},
        {3, 0, 11, 9, 7, "出走頭数の範囲を正しく指定してください"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chk_RceSch_Ranges(c.days, c.frRc, c.toRc, c.frSh, c.toSh), QString::fromUtf8(c.warning)) << c.days;
}

// Stores two races on 2024-05-05 at racecourse code 05, races 11 and 12, and one on 2024-04-07 at
// code 06. Only race 11 gets runners, one 2nd and one winner.
class RaceSearchStore : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        storeRace("20240505", "05", "11",
                  over({{"Ryakusyo6", "テスト記"}, {"TenkoCD", "4"}, {"HaronTimeS3", "345"}, {"HaronTimeS4", "470"},
                        {"HaronTimeL3", "350"}}));
        storeRace("20240505", "05", "12",
                  over({{"Ryakusyo6", ""}, {"SyubetuCD", "12"}, {"JyokenCD5", "703"}, {"GradeCD", " "},
                        {"Kyori", "1700"}, {"TrackCD", "24"}, {"DirtBabaCD", "2"}, {"TenkoCD", "6"},
                        {"HaronTimeS3", "360"}, {"HaronTimeS4", "485"}, {"HaronTimeL3", "000"}, {"SyussoTosu", "8"}}));
        storeRace("20240407", "06", "01", over({{"HaronTimeS3", "000"}}));
        storeRunner("20240505", "05", "11", "2020100001",
                    {{"KakuteiJyuni", "02"}, {"Umaban", "03"}, {"Bamei", "ニバンテ"}});
        storeRunner("20240505", "05", "11", "2020100002",
                    {{"KakuteiJyuni", "01"}, {"Umaban", "07"}, {"Bamei", "カチウマ"}, {"SexCD", "2"}, {"Barei", "4"},
                     {"Time", "1333"}, {"HaronTimeL3", "339"}, {"Jyuni1c", "03"}, {"Jyuni2c", "02"},
                     {"Jyuni3c", "00"}, {"Jyuni4c", "01"}});
    }
    // Lists the RA files of the years of both dates (20240101 / 10000 = 2024) and passes a stop
    // callback that always goes on.
    static std::vector<QStringList> search(const RceSchConds& c)
    {
        return Exe_RceSch_Scan(c, Mk_RA_FileList(c.fromDate / 10000, c.toDate / 10000), [](int) { return true; });
    }
};

TEST_F(RaceSearchStore, RowTextsWinnersAndFurlongTimes)
{
    RceSchScan scan(RceSchConds::everything(20240101, 20241231));
    for (const RaFile& f : Mk_RA_FileList(2024, 2024))
        scan.Add_RA_Hits(f);
    // One runner file per day and racecourse, however many races of it are found.
    EXPECT_EQ(scan.runnerFilesRead(), 2);
    // Keyed by date, racecourse code and race number, e.g. 20240505 + 05 + 11 = 202405050511.
    std::map<QString, QStringList> byKey;
    for (const QStringList& r : scan.rows())
        byKey[r[0] + r[2] + r[3]] = r;
    ASSERT_EQ(byKey.size(), 3u);

    const QStringList& g1 = byKey.at(QStringLiteral("202405050511"));
    // The winner's own last three furlongs, stored as 339, show as 33.9, and the race's 345 and
    // 350 show as 34.5 and 35.0. The winner's third-corner place 00 shows as ** in 02**01.
    const QStringList expectedG1 = {"20240505", "東京",  "05",   "11",         "テスト記(G1)", "芝1600", "ｺｻ", "4",
                                    "良",       "1",     "16",   "07",         "カチウマ",     "2020100002", "牝4",
                                    "2",        "4",     "1333", "933",        "02**01",       "33.9",   "34.5",
                                    "35.0"};
    EXPECT_EQ(g1, expectedG1);

    // No winner; 1700 m averages the first three and four furlongs: (485 - 360) / 2 + 360 = 422.5.
    const QStringList& maiden = byKey.at(QStringLiteral("202405050512"));
    // Race 12 has no runners, so every winner column stays empty. The 422.5 tenths of a second
    // show rounded as 42.3, and HaronTimeL3 000 shows as --.-.
    const QStringList expectedMaiden = {"20240505", "東京", "05", "12", "３歳未勝利", "ダ1700", "ｺﾕ", "6", "稍", "2", "8",
                                        "",         "",     "",   "",   "",           "",       "",   "-100", "", "",
                                        "42.3",     "--.-"};
    EXPECT_EQ(maiden, expectedMaiden);
    // A HaronTimeS3 of 000 gives --.- in column 21 as well.
    EXPECT_EQ(byKey.at(QStringLiteral("202404070601"))[21], QStringLiteral("--.-"));
}

TEST_F(RaceSearchStore, OrderAfterASearchAndHeaderSorts)
{
    const std::vector<QStringList> rows = search(RceSchConds::everything(20240101, 20241231));
    StringGridModel grid;
    grid.setColCount(kRceSchCols);
    grid.setRowCount(2);
    grid.setFixedRows(1);
    // Rows go below the fixed header row 0, so the helper reads from row 1.
    Put_Grid_Rows(grid, rows);
    auto column = [&](int c) {
        QStringList out;
        for (int r = 1; r < grid.RowCount(); ++r)
            out << grid.Cells(c, r);
        return out;
    };
    // The order after a search is by date first, so 04-07 race 01 comes before the two 05-05
    // races.
    Srt_RceSch_Found(grid);
    EXPECT_EQ(column(3), QStringList({"01", "11", "12"}));
    const struct {
        GridSort s;
        int col;
        QStringList expected;
    } steps[] = {
        {{0, false}, 3, {"12", "11", "01"}},
        {{1, true}, 2, {"05", "05", "06"}},
        {{10, true}, 10, {"16", "16", "8"}}, // every other column as text
        {{10, false}, 10, {"8", "16", "16"}},
    };
    for (const auto& s : steps) {
        // Each step sorts straight from the given state. Date descending puts the 05-05 races
        // first, and column 1 ascending puts both code 05 rows before the 06 row.
        Srt_RceSch(grid, s.s);
        EXPECT_EQ(column(s.col), s.expected) << s.s.col << s.s.asc;
    }
}

TEST_F(RaceSearchStore, AStopEndsTheScanAfterAFile)
{
    const RceSchConds c = RceSchConds::everything(20240101, 20241231);
    const std::vector<RaFile> files = Mk_RA_FileList(2024, 2024);
    ASSERT_EQ(files.size(), 2u); // April and May
    // The callback gets the number of files read so far and returns whether to go on. It is true
    // at 0 and false at 1, so only the April file is scanned.
    const std::vector<QStringList> rows = Exe_RceSch_Scan(c, files, [](int read) { return read < 1; });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], QStringLiteral("20240407"));
}

TEST_F(RaceSearchStore, OtherFilesAndATornLastLineListOnlyWholeLines)
{
    const QString folder = dataPath("RA/2024/");
    const QByteArray may = fileBytes(folder + "RA2024050.sdt");
    ASSERT_FALSE(may.isEmpty());
    // One whole line, of the layout's line length. Its first 300 bytes become a torn tail.
    const QByteArray firstLine = may.left(RA_Layout().lineLen());
    // The .txt copy and the upper-case .SDT copy hold the same races, yet neither appears in the
    // file list below.
    writeBytes(folder + "RA2024050.txt", may);
    writeBytes(folder + "RA2024051.SDT", may);
    // Appends a partial line to the real May file. The search over 2023 to 2025 still finds
    // exactly the three whole races.
    writeBytes(folder + "RA2024050.sdt", may + firstLine.left(300));
    const std::vector<RaFile> files = Mk_RA_FileList(2023, 2025);
    QStringList names;
    for (const RaFile& f : files)
        names << QFileInfo(f.path).fileName() + u':' + f.year;
    EXPECT_EQ(names, QStringList({"RA2024040.sdt:2024", "RA2024050.sdt:2024"}));
    EXPECT_EQ(search(RceSchConds::everything(20230101, 20251231)).size(), 3u);
}

// Stores a 05-05 race 11 with a winner and a 05-04 race 10 named ヨンテン without runners. It then
// opens the window from its menu and sets the period to all of May 2024.
class RaceSearchWindow : public ListWindowTest {
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        storeRace("20240505", "05", "11", over({{"Ryakusyo6", "テスト記"}}));
        storeRace("20240504", "05", "10", over({{"Ryakusyo6", "ヨンテン"}, {"Hondai", "ヨンテン"}, {"Ryakusyo10", ""}}));
        storeRunner("20240505", "05", "11", "2020100002", {{"KakuteiJyuni", "01"}, {"Umaban", "07"}, {"Bamei", "カチウマ"}});
        w = openFromMenu("mnuRceSch", frRceSch);
        w->dtpFromDate->setDate(QDate(2024, 5, 1));
        w->dtpToDate->setDate(QDate(2024, 5, 31));
    }
    QPointer<TfrRceSch> w;
};

TEST_F(RaceSearchWindow, WarningsChangeNothing)
{
    // Collects the message boxes the window raises so their text, caption and icon can be checked.
    MessageBoxInterceptor boxes;
    w->dtpToDate->setDate(QDate(2024, 4, 30));
    w->btnStart->click();
    w->dtpToDate->setDate(QDate(2024, 5, 31));
    // With the dates right again, race numbers from index 4 to index 2 raise the second warning.
    w->cboFrRc->setCurrentIndex(4);
    w->cboToRc->setCurrentIndex(2);
    w->btnStart->click();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("開始日と終了日を正しく指定してください"));
    EXPECT_EQ(boxes.shown()[0].caption, kAppCaption);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("レース番号の範囲を正しく指定してください"));
    // Neither warning runs a search: the grid stays hidden and the hit count stays empty.
    EXPECT_FALSE(w->stgRaceList->isVisible());
    EXPECT_EQ(w->stxtPickNum->text(), QString());
}

TEST_F(RaceSearchWindow, EnterSearchesAndTheGridShowsTheRowsInOrder)
{
    // Enter on a class box starts a search. Rows come in date order, 05-04 first, so row 2 is the
    // race with the winner.
    QTest::keyClick(w->chkClass[ClsG1], Qt::Key_Return);
    ASSERT_TRUE(w->stgRaceList->isVisible());
    EXPECT_EQ(w->stxtPickNum->text(), QStringLiteral("2"));
    EXPECT_EQ(w->stgRaceList->Cells(0, 1), QStringLiteral("20240504"));
    EXPECT_EQ(w->stgRaceList->Cells(12, 2), QStringLiteral("カチウマ"));
    EXPECT_EQ(w->sortState(), (GridSort{0, true}));
    EXPECT_TRUE(w->btnStart->isEnabled());
    EXPECT_FALSE(w->btnCancel->isEnabled());
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled()); // unlocked after the run

    // A half-width name in the name box; Enter there searches too.
    w->edtRName->setFocus();
    // A leading space and half-width kana still match the full-width ヨンテン.
    w->edtRName->setText(QStringLiteral(" ﾖﾝ"));
    QTest::keyClick(w->edtRName, Qt::Key_Return);
    EXPECT_EQ(w->stxtPickNum->text(), QStringLiteral("1"));
    EXPECT_EQ(w->stgRaceList->Cells(4, 1), QStringLiteral("ヨンテン(G1)"));
    // A search without hits leaves one empty row.
    w->edtRName->setText(QStringLiteral("ナイ"));
    w->btnStart->click();
    EXPECT_EQ(w->stxtPickNum->text(), QStringLiteral("0"));
    // A search with no hits keeps one data row under the header, with every cell empty.
    ASSERT_EQ(w->stgRaceList->RowCount(), 2);
    for (int c = 0; c < kRceSchCols; ++c)
        EXPECT_EQ(w->stgRaceList->Cells(c, 1), QString()) << c;
    // Both races are Ｇ１: without that box nothing is found.
    w->edtRName->clear();
    w->btnStart->click();
    EXPECT_EQ(w->stxtPickNum->text(), QStringLiteral("2"));
    w->chkClass[ClsG1]->setChecked(false);
    w->btnStart->click();
    EXPECT_EQ(w->stxtPickNum->text(), QStringLiteral("0"));
}

TEST_F(RaceSearchWindow, DistanceBoxesTakeDigitsOnly)
{
    w->cboFrom->setFocus();
    w->cboFrom->lineEdit()->clear();
    // Letters and the hyphen are dropped as they are typed, so 1a2-0x0 becomes 1200.
    QTest::keyClicks(w->cboFrom, QStringLiteral("1a2-0x0"));
    EXPECT_EQ(w->cboFrom->currentText(), QStringLiteral("1200"));
    QTest::keyClick(w->cboFrom, Qt::Key_Backspace);
    EXPECT_EQ(w->cboFrom->currentText(), QStringLiteral("120"));
}

TEST_F(RaceSearchWindow, SortedColumnIsTinted)
{
    w->btnStart->click();
    QCoreApplication::processEvents();
    StringGrid* g = w->stgRaceList;
    // Grabs the drawn viewport and samples each cell at its horizontal middle, two pixels below
    // its top edge.
    const QImage img = g->viewport()->grab().toImage();
    auto middle = [&](int c, int r) {
        const QRect rc = g->CellRect(c, r);
        return img.pixelColor(rc.left() + rc.width() / 2, rc.top() + 2);
    };
    // After a search the date column 0 is the sorted one, so only its data cells carry the tint.
    EXPECT_EQ(middle(0, 1), sortedColumnTint());
    EXPECT_NE(middle(1, 1), sortedColumnTint());
    EXPECT_NE(middle(0, 0), sortedColumnTint()); // the header is not tinted
    // A double-click on the header of column 1 sorts by that column, and the tint moves there.
    dblClickCell(w, 1, 0);
    const QImage after = g->viewport()->grab().toImage();
    const QRect rc = g->CellRect(1, 1);
    EXPECT_EQ(after.pixelColor(rc.left() + rc.width() / 2, rc.top() + 2), sortedColumnTint());
}

TEST_F(RaceSearchWindow, PopupCaptionsAndVideos)
{
    w->btnStart->click();
    QCoreApplication::processEvents();
    StringGrid* g = w->stgRaceList;
    // Clears the popup key, presses at the cell's centre and hides the popup again, so each call
    // shows only what that one press set.
    auto rightClick = [&](int c, int r, Qt::MouseButton b = Qt::RightButton) {
        gOpnPopKey.clear();
        const QRect rc = g->CellRect(c, r);
        w->stgRaceListMouseDown(b, rc.center().x(), rc.center().y());
        w->popup->PopupMenu1->hide();
    };
    rightClick(5, 1);
    rightClick(4, 0);
    rightClick(4, 2, Qt::LeftButton);
    EXPECT_EQ(gOpnPopKey, QString()); // outside columns 0 to 4, on the header, with the left button
    // None of these presses asks JV-Link about a video.
    EXPECT_TRUE(jvlink->calls.filter(QStringLiteral("JVMVCheck")).isEmpty());

    // With gRaceVtr on, a right-click on a data row asks JVMVCheck. An answer of 0 leaves play
    // disabled, and 1 enables it.
    gRaceVtr = true;
    jvlink->codes[QStringLiteral("JVMVCheck")] = {0};
    rightClick(4, 2);
    // Row 2 is 05-05 race 11, so the key joins year, month-day, racecourse code and race number.
    EXPECT_EQ(gOpnPopKey, QStringLiteral("202405050511"));
    EXPECT_EQ(gOpnPopYear + gOpnPopMonthDay + gOpnPopJyoCD + gOpnPopRaceNum, gOpnPopKey);
    EXPECT_EQ(w->popup->pmnPlayVTR->text(), QStringLiteral("レース動画を再生 [20240505.東京11R.テスト記(G1)] (&R)"));
    EXPECT_EQ(w->popup->pmnOpnShu->text(), QStringLiteral("出馬表を開く       [20240505.東京11R.テスト記(G1)] (&S)"));
    EXPECT_FALSE(w->popup->pmnPlayVTR->isEnabled()); // JV-Link has no video
    jvlink->codes[QStringLiteral("JVMVCheck")] = {1, 1};
    rightClick(0, 2);
    EXPECT_TRUE(w->popup->pmnPlayVTR->isEnabled());
    MessageBoxInterceptor boxes;
    // JVMVPlay failing with -504 raises the maintenance message.
    jvlink->codes[QStringLiteral("JVMVPlay")] = {-504};
    w->popup->pmnPlayVTR->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("サーバーメンテナンス中です"));
    // With gRaceVtr off, play is disabled again after the next right-click.
    gRaceVtr = false;
    rightClick(1, 2);
    EXPECT_FALSE(w->popup->pmnPlayVTR->isEnabled());

    QString cardKey;
    // Records gOpnShuPopup and the key at the moment TfrMain is opened, then opens a plain child
    // named frMain.
    TfrTop::setWindowOpener(QStringLiteral("TfrMain"), [&](TfrTop&, QWidget* owner) {
        cardKey = QString::number(gOpnShuPopup) + gOpnPopKey;
        new TMdiChild(owner, QStringLiteral("frMain"));
    });
    w->popup->pmnOpnShu->trigger();
    EXPECT_EQ(cardKey, QStringLiteral("1202405050511"));
}

TEST_F(RaceSearchWindow, WinnerAndRaceNameOpenTheirOwnRows)
{
    // A second window that searches only 05-05, so its row 1 is race 11, while the first window's
    // row 1 is 05-04. Each double-click must use its own window's rows.
    QPointer<TfrRceSch> other = openFromMenu("mnuRceSch", frRceSch);
    other->dtpFromDate->setDate(QDate(2024, 5, 5));
    other->dtpToDate->setDate(QDate(2024, 5, 5));
    other->btnStart->click();
    w->btnStart->click();
    QStringList opened;
    TfrTop::setWindowOpener(QStringLiteral("TfrUmaRes"), [&](TfrTop&, QWidget* owner) {
        opened << gOpnUmaMode + gOpnKettoNum + gOpnBamei;
        new TMdiChild(owner, QStringLiteral("frUmaRes"));
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrMain"), [&](TfrTop&, QWidget* owner) {
        opened << gOpnShuMode + gOpnRaceDate + gOpnJyoCD + gOpnRaceNum;
        new TMdiChild(owner, QStringLiteral("frMain"));
    });
    // Column 12 is the winner column. Row 1 (05-04) has no winner; row 2 opens TfrUmaRes in 結果
    // mode with the horse. Column 4 of the other window opens TfrMain in 過去 mode with that race's
    // key.
    dblClickCell(w, 12, 1); // no winner stored for 2024-05-04: nothing
    dblClickCell(w, 12, 2);
    dblClickCell(other, 4, 1);
    dblClickCell(other, 10, 1); // another column: nothing
    EXPECT_EQ(opened, QStringList({"結果2020100002カチウマ", "過去202405050511"}));
}

} // namespace
