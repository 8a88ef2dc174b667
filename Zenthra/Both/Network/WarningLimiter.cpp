#include "Both/Network/WarningLimiter.hpp"

#include "Console/Console.hpp"

#include <algorithm>

std::string zn::WarningLimiterT::Pass(const char* Kind, const NetAddressT& Sender, double Now, const std::string& Line)
{
    std::string Key = std::string(Kind) + '|' + std::to_string(HostOf(Sender));

    if (Entries.size() >= MaxSenders && Entries.find(Key) == Entries.end())
    {
        ForgetQuietSenders(Now);
        if (Entries.size() >= MaxSenders) Key = std::string(Kind) + "|many";
    }

    EntryT& E = Entries.try_emplace(Key, EntryT{ Now, 0 }).first->second;

    const double Full = std::max(E.Full, Now);
    if (Full - Now > (double(Burst) - 1.0) * Interval)
    {
        E.HeldBack++;
        return std::string();
    }

    std::string Text = Line;
    if (E.HeldBack > 0) Text += FormatString("(%u more like this were held back)\n", unsigned(E.HeldBack));
    E.Full     = Full + Interval;
    E.HeldBack = 0;
    return Text;
}

void zn::WarningLimiterT::Print(const char* Kind, const NetAddressT& Sender, double Now, const std::string& Line, bool AsWarning)
{
    const std::string Text = Pass(Kind, Sender, Now, Line);
    if (Text.empty()) return;

    if (AsWarning) zn::Console->Warning(Text);
    else zn::Console->Print(Text);
}

void zn::WarningLimiterT::ForgetQuietSenders(double Now)
{
    // A sender whose burst is whole again and that owes no count is the same as one never seen.
    for (auto It = Entries.begin(); It != Entries.end();)
    {
        if (Now >= It->second.Full && It->second.HeldBack == 0) It = Entries.erase(It);
        else ++It;
    }
}
