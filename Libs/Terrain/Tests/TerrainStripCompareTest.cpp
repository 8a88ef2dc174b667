// Strips of smooth, rough and terraced terrains of many sizes, for viewers all over them, at the
// engine's detail and far beyond it, with and without a frustum, are the same as those of the
// strip as first written (ReferenceStrip.hpp), vertex for vertex and bit for bit.
#include "ReferenceStrip.hpp"
#include "TerrainFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

namespace
{
    using zn::TerrainTesting::ReferenceStripT;
    using HeightsT = unsigned short (*)(unsigned long Col, unsigned long Row, unsigned long Side);

    unsigned short Smooth(unsigned long Col, unsigned long Row, unsigned long Side)
    {
        const double u = double(Col) / double(Side - 1), v = double(Row) / double(Side - 1);
        const double h = 0.5 + 0.25 * std::sin(11 * u + 3 * v) + 0.2 * std::cos(17 * v - 5 * u) + 0.05 * std::sin(61 * u * v);
        return (unsigned short)(std::clamp(h, 0.0, 1.0) * 65535);
    }

    // Noise: every vertex has its own error, so every branch of the refinement is taken.
    unsigned short Rough(unsigned long Col, unsigned long Row, unsigned long Side)
    {
        std::mt19937 Random(uint32_t(Col * 7919 + Row * 104729 + Side));
        return (unsigned short)(Smooth(Col, Row, Side) / 2 + Random() % 20000);
    }

    // Flat steps: large parts of the grid have no error at all.
    unsigned short Terraced(unsigned long Col, unsigned long Row, unsigned long Side)
    {
        return (unsigned short)(Smooth(Col, Row, Side) / 8192 * 8192);
    }

    TerrainT::ViewInfoT MakeView(const Vector3T<float>& Viewer, float Nu)
    {
        TerrainT::ViewInfoT View{};
        View.cull   = true;
        View.nu     = Nu;
        View.nu_min = Nu * 2 / 3;
        View.nu_max = Nu;
        View.viewer = Viewer;
        for (Plane3T<float>& P : View.planes) P = Plane3T<float>(Vector3T<float>(0, 0, 1), 1e9f);
        return View;
    }

    // A frustum of four side planes and a near plane from the viewer towards Heading (radians),
    // looking a little down; Spread widens it.
    void LookAlong(TerrainT::ViewInfoT& View, float Heading, float Spread)
    {
        const Vector3T<float> Forward = Vector3T<float>(std::cos(Heading), std::sin(Heading), -0.3f).GetNormalized(1e-6f);
        const Vector3T<float> Left    = cross(Vector3T<float>(0, 0, 1), Forward).GetNormalized(1e-6f);
        const Vector3T<float> Up      = cross(Forward, Left);
        const Vector3T<float> Sides[4] = {Left, -Left, Up, -Up};

        for (int k = 0; k < 4; k++)
        {
            const Vector3T<float> N = (Sides[k] - Forward * Spread).GetNormalized(1e-6f);
            View.planes[k] = Plane3T<float>(N, dot(N, View.viewer));
        }
        View.planes[4] = Plane3T<float>(-Forward, dot(-Forward, View.viewer) - 10.0f);
    }

    ::testing::AssertionResult SameStrip(const ArrayT<Vector3T<float>>& Got, const std::vector<Vector3T<float>>& Want)
    {
        if (Got.Size() != Want.size())
            return ::testing::AssertionFailure() << Got.Size() << " vertices instead of " << Want.size();

        for (unsigned long k = 0; k < Got.Size(); k++)
            for (int i = 0; i < 3; i++)
                if (std::bit_cast<uint32_t>(Got[k][i]) != std::bit_cast<uint32_t>(Want[k][i]))
                    return ::testing::AssertionFailure() << "vertex " << k << " coordinate " << i << ": " << Got[k][i] << " instead of " << Want[k][i];

        return ::testing::AssertionSuccess();
    }
}

TEST(TerrainStripCompare, SameAsFirstWritten)
{
    const struct { const char* Name; HeightsT Heights; } Shapes[] =
    {
        {"smooth", Smooth}, {"rough", Rough}, {"terraced", Terraced},
    };

    // Up to 129 x 129 every shape, up to detail so high that the whole grid is used; a large
    // smooth grid at the engine's detail and a dense one.
    const struct { unsigned long Side; int NumShapes; std::vector<float> Details; } Cases[] =
    {
        {3, 3, {175.88f, 2000.0f, 20000.0f, 1e7f}},   {5, 3, {175.88f, 2000.0f, 20000.0f, 1e7f}},
        {9, 3, {175.88f, 2000.0f, 20000.0f, 1e7f}},   {33, 3, {175.88f, 2000.0f, 20000.0f, 1e7f}},
        {129, 3, {175.88f, 2000.0f, 20000.0f, 1e7f}}, {513, 1, {175.88f, 20000.0f}},
    };

    for (const auto& Case : Cases)
        for (int s = 0; s < Case.NumShapes; s++)
        {
            // 16 units a cell, offset from the origin so that no coordinate is trivially 0.
            const unsigned long Side  = Case.Side;
            const float         Width = 16.0f * float(Side - 1);
            TerrainT            T     = MakeTerrain(Side, MakeBox(-3000, 500, -100, Width - 3000, Width + 500, 1900),
                                                    [&](unsigned long Col, unsigned long Row) { return Shapes[s].Heights(Col, Row, Side); });

            std::vector<Vector3T<float>> Viewers =
            {
                {-3000 + Width * 0.5f, 500 + Width * 0.5f, 2500},   // above the middle
                {-3000 + Width * 0.13f, 500 + Width * 0.71f, 400},  // low over the ground
                {-3000 + Width * 1.4f, 500 - Width * 0.2f, 900},    // beside the terrain
            };
            if (Side <= 129) Viewers.push_back({std::nanf(""), 0, 0});   // nowhere: every comparison fails

            for (const float Nu : Case.Details)
                for (const Vector3T<float>& Viewer : Viewers)
                    for (int Frustum = 0; Frustum < 3; Frustum++)
                    {
                        TerrainT::ViewInfoT View = MakeView(Viewer, Nu);
                        if (Frustum == 1) LookAlong(View, 0.7f, 1.0f);   // a wide view across the terrain
                        if (Frustum == 2) LookAlong(View, 3.9f, 2.5f);   // a narrow one, its edges inside the grid

                        SCOPED_TRACE(::testing::Message() << Shapes[s].Name << " side " << Side << " nu " << Nu << " viewer "
                                                          << Viewer.x << "," << Viewer.y << "," << Viewer.z << " frustum " << Frustum);
                        ASSERT_TRUE(SameStrip(T.ComputeStrip(View), ReferenceStripT(T, View).Compute()));
                    }
        }
}

// The flat placeholder of a scaled grid, and a terrain assigned over it that must bring its own
// refinement data along.
TEST(TerrainStripCompare, PlaceholderAndAssignedSameAsFirstWritten)
{
    TerrainT T;
    const TerrainT::ViewInfoT Near = MakeView(Vector3T<float>(0.2f, -0.4f, 3), 1e7f);
    EXPECT_TRUE(SameStrip(T.ComputeStrip(Near), ReferenceStripT(T, Near).Compute()));

    T = MakeTerrain(65, MakeBox(0, 0, 0, 1024, 1024, 500), [](unsigned long Col, unsigned long Row) { return Rough(Col, Row, 65); });
    const TerrainT::ViewInfoT Over = MakeView(Vector3T<float>(300, 700, 600), 20000);
    EXPECT_TRUE(SameStrip(T.ComputeStrip(Over), ReferenceStripT(T, Over).Compute()));
}
