// The jockey window: how it opens and shows its jockey, its condition table, Escape, and its
// ride-list tab: a scan that locks and always gives everything back, painting, double-click and
// the race pop-up.
#include "details_fixture.h"
#include "grid_pixels.h"
#include "person_records.h"

#include "details/rc_list_tab.h"
#include "platform/clock.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class KishuTest : public DetailWindowTest {
protected:
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        // The per-course count strings are read as six six-digit counts: Tokyo's 1,0,1,0,2,0 shows
        // as 1|0|1|2 with the last three summed, 4 starts in all. The rates are 1/4, 1/4 and 2/4.
        personrec::storeKS("01111",
                           {{"KisyuName", "岩田　一"}, {"KisyuRyakusyo", "岩田"}, {"KisyuNameKana", "ｲﾜﾀ   ﾊｼﾞﾒ"},
                            {"TozaiCD", "2"}, {"ChokyosiCode", "00000"}, {"BirthDate", "19790315"},
                            {"IssueDate", "19990301"}, {"HonZenRuikei1_SetYear", "2024"},
                            {"HonZenRuikei2_SetYear", "2023"},
                            {"HonZenRuikei1_ChakuKaisuJyo9", "000001000000000001000000000002000000"},
                            {"HonZenRuikei3_ChakuKaisuJyo9", "000010000005000000000000000000000005"}});
        personrec::storeCH("01001", {{"ChokyosiRyakusyo", "藤田"}});
        // Three rides, stored newest-last. The list shows them newest first: row 1 阪神, row 2 京都,
        // row 3 東京. Only the 東京 win carries a RecordUpKubun, which the painting test expects as
        // red time text.
        ride("20240505", "05", "11", "ダービー", {{"KakuteiJyuni", "01"}, {"Ninki", "01"}, {"RecordUpKubun", "1"}});
        // The trainer 09999 is never stored with storeCH, so a double-click on this row must open
        // no trainer window.
        ride("20240512", "08", "10", "京都特別",
             {{"KakuteiJyuni", "03"}, {"Ninki", "02"}, {"ChokyosiCode", "09999"}, {"ChokyosiRyakusyo", "不明"}});
        // A Ninki of "00" is the case the painting test calls popularity "--".
        ride("20240519", "09", "09", "阪神特別", {{"KakuteiJyuni", "11"}, {"Ninki", "00"}});
        opener = new Opener(top.get(), 100, 60);
        // The fixed now of 2024-06-08 12:00 makes the window's default scan range 2024-04-08 to
        // 2024-06-08, as checked in the opening test.
        clock.emplace(QDateTime(QDate(2024, 6, 8), QTime(12, 0)));
    }
    void TearDown() override
    {
        // The fixed clock is released before the base teardown runs.
        clock.reset();
        // Clears any opener hook registered for the jockey window, so no other test sees it.
        TfrTop::setWindowOpener(QStringLiteral("TfrKishu"), nullptr);
        DetailWindowTest::TearDown();
    }

    // Stores one race row and one runner row for the jockey. The runner row's defaults name
    // trainer 01001 and horse 2020100001.
    void ride(const char* date, const char* jyo, const char* raceNum, const char* name, const Fields& runner)
    {
        personrec::storeRace(date, jyo, raceNum,
                             {{"TrackCD", "11"}, {"Kyori", "1600"}, {"Ryakusyo6", name}, {"SyussoTosu", "16"}});
        Fields s = {{"KisyuCode", "01111"}, {"KisyuRyakusyo", "岩田"}, {"ChokyosiCode", "01001"},
                    {"ChokyosiRyakusyo", "藤田"}, {"Time", "1335"}, {"Bamei", "サンプルホース"}};
        // The per-ride fields go after the defaults. The double-click test expects 09999 on the 京都
        // row, so the later entry is the one read.
        s.insert(s.end(), runner.begin(), runner.end());
        personrec::storeRunner(date, jyo, raceNum, "2020100001", s);
    }

    TfrKishu* open(const char* code = "01111", const char* name = "岩田")
    {
        // The count of MDI children is taken first, so the open can be checked to add exactly one
        // window; frKishu is then the window just made.
        const int before = top->MDIChildren().size();
        EXPECT_TRUE(Opn_Kishu_Form(opener, u8(code), u8(name)));
        EXPECT_EQ(top->MDIChildren().size(), before + 1);
        return frKishu;
    }

    // The ride list of the three races: a scan over May 2024.
    TRcListTab* scanMay(TfrKishu* w)
    {
        TRcListTab* t = w->rcList;
        t->dtpFromDt->setDate(QDate(2024, 5, 1));
        t->dtpToDt->setDate(QDate(2024, 5, 31));
        // The click runs the whole scan, pumping events as it goes, before returning. Timers
        // queued by a test fire inside it.
        t->btnRcPick->click();
        return t;
    }

    Opener* opener = nullptr;
    std::optional<appclock::FixedNow> clock;
};

TEST_F(KishuTest, OpensBesideItsOpenerWithTheJockeysRecord)
{
    TfrKishu* w = open();
    EXPECT_EQ(w->pos(), QPoint(150, 80));
    EXPECT_EQ(w->windowTitle(), u8("騎手データ - 岩田"));
    EXPECT_EQ(top->mnuWindow->actions().last()->text(), w->windowTitle());
    // The kana's run of three spaces is shown as one.
    EXPECT_EQ(w->lbl_Kname->text(), u8("岩田　一（ｲﾜﾀ ﾊｼﾞﾒ）"));
    EXPECT_EQ(w->lbl_Shozoku->text(), u8("栗東・フリー"));
    EXPECT_EQ(w->lbl_del_kbn->text(), u8("現役"));
    EXPECT_FALSE(w->lbl_del_kbn->isHidden());
    EXPECT_EQ(w->lbl_Hon_Year->text(), u8("（2024年）"));
    EXPECT_EQ(w->stxtGrdWin[0]->text(), u8("<重賞未勝利>"));
    // Hints of the count rows, for the status bar.
    EXPECT_EQ(w->rowCaption[2]->statusTip(), u8("中央(芝＋ダート)の2024年成績です"));
    EXPECT_EQ(w->rowCaption[1]->statusTip(), u8("中央(障害)の通算成績です"));
    EXPECT_EQ(w->pgcChList->currentWidget(), w->TabSheet1);
    EXPECT_EQ(w->TabSheet2->Color(), gTabColor);

    // The condition table of this year, then of the career.
    ASSERT_EQ(w->cboCond->count(), 3);
    EXPECT_EQ(w->cboCond->currentText(), u8("2024年平地成績"));
    const auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < 9; ++c)
            cells << w->stgChaList->Cells(c, r);
        return cells.join(u'|');
    };
    // Row 5 is Tokyo: 1 win out of 4 starts gives 0.250, 1 in the top two gives 0.250, and 2 in
    // the top three gives 0.500.
    EXPECT_EQ(row(5), u8("東京競馬場|1|0|1|2|4|0.250|0.250|0.500"));
    // With zero starts the rates show "-.---" and no division is made.
    EXPECT_EQ(row(1), u8("札幌競馬場|0|0|0|0|0|-.---|-.---|-.---"));
    w->cboCond->setCurrentIndex(2);
    // The table is redrawn from the selection by calling the change handler. Index 2 holds the
    // career counts 10,5,0,0,0,5, making 20 starts.
    w->cboCondChange();
    EXPECT_EQ(row(5), u8("東京競馬場|10|5|0|5|20|0.500|0.750|0.750"));
    // A real code allows the ride-list scan.
    EXPECT_TRUE(w->rcList->btnRcPick->isEnabled());
    EXPECT_EQ(w->rcList->dtpFromDt->date(), QDate(2024, 4, 8));
    EXPECT_EQ(w->rcList->dtpToDt->date(), QDate(2024, 6, 8));
}

TEST_F(KishuTest, OpenedByNameOnlyCannotScan)
{
    // Code "0" opens by name alone. The record is still shown, but with no code the scan stays
    // disabled.
    TfrKishu* w = open("0", "岩田");
    EXPECT_EQ(w->lbl_Kname->text(), u8("岩田　一（ｲﾜﾀ ﾊｼﾞﾒ）"));
    EXPECT_FALSE(w->rcList->btnRcPick->isEnabled());
}

TEST_F(KishuTest, EscapeClosesOnlyWithoutAScan)
{
    QPointer<TfrKishu> w = open();
    w->setFocus();
    // While gKsCanClose is 0, Escape must leave the window open; at 1 it closes it.
    gKsCanClose = 0;
    QTest::keyClick(w->cboCond, Qt::Key_Escape);
    // settle() lets the deferred deletion run, so the QPointer can turn null.
    settle();
    ASSERT_FALSE(w.isNull());
    gKsCanClose = 1;
    QTest::keyClick(w->cboCond, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(w.isNull());
}

TEST_F(KishuTest, ScanFillsTheListAndGivesEverythingBack)
{
    auto* other = new Opener(top.get(), 0, 0);
    TfrKishu* w = open();
    TRcListTab* t = w->rcList;
    bool lockedDuringScan = false;
    // A zero timer fires at the scan's first event pump. It samples the lock: the other windows,
    // the filters and the condition box are disabled, Stop is shown, and close() is refused.
    QTimer::singleShot(0, w, [&] {
        lockedDuringScan = !other->isEnabled() && !t->cboDist->isEnabled() && !w->cboCond->isEnabled() &&
                           !t->btnRPccl->isHidden() && gKsCanClose == 0 && !w->close();
    });
    scanMay(w);
    EXPECT_TRUE(lockedDuringScan);
    EXPECT_EQ(t->stxtRcCnt->text(), u8("3"));
    // The newest race, 2024-05-19 at 09 race 09, is row 1; its key is date, course and race number
    // run together.
    EXPECT_EQ(t->stgRcList->Cells(kRcRaceKey, 1), u8("202405190909"));
    EXPECT_EQ(t->stgRcList->Cells(kRcRaceKey, 3), u8("202405050511"));
    const QStringList summary = {t->lbl_Shu1->text(),   t->lbl_Shu2->text(),   t->lbl_Shu3->text(),
                                 t->lbl_Shu_gai->text(), t->lbl_Shu_sum->text(), t->lbl_ShuSho->text(),
                                 t->lbl_ShuRen->text(), t->lbl_ShuSan->text()};
    // One 1st (東京), one 3rd (京都) and one out (阪神, 11th) give 3 starts. The rates are 1/3=0.333,
    // 1/3=0.333 and 2/3=0.667.
    EXPECT_EQ(summary.join(u' '), u8("1 0 1 1 3 0.333 0.333 0.667"));
    // After the scan, each lock taken for it must be undone: the other window, the filters, Stop
    // hidden, gKsCanClose back to 1, and the File menu.
    EXPECT_TRUE(other->isEnabled());
    EXPECT_TRUE(t->cboDist->isEnabled() && w->cboCond->isEnabled() && !t->stgRcList->isHidden());
    EXPECT_FALSE(t->btnRcPick->isHidden());
    EXPECT_TRUE(t->btnRPccl->isHidden());
    EXPECT_EQ(gKsCanClose, 1);
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());
}

TEST_F(KishuTest, StoppedScanEmptiesTheListAndUnlocks)
{
    TfrKishu* w = open();
    TRcListTab* t = w->rcList;
    // Stop is clicked at the first pump, before any row is built.
    QTimer::singleShot(0, w, [t] { t->btnRPccl->click(); });
    scanMay(w);
    EXPECT_EQ(t->stxtRcCnt->text(), u8("--"));
    // What is left is the header plus one blank row.
    EXPECT_EQ(t->stgRcList->RowCount(), 2);
    EXPECT_EQ(t->stgRcList->Cells(kRcRaceKey, 1), QString());
    EXPECT_EQ(t->lbl_Shu1->text() + t->lbl_Shu_sum->text() + t->lbl_ShuSho->text(), u8("********.***"));
    EXPECT_TRUE(!t->btnRcPick->isHidden() && t->cboCrs->isEnabled());
    EXPECT_EQ(gKsCanClose, 1);
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());
}

TEST_F(KishuTest, ScanEndsWhenTheWindowGoesWithItsOpener)
{
    QPointer<TfrKishu> w = open();
    // Deleting the opener mid-scan takes the jockey window with it. The scan must still end and
    // undo its locks.
    QTimer::singleShot(0, opener, [this] { delete opener; });
    scanMay(w);
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(gKsCanClose, 1);
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());
}

TEST_F(KishuTest, ListCellsArePaintedByPlaceAndRecord)
{
    TfrKishu* w = open();
    TRcListTab* t = scanMay(w);
    w->pgcChList->setCurrentWidget(w->TabSheet2);
    StringGrid* g = t->stgRcList;
    // Scrolling to kRcNinki brings the coloured columns 8 and 9 and the time column into the
    // viewport, where their pixels can be grabbed.
    g->setLeftCol(kRcNinki); // the time column within sight
    // Rows newest first: 阪神 11th (popularity "--"), 京都 3rd (2nd favourite), 東京 1st.
    const struct {
        int col, row;
        quint32 colour;
    } cells[] = {{9, 3, 0x00FFFF}, {8, 3, 0x00FFFF}, {8, 2, 0xEBCE87}, {9, 2, 0x4763FF}, {9, 1, 0xFFFFFF}, {8, 1, 0xFFFFFF}};
    for (const auto& c : cells)
        EXPECT_EQ(cellPixels(g, c.col, c.row).middle, vclColor(c.colour)) << c.col << ' ' << c.row;
    EXPECT_TRUE(cellPixels(g, kRcTime, 3).redText);
    EXPECT_FALSE(cellPixels(g, kRcTime, 2).redText);
    // The header row keeps the palette's button colour.
    EXPECT_EQ(cellPixels(g, 9, 0).middle, g->palette().color(QPalette::Button));
}

TEST_F(KishuTest, DoubleClickOpensRaceCardHorseOrAStoredTrainer)
{
    QList<QWidget*> cards;
    openWith(QStringLiteral("TfrMain"), [&](TfrTop&, QWidget* owner) { cards << owner; });
    int* horses = countOpenings(QStringLiteral("TfrUmaRes"));
    int* trainers = countOpenings(QStringLiteral("TfrChokyo"));
    TfrKishu* w = open();
    TRcListTab* t = scanMay(w);
    w->pgcChList->setCurrentWidget(w->TabSheet2);
    StringGrid* g = t->stgRcList;
    const auto dblClick = [&](int col, int row) {
        // A single click goes before the double click, as a real user's mouse would send it.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
    };
    // Show the trainer column, normally scrolled off, where the mouse can reach it.
    g->setLeftCol(kRcChokyosi - 1);
    dblClick(kRcChokyosi, 2); // trainer 09999 is not stored
    EXPECT_EQ(*trainers, 0);
    // The code is recorded even though no trainer window opens.
    EXPECT_EQ(gOpnChokyosiCode, u8("09999"));
    dblClick(kRcChokyosi, 3);
    EXPECT_EQ(*trainers, 1);
    EXPECT_EQ(gOpnChokyosiCode + gOpnChokyosiName, u8("01001藤田"));
    g->setLeftCol(0);
    dblClick(kRcBamei, 3);
    EXPECT_EQ(*horses, 1);
    EXPECT_EQ(gOpnUmaMode + gOpnBamei + gOpnKettoNum, u8("結果サンプルホース2020100001"));
    // The mode is cleared, so the check below proves this double-click set it.
    gOpnShuMode.clear();
    dblClick(kRcRaceName, 2);
    // The race card is opened with the jockey window as its owner.
    ASSERT_EQ(cards, QList<QWidget*>({w}));
    EXPECT_EQ(gOpnShuMode + gOpnRaceDate + gOpnJyoCD + gOpnRaceNum, u8("過去202405120810"));
    // The header and other columns open nothing.
    dblClick(kRcRaceName, 0);
    dblClick(kRcDate, 1);
    EXPECT_EQ(cards.size(), 1);
    EXPECT_EQ(*horses, 1);
}

TEST_F(KishuTest, RightClickKeepsTheRaceKeyAndNamesTheRace)
{
    TfrKishu* w = open();
    TRcListTab* t = scanMay(w);
    w->pgcChList->setCurrentWidget(w->TabSheet2);
    StringGrid* g = t->stgRcList;
    const auto rightClick = [&](int col, int row) {
        const QPoint p = g->CellRect(col, row).center();
        // The mouse-down handler is called directly with the cell centre, then the pop-up is
        // closed.
        t->stgRcListMouseDown(Qt::RightButton, {}, p.x(), p.y());
        t->PopupMenu1->close();
    };
    gRaceVtr = true;
    // A JVMVCheck result of 0 means the service has no video for the race, so the play item is
    // disabled; a result of 1 enables it.
    jvlink->codes[QStringLiteral("JVMVCheck")] = {0};
    rightClick(kRcRaceName, 2);
    EXPECT_EQ(gOpnPopKey, u8("202405120810"));
    // The stored key 202405120810 is split into year, month-day, course and race number.
    EXPECT_EQ(gOpnPopYear + u'|' + gOpnPopMonthDay + u'|' + gOpnPopJyoCD + u'|' + gOpnPopRaceNum, u8("2024|0512|08|10"));
    EXPECT_EQ(t->pmnPlayVTR->text(), u8("レース動画を再生 [20240512.京都10R.京都特別] (&R)"));
    EXPECT_EQ(t->pmnOpnShu->text(), u8("出馬表を開く       [20240512.京都10R.京都特別] (&S)"));
    EXPECT_FALSE(t->pmnPlayVTR->isEnabled()); // no video on the service
    jvlink->codes[QStringLiteral("JVMVCheck")] = {1};
    rightClick(kRcDate, 1);
    EXPECT_EQ(gOpnPopKey, u8("202405190909"));
    EXPECT_TRUE(t->pmnPlayVTR->isEnabled());
    // Column 5 and beyond, and the header, keep the last key.
    rightClick(7, 3);
    rightClick(kRcDate, 0);
    EXPECT_EQ(gOpnPopKey, u8("202405190909"));
}

} // namespace
