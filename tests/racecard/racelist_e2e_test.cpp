// From a registered store to a race card: the top window on a program folder set up from a
// generated race day opens the race list at start, and a double-click opens the selected race.
#include "../app/app_fixture.h"
#include "grid_support.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "generator.h"
#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "racecard/racecard_dclr.h"
#include "store/glb_dclr.h"


namespace {

class RaceListEndToEnd : public AppTest {
protected:
    void TearDown() override
    {
        TfrTop::setWindowOpener(QStringLiteral("TfrRcSel"), nullptr);
        TfrTop::setWindowOpener(QStringLiteral("TfrMain"), nullptr);
        AppTest::TearDown();
    }
    bool startLocal()
    {
        top = std::make_unique<TfrTop>(std::make_unique<LocalJVLink>(home.path()));
        return top->FormCreate();
    }
};

TEST_F(RaceListEndToEnd, OpensAtStartAndOpensTheSelectedRace)
{
    const appclock::FixedNow sunday(QDateTime(QDate(2024, 6, 2), QTime(9, 0)));
    jvgen::Options o;
    o.out = home.path() + QStringLiteral("jvfeed/");
    o.from = QDate(2024, 6, 2);
    o.to = QDate(2024, 6, 2);
    o.seed = 3;
    o.scale = 0.2;
    jvgen::generateFeed(o);
    registerRaceCardWindows();

    // The first start makes the program folder; a setup registers the day.
    ASSERT_TRUE(startLocal());
    RegistMemView view;
    view.startDate = o.from;
    RegistRuns runs(*top->JVLink1, view);
    runs.beginRun(RegTab::Normal, 10);
    runs.Exc_DataSetup();
    ASSERT_TRUE(gErrDataSpec.isEmpty());
    top.reset();

    // The next start opens the race list of today.
    ASSERT_TRUE(startLocal());
    show();
    TfrRcSel* list = nullptr;
    for (TMdiChild* c : top->MDIChildren())
        if (auto* l = qobject_cast<TfrRcSel*>(c))
            list = l;
    ASSERT_NE(list, nullptr);
    StringGrid* g = list->stgRcList;
    ASSERT_GE(g->RowCount(), 13);
    EXPECT_TRUE(list->windowTitle().startsWith(QStringLiteral("レース一覧 - ")));

    // A double-click on the third race opens its card.
    doubleClickCell(g, 6, 3);
    TfrMain* card = nullptr;
    for (TMdiChild* c : top->MDIChildren())
        if (auto* m = qobject_cast<TfrMain*>(c))
            card = m;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->raceKey(), (RaceKey{"2024", "0602", g->Cells(2, 3), g->Cells(3, 3)}));
    EXPECT_GT(card->stgUmaList->RowCount(), 1);
    EXPECT_EQ(card->ownerWindow(), list);
}

} // namespace
