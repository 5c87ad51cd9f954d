#include "platform/system/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, ATestSetsTheClockAndTheTicks)
{
    TestClock::SetLocal(2007, 4, 13, 15, 4, 5);
    EXPECT_EQ(FormatLocalTime("%m/%d/%Y %A %I:%M:%S %p", CurrentTime()), "04/13/2007 Friday 03:04:05 PM");
    const uint32_t ticks = GetTickCount();
    TestClock::Advance(180000);
    EXPECT_EQ(GetTickCount() - ticks, 180000u);
    EXPECT_EQ(FormatLocalTime("%H:%M:%S", CurrentTime()), "15:07:05");
    Sleep(1000); // a frozen clock moves instead of waiting
    EXPECT_EQ(FormatLocalTime("%H:%M:%S", CurrentTime()), "15:07:06");

    // Out-of-range fields normalise, as the backup dates rely on.
    EXPECT_EQ(FormatLocalTime("%Y-%m-%d", MakeLocalTime(2007, 12, 32)), "2008-01-01");
    TestClock::Reset();
    EXPECT_FALSE(TestClock::IsSet());
    EXPECT_GT(CurrentTime(), MakeLocalTime(2020, 1, 1));
}
