#include "Both/Network/WarningLimiter.hpp"

#include "Console/Console.hpp"

std::string zn::WarningLimiterT::Pass(const char* Kind, const NetAddressT& Sender, double Now, const std::string& Line)
{
    std::string Key = std::string(Kind) + '|' + std::to_string(HostOf(Sender));

    if (Entries.size() >= MaxSenders && Entries.find(Key) == Entries.end())
    {
        ForgetQuietSenders(Now);
        if (Entries.size() >= MaxSenders) Key = std::string(Kind) + "|many";
    }

    const auto [It, IsNew] = Entries.try_emplace(Key);
    EntryT&    E           = It->second;

    if (!IsNew && Now - E.LastPassed < Interval)
    {
        E.HeldBack++;
        return std::string();
    }

    std::string Text = Line;
    if (E.HeldBack > 0) Text += FormatString("(%u more like this were held back)\n", unsigned(E.HeldBack));
    E.LastPassed = Now;
    E.HeldBack   = 0;
    return Text;
}

void zn::WarningLimiterT::ForgetQuietSenders(double Now)
{
    // A sender whose interval is over and that owes no count is the same as one never seen.
    for (auto It = Entries.begin(); It != Entries.end();)
    {
        if (Now - It->second.LastPassed >= Interval && It->second.HeldBack == 0) It = Entries.erase(It);
        else ++It;
    }
}
