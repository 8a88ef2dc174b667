// The frame pacer on a clock of the test's own, which only sleeping and the frames' work advance.
#include "Main/FramePacer.hpp"

#include <gtest/gtest.h>

namespace
{
    double Now = 0.0;
    double Slept = 0.0;

    double ReadNow() { return Now; }
    void   Sleep(double Seconds) { Now += Seconds; Slept += Seconds; }

    const FramePacerT::ClockT TestClock = { ReadNow, Sleep };

    // The frames that begin within one second when each frame works for WorkOf(i) seconds.
    template<class WorkT> int FramesInASecond(FramePacerT& Pacer, int MaxFPS, WorkT WorkOf)
    {
        const double Start = Now;
        int          Frames = 0;
        for (int i = 0; Now - Start < 1.0 - 1e-9; i++, Frames++)
        {
            Now += WorkOf(i);
            Pacer.EndFrame(MaxFPS);
        }
        return Frames;
    }
}

TEST(FramePacer, SleepsTheRestOfEachFrameAndKeepsTheRateOnAverage)
{
    Now = 100.0, Slept = 0.0;
    FramePacerT Pacer(TestClock);

    // Light frames sleep the rest; uneven ones that stay within two periods keep the average.
    EXPECT_EQ(FramesInASecond(Pacer, 125, [](int) { return 0.002; }), 125);
    EXPECT_NEAR(Slept, 125 * 0.006, 1e-6);
    EXPECT_EQ(FramesInASecond(Pacer, 125, [](int i) { return i % 2 ? 0.011 : 0.001; }), 125);

    // What is left of the frame is what the local server may wait.
    Now += 0.003;
    EXPECT_NEAR(Pacer.GetRemaining(125), 0.005, 1e-9);
    EXPECT_EQ(Pacer.GetRemaining(0), 0.0);
    Now += 0.010;
    EXPECT_EQ(Pacer.GetRemaining(125), 0.0);
}

TEST(FramePacer, WithoutACapNothingSleepsAndAStallStartsAfresh)
{
    Now = 200.0, Slept = 0.0;
    FramePacerT Pacer(TestClock);
    EXPECT_EQ(FramesInASecond(Pacer, 0, [](int) { return 0.0001; }), 10000);
    EXPECT_EQ(Slept, 0.0);

    // A frame of half a second is followed by a full frame, not by a burst to catch up.
    Now += 0.5;
    Pacer.EndFrame(125);
    Now += 0.001;
    Pacer.EndFrame(125);
    EXPECT_NEAR(Slept, 0.007, 1e-9);
}
