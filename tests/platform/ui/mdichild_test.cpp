#include "platform/ui/mdichild.h"

#include "platform/memory.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class MdiChildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gFrmIDCount = 0;
        TMdiChild::setMdiClient(&area);
    }
    void TearDown() override { TMdiChild::setMdiClient(nullptr); }
    // Runs the deferred deletions of closed windows.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QMdiArea area;
};

class Stubborn : public TMdiChild {
public:
    using TMdiChild::TMdiChild;
    bool agree = false;

protected:
    bool FormCloseQuery() override { return agree; }
};

TEST_F(MdiChildTest, NumbersWindowsInCreationOrder)
{
    auto* a = new TMdiChild(nullptr, QStringLiteral("frA"));
    auto* b = new TMdiChild(nullptr, QStringLiteral("frB"));
    EXPECT_EQ(a->Tag(), 0);
    a->numberWindow();
    b->numberWindow();
    EXPECT_EQ(a->Tag(), 1);
    EXPECT_EQ(b->Tag(), 2);
    EXPECT_EQ(gFrmIDCount, 2);
    auto* lbl = b->findChild<QLabel*>(QStringLiteral("lbl_frmID"));
    ASSERT_NE(lbl, nullptr);
    EXPECT_EQ(lbl->text(), QStringLiteral("2"));
    EXPECT_FALSE(lbl->isVisibleTo(b));
    EXPECT_EQ(area.subWindowList().size(), 2);
}

TEST_F(MdiChildTest, SecondWindowOfANameGetsASuffixAndAFreedNameIsReused)
{
    auto* a = new TMdiChild(nullptr, QStringLiteral("frRcSel"));
    auto* b = new TMdiChild(nullptr, QStringLiteral("frRcSel"));
    auto* c = new TMdiChild(nullptr, QStringLiteral("frRcSel"));
    EXPECT_EQ(a->objectName(), QStringLiteral("frRcSel"));
    EXPECT_EQ(b->objectName(), QStringLiteral("frRcSel_1"));
    EXPECT_EQ(c->objectName(), QStringLiteral("frRcSel_2"));
    b->close();
    settle();
    auto* d = new TMdiChild(nullptr, QStringLiteral("frRcSel"));
    EXPECT_EQ(d->objectName(), QStringLiteral("frRcSel_1"));
}

TEST_F(MdiChildTest, ClosingAWindowClosesTheWindowsOpenedFromIt)
{
    auto* list = new TMdiChild(nullptr, QStringLiteral("frRcSel"));
    auto* card = new TMdiChild(list, QStringLiteral("frMain"));
    auto* horse = new TMdiChild(card, QStringLiteral("frUmaRes"));
    auto* other = new TMdiChild(nullptr, QStringLiteral("frKshList"));
    EXPECT_EQ(card->ownerWindow(), list);
    EXPECT_EQ(list->ownedWindows(), QList<TMdiChild*>{card});

    QPointer<TMdiChild> pCard(card), pHorse(horse), pOther(other);
    list->close();
    settle();
    EXPECT_TRUE(pCard.isNull());
    EXPECT_TRUE(pHorse.isNull());
    ASSERT_FALSE(pOther.isNull());
    EXPECT_EQ(area.subWindowList(), QList<QMdiSubWindow*>{other});
}

// What closed windows held is given back to the system once they are gone: after their deferred
// deletion, once however many closed.
TEST_F(MdiChildTest, ClosedWindowsGiveTheirMemoryBackOnce)
{
    static int gaveBack = 0;
    static const bool counted = [] {
        memory::addRelease([] { ++gaveBack; });
        return true;
    }();
    Q_UNUSED(counted);
    QCoreApplication::processEvents();
    const int before = gaveBack;
    auto* list = new TMdiChild(nullptr, QStringLiteral("frRceSch"));
    new TMdiChild(list, QStringLiteral("frMain"));
    list->close();
    EXPECT_EQ(gaveBack, before);
    settle();
    EXPECT_EQ(gaveBack, before);
    QCoreApplication::processEvents();
    EXPECT_EQ(gaveBack, before + 1);
}

TEST_F(MdiChildTest, RefusedCloseKeepsWindowButOwnerTakesItAlong)
{
    auto* card = new TMdiChild(nullptr, QStringLiteral("frMain"));
    auto* busy = new Stubborn(card, QStringLiteral("frUmaRes"));
    QPointer<TMdiChild> pBusy(busy);

    busy->close();
    settle();
    ASSERT_FALSE(pBusy.isNull()); // it refused

    card->close();
    settle();
    EXPECT_TRUE(pBusy.isNull()); // destroyed with its owner
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(MdiChildTest, OwnerClosingAfterItsOwnedWindowClosedIsFine)
{
    auto* card = new TMdiChild(nullptr, QStringLiteral("frMain"));
    auto* horse = new TMdiChild(card, QStringLiteral("frUmaRes"));
    horse->close();
    settle();
    EXPECT_TRUE(card->ownedWindows().isEmpty());
    card->close();
    settle();
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

} // namespace
