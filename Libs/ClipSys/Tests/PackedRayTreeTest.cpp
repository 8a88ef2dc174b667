/*
 * Checks the box test that a ray tree uses to skip what a ray cannot hit. BoxT::Of turns a double
 * box into floats grown by the margin, and HalfLineT::Meets tells whether a half line touches such
 * a box. Both are held to the cautious side: a needless yes costs some work, a wrong no would lose
 * a hit.
 */
#include "ClipSys/PackedRayTree.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zn::ClipSys;

namespace
{
    using BoxT = PackedRayTreeT::BoxT;

    // The box from (0, 0, 0) to (10, 10, 10), which the margin of 1 grows to -1 .. 11.
    const BoxT Cube = BoxT::Of(BoundingBox3T<double>(Vector3T<double>(0, 0, 0), Vector3T<double>(10, 10, 10)));

    TEST(PackedRayTreeTest, HalfLineMeetsTheBoxesItPassesThroughGrownByTheMargin)
    {
        constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
        const struct
        {
            const char*      Name;
            Vector3T<double> Origin, Dir;
            bool             Meets;
        } Cases[] = {
            { "straight down onto it",                  { 5, 5, 50 },    { 0, 0, -1 },    true },
            { "straight down beside it",                { 12, 5, 50 },   { 0, 0, -1 },    false },
            { "straight down within the margin",        { 10.9, 5, 50 }, { 0, 0, -1 },    true },
            { "straight down on the grown face",        { 11, 5, 50 },   { 0, 0, -1 },    true },
            { "straight up, away from it",              { 5, 5, 50 },    { 0, 0, 1 },     false },
            { "along x from behind it",                 { -30, 5, 5 },   { 1, 0, 0 },     true },
            { "along -x from behind it",                { 30, 5, 5 },    { -1, 0, 0 },    true },
            { "along -x away from it",                  { -30, 5, 5 },   { -1, 0, 0 },    false },
            { "starting inside, any way",               { 5, 5, 5 },     { 0.3, -0.7, 0.2 }, true },
            { "diagonal past its corner",               { -10, 20, 5 },  { 1, 1, 0 },     false },
            { "diagonal through its corner",            { -10, 10, 5 },  { 1, -1, 0 },    true },
            { "short direction: the line counts, not the segment", { 5, 5, 500 }, { 0, 0, -0.001 }, true },
            { "NaN origin decides nothing",             { NaN, 5, 5 },   { 1, 0, 0 },     true },
            { "NaN direction decides nothing",          { 5, 5, 50 },    { 0, NaN, -1 },  true },
        };

        // The faces of the grown box count as part of it, so x = 11 meets and x = 12 does not. The
        // diagonal that misses enters the x range at t = 9, where y is already 29. The short
        // direction needs t = 489000 to get from z = 500 down to 11, so t must not be cut off at
        // 1.
        for (const auto& Case : Cases)
            EXPECT_EQ(PackedRayTreeT::HalfLineT(Case.Origin, Case.Dir).Meets(Cube), Case.Meets) << Case.Name;
    }

    TEST(PackedRayTreeTest, SinglePrecisionBoxHoldsTheDoubleBox)
    {
        // Coordinates that single precision cannot hold round outwards, a NaN axis spans all.
        const double Lo = 16777217.0, Hi = 0.1 + 1e-9;
        BoundingBox3T<double> Box;
        Box.Min = Vector3T<double>(Lo, -Hi, std::nan(""));
        Box.Max = Vector3T<double>(Lo + 1, Hi, 1);
        const BoxT B = BoxT::Of(Box);
        // Bounds holds the three minima, then the three maxima. Above 2^24 = 16777216 floats are 2
        // apart, so the upper bound 16777219 cannot be held and must become at least 16777220. The
        // comparison is made in double, where these numbers are exact.
        EXPECT_LE(double(B.Bounds[0]), Lo - 1);
        EXPECT_GE(double(B.Bounds[3]), Lo + 2);
        EXPECT_LE(double(B.Bounds[1]), -Hi - 1);
        EXPECT_GE(double(B.Bounds[4]), Hi + 1);
        // The NaN is in the minimum alone, yet both bounds of that axis must open up.
        EXPECT_EQ(B.Bounds[2], -std::numeric_limits<float>::infinity());
        EXPECT_EQ(B.Bounds[5], std::numeric_limits<float>::infinity());
    }
}
