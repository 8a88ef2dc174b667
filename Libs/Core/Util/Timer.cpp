/*
 * Turns differences between tick counts into seconds by dividing by the counter's frequency, with
 * the steady clock as the default counter.
 */
#include "Core/Util/Timer.hpp"

#include <chrono>

namespace
{
    using ClockT = std::chrono::steady_clock;

    int64_t ReadSteadyClock()
    {
        return static_cast<int64_t>(ClockT::now().time_since_epoch().count());
    }
}

const TimerCounterT SteadyClockCounter = {
    ReadSteadyClock, double(ClockT::period::den) / double(ClockT::period::num)
};

// The members are initialised in their declaration order, so ReadCounter must stay declared before
// StartCounter, which calls it.
TimerT::TimerT(const TimerCounterT& Counter)
    : ReadCounter(Counter.Read),
      Frequency(Counter.Frequency),
      StartCounter(ReadCounter()),
      LastCounter(StartCounter)
{
}

double TimerT::GetSecondsSinceLastCall()
{
    const int64_t Now  = ReadCounter();
    const int64_t Diff = Now - LastCounter;

    // The reading just used becomes the next start, so successive intervals add up without gaps.
    LastCounter = Now;
    return double(Diff) / Frequency;
}

double TimerT::GetSecondsSinceCtor() const
{
    return double(ReadCounter() - StartCounter) / Frequency;
}
