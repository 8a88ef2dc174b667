/*
 * Holds the frame rate down by comparing the clock with the time at which the current frame was
 * due, and sleeping for the difference.
 */
#include "FramePacer.hpp"

#include <chrono>
#include <thread>

namespace
{
    double SteadyNow()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    void SleepFor(double Seconds)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
    }
}

const FramePacerT::ClockT FramePacerT::SteadyClock = { SteadyNow, SleepFor };

FramePacerT::FramePacerT(const ClockT& Clock_) : Clock(Clock_), FrameStart(Clock_.Now())
{
}

double FramePacerT::GetRemaining(int MaxFPS) const
{
    if (MaxFPS <= 0) return 0.0;
    const double Left = FrameStart + 1.0 / MaxFPS - Clock.Now();
    return Left > 0.0 ? Left : 0.0;
}

void FramePacerT::EndFrame(int MaxFPS)
{
    const double Now = Clock.Now();
    if (MaxFPS <= 0)
    {
        FrameStart = Now;
        return;
    }

    const double Period = 1.0 / MaxFPS;
    const double Next   = FrameStart + Period;
    // At 100 frames per second and a start of 5.00, the next frame is due at 5.01. Ending at 5.015
    // moves the start to 5.01 without sleep; ending at 5.03 restarts from 5.03.
    if (Now - Next >= Period)
    {
        FrameStart = Now;   // far behind: no burst of short frames to catch up
        return;
    }

    if (Next > Now) Clock.SleepFor(Next - Now);
    FrameStart = Next;
}
