/*
 * Checks elapsed-time measurement, first against a tick counter that the test moves by hand, which
 * makes exact results possible, then loosely against the real steady clock.
 */
#include "Core/Util/Timer.hpp"

#include <gtest/gtest.h>

namespace
{
    int64_t FakeTicks = 0;
    int64_t ReadFakeTicks() { return FakeTicks; }

    // 1000 ticks make a second, so 250 ticks are 0.25 s.
    const TimerCounterT FakeCounter = { ReadFakeTicks, 1000.0 };
}

TEST(Timer, MeasuresBetweenCallsAndSinceConstruction)
{
    FakeTicks = 5000;
    TimerT Timer(FakeCounter);

    FakeTicks += 250;
    EXPECT_DOUBLE_EQ(Timer.GetSecondsSinceLastCall(), 0.25);   // first call: since construction
    EXPECT_DOUBLE_EQ(Timer.GetSecondsSinceLastCall(), 0.0);

    FakeTicks += 1500;
    EXPECT_DOUBLE_EQ(Timer.GetSecondsSinceCtor(), 1.75);
    EXPECT_DOUBLE_EQ(Timer.GetSecondsSinceCtor(), 1.75);       // changes nothing
    // The 1500 ticks still count in full, as the two queries since construction leave the
    // last-call mark alone.
    EXPECT_DOUBLE_EQ(Timer.GetSecondsSinceLastCall(), 1.5);

    FakeTicks -= 100;                                          // differences are signed
    EXPECT_DOUBLE_EQ(Timer.GetSecondsSinceLastCall(), -0.1);
}

TEST(Timer, SteadyClockIsMonotonicAndFine)
{
    EXPECT_GE(SteadyClockCounter.Frequency, 1000000.0);   // sub-millisecond resolution

    TimerT       Timer;
    const double First = Timer.GetSecondsSinceCtor();
    // Sets the mark, so that Second spans just two neighbouring calls.
    Timer.GetSecondsSinceLastCall();
    const double Second = Timer.GetSecondsSinceLastCall();

    EXPECT_GE(First, 0.0);
    EXPECT_GE(Second, 0.0);
    EXPECT_LT(Second, 1.0);
    EXPECT_GE(Timer.GetSecondsSinceCtor(), First);
}
