// The race list's runs on the window offscreen with a scripted JV-Link: "中止" painted in place of
// the run buttons while a run is on and served between races, the right-click menu, the refresh
// of an open card of a race stopped meanwhile, and the batch marks from their button.
#include "odds_fixture.h"
#include "grid_support.h"

#include "platform/clock.h"
#include "racecard/tgy_file.h"
#include "platform/ui/stringgrid.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

class RaceDayWindow : public CardWindowTest {
protected:
    void SetUp() override
    {
        CardWindowTest::SetUp();
        // Five races on the day: a live race day, the fetch is on.
        for (const char* n : {"01", "02", "03", "04", "05"}) {
            const RaceKey k = storeRace({{"RaceNum", n}, {"DataKubun", "2"}});
            for (const char* u : {"01", "02", "03", "04", "05"})
                storeRunner(k, {{"Umaban", u}, {"KettoNum", (k.RaceNum.toLatin1() + "202000" + u).constData()}});
        }
    }
    TfrRcSel* openList()
    {
        auto* list = new TfrRcSel(top.get());
        list->show();
        QApplication::processEvents();
        return list;
    }
    const appclock::FixedNow today{QDateTime(QDate(2024, 6, 2), QTime(9, 0))};
};

// What the window paints where a button stands, against the button's own picture.
bool paintedAt(TfrRcSel* list, QPushButton* b)
{
    const QImage window = list->widget()->grab().toImage();
    return window.copy(b->geometry()) == b->grab().toImage();
}

TEST_F(RaceDayWindow, StopButtonInPlaceOfTheRunButtonsDuringARun)
{
    TfrRcSel* list = openList();
    ASSERT_TRUE(paintedAt(list, list->btnDataGet));
    ASSERT_TRUE(paintedAt(list, list->btnTGMark));
    ASSERT_TRUE(list->btnDataGet->isEnabled());
    struct Seen {
        bool cancelShown = false, runButtonsHidden = false, closeRefused = false;
    } seen;
    // Served at the run's first pump: look, then press "中止".
    QTimer::singleShot(0, list, [&] {
        seen.cancelShown = list->btnCancel->isVisible() && paintedAt(list, list->btnCancel)
                           && list->btnCancel->geometry().contains(list->btnDataGet->geometry().center())
                           && list->btnCancel->geometry().contains(list->btnTGMark->geometry().center());
        seen.runButtonsHidden = !list->btnDataGet->isVisible() && !list->btnTGMark->isVisible();
        seen.closeRefused = !list->close();
        list->btnCancel->click();
    });
    list->btnDataGet->click();
    EXPECT_TRUE(seen.cancelShown);
    EXPECT_TRUE(seen.runButtonsHidden);
    EXPECT_TRUE(seen.closeRefused);
    // Stopped before the meeting data: nothing fetched, the buttons back and the list reloaded.
    EXPECT_TRUE(realTimeOpens().isEmpty());
    EXPECT_FALSE(gRcSelCancel);
    EXPECT_TRUE(paintedAt(list, list->btnDataGet));
    EXPECT_FALSE(list->btnCancel->isVisible());
    EXPECT_TRUE(list->stgRcList->isEnabled() && list->btnClose->isEnabled() && list->dtpRcDate->isEnabled());
}

TEST_F(RaceDayWindow, StopBetweenRacesAndTheRightClickMenu)
{
    TfrRcSel* list = openList();
    // "中止" pressed while race 01 is fetched is served before race 02.
    QTimer watch;
    bool gridOff = false;
    QObject::connect(&watch, &QTimer::timeout, list, [&] {
        if (!realTimeOpens().contains(u"0B36 202406020501"))
            return;
        gridOff = !list->stgRcList->isEnabled() && !list->btnClose->isEnabled() && !list->btnWin5->isEnabled();
        list->btnCancel->click();
    });
    watch.start(0);
    list->pmuGetOddsClick();
    watch.stop();
    EXPECT_TRUE(gridOff);
    EXPECT_EQ(realTimeOpens(), (QStringList{"0B14 20240602", "0B12 20240602", "0B30 202406020501", "0B35 202406020501",
                                      "0B36 202406020501"}));

    // The right button pops the menu of the fetch up; the left one clicks.
    QTest::mousePress(list->btnDataGet, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(list->popGetInfo->isVisible());
    list->popGetInfo->hide();
    QStringList items;
    for (QAction* a : list->popGetInfo->actions())
        items << a->objectName() + u':' + a->text();
    EXPECT_EQ(items, (QStringList{u8("pmnGetAll:情報を取得 [開催情報・オッズ・レース結果]（&A）"), u8("N1:"),
                                  u8("pmuGetInfo:開催情報を取得（&K）"), u8("pmuGetOdds:オッズ情報を取得（&O）"),
                                  u8("pmuGetInfoOdds:開催情報・オッズ情報を取得（&S）")}));
}

TEST_F(RaceDayWindow, CardOfARaceStoppedMeanwhile)
{
    const RaceKey k02{u8("2024"), u8("0602"), u8("05"), u8("02")};
    TfrMain* card = openFromList(k02);
    ASSERT_TRUE(card->lbl_Cancel->isHidden());
    // Its win odds say the race was stopped.
    storeOdds(O1_Layout(), "9", "OddsTansyo", {}, k02);
    card->btnTgtMark->hide();
    card->lbl_RaceName->setText(u8("X"));
    TfrRcSel* list = openList();
    list->pmuGetInfoClick();
    EXPECT_NE(card->lbl_RaceName->text(), u8("X"));
    EXPECT_EQ(card->lbl_Cancel->text(), u8("<中止>"));
    EXPECT_TRUE(card->lbl_Cancel->isVisible());
    EXPECT_FALSE(card->btnOddsGet->isEnabled());
    EXPECT_FALSE(card->btnResult->isEnabled());
    EXPECT_TRUE(card->btnTgtMark->isVisible());
}

TEST_F(RaceDayWindow, BatchMarksFromTheButton)
{
    gMkFld = tmp.path() + QStringLiteral("mark/");
    QDir().mkpath(gMkFld);
    TfrRcSel* list = openList();
    ASSERT_TRUE(list->btnTGMark->isEnabled());
    list->btnTGMark->click();
    const QByteArray file = fileBytes(gMkFld + u8("UM243東.DAT"));
    EXPECT_EQ(file.size(), 96 * kTgyLineLen);
    EXPECT_EQ(list->prgRcSel->value(), 4);
    EXPECT_TRUE(list->btnTGMark->isVisible() && list->btnDataGet->isVisible());
}

} // namespace
