/*
 * Exercises TMdiChild windows placed in a QMdiArea. The tests cover numbering through the global
 * gFrmIDCount, unique object names built with numeric suffixes, and owner chains whose closing
 * takes the owned windows along. They also check a single memory release after closed windows are
 * deleted, and maximising in a main window whose menu bar carries a maximised child's buttons.
 * Each fixture registers its area with TMdiChild::setMdiClient before a test and clears it
 * afterwards. Closed windows are only destroyed once the posted DeferredDelete events are sent, so
 * tests call settle before checking what is gone.
 */
#include "platform/ui/mdichild.h"

#include "platform/memory.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOptionComplex>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Resets gFrmIDCount to 0, so numbering starts at 1 in every test. TearDown clears the client
// before the member area is destroyed.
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

    // Windows created in a test become sub-windows of this area, which the tests inspect through
    // subWindowList.
    QMdiArea area;
};

// FormCloseQuery answers with agree, which is false by default, so a plain close() on this window
// is refused.
class Stubborn : public TMdiChild {
public:
    using TMdiChild::TMdiChild;
    bool agree = false;

protected:
    bool FormCloseQuery() override { return agree; }
};

// Tag stays 0 until numberWindow is called. Each call takes the next value of gFrmIDCount, so a
// gets 1, b gets 2 and the counter ends at 2. The number is also written into a hidden child label
// named lbl_frmID.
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

// The first window keeps the name as given, and later ones get _1, _2. Once b has been deleted, _1
// is free again and d takes it rather than _3.
TEST_F(MdiChildTest, SecondWindowOfANameGetsASuffixAndAFreedNameIsReused)
{
    auto* a = new TMdiChild(nullptr, QStringLiteral("frRcSel"));
    auto* b = new TMdiChild(nullptr, QStringLiteral("frRcSel"));
    auto* c = new TMdiChild(nullptr, QStringLiteral("frRcSel"));
    EXPECT_EQ(a->objectName(), QStringLiteral("frRcSel"));
    EXPECT_EQ(b->objectName(), QStringLiteral("frRcSel_1"));
    EXPECT_EQ(c->objectName(), QStringLiteral("frRcSel_2"));
    b->close();
    // The freed name is checked only after b's deferred deletion has run.
    settle();
    auto* d = new TMdiChild(nullptr, QStringLiteral("frRcSel"));
    EXPECT_EQ(d->objectName(), QStringLiteral("frRcSel_1"));
}

// The chain is list → card → horse. ownedWindows holds only direct owned windows, so list's holds
// card and not horse. Closing list destroys the whole chain, while other, which has no owner,
// stays as the only sub-window.
TEST_F(MdiChildTest, ClosingAWindowClosesTheWindowsOpenedFromIt)
{
    auto* list = new TMdiChild(nullptr, QStringLiteral("frRcSel"));
    auto* card = new TMdiChild(list, QStringLiteral("frMain"));
    auto* horse = new TMdiChild(card, QStringLiteral("frUmaRes"));
    auto* other = new TMdiChild(nullptr, QStringLiteral("frKshList"));
    EXPECT_EQ(card->ownerWindow(), list);
    EXPECT_EQ(list->ownedWindows(), QList<TMdiChild*>{card});

    // QPointer becomes null when its object is destroyed, so deletion can be checked without
    // touching freed memory.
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
    // The callback is registered once per program by a static initialiser, so repeating the test
    // does not add a second counter.
    static int gaveBack = 0;
    static const bool counted = [] {
        memory::addRelease([] { ++gaveBack; });
        return true;
    }();
    Q_UNUSED(counted);
    // Pending events are processed first, so a release queued by earlier tests is counted before
    // the baseline is taken.
    QCoreApplication::processEvents();
    const int before = gaveBack;
    auto* list = new TMdiChild(nullptr, QStringLiteral("frRceSch"));
    new TMdiChild(list, QStringLiteral("frMain"));
    list->close();
    // Neither close() nor the deferred deletion alone triggers the release. It comes with the next
    // event processing, and only once for the two windows closed together.
    EXPECT_EQ(gaveBack, before);
    settle();
    EXPECT_EQ(gaveBack, before);
    QCoreApplication::processEvents();
    EXPECT_EQ(gaveBack, before + 1);
}

// busy refuses its own close and survives the deferred deletion. Closing its owner card destroys
// it anyway, even though agree is still false.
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

// Once horse is closed it is gone from card's owned list, so card's own close has no owned windows
// left to handle and leaves the area empty.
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

// Maximising in a frame as the top window's: the area in a main window with a menu bar, which takes
// a maximised child's buttons, windows activated in the order they were last active.
class MdiMaximiseTest : public ::testing::Test {
protected:
    // The heap-allocated area is handed to the frame through setCentralWidget.
    // ActivationHistoryOrder makes closing the active child activate the one that was active
    // before it.
    void SetUp() override
    {
        area = new QMdiArea;
        area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        // A menu is added so the frame has a menu bar to hold a maximised child's buttons.
        frame.menuBar()->addMenu(QStringLiteral("File"));
        frame.setCentralWidget(area);
        frame.resize(900, 780);
        frame.show();
        TMdiChild::setMdiClient(area);
    }
    void TearDown() override { TMdiChild::setMdiClient(nullptr); }

    // Fixed: content keeps its size. FixedSize: the window size is fixed too. FollowsSize: content
    // follows the size and the window offers a maximise box.
    enum class Content { Fixed, FixedSize, FollowsSize };
    static const char* name(Content c)
    {
        return c == Content::Fixed ? "fixed content" : c == Content::FixedSize ? "fixed size" : "content follows size";
    }
    // A child at `normal` whose content keeps its size (the default), whose size is fixed too, or
    // whose content follows its size and so offers a maximise box.
    TMdiChild* open(const char* id, Content content, const QRect& normal)
    {
        auto* w = new TMdiChild(nullptr, QLatin1String(id));
        w->setWidget(new QLabel(QLatin1String(id)));
        // Only content that follows the size gets the maximise hint.
        if (content == Content::FollowsSize)
            w->setWindowFlag(Qt::WindowMaximizeButtonHint);
        w->setGeometry(normal);
        // The size is fixed after setGeometry, so the fixed size equals the normal rectangle's
        // size.
        if (content == Content::FixedSize)
            w->setFixedSize(normal.size());
        w->show();
        // Lets the show and geometry take effect before the test acts on the window.
        QApplication::processEvents();
        return w;
    }
    static void settle()
    {
        // Posted events such as close and activation are delivered first, then the deferred
        // deletions they queued.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The restore button that the menu bar shows for a maximised child, pressed.
    void pressRestore()
    {
        // The menu bar's top-right corner widget holds the buttons of a maximised child. It is
        // missing when no child is maximised.
        QWidget* buttons = frame.menuBar()->cornerWidget(Qt::TopRightCorner);
        ASSERT_NE(buttons, nullptr);
        QStyleOptionComplex opt;
        opt.initFrom(buttons);
        // The style is given the same three buttons the corner widget shows, so it returns the
        // restore button's rectangle, and the click lands on its centre.
        opt.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
        const QRect r = buttons->style()->subControlRect(QStyle::CC_MdiControls, &opt, QStyle::SC_MdiNormalButton, buttons);
        QTest::mouseClick(buttons, Qt::LeftButton, {}, r.center());
        settle();
    }
    static std::string text(const QRect& r)
    {
        // Geometry is compared as text so a failure prints a readable rectangle. For example,
        // QRect(40, 30, 705, 530) becomes "40,30 705x530".
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }
    // Shown whole: maximised with its content covering the area, or normal at `normal` in its own
    // frame.
    void expectWhole(QMdiSubWindow* w, const QRect& normal)
    {
        EXPECT_FALSE(w->isMinimized());
        // For a maximised child, its content widget mapped into the viewport must equal the
        // viewport's whole rectangle.
        if (w->isMaximized())
            EXPECT_EQ(text(QRect(w->mapTo(area->viewport(), w->widget()->pos()), w->widget()->size())),
                      text(area->viewport()->rect()));
        else
            expectNormal(w, normal);
    }
    static void expectNormal(QMdiSubWindow* w, const QRect& normal)
    {
        // WindowActive is masked off because the active child carries it beside its state. The
        // remaining state must have no maximised, minimised or full-screen bits.
        EXPECT_EQ(w->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
        EXPECT_EQ(text(w->geometry()), text(normal));
        // Content starting below y = 0 means a title bar sits above it.
        EXPECT_GT(w->widget()->y(), 0) << "no title bar";
    }

    QMainWindow frame;
    QMdiArea* area = nullptr;
};

TEST_F(MdiMaximiseTest, AChildWhoseContentKeepsItsSizeIsNotMaximisedOneThatFollowsFillsTheArea)
{
    const QRect normal(40, 30, 705, 530);
    for (const Content content : {Content::Fixed, Content::FixedSize, Content::FollowsSize}) {
        SCOPED_TRACE(name(content));
        TMdiChild* w = open("frKshList", content, normal);
        const bool follows = content == Content::FollowsSize;
        // Only the FollowsSize child has the maximise hint and actually becomes maximised. The
        // other two stay at normal.
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), follows);
        w->showMaximized();
        settle();
        EXPECT_EQ(w->isMaximized(), follows);
        expectWhole(w, normal);
        w->close();
        settle();
    }
}

// A child maximised, then closed: the window active before it comes back whole, whether it was
// normal or minimised, and the menu bar's restore gives back its normal window.
TEST_F(MdiMaximiseTest, AMaximisedChildClosedLeavesTheNextWholeAndRestoreGivesItsNormalWindow)
{
    const QRect normal(50, 50, 705, 530);
    const struct {
        Content content;
        bool minimised;
    } scenes[] = {{Content::FixedSize, false}, {Content::FixedSize, true}, {Content::Fixed, true},
                  {Content::FollowsSize, false}, {Content::FollowsSize, true}};
    for (const auto& scene : scenes) {
        SCOPED_TRACE(testing::Message() << name(scene.content) << (scene.minimised ? ", minimised" : ""));
        // other stays normal and inactive in every scene and must come through untouched.
        TMdiChild* other = open("frChoList", Content::Fixed, QRect(10, 10, 400, 300));
        TMdiChild* next = open("frKshList", scene.content, normal);
        if (scene.minimised)
            next->showMinimized();
        // next is made active so it is the window before big in the activation history.
        area->setActiveSubWindow(next);
        TMdiChild* big = open("frKishu", Content::FollowsSize, QRect(55, 25, 520, 588));
        big->showMaximized();
        settle();
        ASSERT_TRUE(big->isMaximized());
        big->close();
        settle();
        // With big gone, the history hands activation back to next, whether it was normal or
        // minimised.
        ASSERT_EQ(area->activeSubWindow(), next);
        expectWhole(next, normal);
        expectNormal(other, QRect(10, 10, 400, 300));
        // Only a child that comes back maximised has restore buttons in the menu bar.
        if (next->isMaximized())
            pressRestore();
        expectNormal(next, normal);
        for (TMdiChild* w : {other, next})
            w->close();
        settle();
    }
}

} // namespace
