// The WIN5 window offscreen with a scripted JV-Link: the fetch and the refresh of open cards,
// the cards and horse windows its grid opens and who owns them, the pop-up, and the close.
#include "odds_fixture.h"
#include "grid_support.h"

#include "platform/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

class Win5Window : public CardWindowTest {
protected:
    void SetUp() override
    {
        CardWindowTest::SetUp();
        // Legs 1 and 2: 東京 10R (final) and 東京 11R (race card); the others not announced.
        RecordBuilder wf(WF_Layout());
        wf.set("DataKubun", "2").set("MakeDate", "20240602").set("Year", "2024").set("MonthDay", "0602")
            .set("RaceInfo", "05030210", 0).set("RaceInfo", "05030211", 1).set("Hatsubai_Hyo", "00000123456");
        ASSERT_TRUE(Set_WF_Rec(wf.bytes(), int(wf.bytes().size()), gWFRec));
        ASSERT_NE(WinFivADD(u8("2024"), u8("0602")), WriteResult::Refused);
        r10 = storeRace({{"RaceNum", "10"}, {"DataKubun", "7"}, {"Ryakusyo10", "青嵐賞"}});
        r11 = storeRace({{"RaceNum", "11"}, {"DataKubun", "2"}, {"Ryakusyo10", "東京優駿"}});
        for (const RaceKey& k : {r10, r11})
            for (const char* n : {"01", "02", "03"})
                storeRunner(k, {{"Umaban", n}, {"KettoNum", (k.RaceNum.toLatin1() + "202000" + n).constData()},
                                {"Bamei", "ウマ"}});
        storeWinners(r10, "02");
    }
    void TearDown() override
    {
        TfrTop::setWindowOpener(QStringLiteral("TfrUmaRes"), nullptr);
        CardWindowTest::TearDown();
    }
    static void storeWinners(const RaceKey& k, const char* w)
    {
        RecordBuilder hr = raceRecord(HR_Layout(), "7", k);
        hr.set("PayTansyoUmaban1", w);
        storeRecord(hr, k);
    }
    TfrWinF* openWin5(QWidget* owner)
    {
        gOpnRaceDate = u8("20240602");
        auto* w = new TfrWinF(owner);
        w->show();
        return w;
    }
    int rowOf(TfrWinF* w, const char* raceNum)
    {
        for (int r = 1; r < w->stgRcList->RowCount(); ++r)
            if (w->stgRcList->Cells(3, r) == QLatin1String(raceNum))
                return r;
        return -1;
    }
    RaceKey r10, r11;
};

TEST_F(Win5Window, OpensAtItsPlaceAndSizeWithItsWholeClientArea)
{
    TfrWinF* w = openWin5(top.get());
    QApplication::processEvents();
    // Top 50, Left 50, Height 350, Width 630: not the bare title bar of a child sized before its
    // client area existed.
    EXPECT_EQ(w->geometry(), QRect(50, 50, 630, 350));
    EXPECT_EQ(w->contentsRect().size(), w->widget()->size());
}

TEST_F(Win5Window, FetchRefreshesCardsOfUnfinishedLegs)
{
    TfrMain* card10 = openFromList(r10);
    TfrMain* card11 = openFromList(r11);
    TfrWinF* w = openWin5(top.get());
    EXPECT_EQ(w->windowTitle(), u8("ＷＩＮ５情報- 2024.06.02"));
    EXPECT_EQ(w->stxtWF_Hyo->text(), u8("123,456"));
    EXPECT_EQ(w->stgRcList->RowCount(), 6);
    EXPECT_EQ(w->stgRcList->Cells(14, 0), gYsMark[1]);
    EXPECT_EQ(w->lstResult->item(0)->text(), u8("[対象0レース確定]"));

    // A refreshed card reads its header again.
    for (TfrMain* c : {card10, card11})
        c->lbl_RaceName->setText(u8("X"));
    jvlink->calls.clear();
    top->swc_enable(u8("none"), false);
    w->btnGetWFClick();
    EXPECT_EQ(realTimeOpens(), (QStringList{"0B14 20240602", "0B51 20240602", "0B12 20240602", "0B30 202406020511",
                                      "0B35 202406020511", "0B36 202406020511"}));
    EXPECT_EQ(card10->lbl_RaceName->text(), u8("X"));
    EXPECT_NE(card11->lbl_RaceName->text(), u8("X"));
    for (TMdiChild* c : top->MDIChildren())
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w->btnGetWF->isEnabled());
}

TEST_F(Win5Window, CardsAndHorseWindowsFromTheGrid)
{
    QStringList horses;
    TfrTop::setWindowOpener(QStringLiteral("TfrUmaRes"), [&](TfrTop&, QWidget* owner) {
        horses << gOpnUmaMode + u' ' + gOpnBamei + u' ' + gOpnKettoNum + (owner ? u8(" owned") : u8(" free"));
    });
    TfrWinF* w = openWin5(top.get());
    StringGrid* g = w->stgRcList;
    const int finished = rowOf(w, "10"), open = rowOf(w, "11");

    // A finished leg's card opens on its result tab and belongs to the WIN5 window.
    doubleClickCell(g, 5, finished);
    ASSERT_EQ(openCards().size(), 1);
    TfrMain* past = openCards().last();
    EXPECT_EQ(past->raceKey(), r10);
    EXPECT_EQ(past->ownerWindow(), w);
    EXPECT_EQ(past->pgcMain->currentWidget(), past->tbsResult);
    // An unfinished leg's card belongs to the application.
    doubleClickCell(g, 5, open);
    ASSERT_EQ(openCards().size(), 2);
    TfrMain* live = openCards().last();
    EXPECT_EQ(live->raceKey(), r11);
    EXPECT_EQ(live->ownerWindow(), nullptr);
    // The winner's name opens the horse window; another column nothing.
    doubleClickCell(g, 8, finished);
    doubleClickCell(g, 3, finished);
    EXPECT_EQ(horses, QStringList{u8("結果 ウマ 1020200002 owned")});

    // The pop-up of a race name.
    gRaceVtr = false;
    rightClickCell(g, 5, open);
    EXPECT_EQ(gOpnPopKey, u8("202406020511"));
    EXPECT_EQ(w->pmnOpnShu->text(), u8("出馬表を開く       [20240602.東京11R.東京優駿] (&S)"));
    EXPECT_FALSE(w->pmnPlayVTR->isEnabled());
    w->PopupMenu1->hide();
    w->pmnOpnShuClick();
    ASSERT_EQ(openCards().size(), 3);
    EXPECT_EQ(openCards().last()->raceKey(), r11);
    EXPECT_EQ(openCards().last()->ownerWindow(), w);

    // Closing empties the grid, unlocks every window and takes the owned cards with it.
    top->swc_enable(u8("none"), false);
    ASSERT_TRUE(w->close());
    QApplication::processEvents();
    ASSERT_EQ(openCards().size(), 1);
    EXPECT_EQ(openCards().first(), live);
    EXPECT_TRUE(live->isEnabled());
}

TEST_F(Win5Window, RaceListOpensItAsItsOwn)
{
    const appclock::FixedNow today(QDateTime(QDate(2024, 6, 2), QTime(9, 0)));
    registerRaceCardWindows();
    auto* list = new TfrRcSel(top.get());
    list->show();
    list->btnWin5Click();
    TfrTop::setWindowOpener(QStringLiteral("TfrWinF"), nullptr);
    TfrTop::setWindowOpener(QStringLiteral("TfrRcSel"), nullptr);
    TfrTop::setWindowOpener(QStringLiteral("TfrMain"), nullptr);
    TfrWinF* w = nullptr;
    for (TMdiChild* c : top->MDIChildren())
        if (auto* f = qobject_cast<TfrWinF*>(c))
            w = f;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ownerWindow(), list);
    EXPECT_EQ(w->lblRDate->text(), u8("20240602"));
    EXPECT_TRUE(gOpnRaceDate.isEmpty());
    EXPECT_TRUE(list->isEnabled());
}

} // namespace
