#ifndef ZN_MAIN_STOP_SIGNALS_HPP
#define ZN_MAIN_STOP_SIGNALS_HPP

#include <csignal>

// While it exists, SIGINT and SIGTERM no longer end the process: they are only noted, so that the
// main loop (of the dedicated server or the client) can set "quit" and the normal tear-down runs
// (and saves the persistent settings). The previous handlers come back when it goes. One at a time.
class StopSignalsT
{
public:
    StopSignalsT();
    ~StopSignalsT();

    StopSignalsT(const StopSignalsT&) = delete;
    StopSignalsT& operator=(const StopSignalsT&) = delete;

    bool WasRaised() const;   // since construction

private:
    struct sigaction PrevInt;
    struct sigaction PrevTerm;
};

#endif
