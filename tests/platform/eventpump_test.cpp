/*
 * Checks that a pump runs the events already queued and returns once none are pending, and that
 * the guarded pump answers false after a queued event deletes the guarded object.
 */
#include "platform/eventpump.h"

#include <QTimer>
#include <gtest/gtest.h>

TEST(EventPump, HandsPendingEventsToTheLoopAndReturns)
{
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    eventpump::pump();
    EXPECT_EQ(ran, 1);
    eventpump::pump(); // nothing pending: returns at once
    EXPECT_EQ(ran, 1);
}

TEST(EventPump, GuardedPumpTellsWhetherTheObjectOutlivedTheEvents)
{
    auto* window = new QObject;
    const QPointer<QObject> guard(window);
    EXPECT_TRUE(eventpump::pump(guard));
    // The queued event deletes window, so the guard reads null by the time the pump returns.
    QTimer::singleShot(0, window, [window] { delete window; });
    EXPECT_FALSE(eventpump::pump(guard));
}
