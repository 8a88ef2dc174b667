#ifndef ZN_SERVER_SENDER_RATE_LIMIT_HPP
#define ZN_SERVER_SENDER_RATE_LIMIT_HPP

#include "Both/Network/NetAddress.hpp"

#include <cstdint>
#include <unordered_map>

namespace zn
{
    // A budget of tries per sender host (whatever the port): each host may take Burst tries at
    // once, and the budget refills at PerSecond tries a second. It remembers a bounded number of
    // hosts; while that many are owed tries, a new host gets none, so a flood from forged
    // addresses costs memory that stays bounded. Times are seconds on the caller's clock.
    class SenderRateLimitT
    {
    public:
        SenderRateLimitT(double Burst, double PerSecond) : Burst(Burst), PerSecond(PerSecond) {}

        // Whether the host has a try left now.
        bool MayTry(const NetAddressT& Sender, double Now);

        // Uses up one try of the host (call it after MayTry said yes).
        void Charge(const NetAddressT& Sender, double Now);

        // The host starts afresh (a right password).
        void Forget(const NetAddressT& Sender) { Hosts.erase(HostOf(Sender)); }

        static constexpr std::size_t MaxHosts = 4096;

    private:
        struct BudgetT
        {
            double Tries;
            double Time;   // when Tries was last brought up to date
        };

        BudgetT* Find(const NetAddressT& Sender, double Now);   // brought up to date; NULL: a full budget
        void     ForgetRefilled(double Now);

        const double                          Burst;
        const double                          PerSecond;
        std::unordered_map<uint32_t, BudgetT> Hosts;
    };
}

#endif
