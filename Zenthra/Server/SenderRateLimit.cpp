/*
 * Gives each sending host a budget of tries that refills with time up to Burst. MayTry asks
 * without taking, Charge takes one try, and both bring the budget up to date through Find.
 */
#include "Server/SenderRateLimit.hpp"

#include <algorithm>

using zn::SenderRateLimitT;

SenderRateLimitT::BudgetT* SenderRateLimitT::Find(const NetAddressT& Sender, double Now)
{
    const auto It = Hosts.find(HostOf(Sender));
    if (It == Hosts.end()) return nullptr;

    BudgetT& B = It->second;
    // One try comes back every 1 / PerSecond seconds; Time moves along so that no span is credited
    // twice.
    B.Tries    = std::min(Burst, B.Tries + (Now - B.Time) * PerSecond);
    B.Time     = Now;
    return &B;
}

bool SenderRateLimitT::MayTry(const NetAddressT& Sender, double Now)
{
    if (const BudgetT* B = Find(Sender, Now)) return B->Tries >= 1.0;
    if (Hosts.size() < MaxHosts) return true;

    // A full table turns new hosts away unless some entry has refilled.
    ForgetRefilled(Now);
    return Hosts.size() < MaxHosts;
}

void SenderRateLimitT::Charge(const NetAddressT& Sender, double Now)
{
    if (BudgetT* B = Find(Sender, Now))
    {
        B->Tries = std::max(0.0, B->Tries - 1.0);
        return;
    }
    if (Hosts.size() < MaxHosts) Hosts.emplace(HostOf(Sender), BudgetT{ Burst - 1.0, Now });
}

void SenderRateLimitT::ForgetRefilled(double Now)
{
    // A host whose budget is full again is the same as one never seen.
    for (auto It = Hosts.begin(); It != Hosts.end();)
    {
        if (It->second.Tries + (Now - It->second.Time) * PerSecond >= Burst) It = Hosts.erase(It);
        else ++It;
    }
}
