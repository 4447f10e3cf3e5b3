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
