// The MDI frame as the original platform's: closing a window brings back the one that was active
// before it.
#include "program_fixture.h"

#include "details/details_dclr.h"
#include "racecard/frmain.h"
#include "racecard/frrcsel.h"

#include <QMdiArea>

namespace {

TEST_F(ProgramFlow, ClosingADetailWindowActivatesTheCardItWasOpenedFrom)
{
    const appclock::FixedNow evening(QDateTime(QDate(2024, 6, 2), QTime(20, 0)));
    startRegistered();
    top->menuItem(QStringLiteral("mnuRcSel"))->trigger();
    QPointer<TfrRcSel> list = child<TfrRcSel>();
    ASSERT_TRUE(list);
    // Another window created after the list, so that neither creation order nor the list's
    // place first would pick the card.
    top->menuItem(QStringLiteral("mnuGrdList"))->trigger();
    doubleClickCell(list->stgRcList, 6, 3);
    QPointer<TfrMain> card = child<TfrMain>();
    ASSERT_TRUE(card);
    QMdiArea* area = top->MDIClient();
    EXPECT_EQ(area->activeSubWindow(), card.data());

    for (const auto& [grid, col] : {std::pair{card->stgUmaList, 4}, {card->stgUmaList, 9}}) {
        SCOPED_TRACE(col);
        const QList<TMdiChild*> before = top->MDIChildren();
        card->Opn_Card_Cell(grid, col, 1);
        QApplication::processEvents();
        QMdiSubWindow* detail = area->activeSubWindow();
        ASSERT_FALSE(before.contains(qobject_cast<TMdiChild*>(detail)));
        detail->close();
        settle();
        EXPECT_EQ(area->activeSubWindow(), card.data());
    }
    // And the card's close brings back the window active before it.
    area->setActiveSubWindow(list);
    area->setActiveSubWindow(card);
    card->close();
    settle();
    EXPECT_EQ(area->activeSubWindow(), list.data());
}

} // namespace
