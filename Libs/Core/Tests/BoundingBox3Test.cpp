/*
 * Checks how a box grows from nothing, when two boxes count as intersecting, and on which side of
 * a plane a box lies. The first tests fill boxes through constructors and Insert and compare Min
 * and Max directly; the intersection and plane tests build on those constructors and run tables of
 * named cases.
 */
#include "Core/Math3D/BoundingBox3.hpp"

#include <gtest/gtest.h>

#include <cfloat>

TEST(BoundingBox3T, UninitialisedUntilTheFirstPoint)
{
    BoundingBox3dT B;
    EXPECT_FALSE(B.IsInited());
    // The empty box is inside out: Min holds the largest double and Max its negative, so the first
    // inserted point is below one and above the other on every axis and replaces both.
    EXPECT_EQ(B.Min, Vector3dT(DBL_MAX, DBL_MAX, DBL_MAX));
    EXPECT_EQ(B.Max, -B.Min);
    EXPECT_FALSE(BoundingBox3fT().IsInited());
    EXPECT_EQ(BoundingBox3fT().Min.x, FLT_MAX);

    B.Insert(Vector3dT(1, 2, 3));
    EXPECT_TRUE(B.IsInited());
    EXPECT_EQ(B.Min, Vector3dT(1, 2, 3));
    EXPECT_EQ(B.Max, Vector3dT(1, 2, 3));

    EXPECT_FALSE(BoundingBox3dT(ArrayT<Vector3dT>()).IsInited());
}

TEST(BoundingBox3T, InsertGrowsEachAxisOnItsOwn)
{
    ArrayT<Vector3dT> Points;
    Points.PushBack(Vector3dT(1, -5, 2));
    Points.PushBack(Vector3dT(-3, 4, 0));
    Points.PushBack(Vector3dT(0, 0, 9));

    const BoundingBox3dT FromArray(Points);
    EXPECT_EQ(FromArray.Min, Vector3dT(-3, -5, 0));
    EXPECT_EQ(FromArray.Max, Vector3dT(1, 4, 9));

    const BoundingBox3dT FromTwo(Vector3dT(1, -5, 2), Vector3dT(-3, 4, 0));
    EXPECT_EQ(FromTwo.Min, Vector3dT(-3, -5, 0));
    EXPECT_EQ(FromTwo.Max, Vector3dT(1, 4, 2));

    BoundingBox3dT Union;
    Union.Insert(FromTwo);
    // A box made from one point has no extent but still counts. It lifts Max.z from 2 to 9 and
    // leaves the other bounds alone, so the union equals the box built from all three points.
    Union.Insert(BoundingBox3dT(Vector3dT(0, 0, 9)));
    EXPECT_EQ(Union.Min, FromArray.Min);
    EXPECT_EQ(Union.Max, FromArray.Max);

    const BoundingBox3fT AsFloat(FromArray);
    EXPECT_EQ(AsFloat.Max, Vector3fT(1, 4, 9));
}

TEST(BoundingBox3T, IntersectsIsStrict)
{
    const BoundingBox3dT A(Vector3dT(0, 0, 0), Vector3dT(2, 2, 2));
    struct CaseT { const char* Name; BoundingBox3dT B; bool Expected; };
    // Touching is not intersecting: the third box starts at x = 2, just where A ends. Boxes must
    // overlap on all three axes, so a gap on z alone is enough to separate them.
    const CaseT Cases[] =
    {
        { "overlapping",      BoundingBox3dT(Vector3dT(1, 1, 1), Vector3dT(3, 3, 3)),       true },
        { "inside",           BoundingBox3dT(Vector3dT(0.5, 0.5, 0.5), Vector3dT(1, 1, 1)), true },
        { "sharing a face",   BoundingBox3dT(Vector3dT(2, 0, 0), Vector3dT(4, 2, 2)),       false },
        { "apart on z only",  BoundingBox3dT(Vector3dT(0, 0, 3), Vector3dT(2, 2, 4)),       false },
        { "uninitialised",    BoundingBox3dT(),                                             false },
    };
    for (const CaseT& c : Cases)
    {
        EXPECT_EQ(A.Intersects(c.B), c.Expected) << c.Name;
        // The answer must not depend on which box is asked, which matters most for the inside and
        // uninitialised cases.
        EXPECT_EQ(c.B.Intersects(A), c.Expected) << c.Name;
    }
}

TEST(BoundingBox3T, WhatSideOfPlane)
{
    const BoundingBox3dT B(Vector3dT(-1, -1, -1), Vector3dT(1, 1, 1));
    const double r = std::sqrt(0.5);
    struct CaseT { const char* Name; Plane3dT Plane; double Epsilon; int Expected; };
    // The distance of a point p is N * p - Dist, and the corner nearest to the plane decides. For
    // the first slanted plane, corner (-1, -1) gives -2r + 2r + 0.5 = 0.5, beyond epsilon 0.1,
    // hence 1. For the second it gives -0.5 while other corners are in front, hence 0.
    const CaseT Cases[] =
    {
        { "2 units in front, epsilon 1",     Plane3dT(Vector3dT(0, 0, 1), -3),     1.0, 1 },
        { "2 units behind, epsilon 1",       Plane3dT(Vector3dT(0, 0, 1), 3),      1.0, -1 },
        { "straddling",                      Plane3dT(Vector3dT(1, 0, 0), 0.5),    0.1, 0 },
        { "in front only within epsilon",    Plane3dT(Vector3dT(0, 0, 1), -1.5),   1.0, 0 },
        { "slanted plane, corner distance",  Plane3dT(Vector3dT(r, r, 0), -2 * r - 0.5), 0.1, 1 },
        { "slanted plane, cutting a corner", Plane3dT(Vector3dT(r, r, 0), -2 * r + 0.5), 0.1, 0 },
    };
    for (const CaseT& c : Cases) EXPECT_EQ(B.WhatSide(c.Plane, c.Epsilon), c.Expected) << c.Name;
}
