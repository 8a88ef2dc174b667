#include "Both/Network/WarningLimiter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zn::WarningLimiterT;

namespace
{
    // What each line at the given times became: "-" for held back, else the text that passed.
    std::vector<std::string> Pass(WarningLimiterT& Limiter, const std::vector<double>& Times, const NetAddressT& Sender)
    {
        std::vector<std::string> Result;
        for (double T : Times)
        {
            const std::string Text = Limiter.Pass("kind", Sender, T, "x\n");
            Result.push_back(Text.empty() ? "-" : Text);
        }
        return Result;
    }

    const std::string Held2 = "x\n(2 more like this were held back)\n";
}

TEST(WarningLimiter, PassesABurstThenOneLinePerIntervalAndCountsTheRest)
{
    const NetAddressT Host(10, 0, 0, 1, 5000);
    struct CaseT
    {
        const char*              Name;
        double                   Interval;
        uint32_t                 Burst;
        std::vector<double>      Times;
        std::vector<std::string> Expected;
    };
    const CaseT Cases[] = {
        { "one a second", 1.0, 1, { 0.0, 0.1, 0.5, 1.0, 1.5 }, { "x\n", "-", "-", Held2, "-" } },
        { "quiet senders start afresh", 1.0, 1, { 0.0, 5.0, 5.5 }, { "x\n", "x\n", "-" } },
        { "a burst of three", 1.0, 3, { 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0 }, { "x\n", "x\n", "x\n", "-", "-", Held2, "-" } },
        { "a burst refills at the interval", 0.5, 2, { 0.0, 0.0, 0.0, 0.5, 0.6, 2.0, 2.0, 2.0 },
          { "x\n", "x\n", "-", "x\n(1 more like this were held back)\n", "-", "x\n(1 more like this were held back)\n", "x\n", "-" } },
    };
    for (const CaseT& C : Cases)
    {
        WarningLimiterT Limiter(C.Interval, C.Burst);
        EXPECT_EQ(Pass(Limiter, C.Times, Host), C.Expected) << C.Name;
    }
}

TEST(WarningLimiter, KindsAndHostsCountApartButPortsOfOneHostDoNot)
{
    WarningLimiterT Limiter;
    EXPECT_FALSE(Limiter.Pass("a", NetAddressT(10, 0, 0, 1, 1), 0.0, "a\n").empty());
    EXPECT_TRUE(Limiter.Pass("a", NetAddressT(10, 0, 0, 1, 2), 0.0, "a\n").empty());
    EXPECT_FALSE(Limiter.Pass("b", NetAddressT(10, 0, 0, 1, 1), 0.0, "b\n").empty());
    EXPECT_FALSE(Limiter.Pass("a", NetAddressT(10, 0, 0, 2, 1), 0.0, "a\n").empty());
}

TEST(WarningLimiter, ForgedSendersBeyondItsMemoryShareOneCount)
{
    WarningLimiterT Limiter;
    unsigned        Passed = 0;
    for (uint32_t i = 0; i < 3 * WarningLimiterT::MaxSenders; i++)
        Passed += !Limiter.Pass("k", NetAddressT(10, uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i), 1), 0.0, "x\n").empty();
    EXPECT_EQ(Passed, WarningLimiterT::MaxSenders + 1);
}
