#ifndef ZN_BOTH_NETWORK_WARNING_LIMITER_HPP
#define ZN_BOTH_NETWORK_WARNING_LIMITER_HPP

#include "Both/Network/NetAddress.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace zn
{
    // Keeps what hostile traffic can write to the log small: lines of one kind from one sender
    // (its host, whatever the port) pass Burst at once and then one per interval; the lines held
    // back in between are counted and their number follows the next line that passes. It
    // remembers a bounded number of senders; beyond them, all new senders share one count. Times
    // are seconds on the caller's clock; it prints only when asked to (Print).
    class WarningLimiterT
    {
    public:
        explicit WarningLimiterT(double Interval = 1.0, uint32_t Burst = 1) : Interval(Interval), Burst(Burst) {}

        // The text to print now (Line, followed by the note of how many were held back, if any),
        // or an empty string when Line is held back.
        std::string Pass(const char* Kind, const NetAddressT& Sender, double Now, const std::string& Line);

        // Prints what Pass lets through on the global console, with Warning when AsWarning.
        void Print(const char* Kind, const NetAddressT& Sender, double Now, const std::string& Line, bool AsWarning = false);

        static constexpr std::size_t MaxSenders = 1024;

    private:
        // Each passed line moves Full on by one interval (from now, if it lay behind): a line
        // passes while Full lies less than Burst intervals ahead.
        struct EntryT
        {
            double   Full     = 0.0;   // from when on the whole burst may pass again
            uint32_t HeldBack = 0;
        };

        void ForgetQuietSenders(double Now);

        const double                            Interval;
        const uint32_t                          Burst;
        std::unordered_map<std::string, EntryT> Entries;   // by kind and host
    };
}

#endif
