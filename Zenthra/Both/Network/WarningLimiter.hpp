#ifndef ZN_BOTH_NETWORK_WARNING_LIMITER_HPP
#define ZN_BOTH_NETWORK_WARNING_LIMITER_HPP

#include "Both/Network/NetAddress.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace zn
{
    // Keeps what hostile traffic can write to the log small: a line of one kind from one sender
    // (its host, whatever the port) passes at most once per interval; the lines held back in
    // between are counted and their number follows the next line that passes. It remembers a
    // bounded number of senders; beyond them, all new senders share one count. Times are seconds
    // on the caller's clock; it never prints by itself.
    class WarningLimiterT
    {
    public:
        explicit WarningLimiterT(double Interval = 1.0) : Interval(Interval) {}

        // The text to print now (Line, followed by the note of how many were held back, if any),
        // or an empty string when Line is held back.
        std::string Pass(const char* Kind, const NetAddressT& Sender, double Now, const std::string& Line);

        static constexpr std::size_t MaxSenders = 1024;

    private:
        struct EntryT
        {
            double   LastPassed = 0.0;
            uint32_t HeldBack   = 0;
        };

        void ForgetQuietSenders(double Now);

        const double                            Interval;
        std::unordered_map<std::string, EntryT> Entries;   // by kind and host
    };
}

#endif
