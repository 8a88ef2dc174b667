// Box traces against terrains, checked against hits worked out by hand.
#include "Terrain/Terrain.hpp"
#include "TerrainFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double Epsilon = 1.0 / 32;   // traces stop this far (along the normal) before a surface

    BoundingBox3T<double> Cube(double h) { return BoundingBox3T<double>(Vector3dT(-h, -h, -h), Vector3dT(h, h, h)); }

    TraceResultT Trace(const TerrainT& T, const BoundingBox3T<double>& Box, const Vector3dT& Origin, const Vector3dT& Dir, double Start = 1.0)
    {
        TraceResultT Result(Start);
        T.TraceBoundingBox(Box, Origin, Dir, Result);
        return Result;
    }

    // 9 x 9 samples over 1000 x 1000 at height 100 (the z range is 100..1100, all samples 0).
    TerrainT FlatTerrain()
    {
        return MakeTerrain(9, MakeBox(0, 0, 100, 1000, 1000, 1100), [](unsigned long, unsigned long) { return 0; });
    }
}

TEST(TerrainTrace, BoxDroppedOnFlatTerrainStopsOnTheSurface)
{
    const TerrainT T = FlatTerrain();

    // Bottom at 300 - 10, the surface at 100: it travels 190 of 400.
    const TraceResultT R = Trace(T, Cube(10), Vector3dT(500, 500, 300), Vector3dT(0, 0, -400));
    EXPECT_NEAR(R.Fraction, (190 - Epsilon) / 400, 1e-9);
    EXPECT_FALSE(R.StartSolid);
    EXPECT_NEAR(R.ImpactNormal.x, 0, 1e-12);
    EXPECT_NEAR(R.ImpactNormal.y, 0, 1e-12);
    EXPECT_NEAR(R.ImpactNormal.z, 1, 1e-12);

    // The same anywhere on the grid, also straddling cell corners and on the edge.
    for (const Vector3dT& At : {Vector3dT(125, 250, 300), Vector3dT(3, 997, 300), Vector3dT(999, 1, 300), Vector3dT(640, 310, 300)})
        EXPECT_NEAR(Trace(T, Cube(10), At, Vector3dT(0, 0, -400)).Fraction, (190 - Epsilon) / 400, 1e-9) << At.x << "," << At.y;
}

TEST(TerrainTrace, MissesLeaveTheResultAlone)
{
    const TerrainT T = FlatTerrain();

    const struct { const char* Name; Vector3dT Origin, Dir; double Start; } Cases[] =
    {
        {"along, above",     Vector3dT(20, 500, 120),   Vector3dT(900, 0, 0),   1.0},
        {"upwards",          Vector3dT(500, 500, 120),  Vector3dT(0, 0, 500),   1.0},
        {"beside",           Vector3dT(1100, 500, 300), Vector3dT(0, 0, -400),  1.0},
        {"short",            Vector3dT(500, 500, 300),  Vector3dT(0, 0, -100),  1.0},
        {"nearer hit known", Vector3dT(500, 500, 300),  Vector3dT(0, 0, -400),  0.25},
        {"deep below",       Vector3dT(500, 500, -100), Vector3dT(0, 0, -50),   1.0},
    };

    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const TraceResultT R = Trace(T, Cube(10), Case.Origin, Case.Dir, Case.Start);
        EXPECT_EQ(R.Fraction, Case.Start);
        EXPECT_FALSE(R.StartSolid);
        EXPECT_EQ(R.ImpactNormal.z, 0);
    }
}

TEST(TerrainTrace, StartInsideIsSolid)
{
    const TerrainT T = FlatTerrain();

    // Straddling the surface, just below it, and wholly inside the 100 units below the lowest
    // vertex (also when the move leads further down).
    const struct { const char* Name; Vector3dT Origin, Dir; } Cases[] =
    {
        {"straddling",     Vector3dT(500, 500, 105), Vector3dT(0, 0, 50)},
        {"just below",     Vector3dT(300, 700, 85),  Vector3dT(100, 0, 0)},
        {"sunk, down",     Vector3dT(500, 500, 20),  Vector3dT(0, 0, -10)},
        {"sunk, standing", Vector3dT(810, 190, 50),  Vector3dT(0, 0, 0)},
    };

    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const TraceResultT R = Trace(T, Cube(10), Case.Origin, Case.Dir);
        EXPECT_TRUE(R.StartSolid);
        EXPECT_EQ(R.Fraction, 0);
    }
}

TEST(TerrainTrace, SlopeStopsAlongItsNormal)
{
    // z = x over 800 x 800 (9 x 9 samples, 100 units apart and 100 units higher per column).
    const TerrainT T = MakeTerrain(9, MakeBox(0, 0, 0, 800, 800, 6553.5f), [](unsigned long Col, unsigned long) { return Col * 1000; });
    const double   InvSqrt2 = 1 / std::sqrt(2.0);

    // A point dropped at x = 450 from 1000 meets z = 450 after 550 of 1000.
    const TraceResultT P = Trace(T, Cube(0), Vector3dT(450, 450, 1000), Vector3dT(0, 0, -1000));
    EXPECT_NEAR(P.Fraction, 0.55 - Epsilon / (1000 * InvSqrt2), 1e-6);
    EXPECT_NEAR(P.ImpactNormal.x, -InvSqrt2, 1e-6);
    EXPECT_NEAR(P.ImpactNormal.y, 0, 1e-9);
    EXPECT_NEAR(P.ImpactNormal.z, InvSqrt2, 1e-6);

    // A cube's low corner on the uphill side (x + 10, z - 10) meets the slope at z = 460: the
    // centre stops at 470, after 530 of 1000.
    const TraceResultT B = Trace(T, Cube(10), Vector3dT(450, 450, 1000), Vector3dT(0, 0, -1000));
    EXPECT_NEAR(B.Fraction, 0.53 - Epsilon / (1000 * InvSqrt2), 1e-6);
    EXPECT_NEAR(B.ImpactNormal.x, -InvSqrt2, 1e-6);

    // Sideways into the slope, uphill: at height 300 the point reaches x = 300 after 50 of 500.
    const TraceResultT S = Trace(T, Cube(0), Vector3dT(250, 410, 300), Vector3dT(500, 0, 0));
    EXPECT_NEAR(S.Fraction, 0.1 - Epsilon / (500 * InvSqrt2), 1e-6);
    EXPECT_NEAR(S.ImpactNormal.x, -InvSqrt2, 1e-6);
}

TEST(TerrainTrace, CellDiagonalsAlternateLikeACheckerboard)
{
    // A 3 x 3 grid of 100-unit cells with only vertex (1, 0) raised to 1000. Cell (0, 0) is split
    // along its low-high diagonal, so its upper-left half stays flat; cell (1, 0) is split along
    // the other diagonal, so its upper-right half stays flat. The raised halves are the planes
    // z = 10 (x - y) and z = 10 (200 - x - y).
    const TerrainT T = MakeTerrain(3, MakeBox(0, 0, 0, 200, 200, 1000), [](unsigned long Col, unsigned long Row) { return Col == 1 && Row == 0 ? 65535 : 0; });
    const double   Slope = std::sqrt(201.0);   // length of (10, 10, 1)

    const struct { const char* Name; double x, y, z; Vector3dT Normal; } Cases[] =
    {
        {"cell (0, 0), flat half",   25,  75, 0,   Vector3dT(0, 0, 1)},
        {"cell (1, 0), flat half",   175, 75, 0,   Vector3dT(0, 0, 1)},
        {"cell (0, 0), raised half", 75,  25, 500, Vector3dT(-10, 10, 1) / Slope},
        {"cell (1, 0), raised half", 125, 25, 500, Vector3dT(10, 10, 1) / Slope},
    };

    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const TraceResultT R = Trace(T, Cube(0), Vector3dT(Case.x, Case.y, 2000), Vector3dT(0, 0, -3000));
        const double       Along = 3000 * Case.Normal.z;   // how fast the move closes on the plane
        EXPECT_NEAR(R.Fraction, (2000 - Case.z) / 3000 - Epsilon / Along, 1e-6);
        EXPECT_NEAR(R.ImpactNormal.x, Case.Normal.x, 1e-6);
        EXPECT_NEAR(R.ImpactNormal.y, Case.Normal.y, 1e-6);
        EXPECT_NEAR(R.ImpactNormal.z, Case.Normal.z, 1e-6);
    }
}
