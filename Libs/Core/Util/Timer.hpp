#ifndef ZN_CORE_UTIL_TIMER_HPP
#define ZN_CORE_UTIL_TIMER_HPP

#include <cstdint>

// Where a timer reads the time: a monotonic tick count and its ticks per second. The default is
// the steady clock; tests hand in a counter that they advance themselves.
struct TimerCounterT
{
    int64_t (*Read)();
    double   Frequency;
};

extern const TimerCounterT SteadyClockCounter;

// Measures elapsed seconds from the moment of its construction, and between calls. Each user owns
// its timer; nothing is shared and nothing is locked.
class TimerT
{
public:
    explicit TimerT(const TimerCounterT& Counter = SteadyClockCounter);

    double GetSecondsSinceLastCall();      // the first call measures from the construction
    double GetSecondsSinceCtor() const;

private:
    int64_t (*ReadCounter)();
    double  Frequency;     // counter ticks per second
    int64_t StartCounter;  // at construction
    int64_t LastCounter;   // at the last GetSecondsSinceLastCall
};

#endif
