// The prediction totals window offscreen: its initial state, the controls' rules, a run through
// the window over the small stored period, painting, sorting, the pop-up menu, the video answers,
// the CSV and the race card hooks.
#include "shk_fixture.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/foldersync.h"
#include "platform/inifile.h"
#include "platform/ui/filechoice.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"
#include "rating/ui/rating_ui_dclr.h"
#include "support/file_size_limit.h"
#include "support/scripted_jvlink.h"
#include "support/sync_fails.h"
#include "support/user_home.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>

namespace {

// Builds on ShkStoreTest so that every test starts with a top window that owns a scripted link, a
// second child window named frOther, and the totals window. Whether frOther is enabled shows if a
// run or a close has locked or freed the other windows. Message boxes are caught by boxes, and
// user stands in for the home and documents folders.
class ShkWindowTest : public ShkStoreTest {
protected:
    void SetUp() override
    {
        ShkStoreTest::SetUp();
        // The documents folder has to exist before any CSV is saved, because the first save dialog
        // opens there.
        user.setDocuments(QStringLiteral("書類"), true);
        // The period is stored before the totals window is built, because the window fills its
        // year box from the race folder as it is constructed (InitialState expects one year,
        // 2024).
        storeShkPeriod();
        auto jv = std::make_unique<ScriptedJVLink>();
        // The raw pointer is taken before the move, because afterwards jv is empty and the link
        // belongs to top.
        jvlink = jv.get();
        top = std::make_unique<TfrTop>(std::move(jv));
        top->show();
        // Qt gives keyboard focus only inside the active window, so without this the Enter and
        // Escape tests would see no focus change.
        QApplication::setActiveWindow(top.get());
        // This child does nothing itself; its enabled state is what the locking checks read.
        other = new TMdiChild(top.get(), QStringLiteral("frOther"));
        other->setWidget(new QLabel(QStringLiteral("other")));
        other->show();
        w = new TfrShkMain(top.get());
        w->show();
        // Lets the show events settle so that cell rectangles and grabs show the real layout.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The hooks are global and the tests' lambdas capture locals, so they must be cleared
        // before the next test runs.
        setOpenRaceCardHook(nullptr);
        setWriteMarkLineHook(nullptr);
        // PopupMenuAndVideo switches video on, and this switches it off again for the tests that
        // follow.
        gRaceVtr = false;
        // Destroying top deletes the child windows, and the QPointer fields then read null.
        top.reset();
    }

    // A run over January and February with the user's marks.
    void run(QRadioButton* bet = nullptr)
    {
        // This span covers every stored race day; 2024 is a leap year, so 29 February is a valid
        // end date.
        w->dtpFromDate->setDate(QDate(2024, 1, 1));
        w->dtpToDate->setDate(QDate(2024, 2, 29));
        // Uses the user's marks, so mark lines carry USR and not the default PC source.
        w->rbtnUSR->setChecked(true);
        // With no button given, the default 馬連 stays selected.
        if (bet)
            bet->setChecked(true);
        w->btnStart->click();
        // Lets the run's queued updates and repaints finish before the grids are read.
        QApplication::processEvents();
    }

    StringGrid* races() const { return w->grid(ShkGrid::Race); }
    // A double-click as the user makes it: a press and release, then the double-click.
    void doubleClick(ShkGrid g, int col, int row)
    {
        // The rectangle is in viewport coordinates, which is why the events go to the viewport and
        // not to the grid.
        const QPoint at = w->grid(g)->CellRect(col, row).center();
        QTest::mouseClick(w->grid(g)->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->grid(g)->viewport(), Qt::LeftButton, {}, at);
    }
    QPoint cellCentre(ShkGrid g, int col, int row) const { return w->grid(g)->CellRect(col, row).center(); }
    // Grabbing renders the viewport, so the pixel checks see what the grid's paint code drew.
    QImage shot(ShkGrid g) const { return w->grid(g)->viewport()->grab().toImage(); }

    // Owns the whole window tree; TearDown destroys it first.
    std::unique_ptr<TfrTop> top;
    // Does not own the link; it points into top's link so tests can script return codes and read
    // the calls.
    ScriptedJVLink* jvlink = nullptr;
    QPointer<TMdiChild> other;
    // A QPointer, so ClosingUnlocksAndEscapeCloses can see the window being deleted and
    // EveryWayOutOfARunUnlocks can see that it was not.
    QPointer<TfrShkMain> w;
    MessageBoxInterceptor boxes;
    UserHome user;
};

// Packs the first item, the last item and the current text into one string, for example race
// numbers 01 to 12 with 01 chosen give "01-12:01".
QString items(const QComboBox* c)
{
    return c->itemText(0) + u'-' + c->itemText(c->count() - 1) + u':' + c->currentText();
}

TEST_F(ShkWindowTest, InitialState)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("予想結果の集計"));
    EXPECT_EQ(w->objectName(), QStringLiteral("frShkMain"));
    EXPECT_TRUE(w->rbtnUmaRen->isChecked());
    EXPECT_TRUE(w->rbtnCPU->isChecked());
    EXPECT_EQ(w->lbl_rate->text(), QStringLiteral("軸馬連率"));
    EXPECT_FALSE(w->btnCSVOut->isEnabled());
    EXPECT_FALSE(w->btnCancel->isEnabled());
    EXPECT_TRUE(w->btnStart->isEnabled());
    EXPECT_EQ(w->pgcList->tabText(w->pgcList->currentIndex()), QStringLiteral("レース別"));
    EXPECT_EQ(items(w->cboFrRcN), QStringLiteral("01-12:01"));
    EXPECT_EQ(items(w->cboToRcN), QStringLiteral("01-12:12"));
    EXPECT_EQ(items(w->cboFrShu), QStringLiteral("01-24:01"));
    EXPECT_EQ(items(w->cboToShu), QStringLiteral("01-24:18"));
    EXPECT_EQ(items(w->cboMthFr), QStringLiteral("01-12:01"));
    EXPECT_EQ(items(w->cboMthTo), QStringLiteral("01-12:12"));
    EXPECT_EQ(w->cboFrom->currentText(), QStringLiteral("1000"));
    EXPECT_EQ(w->cboTo->currentText(), QStringLiteral("4500"));
    EXPECT_EQ(w->cboCrs->currentText(), QStringLiteral("全場"));
    EXPECT_EQ(w->cboCrs->count(), 18);
    // The start date defaults to the application's clock, not to the stored period.
    EXPECT_EQ(w->dtpFromDate->date(), appclock::today());
    EXPECT_EQ(w->cboShuYear->count(), 1); // the race folder holds 2024
    QStringList tabs;
    for (int i = 0; i < w->pgcList->count(); ++i) {
        tabs << w->pgcList->tabText(i);
        // Every tab sheet is painted with the shared tab colour.
        EXPECT_EQ(static_cast<TTabSheet*>(w->pgcList->widget(i))->Color(), gTabColor);
    }
    EXPECT_EQ(tabs.join(u','), QStringLiteral("レース別,日付別,年別,月別,競馬場別,クラス別,距離別,性別重量"));
    EXPECT_EQ(races()->ColCount(), 22);
    EXPECT_EQ(races()->RowCount(), 2);
    EXPECT_EQ(races()->Cells(14, 0), QStringLiteral("配当"));
    // Column 2 exists but has a width under one pixel, so it is hidden.
    EXPECT_LT(races()->ColWidths(2), 1);
    EXPECT_EQ(races()->RowHeights(0), 18);
    EXPECT_EQ(races()->RowHeights(1), 15);
    EXPECT_EQ(w->grid(ShkGrid::SeiJyu)->Cells(0, 0), QStringLiteral(" 種別"));
    EXPECT_EQ(w->grid(ShkGrid::Month)->ColCount(), 11);
    EXPECT_EQ(w->grid(ShkGrid::Year)->ColCount(), 10);
    // The window takes the current value of the form-id counter as its tag, and swc_enable_tag
    // later uses that tag.
    EXPECT_EQ(w->Tag(), gFrmIDCount);
    QStringList menu;
    for (const QAction* a : top->mnuWindow->actions())
        menu << a->objectName();
    EXPECT_TRUE(menu.contains(QStringLiteral("frShkMain")));

    // The menu command opens another totals window.
    registerRatingWindows();
    const int before = int(top->MDIChildren().size());
    EXPECT_TRUE(top->openWindow(QStringLiteral("TfrShkMain")));
    EXPECT_EQ(top->MDIChildren().size(), before + 1);
    // The name frShkMain is already taken by w, so the new window gets the _1 suffix.
    EXPECT_EQ(top->MDIChildren().last()->objectName(), QStringLiteral("frShkMain_1"));
    // Removes the opener so the registration does not carry over into other tests.
    TfrTop::setWindowOpener(QStringLiteral("TfrShkMain"), nullptr);
}

TEST_F(ShkWindowTest, AxisRateLabelByBetType)
{
    // 単勝 and 馬連 both show 連率, 馬単 shows 勝率 and 三連複 shows 複率.
    const std::pair<QRadioButton*, const char*> cases[] = {
        {w->rbtnTansho, "軸馬連率"}, {w->rbtnUmaRen, "軸馬連率"}, {w->rbtnUmaTan, "軸馬勝率"}, {w->rbtnRenfuku, "軸馬複率"}};
    for (const auto& [button, label] : cases) {
        // A real click, so the label changes through the same toggle path a user takes.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(w->lbl_rate->text(), QString::fromUtf8(label));
    }
    // The reset chooses 馬連 and PC again.
    w->rbtnUSR->setChecked(true);
    // Several controls are moved away from their defaults so the reset can be checked for each of
    // them.
    w->findChild<QCheckBox*>(QStringLiteral("chkB3"))->setChecked(false);
    w->cboTo->setCurrentIndex(0);
    w->edtRcName->setText(QStringLiteral("x"));
    w->btnCdRst->click();
    EXPECT_EQ(w->lbl_rate->text(), QStringLiteral("軸馬連率"));
    EXPECT_TRUE(w->rbtnCPU->isChecked());
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("chkB3"))->isChecked());
    EXPECT_EQ(w->cboTo->currentText(), QStringLiteral("4500"));
    EXPECT_TRUE(w->edtRcName->text().isEmpty());
}

TEST_F(ShkWindowTest, DistanceBoxesTakeDigitsAndEnterMovesOn)
{
    // The distance box is an editable combo, and its line edit is where the key filter acts.
    QLineEdit* edit = w->cboFrom->lineEdit();
    edit->clear();
    edit->setFocus();
    // Only digits survive and the box holds four at most: the digits 1 2 3 4 5 are typed, so the 5
    // is dropped and the text reads 1234.
    QTest::keyClicks(edit, QStringLiteral("1a2-b3x45"));
    EXPECT_EQ(edit->text(), QStringLiteral("1234"));
    // Backspace gets past the filter, so editing still works.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Return moves focus on instead of staying in the box.
    EXPECT_NE(QApplication::focusWidget(), edit);
    EXPECT_EQ(races()->RowCount(), 2); // Enter in the box does not start a run
}

TEST_F(ShkWindowTest, RunFillsTheTabsThenHeaderDoubleClicksSort)
{
    // Under 単勝 the six races give three with bets: 0106 wins 350, 0107 loses and 0203 wins 240.
    run(w->rbtnTansho);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(w->stxtRaceCnt->text(), QStringLiteral("6"));
    // Two hits in three bet races: 2/3 gives 66.7.
    EXPECT_EQ(w->stxtHitRate->text(), QStringLiteral("66.7"));
    // 590 back on 300 staked: 590/300 gives 196.7.
    EXPECT_EQ(w->stxtRcvRate->text(), QStringLiteral("196.7"));
    // One header row plus one row per race, including the races without a bet.
    EXPECT_EQ(races()->RowCount(), 7);
    // A header, two month rows and two year-month rows, as in the month CSV below.
    EXPECT_EQ(w->grid(ShkGrid::Month)->RowCount(), 5);
    // The rate column is named after the bet type, 勝率 for 単勝.
    EXPECT_EQ(w->grid(ShkGrid::Day)->Cells(3, 0), QStringLiteral("軸勝率"));
    EXPECT_EQ(w->grid(ShkGrid::Day)->RowHeights(6), 15);
    EXPECT_TRUE(w->btnCSVOut->isEnabled());
    EXPECT_FALSE(w->btnCancel->isEnabled());
    EXPECT_TRUE(races()->isVisible());
    // After a complete run the other windows and the File menu are enabled again.
    EXPECT_TRUE(other->isEnabled());
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());

    const QColor sortColour = vclColor(0xEEFFE0);
    // Samples two pixels inside the edge that the text does not reach: the right edge for the
    // date, the left edge for the payout.
    auto cellPixel = [&](int col, int row, bool leftEdge) {
        const QRect r = races()->CellRect(col, row);
        return shot(ShkGrid::Race).pixelColor(leftEdge ? r.left() + 2 : r.right() - 2, r.center().y());
    };
    // Before any double-click the date column counts as sorted, so its data cells are tinted.
    EXPECT_EQ(cellPixel(0, 1, false), sortColour);
    EXPECT_NE(cellPixel(14, 1, true), sortColour);
    EXPECT_NE(cellPixel(0, 0, false), sortColour); // the header is not highlighted

    // Double-clicking the header 配当 sorts by the payout, descending first, and moves the highlight.
    doubleClick(ShkGrid::Race, 14, 0);
    EXPECT_EQ(races()->Cells(14, 1), QStringLiteral("350"));
    EXPECT_EQ(races()->Cells(14, 2), QStringLiteral("240"));
    EXPECT_EQ(cellPixel(14, 1, true), sortColour);
    EXPECT_NE(cellPixel(0, 1, false), sortColour);
    // A second double-click reverses the order, so 350 ends up on the last row, row 6.
    doubleClick(ShkGrid::Race, 14, 0);
    EXPECT_EQ(races()->Cells(14, 6), QStringLiteral("350"));
    // A double-click on a data row of a tally grid does nothing.
    w->pgcList->setCurrentIndex(2);
    doubleClick(ShkGrid::Year, 3, 1);
    // The year grid's sort state still has column 0, so the data-row double-click changed nothing.
    EXPECT_EQ(gShkSortState[int(ShkGrid::Year)].col, 0);
}

TEST_F(ShkWindowTest, BalanceColours)
{
    run(w->rbtnTansho);
    // Rows in date order: A +250, B -100, G "---".
    const QImage img = shot(ShkGrid::Race);
    auto has = [&](int row, auto pred) {
        const QRect r = races()->CellRect(15, row);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (pred(img.pixelColor(x, y)))
                    return true;
        return false;
    };
    // Requiring one strong channel and two weak ones keeps the tint and grey anti-aliasing from
    // matching.
    const auto blue = [](const QColor& c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
    const auto red = [](const QColor& c) { return c.red() > 150 && c.blue() < 100 && c.green() < 100; };
    EXPECT_TRUE(has(1, blue));
    EXPECT_FALSE(has(1, red));
    EXPECT_TRUE(has(2, red));
    EXPECT_FALSE(has(2, blue));
    // Neither the --- row nor the header gets a sign colour.
    EXPECT_FALSE(has(5, red) || has(5, blue));
    EXPECT_FALSE(has(0, red) || has(0, blue));
}

TEST_F(ShkWindowTest, PopupMenuAndVideo)
{
    run();
    // The label combines the date, the course with the race number, and the race name of row 1.
    const QString label = QStringLiteral("20240106.中山01R.３上１勝級");
    // A right press on the race name (column 4) of row 1 chooses that race for both menu items.
    QTest::mousePress(races()->viewport(), Qt::RightButton, {}, cellCentre(ShkGrid::Race, 4, 1));
    EXPECT_EQ(w->pmnPlayVTR->text(), QStringLiteral("レース動画を再生 [") + label + QStringLiteral("] (&R)"));
    EXPECT_EQ(w->pmnOpnShu->text(), QStringLiteral("出馬表を開く       [") + label + QStringLiteral("] (&S)"));
    // While video is switched off the item is disabled, and no JVMVCheck call is made at all.
    EXPECT_FALSE(w->pmnPlayVTR->isEnabled());
    EXPECT_FALSE(jvlink->calls.join(u' ').contains(QStringLiteral("JVMVCheck")));
    w->PopupMenu1->hide();
    // Outside columns 0 to 4 no menu.
    w->pmnOpnShu->setText(QString());
    QTest::mousePress(races()->viewport(), Qt::RightButton, {}, cellCentre(ShkGrid::Race, 5, 1));
    EXPECT_TRUE(w->pmnOpnShu->text().isEmpty());

    // With video on, each right press asks the link about the race; a result of 1 enables the item
    // and 0 disables it.
    gRaceVtr = true;
    for (const auto& [check, enabled] : {std::pair{0, false}, std::pair{1, true}}) {
        jvlink->codes[QStringLiteral("JVMVCheck")] = {check};
        QTest::mousePress(races()->viewport(), Qt::RightButton, {}, cellCentre(ShkGrid::Race, 0, 1));
        EXPECT_EQ(w->pmnPlayVTR->isEnabled(), enabled) << check;
        // The race key is the date 20240106 followed by course 06 and race 01.
        EXPECT_EQ(jvlink->calls.last(), QStringLiteral("JVMVCheck 202401060601"));
        w->PopupMenu1->hide();
    }

    // check is JVMVCheck's result and play is JVMVPlay's; box is the expected error text, or null
    // when playing should succeed without a box.
    struct Case {
        int check, play;
        const char* box;
    } cases[] = {
        {0, 0, "当該レースの映像はありません"},
        {1, 0, nullptr},
        {1, -504, "サーバーメンテナンス中です"},
        {1, -1, "再生エラー コード：-1"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        jvlink->codes[QStringLiteral("JVMVCheck")] = {c.check};
        jvlink->codes[QStringLiteral("JVMVPlay")] = {c.play};
        // Triggered directly, the item acts on the race chosen by the last right press, row 1.
        w->pmnPlayVTR->trigger();
        if (!c.box) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            EXPECT_EQ(jvlink->calls.last(), QStringLiteral("JVMVPlay 202401060601"));
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1) << c.box;
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.box));
        EXPECT_EQ(boxes.shown()[0].caption, kAppCaption);
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    }
}

TEST_F(ShkWindowTest, RaceCardAndMarkLineHooks)
{
    QList<RaceCardOpening> openings;
    // These hooks record what would have been opened or written, so no race card window is opened
    // and no mark file is written.
    setOpenRaceCardHook([&](const RaceCardOpening& o) { openings << o; });
    QStringList marks;
    setWriteMarkLineHook([&](const QString& yr, const QString& md, const QString& jc, const QString& rn,
                             const QString& kai, const QString& nch, const QString& yflg, const QString& yso,
                             QStringList*) {
        marks << QStringList({yr, md, jc, rn, kai, nch, yflg, yso}).join(u',');
    });
    // Makes the run write one mark line per race, tagged with the window frShmain and the source
    // USR.
    w->chkTgtMrk->setChecked(true);
    run();
    // Only four of the six races produce a line; the jump races of 0113 and 0114 have none.
    EXPECT_EQ(marks, QStringList({"2024,0106,06,01,01,02,frShmain,USR", "2024,0107,08,11,01,02,frShmain,USR",
                                  "2024,0201,04,02,01,02,frShmain,USR", "2024,0203,09,03,01,02,frShmain,USR"}));

    // The race name opens the race card on its race with the result tab first; the date does not.
    doubleClick(ShkGrid::Race, 0, 2);
    EXPECT_TRUE(openings.isEmpty());
    // Row 2 in date order is the 0107 race at course 08, race 11.
    doubleClick(ShkGrid::Race, 4, 2);
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings[0].mode, QStringLiteral("過去"));
    EXPECT_EQ(QStringList({openings[0].raceDate, openings[0].jyoCD, openings[0].raceNum}),
              QStringList({"20240107", "08", "11"}));
    EXPECT_FALSE(openings[0].popup);
    EXPECT_EQ(openings[0].owner, w.data());

    // The right press chooses row 6, the 0203 race, for the menu.
    QTest::mousePress(races()->viewport(), Qt::RightButton, {}, cellCentre(ShkGrid::Race, 3, 6));
    w->PopupMenu1->hide();
    w->pmnOpnShu->trigger();
    ASSERT_EQ(openings.size(), 2);
    // From the menu the race card opens as a pop-up, with no mode and with the race split into
    // year, month-day, course and number.
    EXPECT_TRUE(openings[1].popup);
    EXPECT_TRUE(openings[1].mode.isEmpty());
    EXPECT_EQ(QStringList({openings[1].popYear, openings[1].popMonthDay, openings[1].popJyoCD, openings[1].popRaceNum}),
              QStringList({"2024", "0203", "09", "03"}));
    EXPECT_EQ(openings[1].owner, w.data());
}

TEST_F(ShkWindowTest, CsvOfTheRaceAndMonthTabs)
{
    run(w->rbtnTansho);
    const QString folder = tmp.file(QStringLiteral("out/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("totals.csv");
    // Answers the save dialog with the given file and records how the dialog was opened.
    FileChoiceInterceptor dialog(file);
    {
        // The save must go through a single rename into place and leave nothing unsynced.
        const RenamesWatched watched(folder); // a device stopped right after the save
        w->btnCSVOut->click();
        EXPECT_EQ(watched.renamed().size(), 1);
        EXPECT_TRUE(watched.unsynced().isEmpty()) << watched.unsynced().join(u' ').toStdString();
    }
    ASSERT_EQ(dialog.shown().size(), 1);
    EXPECT_EQ(dialog.shown()[0].kind, FileChoice::SaveFile);
    // No folder remembered yet: the documents folder and the period's name.
    EXPECT_EQ(dialog.shown()[0].directory, user.folder(QStringLiteral("書類")));
    // The proposed name runs from the first race day to the last and ends with the visible tab's
    // caption.
    EXPECT_EQ(dialog.shown()[0].selectFile, QStringLiteral("20240106-20240203レース別.csv"));
    EXPECT_EQ(dialog.shown()[0].defaultSuffix, QStringLiteral("csv"));
    // The CSV is CP932 with CR LF line ends and 13 columns, fewer than the grid's 22.
    EXPECT_EQ(fileBytes(file),
              cp932::encode(QStringLiteral("日付,場名,No,レース名,頭,距離,状,点,軸,当,配当,収支,回収率\r\n"
                                           "20240106,中山,01,３上１勝級,06,芝1600,良,1,1,○,350,250,350.0\r\n"
                                           "20240107,京都,11,ＪＣ杯(G2),04,ダ1800,重,1,2,×,0,-100,0.0\r\n"
                                           "20240113,中山,04,障害未勝利,10,障3200,重,,,,,,\r\n"
                                           "20240114,中山,05,障害ＯＰ,08,障3000,稍,,,,,,\r\n"
                                           "20240201,新潟,02,３歳未勝利,05,芝2000,良,--,--,--,---,---,---\r\n"
                                           "20240203,阪神,03,３上２勝級,08,ダ1400,良,1,1,○,240,140,240.0\r\n")));
    // The folder and the file name are remembered in the settings under FILE_OUT.
    const IniFile ini(settingsFilePath());
    EXPECT_EQ(ini.readString(QStringLiteral("FILE_OUT"), QStringLiteral("shu_dir")), folder);
    EXPECT_EQ(ini.readString(QStringLiteral("FILE_OUT"), QStringLiteral("shu_sfile")), file);

    // Tab 3 is 月別.
    w->pgcList->setCurrentIndex(3);
    dialog.setAnswer(folder + QStringLiteral("month.csv"));
    w->btnCSVOut->click();
    // The second dialog starts in the remembered folder and offers the last file's name.
    EXPECT_EQ(dialog.shown()[1].directory, folder);
    EXPECT_EQ(dialog.shown()[1].selectFile, QStringLiteral("totals.csv"));
    // January has four races with one hit: 1/4 gives 25.0, and 350 back on 200 staked gives 175.0.
    EXPECT_EQ(fileBytes(folder + QStringLiteral("month.csv")),
              cp932::encode(QStringLiteral("年月,レース数,的中数,軸連率,的中率,購入,払戻,収支,回収率,最高配当\r\n"
                                           "[ 1月],4,1,25.0,25.0,200,350,150,175.0,350\r\n"
                                           "[ 2月],2,1,50.0,50.0,100,240,140,240.0,240\r\n"
                                           "202401,4,1,25.0,25.0,200,350,150,175.0,350\r\n"
                                           "202402,2,1,50.0,50.0,100,240,140,240.0,240\r\n")));

    // A failed write keeps the old file, says so and gives the controls back; a disk that fails as
    // the rename is written says so too, the new file in place but maybe not kept.
    const QByteArray old = fileBytes(file);
    // The same file is chosen again, so each failure has to leave the old totals in place.
    dialog.setAnswer(file);
    w->pgcList->setCurrentIndex(0);
    const struct {
        const char* what;
        bool folderSyncFails; // else the file is too large for the disk
        QString reason;       // the box's last line; empty: any
    } failures[] = {{"too large", false, {}}, {"the folder's sync fails", true, folderSyncReason(EIO)}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        boxes.clear();
        {
            // Only one of the two faults is set up, and it lifts when the scope ends, before the
            // checks run.
            std::optional<FileSizeLimit> limit;
            std::optional<SyncFails> fails;
            if (f.folderSyncFails)
                fails.emplace(folder, EIO, SyncFails::What::Folders);
            else
                limit.emplace(old.size() - 1); // the settings still fit, the new CSV does not
            w->btnCSVOut->click();
        }
        EXPECT_EQ(fileBytes(file), old); // the older file, or a new one of the same lines
        ASSERT_EQ(boxes.shown().size(), 1);
        // The box shows the path on its own line and then the message.
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(file + QStringLiteral("\r\nファイルに書き込めませんでした。")));
        EXPECT_TRUE(boxes.shown()[0].text.endsWith(f.reason)) << boxes.shown()[0].text.toStdString();
        // After a failure the Start and Exit buttons and the tabs are usable again.
        EXPECT_TRUE(w->btnStart->isEnabled() && w->btnExit->isEnabled() && w->pgcList->isEnabled());
    }

    // A remembered folder that is gone: the documents folder again, with the last name.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // An empty answer means the dialog is cancelled, so only where it starts is checked.
    dialog.setAnswer(QString());
    w->btnCSVOut->click();
    // A remembered folder that no longer exists falls back to the documents folder but keeps the
    // last file name.
    EXPECT_EQ(dialog.shown().last().directory, user.folder(QStringLiteral("書類")));
    EXPECT_EQ(dialog.shown().last().selectFile, QStringLiteral("totals.csv"));
}

// The first CSV of a window starts in the user's documents folder (the home folder without one),
// named by the run's period and the visible tab.
TEST_F(ShkWindowTest, TheFirstCsvStartsInTheDocumentsNamedByThePeriodAndTheTab)
{
    const struct {
        int tab;
        bool documents; // the documents folder exists
        const char* to; // the run's last day
        const char* file;
    } cases[] = {
        {0, true, "2024-02-29", "20240106-20240203レース別.csv"},
        {3, true, "2024-02-29", "20240106-20240203月別.csv"},
        {7, false, "2024-02-29", "20240106-20240203性別重量.csv"},
        {1, true, "2024-01-06", "20240106日付別.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case runs again; with the period ending on 0106 there is only one race day, so the
        // name holds a single date.
        w->dtpFromDate->setDate(QDate(2024, 1, 1));
        w->dtpToDate->setDate(QDate::fromString(QString::fromLatin1(c.to), Qt::ISODate));
        w->btnStart->click();
        QApplication::processEvents();
        ASSERT_TRUE(w->btnCSVOut->isEnabled());
        // Set after the run and before the save, so only the dialog's starting folder depends on
        // it.
        user.setDocuments(QStringLiteral("書類"), c.documents);
        w->pgcList->setCurrentIndex(c.tab);
        FileChoiceInterceptor dialog; // cancelled: where the dialog starts is all
        w->btnCSVOut->click();
        ASSERT_EQ(dialog.shown().size(), 1);
        // Without a documents folder the dialog starts in the home folder.
        EXPECT_EQ(dialog.shown()[0].directory, c.documents ? user.folder(QStringLiteral("書類")) : user.home());
        EXPECT_EQ(dialog.shown()[0].selectFile, QString::fromUtf8(c.file));
    }
}

TEST(ShkCsv, TheProposedNameSpansTheRacesOfTheRaceGrid)
{
    const struct {
        QStringList days; // column 0 of the race grid's data rows
        const char* caption;
        const char* want;
    } cases[] = {
        {{"20240203", "20240106", "20240114"}, "レース別", "20240106-20240203レース別.csv"},
        {{" 20240106", "20240106"}, " 年別", "20240106年別.csv"},
        {{"", "20231230", ""}, "距離別", "20231230距離別.csv"},
        {{""}, "レース別", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        StringGridModel g;
        g.setColCount(kShkRaceCols);
        g.setRowCount(int(c.days.size()) + 1);
        // The fixed header row is left out of the span.
        g.setFixedRows(1);
        g.setCells(0, 0, QStringLiteral("日付")); // the header is no race
        for (int r = 0; r < c.days.size(); ++r)
            g.setCells(0, r + 1, c.days[r]);
        EXPECT_EQ(shkProposedName(QString::fromUtf8(c.caption), g), QString::fromUtf8(c.want));
    }
}

TEST(ShkCsv, QuotesAndSortedOrder)
{
    StringGridModel g;
    g.setColCount(22);
    g.setRowCount(4);
    // One field has outer spaces and a comma, one has quotes, and one has a CR LF.
    const char* names[] = {" a,b ", "say \"hi\"", "x\r\ny"};
    const char* pays[] = {"100", "300", "200"};
    for (int r = 0; r < 3; ++r) {
        g.setCells(4, r + 1, QString::fromUtf8(names[r]));
        g.setCells(14, r + 1, QString::fromLatin1(pays[r]));
    }
    // Resets the sort states so that this first sort on column 14 is descending, as it is in the
    // window.
    Rst_Sort_States();
    Srt_Shu_Grid(ShkGrid::Race, g, 14);
    const QByteArray csv = shkCsvBytes(ShkGrid::Race, g);
    // Splitting on LF gives six parts: the header, the 300 line cut in two at its quoted CR LF,
    // the 200 and 100 lines, and the empty part after the final LF.
    EXPECT_EQ(csv.split('\n').size(), 6); // the header, three lines (one holding a quoted CR LF), the end
    // The 100 row comes last and its name is trimmed and then quoted because of the comma.
    EXPECT_TRUE(csv.endsWith(",,,\"a,b\",,,,,,,100,,\r\n"));
    // Inner quotes are doubled, the CR LF stays inside quotes, and 300 comes before 200.
    EXPECT_TRUE(csv.contains(",,,\"say \"\"hi\"\"\",,,,,,,300,,\r\n,,,\"x\r\ny\",,,,,,,200,,\r\n"));
}

TEST_F(ShkWindowTest, EveryWayOutOfARunUnlocks)
{
    // Case order matters: the broken file comes last, because the folder it creates stays for the
    // rest of the test.
    struct Case {
        const char* name;
        bool cancel;
        bool brokenFile;
        const char* box;
        const char* races;
    } cases[] = {
        {"complete", false, false, nullptr, "6"},
        {"cancel", true, false, "集計が中止されました", "1"},
        {"unreadable file", false, true, "データファイルを読み書きできません。", "3"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        if (c.brokenFile) {
            // A folder put where the 0113 runner file belongs makes that day unreadable.
            ASSERT_TRUE(QDir().mkpath(Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0113"), QStringLiteral("06"))));
        }
        // The first race with runners looks at the locks, tries to close the window and may cancel.
        bool locked = false, refused = false, probed = false;
        setWriteMarkLineHook([&](const QString&, const QString&, const QString&, const QString&, const QString&,
                                 const QString&, const QString&, const QString&, QStringList*) {
            // Only the first mark line runs the checks, while the run is still in progress.
            if (probed)
                return;
            probed = true;
            // During a run the other windows, the File menu and Start are disabled, Cancel is
            // enabled and the race grid is hidden.
            locked = !other->isEnabled() && !top->mnuFile->menuAction()->isEnabled() && !w->btnStart->isEnabled()
                     && w->btnCancel->isEnabled() && !races()->isVisible();
            w->close();
            // Closing while a run is in progress is refused, so the window stays shown.
            refused = !w->isHidden();
            if (c.cancel) {
                w->btnCancel->setFocus();
                QTest::keyClick(w->btnCancel, Qt::Key_Escape); // Escape clicks 中止 while running
            }
        });
        w->chkTgtMrk->setChecked(true);
        run();
        // The window survived the close it refused.
        ASSERT_TRUE(w) << c.name;
        EXPECT_TRUE(locked) << c.name;
        EXPECT_TRUE(refused) << c.name;
        EXPECT_TRUE(other->isEnabled()) << c.name;
        EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled()) << c.name;
        EXPECT_TRUE(w->btnStart->isEnabled() && w->cboCrs->isEnabled() && !w->btnCancel->isEnabled()) << c.name;
        EXPECT_TRUE(races()->isVisible()) << c.name;
        ASSERT_EQ(boxes.shown().size(), c.box ? 1 : 0) << c.name;
        const QString box = c.box ? boxes.shown()[0].text : QString();
        EXPECT_TRUE(box.startsWith(QString::fromUtf8(c.box))) << c.name;
        EXPECT_EQ(box.contains(QStringLiteral("SE20240113")), c.brokenFile) << c.name;
        // The count stops where the run ended: 1 after cancelling in the first race, 3 at the
        // failing 0113 race.
        EXPECT_EQ(w->stxtRaceCnt->text(), QString::fromLatin1(c.races)) << c.name;
    }
}

TEST_F(ShkWindowTest, RangeMessagesChangeNothing)
{
    run();
    boxes.clear();
    // The end date falls before run's start date of 2024-01-01.
    w->dtpToDate->setDate(QDate(2023, 12, 31));
    w->btnStart->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("開始日と終了日を正しく指定してください"));
    EXPECT_EQ(boxes.shown()[0].caption, kAppCaption);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    // The warning leaves the previous results in place.
    EXPECT_EQ(races()->RowCount(), 7);
    EXPECT_EQ(w->stxtRaceCnt->text(), QStringLiteral("6"));
}

TEST_F(ShkWindowTest, ClosingUnlocksAndEscapeCloses)
{
    // Disables every window but this one, as a run does.
    top->swc_enable_tag(w->Tag(), false);
    EXPECT_FALSE(other->isEnabled());
    QTest::keyClick(w->edtRcName, Qt::Key_Escape); // idle: Escape clicks 閉じる
    QApplication::processEvents();
    // The window is deleted later, so the deferred delete has to be processed before the pointer
    // reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // Closing the window enables the other windows again.
    EXPECT_TRUE(other->isEnabled());
}

} // namespace
