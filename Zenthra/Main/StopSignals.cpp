/*
 * Turns SIGINT and SIGTERM into a flag to be polled, for as long as a StopSignalsT exists.
 */
#include "StopSignals.hpp"

namespace
{
    volatile std::sig_atomic_t Raised = 0;

    void NoteStop(int) { Raised = 1; }
}

StopSignalsT::StopSignalsT()
{
    // Cleared before the handlers go in, so that a signal arriving right after that is not lost.
    Raised = 0;

    struct sigaction Action = {};
    Action.sa_handler = NoteStop;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = 0;   // no restart: the server's network wait returns at once

    sigaction(SIGINT, &Action, &PrevInt);
    sigaction(SIGTERM, &Action, &PrevTerm);
}

StopSignalsT::~StopSignalsT()
{
    sigaction(SIGINT, &PrevInt, nullptr);
    sigaction(SIGTERM, &PrevTerm, nullptr);
}

bool StopSignalsT::WasRaised() const
{
    return Raised != 0;
}
