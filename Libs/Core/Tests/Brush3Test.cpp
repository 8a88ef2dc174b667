/*
 * Sweeps points and boxes against a brush made of planes and checks the fraction, normal and solid
 * flag that come back. BoxBrush supplies the same brush to both tests: one starts outside it, the
 * other inside. The trace result is passed in and updated, so a hit found earlier limits what a
 * later trace may report.
 */
#include "Core/Math3D/Brush3.hpp"

#include <gtest/gtest.h>

namespace
{
    // The box Min..Max as a brush of six planes, normals pointing out.
    Brush3dT BoxBrush(const Vector3dT& Min, const Vector3dT& Max)
    {
        Brush3dT B;
        for (int Axis = 0; Axis < 3; Axis++)
        {
            Vector3dT N;
            // A plane holds the points with N * p = Dist, so the lower face needs the negated
            // coordinate: for Min.z = -2 the normal is (0, 0, -1) and Dist is 2. N is made anew
            // for each axis so that only one component is set.
            N[Axis] = -1; B.Planes.PushBack(Plane3dT(N, -Min[Axis]));
            N[Axis] =  1; B.Planes.PushBack(Plane3dT(N,  Max[Axis]));
        }
        return B;
    }
}

TEST(Brush3T, TraceBoundingBox)
{
    const Brush3dT Brush = BoxBrush(Vector3dT(-1, -1, -2), Vector3dT(1, 1, 0));   // top face at z = 0
    const BoundingBox3dT Point(Vector3dT(0, 0, 0));
    const BoundingBox3dT Cube(Vector3dT(-0.5, -0.5, -0.5), Vector3dT(0.5, 0.5, 0.5));
    // No real fraction is negative, so -1 can mark the cases without a hit.
    const double Miss = -1;   // Result stays as it was

    struct CaseT { const char* Name; BoundingBox3dT Box; Vector3dT Origin, Dir; double StartFraction, Fraction; Vector3dT Normal; };
    // Hits stop 1/32 (0.03125) in front of the face, measured along its normal. The cube reaches
    // 0.5 below its origin, so from z = 10 it has 9.5 units to the top rather than 10. At y = 1.6
    // its near side is at 1.1 and passes the brush; at y = 1.4 it is at 0.9 and hits. The slanted
    // trace crosses x = 1 at about a quarter of the way, still high above the brush, so the later
    // crossing of z = 0 counts.
    const CaseT Cases[] =
    {
        { "point onto the top",          Point, Vector3dT(0, 0, 10),  Vector3dT(0, 0, -20), 1.0, (10 - 0.03125) / 20, Vector3dT(0, 0, 1) },
        { "box onto the top",            Cube,  Vector3dT(0, 0, 10),  Vector3dT(0, 0, -20), 1.0, (9.5 - 0.03125) / 20, Vector3dT(0, 0, 1) },
        { "box into a side",             Cube,  Vector3dT(-5, 0.2, -1), Vector3dT(8, 0, 0), 1.0, (3.5 - 0.03125) / 8, Vector3dT(-1, 0, 0) },
        { "box grazing past the corner", Cube,  Vector3dT(-5, 1.6, -1), Vector3dT(8, 0, 0), 1.0, Miss, Vector3dT() },
        { "box overlapping the corner",  Cube,  Vector3dT(-5, 1.4, -1), Vector3dT(8, 0, 0), 1.0, (3.5 - 0.03125) / 8, Vector3dT(-1, 0, 0) },
        { "slanted, side crossing off the brush", Point, Vector3dT(2, 0, 10), Vector3dT(-4, 0, -20), 1.0, (10 - 0.03125) / 20, Vector3dT(0, 0, 1) },
        { "moving away",                 Point, Vector3dT(0, 0, 10),  Vector3dT(0, 0, 20),  1.0, Miss, Vector3dT() },
        { "stopping short",              Point, Vector3dT(0, 0, 10),  Vector3dT(0, 0, -5),  1.0, Miss, Vector3dT() },
        { "an earlier hit is kept",      Point, Vector3dT(0, 0, 10),  Vector3dT(0, 0, -20), 0.3, Miss, Vector3dT() },
        { "starting within 1/32",        Point, Vector3dT(0, 0, 0.01), Vector3dT(0, 0, -1), 1.0, 0.0, Vector3dT(0, 0, 1) },
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Name);
        TraceResultT Result(c.StartFraction);
        // This is no unit normal, so any write to it shows up in the cases that must leave the
        // result alone.
        Result.ImpactNormal = Vector3dT(7, 7, 7);
        Brush.TraceBoundingBox(c.Box, c.Origin, c.Dir, Result);

        EXPECT_FALSE(Result.StartSolid);
        if (c.Fraction == Miss)
        {
            EXPECT_EQ(Result.Fraction, c.StartFraction);
            EXPECT_EQ(Result.ImpactNormal, Vector3dT(7, 7, 7));
            continue;
        }
        // Starting at z = 0.01 is already closer than 1/32, which would give a negative fraction;
        // the expected value is 0, with the normal still set and StartSolid still false.
        EXPECT_DOUBLE_EQ(Result.Fraction, c.Fraction);
        EXPECT_EQ(Result.ImpactNormal, c.Normal);
    }
}

TEST(Brush3T, TraceStartingInside)
{
    const Brush3dT Brush = BoxBrush(Vector3dT(-1, -1, -2), Vector3dT(1, 1, 0));
    const BoundingBox3dT Cube(Vector3dT(-0.5, -0.5, -0.5), Vector3dT(0.5, 0.5, 0.5));

    // The cube's centre is inside the brush only for the first origin. At z = 0.4 its bottom is at
    // -0.1, and at x = 1.4 its side is at 0.9, so just part of the box is in solid. The upward
    // move does not excuse it: the fraction is 0 either way.
    for (const Vector3dT& Origin : { Vector3dT(0, 0, -1), Vector3dT(0, 0, 0.4), Vector3dT(1.4, 0, -1) })
    {
        TraceResultT Result;
        Brush.TraceBoundingBox(Cube, Origin, Vector3dT(0, 0, 5), Result);
        EXPECT_EQ(Result.Fraction, 0.0);
        EXPECT_TRUE(Result.StartSolid);
    }
}
