// The race list window offscreen: buttons, captions, opening cards, the refresh of every open
// list and the video pop-up.
#include "card_fixture.h"
#include "grid_support.h"

#include "platform/clock.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/vclcolor.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RaceListWindow : public CardWindowTest {
protected:
    void SetUp() override
    {
        CardWindowTest::SetUp();
        gTabColor = 0xE6E8E7;
    }

    TfrRcSel* openList()
    {
        auto* list = new TfrRcSel(top.get());
        list->show();
        return list;
    }
    static void setDate(TfrRcSel* list, const QDate& d) { list->dtpRcDate->setDate(d); }
    static RcSelButtons buttons(const TfrRcSel* list)
    {
        return {list->btnDataGet->isEnabled(), list->btnWin5->isEnabled(), list->btnTGMark->isEnabled()};
    }
    static void press(StringGrid* g, int key)
    {
        g->setFocus();
        QTest::keyClick(g, Qt::Key(key));
    }

    const appclock::FixedNow today{QDateTime(QDate(2024, 6, 2), QTime(9, 0))};
};

TEST_F(RaceListWindow, ButtonsCaptionsAndTabs)
{
    // One live race and three cancelled: not a live day, but a race to fetch.
    storeRace({{"RaceNum", "01"}, {"DataKubun", "2"}, {"TenkoCD", "1"}, {"SibaBabaCD", "1"}});
    for (const char* r : {"02", "03", "04"})
        storeRace({{"RaceNum", r}, {"DataKubun", "9"}, {"TenkoCD", "1"}, {"SibaBabaCD", "1"}});
    TfrRcSel* list = openList();
    EXPECT_EQ(list->windowTitle(), u8("レース一覧 - 東京[晴]芝良"));
    QAction* item = nullptr;
    for (QAction* a : top->mnuWindow->actions())
        if (a->objectName() == list->objectName())
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), u8("レース一覧 - 2024.06.02"));
    EXPECT_EQ(list->stgRcList->RowCount(), 5);
    EXPECT_EQ(buttons(list), (RcSelButtons{false, false, true}));

    list->pgcRcSel->setCurrentWidget(list->tbsToroku);
    EXPECT_EQ(buttons(list), (RcSelButtons{false, false, false}));
    list->pgcRcSel->setCurrentWidget(list->tbsShutu);
    EXPECT_EQ(buttons(list), (RcSelButtons{true, false, true}));

    // A day without races: one empty row, every button off, the plain caption; the menu item still
    // names the date.
    setDate(list, QDate(2024, 6, 3));
    EXPECT_EQ(list->stgRcList->RowCount(), 2);
    EXPECT_EQ(buttons(list), (RcSelButtons{false, false, false}));
    EXPECT_EQ(list->windowTitle(), u8("レース一覧"));
    EXPECT_EQ(item->text(), u8("レース一覧 - 2024.06.03"));
}

TEST_F(RaceListWindow, EnterAndDoubleClickOpenCards)
{
    const RaceKey race = storeRace({{"Ryakusyo6", "安田記念"}, {"Hondai", "安田記念"}});
    storeRunner(race, {{"Umaban", "01"}, {"Wakuban", "1"}, {"Bamei", "イチ"}, {"KettoNum", "2020100001"}});
    RecordBuilder tk(TK_Layout());
    tk.set("DataKubun", "1").set("Year", "2024").set("MonthDay", "0602").set("JyoCD", "05").set("RaceNum", "11")
        .set("Hondai", u8("安田記念")).set("Ryakusyo10", u8("安田記念")).set("TorokuTosu", "001");
    tk.set("TokuUmaInfo", tokuEntry(1, "2020100001", "イチ", "1", "1", "01011", "調教師", "580"), 0);
    appendLine(Mk_TK_Path(race.Year, race.MonthDay), tk.bytes().mid(2, tk.bytes().size() - 4));
    TfrRcSel* list = openList();

    // Enter on a special registration opens its card in that mode, owned by the list.
    list->pgcRcSel->setCurrentWidget(list->tbsToroku);
    press(list->stgTkList, Qt::Key_Return);
    ASSERT_EQ(openCards().size(), 1);
    TfrMain* toku = openCards().front();
    EXPECT_TRUE(toku->isToku());
    EXPECT_EQ(toku->raceKey(), race);
    EXPECT_TRUE(toku->windowTitle().startsWith(u8("特別登録馬 - ")));
    EXPECT_EQ(toku->ownerWindow(), list);

    // A double-click on the heading opens nothing, on a race row its card; every window is
    // enabled again afterwards.
    list->pgcRcSel->setCurrentWidget(list->tbsShutu);
    doubleClickCell(list->stgRcList, 1, 0);
    EXPECT_EQ(openCards().size(), 1);
    doubleClickCell(list->stgRcList, 6, 1);
    ASSERT_EQ(openCards().size(), 2);
    EXPECT_FALSE(openCards().back()->isToku());
    EXPECT_EQ(openCards().back()->raceKey(), race);
    for (TMdiChild* c : top->MDIChildren())
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());

    // Enter on the race grid of an empty date opens nothing.
    setDate(list, QDate(2024, 6, 3));
    press(list->stgRcList, Qt::Key_Return);
    EXPECT_EQ(openCards().size(), 2);
    // Closing the list closes its cards.
    list->close();
    EXPECT_TRUE(openCards().isEmpty());
}

TEST_F(RaceListWindow, ACardThatFailsToOpenLeavesEveryWindowUnlocked)
{
    storeRace({});
    TfrRcSel* list = openList();
    TfrRcSel* other = openList();
    // The day's runner file cannot be read: a folder stands in its place.
    QDir().mkpath(Mk_SE_Path(QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05")));
    MessageBoxInterceptor boxes;
    press(list->stgRcList, Qt::Key_Return);
    EXPECT_TRUE(openCards().isEmpty());
    EXPECT_EQ(boxes.shown().size(), 1);
    for (TMdiChild* c : {static_cast<TMdiChild*>(list), static_cast<TMdiChild*>(other)})
        EXPECT_TRUE(c->isEnabled());
    EXPECT_TRUE(top->mnuFile->menuAction()->isEnabled());
    EXPECT_EQ(gOpnShuRcList, 0);
}

TEST_F(RaceListWindow, TopWindowRefreshReloadsEveryListForItsOwnDate)
{
    TfrRcSel* first = openList();
    TfrRcSel* second = openList();
    setDate(second, QDate(2024, 6, 1));
    storeRace({{"RaceNum", "11"}});
    storeRace({{"MonthDay", "0601"}, {"RaceNum", "05"}});
    storeRace({{"MonthDay", "0601"}, {"RaceNum", "06"}});
    EXPECT_TRUE(first->stgRcList->Cells(0, 1).isEmpty());
    top->Upd_Opn_Rcsel(QStringLiteral("20240602"));
    EXPECT_EQ(first->stgRcList->RowCount(), 2);
    EXPECT_EQ(first->stgRcList->Cells(3, 1), QStringLiteral("11"));
    EXPECT_EQ(second->stgRcList->RowCount(), 3);
    EXPECT_EQ(second->stgRcList->Cells(3, 2), QStringLiteral("06"));
}

TEST_F(RaceListWindow, RightClickBuildsTheVideoPopup)
{
    storeRace({{"Ryakusyo10", "安田記念"}, {"JyokenCD5", "999"}, {"GradeCD", "A"}});
    TfrRcSel* list = openList();
    struct Case {
        bool videos;
        QList<int> race, paddock; // answers of the two checks
        bool vtr, pdk;
        QStringList calls;
    };
    const Case cases[] = {
        {false, {}, {}, false, false, {}},
        {true, {1}, {0}, true, false,
         {"JVMVCheck 202406020511", "JVMVCheckWithType 01 202406020511"}},
        {true, {-1}, {1}, false, true,
         {"JVMVCheck 202406020511", "JVMVCheckWithType 01 202406020511"}},
    };
    for (const Case& c : cases) {
        gRaceVtr = c.videos;
        jvlink->calls.clear();
        jvlink->codes[QStringLiteral("JVMVCheck")] = c.race;
        jvlink->codes[QStringLiteral("JVMVCheckWithType")] = c.paddock;
        gOpnPopKey.clear();
        rightClickCell(list->stgRcList, 1, 1);
        EXPECT_EQ(gOpnPopKey, QStringLiteral("202406020511"));
        EXPECT_EQ(list->pmnPlayVTR->text(), u8("レース動画を再生 [20240602.東京11R.安田記念(G1)] (&R)"));
        EXPECT_EQ(list->pmnPlayPDK->text(), u8("ﾊﾟﾄﾞｯｸ動画を再生 [20240602.東京11R.安田記念(G1)] (&P)"));
        EXPECT_EQ(list->pmnPlayVTR->isEnabled(), c.vtr);
        EXPECT_EQ(list->pmnPlayPDK->isEnabled(), c.pdk);
        EXPECT_EQ(jvlink->calls, c.calls);
        list->PopupMenu1->close();
    }
    // A press on the heading or with the left button builds nothing.
    gOpnPopKey.clear();
    rightClickCell(list->stgRcList, 1, 0);
    QTest::mousePress(list->stgRcList->viewport(), Qt::LeftButton, {}, cellCentre(list->stgRcList, 1, 1));
    EXPECT_TRUE(gOpnPopKey.isEmpty());
}

TEST_F(RaceListWindow, Win5AndDateListOpenTheirWindows)
{
    TfrRcSel* list = openList();
    TfrRcSel* other = openList();
    QStringList seen;
    TfrTop::setWindowOpener(QStringLiteral("TfrWinF"), [&](TfrTop&) {
        seen << QStringLiteral("WIN5 ") + gOpnRaceDate + (other->isEnabled() ? u" unlocked"_s : u" locked"_s)
                    + (list->btnClose->isEnabled() ? u" close"_s : QString());
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrmDtList"), [&](TfrTop&) { seen << u"dates"_s; });
    list->btnWin5Click();
    list->btnDListClick();
    TfrTop::setWindowOpener(QStringLiteral("TfrWinF"), nullptr);
    TfrTop::setWindowOpener(QStringLiteral("TfrmDtList"), nullptr);
    EXPECT_EQ(seen, (QStringList{u"WIN5 20240602 locked"_s, u"dates"_s}));
    EXPECT_TRUE(other->isEnabled() && list->btnClose->isEnabled() && list->btnDList->isEnabled());
    // Without a WIN5 window nothing stays locked and no date is left for a later card.
    list->btnWin5Click();
    EXPECT_TRUE(other->isEnabled());
    EXPECT_TRUE(gOpnRaceDate.isEmpty());
}

TEST_F(RaceListWindow, PaintsStatusColoursChangesAndCancellations)
{
    storeRace({{"RaceNum", "01"}, {"DataKubun", "1"}});
    storeRace({{"RaceNum", "02"}, {"HassoTime", "1105"}, {"HassoTimeBefore", "1050"}});
    storeRace({{"RaceNum", "03"}, {"DataKubun", "9"}});
    storeRace({{"RaceNum", "04"}, {"DataKubun", "7"}, {"Kyori", "2000"}, {"TrackCDBefore", "23"},
               {"KyoriBefore", "1600"}});
    TfrRcSel* list = openList();
    StringGrid* g = list->stgRcList;
    g->setColWidths(4, 80); // room to tell centred from left-aligned text
    QApplication::processEvents();
    const QImage img = g->viewport()->grab().toImage();
    auto at = [&](int col, int row) { return colours(img, g->CellRect(col, row)); };
    const QColor base = g->palette().color(QPalette::Base);

    // Racecourse and race number in the status colour: yellow entries, green race cards.
    for (int col : {1, 3}) {
        EXPECT_EQ(majority(at(col, 1)), QColor(0xE0, 0xEA, 0x3A)) << col;
        EXPECT_EQ(majority(at(col, 2)), QColor(0x76, 0xEE, 0xC6)) << col;
        EXPECT_EQ(majority(at(col, 3)), base) << col;
        EXPECT_EQ(majority(at(col, 4)), base) << col;
    }
    EXPECT_EQ(majority(at(6, 1)), base);
    // A moved post time and a changed course in red; unchanged ones not.
    EXPECT_GT(near(at(4, 2), Qt::red), 0);
    EXPECT_EQ(near(at(4, 1), Qt::red), 0);
    EXPECT_GT(near(at(7, 4), Qt::red), 0);
    EXPECT_EQ(near(at(7, 1), Qt::red), 0);
    EXPECT_GT(near(at(7, 1), Qt::black), 0);

    // "中止" centred, a post time left-aligned: the gaps left and right of the ink.
    auto gaps = [&](int col, int row) {
        const QRect r = g->CellRect(col, row);
        int left = r.right(), right = r.left();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        return std::pair{left - r.left(), r.right() - right};
    };
    ASSERT_EQ(g->Cells(4, 3), u8("中止"));
    const auto [stopLeft, stopRight] = gaps(4, 3);
    EXPECT_NEAR(stopLeft, stopRight, 2);
    const auto [timeLeft, timeRight] = gaps(4, 1);
    EXPECT_GT(stopLeft, 15);
    EXPECT_LT(timeLeft, 3);
    EXPECT_GT(timeRight, 30);
}

} // namespace
