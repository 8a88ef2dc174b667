#ifndef ZN_MAIN_LAUNCHER_PROBES_HPP
#define ZN_MAIN_LAUNCHER_PROBES_HPP

#include "Core/Util/Timer.hpp"

#include <functional>

class WinSockT;

// What the launcher's probes wait with: the clock of the ping's time-out, the short pause while
// no answer is there, and the wait for a key at the end. Tests hand in their own, so that no test
// ever waits for real time or for a person.
struct ProbeWaitsT
{
    const TimerCounterT*  Clock;
    std::function<void()> Pause;        // about 10 ms
    std::function<void()> WaitForKey;
};

// The real ones: the steady clock, a 10 ms sleep, and a key on the terminal (none without one).
ProbeWaitsT RealProbeWaits();

// Sends CS0_Ping to the remote server and waits up to 5.0 seconds for its SC0_Ack, printing what
// arrives; only answers from the server's address with the packet's number count.
void PingServer(const WinSockT& WinSock, const ProbeWaitsT& Waits);

#endif
