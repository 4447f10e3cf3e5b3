// The sub tabs and the index tab on an open race card: the load fills them, the change panels,
// the index tab's handlers and the hints.
#include "subtab_store.h"

#include "platform/ui/controls.h"
#include "platform/ui/formkit.h"
#include "platform/ui/tabsheet.h"
#include "platform/ui/stringgrid.h"
#include "racecard/subtabs.h"
#include "support/text_recorder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SubTabsWindow : public CardWindowTest {
protected:
    // 東京 11R on dirt 1400 m with a changed post time; horse 2 scratched, horse 3 with a new jockey.
    void SetUp() override
    {
        CardWindowTest::SetUp();
        race = storeRace({{"TrackCD", "24"}, {"Kyori", "1400"}, {"HassoTimeBefore", "1510"}});
        storeJockey("01001", "1");
        storeJockey("01002", "1");
        storeRunner(race, {{"Umaban", "01"}, {"Wakuban", "1"}, {"Bamei", "イチ"}, {"KettoNum", "2020100001"},
                           {"Odds", "0034"}});
        storeRunner(race, {{"Umaban", "02"}, {"Wakuban", "2"}, {"Bamei", "ニ"}, {"KettoNum", "2020100002"},
                           {"IJyoCD", "1"}});
        storeRunner(race, {{"Umaban", "03"}, {"Wakuban", "3"}, {"Bamei", "サン"}, {"KettoNum", "2020100003"},
                           {"KisyuCode", "01001"}, {"KisyuCodeBefore", "01002"}, {"KisyuRyakusyo", "新"},
                           {"KisyuRyakusyoBefore", "前"}, {"Futan", "560"}, {"FutanBefore", "000"}});
    }

    RaceKey race;
};

TEST_F(SubTabsWindow, LoadFillsTheTabsAndTheChangePanels)
{
    TfrMain* card = openFromList(race);
    for (StringGrid* g : {card->stgSubList1, card->stgSubList2, card->stgSubList3, card->stgSubList4,
                          card->stgSubList5, card->stgIdxList}) {
        SCOPED_TRACE(g->objectName().toStdString());
        ASSERT_EQ(g->RowCount(), 4);
        EXPECT_EQ(g->Cells(4, 3), u8("サン"));
    }
    EXPECT_EQ(card->stgSubList2->Cells(18, 0), u8("ダ右回り"));
    EXPECT_EQ(card->stgSubList2->ColWidths(18), 95);
    EXPECT_FALSE(card->stgSubList5->isHidden());

    EXPECT_EQ(card->stxtBfTime->text(), u8("15：10"));
    EXPECT_EQ(card->stxtAfTime->text(), u8("15：40"));
    EXPECT_FALSE(card->stxtAfTime->isHidden());
    EXPECT_EQ(card->stxtBfCrs->text(), u8("変更なし"));
    EXPECT_TRUE(card->stxtAfCrs->isHidden());
    EXPECT_TRUE(card->Label2->isHidden());
    EXPECT_FALSE(card->stgCancel->isHidden());
    EXPECT_EQ(card->stgCancel->Cells(0, 1), u8("02番"));
    EXPECT_EQ(card->stgChange->Cells(2, 1), u8("01002"));
    EXPECT_EQ(card->stgChange->Cells(5, 1), u8("01001"));

    // A local race: no mining, the change panels stay hidden.
    const RaceKey local = storeRace({{"JyoCD", "30"}, {"HassoTime", "0000"}});
    storeRunner(local, {{"Umaban", "01"}, {"Wakuban", "1"}, {"Bamei", "イチ"}, {"KettoNum", "2020100001"}});
    TfrMain* other = openFromList(local);
    EXPECT_TRUE(other->stgSubList5->isHidden());
    EXPECT_TRUE(other->stgCancel->isHidden());
    EXPECT_TRUE(other->stxtBfTime->isHidden());
}

TEST_F(SubTabsWindow, IndexTabHandlers)
{
    TfrMain* card = openFromList(race);
    // Horse 1's runs: turf, dirt 1400, dirt 1600.
    const PastRun runs[] = {{"芝1400", "70", "30", "65"}, {"ダ1400", "90", "40", "85"}, {"ダ1600", "80", "35", "75"}};
    for (int k = 0; k < 3; ++k)
        card->stgUmaList->setCells(51 + k, 1, kakoLine(runs[k]));
    auto rwAverage = [&] { return card->stgIdxList->Cells(13, 1); };

    card->cboKako->setCurrentIndex(0); // the last two runs
    card->cboKakoClick();
    EXPECT_EQ(rwAverage(), u8("80.00"));
    card->cboKako->setCurrentIndex(3);
    card->rdbTgtCrs->click(); // dirt only
    EXPECT_EQ(rwAverage(), u8("85.00"));
    card->rdbRgeCrs->click(); // dirt within 100 m of 1400
    EXPECT_EQ(rwAverage(), u8("90.00"));
    card->cboKakoClick(); // keeps the checked filter
    EXPECT_EQ(rwAverage(), u8("90.00"));
    // While the window sets a radio button itself nothing is rebuilt.
    card->Set_IdxRadio(card->rdbAllCrs);
    EXPECT_TRUE(card->rdbAllCrs->isChecked());
    EXPECT_EQ(rwAverage(), u8("90.00"));
    card->rdbTgtCrs->click();
    EXPECT_EQ(rwAverage(), u8("85.00"));

    // A sort, then a rebuild puts the rows back in runner order and forgets the sort.
    card->Srt_IdxList(13);
    EXPECT_EQ(card->stgIdxList->Cells(1, 1), u8("01"));
    card->Srt_IdxList(13);
    EXPECT_EQ(card->lbl_SrAsc->text(), u8("TRUE"));
    EXPECT_NE(card->stgIdxList->Cells(1, 1), u8("01"));
    card->Rfs_IdxList(QStringLiteral("1"));
    EXPECT_EQ(card->stgIdxList->Cells(1, 1), u8("01"));
    EXPECT_EQ(card->lbl_SrCol->text(), u8("1"));

    // Another card's runner grid patches this card's index grid by name.
    card->stgUmaList->setCells(2, 3, u8("◎"));
    card->Upd_IdxList(card->stgUmaList, card->stgIdxList);
    EXPECT_EQ(card->stgIdxList->Cells(2, 3), u8("◎"));
}

TEST_F(SubTabsWindow, TrainingPopUpKeepsTheRowsKeyAndNamesItsVideo)
{
    TfrMain* card = openFromList(race);
    StringGrid* g = card->stgSubList3;
    card->pgcMain->setCurrentWidget(card->tbsChokyo);
    QApplication::processEvents();
    // A published video for horse 3 (the video-list fetch writes these columns).
    g->setCells(19, 3, u8("有"));
    g->setCells(20, 3, u8("2024.05.29"));
    g->setCells(21, 3, u8("202405292020100003"));
    struct Case {
        int row;
        Qt::MouseButton button;
        bool raceVtr;
        const char* key;
        bool menu;
    } cases[] = {
        {3, Qt::RightButton, true, "202405292020100003", true},
        {1, Qt::RightButton, true, "", false},       // no date: the (empty) key, no menu
        {0, Qt::RightButton, true, "unchanged", false}, // the header row does nothing
        {3, Qt::LeftButton, true, "unchanged", false},
        {3, Qt::RightButton, false, "202405292020100003", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        gRaceVtr = c.raceVtr;
        gOpnPopKey = QStringLiteral("unchanged");
        QTest::mouseClick(g->viewport(), c.button, {}, g->CellRect(4, c.row).center());
        EXPECT_EQ(gOpnPopKey, u8(c.key));
        EXPECT_EQ(card->PopupMenu2->isVisible(), c.menu);
        if (c.menu) {
            EXPECT_EQ(card->pmnPlayCHVTR->text(), u8("調教映像を再生 [サン 2024.05.29] (&R)"));
            EXPECT_EQ(card->pmnPlayCHVTR->isEnabled(), c.raceVtr);
        }
        card->PopupMenu2->hide();
    }
    gRaceVtr = false;
}

TEST_F(SubTabsWindow, HintsFollowTheCellUnderTheMouse)
{
    TfrMain* card = openFromList(race);
    card->stgSubList4->setCells(21, 2, u8("青，白袖"));
    struct Case {
        StringGrid* grid;
        TTabSheet* page;
        int col, row;
        const char* hint;
    } cases[] = {
        {card->stgSubList1, card->tbsKetto, 4, 3, "サン"},
        {card->stgSubList1, card->tbsKetto, 26, 3, ""},
        {card->stgSubList4, card->tbsBnu, 17, 2, "青，白袖"}, // the silks description over the picture
        {card->stgSubList5, card->tbsMining, 51, 1, "タイム差の最大値です"},
        {card->stgSubList5, card->tbsMining, 52, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString() + " " + std::to_string(c.col));
        card->pgcMain->setCurrentWidget(c.page);
        c.grid->setLeftCol(c.col);
        QApplication::processEvents();
        // From another cell with a hint, so that an emptied hint shows.
        setHint(c.grid, QStringLiteral("before"));
        QTest::mouseMove(c.grid->viewport(), c.grid->CellRect(c.col, c.row).center());
        // The grid's hint, which the top window's status bar shows.
        EXPECT_EQ(c.grid->statusTip(), u8(c.hint));
    }
}

// The training and owner tabs show each runner's prize in 万 without decimals: the widest a real
// career reaches, about 220,000万, whole in its cell and apart from the next one.
TEST_F(SubTabsWindow, WidestPrizeShowsWholeInTheTrainingAndOwnerTabs)
{
    TfrMain* card = openFromList(race);
    const QString widest = Prize_Man_Text(QStringLiteral("21987650"));
    const std::pair<StringGrid*, int> cells[] = {{card->stgSubList3, 18}, {card->stgSubList4, 16}};
    for (const auto& [grid, col] : cells) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_TRUE(showsWholeWithGap(*grid, col, widest, Qt::LeftEdge));
    }
}

} // namespace
