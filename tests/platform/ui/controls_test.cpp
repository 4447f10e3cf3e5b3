#include "platform/ui/controls.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(UpDown, StepsSignalAndSpeedUpWhileHeld)
{
    TUpDown u;
    u.setRange(0, 1000);
    u.setAcceleration(50, 10);
    QSignalSpy clicks(&u, &TUpDown::Click);
    u.setPosition(995);
    EXPECT_EQ(clicks.count(), 0); // from code: no signal

    QTest::mousePress(&u, Qt::LeftButton, {}, QPoint(2, 2));
    const int afterPress = u.Position();
    u.stepBy(-1);
    EXPECT_EQ(u.Position(), afterPress - 1);
    QTest::qWait(60);
    u.stepBy(-1); // held for longer than the hold time: steps of 10
    EXPECT_EQ(u.Position(), afterPress - 11);
    QTest::mouseRelease(&u, Qt::LeftButton, {}, QPoint(2, 2));
    u.stepBy(1);
    EXPECT_EQ(u.Position(), afterPress - 10);

    u.setPosition(1000);
    clicks.clear();
    u.stepBy(1); // at the bound: no move, no signal
    EXPECT_EQ(u.Position(), 1000);
    EXPECT_EQ(clicks.count(), 0);
    u.stepBy(-3);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 997);
}

// With owner steps each press of the user signals its steps, at a limit of the range too, and
// leaves the position to the owner.
TEST(UpDown, OwnerStepsSignalEveryPress)
{
    TUpDown u;
    u.setRange(2, 8);
    u.setOwnerSteps(true);
    QSignalSpy presses(&u, &TUpDown::Pressed);
    QSignalSpy clicks(&u, &TUpDown::Click);
    const struct {
        int position;
        Qt::Key key;
        int steps;
    } cases[] = {
        {5, Qt::Key_Up, 1},   {5, Qt::Key_Down, -1}, {8, Qt::Key_Up, 1},
        {2, Qt::Key_Down, -1}, {8, Qt::Key_Down, -1}, {2, Qt::Key_PageUp, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        SCOPED_TRACE(c.key);
        u.setPosition(c.position);
        presses.clear();
        QTest::keyClick(&u, c.key);
        ASSERT_EQ(presses.count(), 1);
        EXPECT_EQ(presses[0][0].toInt(), c.steps);
        EXPECT_EQ(u.Position(), c.position);
    }
    EXPECT_EQ(clicks.count(), 0);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

TEST(ProgressValue, PaintsWithTheNextEventsAndKeepsUpdatesOn)
{
    QWidget window;
    auto* bar = new QProgressBar(&window);
    bar->setRange(0, 18);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    PaintCounter counter;
    bar->installEventFilter(&counter);

    setProgressValue(bar, 5);
    EXPECT_EQ(bar->value(), 5);
    EXPECT_EQ(counter.paints, 0); // not painted at once
    EXPECT_TRUE(bar->updatesEnabled());
    QCoreApplication::processEvents();
    EXPECT_GE(counter.paints, 1);

    // Inside a window whose updates are off, the bar follows the window again afterwards.
    window.setUpdatesEnabled(false);
    setProgressValue(bar, 9);
    window.setUpdatesEnabled(true);
    EXPECT_EQ(bar->value(), 9);
    EXPECT_TRUE(bar->updatesEnabled());
}

} // namespace
