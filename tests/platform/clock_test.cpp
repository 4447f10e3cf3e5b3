/*
 * Checks that each `appclock::FixedNow` fixes `now()` and `today()` for its lifetime, that an
 * inner fix gives way to the outer one when it ends, and that with none left `now()` follows the
 * system clock.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(AppClock, FixedTimeHoldsAndNestedFixesRestore)
{
    const QDateTime t1(QDate(2024, 5, 26), QTime(15, 40, 0));
    const QDateTime t2(QDate(2023, 12, 31), QTime(23, 59, 59));
    {
        appclock::FixedNow a(t1);
        EXPECT_EQ(appclock::now(), t1);
        {
            appclock::FixedNow b(t2);
            EXPECT_EQ(appclock::now(), t2);
            EXPECT_EQ(appclock::today(), QDate(2023, 12, 31));
        }
        EXPECT_EQ(appclock::now(), t1);
    }
    // Free again: the system clock.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = appclock::now();
    // The system readings taken before and after bound the clock's value.
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTime());
}
