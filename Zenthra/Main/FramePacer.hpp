#ifndef ZN_MAIN_FRAME_PACER_HPP
#define ZN_MAIN_FRAME_PACER_HPP

// Paces the client's main loop to at most a given number of frames per second: at the end of each
// frame it sleeps until the next one is due. Due times lie on a grid, so that the timer's and the
// sleep's slack do not add up over the frames; a frame that ran late by more than a whole period
// starts the grid afresh instead of rushing the following ones. It owns nothing.
class FramePacerT
{
public:
    // Where the pacer reads the time (seconds on a monotonic clock) and how it sleeps; tests hand
    // in a clock that the sleep advances.
    struct ClockT
    {
        double (*Now)();
        void (*SleepFor)(double Seconds);
    };

    static const ClockT SteadyClock;

    explicit FramePacerT(const ClockT& Clock = SteadyClock);

    // The seconds left of the current frame at MaxFPS frames per second; 0 when MaxFPS is 0 (no
    // cap) or the frame has used its time.
    double GetRemaining(int MaxFPS) const;

    // Ends the current frame: sleeps what is left of it (nothing when MaxFPS is 0), then the next
    // frame begins.
    void EndFrame(int MaxFPS);

private:
    ClockT Clock;
    double FrameStart;   // when the current frame was due
};

#endif
