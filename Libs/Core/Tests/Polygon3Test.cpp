/*
 * Exercises polygons in 3D: area, edge planes, classification against a plane, validity,
 * splitting, completion from bare planes, overlap and chopping. Small helpers build polygons whose
 * plane follows from their vertex order, and the tests compare the results with figures that can
 * be worked out by hand. Three of the tests run through tables of named cases, where the epsilon
 * passed to the call decides which side of a limit a case falls on.
 */
#include "Core/Math3D/Polygon3.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace
{
    using PolyT = Polygon3dT;

    // A polygon from its vertices, with the plane through the first three (clockwise from the front).
    PolyT MakePoly(std::initializer_list<Vector3dT> Vertices)
    {
        PolyT P;
        for (const Vector3dT& V : Vertices) P.Vertices.PushBack(V);
        // Fewer than three vertices leave the default plane, so two-point polygons can be built
        // too. Even with an epsilon of 0, three collinear points throw, so a list must turn a
        // corner at its second vertex.
        if (P.Vertices.Size() >= 3) P.Plane = Plane3dT(P.Vertices[0], P.Vertices[1], P.Vertices[2], 0.0);
        return P;
    }

    // The square [x0, x1] x [y0, y1] at z = 0, facing +z.
    PolyT Square(double x0, double y0, double x1, double y1)
    {
        // Going up in y before going right in x is what makes the normal +z. This needs x0 < x1
        // and y0 < y1, as swapping one pair reverses the winding.
        return MakePoly({ Vector3dT(x0, y0, 0), Vector3dT(x0, y1, 0), Vector3dT(x1, y1, 0), Vector3dT(x1, y0, 0) });
    }

    std::string ToString(const ArrayT<Vector3dT>& Vertices)
    {
        std::string s;
        for (unsigned long i = 0; i < Vertices.Size(); i++)
        {
            char Buf[96];
            std::snprintf(Buf, sizeof(Buf), "(%g %g %g)", Vertices[i].x, Vertices[i].y, Vertices[i].z);
            s += Buf;
        }
        return s;
    }

    bool ContainsVertex(const PolyT& P, const Vector3dT& V)
    {
        for (unsigned long i = 0; i < P.Vertices.Size(); i++)
            if (P.Vertices[i].IsEqual(V, 1e-9)) return true;
        return false;
    }

    double TotalArea(const ArrayT<PolyT>& Polys)
    {
        double Sum = 0;
        for (unsigned long i = 0; i < Polys.Size(); i++) Sum += Polys[i].GetArea();
        return Sum;
    }

    // The six planes of the box, normals pointing out.
    ArrayT<PolyT> BoxPlanes(const Vector3dT& Min, const Vector3dT& Max)
    {
        ArrayT<PolyT> Polys;
        for (int Axis = 0; Axis < 3; Axis++)
        {
            PolyT Lo, Hi;
            // A plane holds the points with dot(Normal, p) = Dist, so the low side needs both
            // signs turned: Min = -10 gives normal -1 and Dist 10, the plane at -10. The other two
            // components must already be zero in a default plane.
            Lo.Plane.Normal[Axis] = -1; Lo.Plane.Dist = -Min[Axis];
            Hi.Plane.Normal[Axis] =  1; Hi.Plane.Dist =  Max[Axis];
            // Low goes before high, so the faces of axis a sit at 2 * a and 2 * a + 1; the test of
            // the completed cube relies on this order.
            Polys.PushBack(Lo);
            Polys.PushBack(Hi);
        }
        return Polys;
    }
}

TEST(Polygon3T, Area)
{
    EXPECT_DOUBLE_EQ(Square(0, 0, 2, 3).GetArea(), 6.0);
    EXPECT_DOUBLE_EQ(MakePoly({ Vector3dT(0, 0, 5), Vector3dT(0, 4, 5), Vector3dT(3, 0, 5) }).GetArea(), 6.0);
    EXPECT_DOUBLE_EQ(MakePoly({ Vector3dT(0, 0, 0), Vector3dT(1, 1, 1) }).GetArea(), 0.0);
}

TEST(Polygon3T, EdgePlanesPointInward)
{
    const PolyT P = Square(0, 0, 2, 2);
    for (unsigned long i = 0; i < 4; i++)
    {
        const Plane3dT E = P.GetEdgePlane(i, 0.0);
        // The centre is 1 away from each side of the 2 x 2 square; the positive sign is what shows
        // that the edge plane faces inward.
        EXPECT_NEAR(E.GetDistance(Vector3dT(1, 1, 0)), 1.0, 1e-12) << "edge " << i;
        EXPECT_NEAR(dot(E.Normal, P.Plane.Normal), 0.0, 1e-12);
    }
    EXPECT_THROW(P.GetEdgePlane(0, 2.0), DivisionByZeroE);   // edge not longer than the epsilon
}

TEST(Polygon3T, WhatSide)
{
    const double r = std::sqrt(0.5);
    struct CaseT { const char* Name; Plane3dT Plane; int Expected; };
    // Distances are dot(Normal, p) - Dist. For the plane through two corners, (1, 0) lies at
    // +0.71, (0, 1) at -0.71 and the other two at 0, hence both sides plus on. In the last case
    // the distance is -0.05, within the epsilon of 0.1.
    const CaseT Cases[] =
    {
        { "below: front",            Plane3dT(Vector3dT(0, 0, 1), -1),   PolyT::SIDE_FRONT },
        { "above: back",             Plane3dT(Vector3dT(0, 0, 1), 1),    PolyT::SIDE_BACK },
        { "through the middle",      Plane3dT(Vector3dT(1, 0, 0), 0.5),  PolyT::SIDE_BOTH },
        { "along an edge, front",    Plane3dT(Vector3dT(1, 0, 0), 0),    PolyT::SIDE_FRONT_ON },
        { "along an edge, back",     Plane3dT(Vector3dT(1, 0, 0), 1),    PolyT::SIDE_BACK_ON },
        { "through two corners",     Plane3dT(Vector3dT(r, -r, 0), 0),   PolyT::SIDE_BOTH_ON },
        { "in the plane, same",      Plane3dT(Vector3dT(0, 0, 1), 0),    PolyT::SIDE_IN_SAME },
        { "in the plane, mirrored",  Plane3dT(Vector3dT(0, 0, -1), 0),   PolyT::SIDE_IN_MIRRORED },
        { "within epsilon counts on", Plane3dT(Vector3dT(0, 0, 1), 0.05), PolyT::SIDE_IN_SAME },
    };
    const PolyT P = Square(0, 0, 1, 1);
    for (const CaseT& c : Cases) EXPECT_EQ(P.WhatSide(c.Plane, 0.1), c.Expected) << c.Name;

    EXPECT_EQ(PolyT().WhatSide(Plane3dT(Vector3dT(0, 0, 1), 0), 0.1), 0);
}

TEST(Polygon3T, IsValid)
{
    PolyT ShortNormal = Square(0, 0, 10, 10);
    ShortNormal.Plane.Normal = Vector3dT(0, 0, 0.89);
    PolyT OffPlane = Square(0, 0, 10, 10);
    OffPlane.Vertices[2].z = 0.5;
    PolyT CounterClockwise = Square(0, 0, 10, 10);
    // Turning the plane alone makes the unchanged vertex order run the wrong way round when seen
    // from the new front.
    CounterClockwise.Plane = Plane3dT(Vector3dT(0, 0, -1), 0);

    struct CaseT { const char* Name; PolyT Poly; double MinVertexDist; bool Expected; };
    const CaseT Cases[] =
    {
        { "clockwise square",           Square(0, 0, 10, 10), 1.0, true },
        { "triangle",                   MakePoly({ Vector3dT(0, 0, 3), Vector3dT(0, 10, 3), Vector3dT(10, 0, 3) }), 1.0, true },
        { "counter-clockwise",          CounterClockwise, 1.0, false },
        { "normal of length 0.89",      ShortNormal, 1.0, false },
        { "two vertices",               MakePoly({ Vector3dT(0, 0, 0), Vector3dT(1, 0, 0) }), 0.0, false },
        { "vertex off the plane",       OffPlane, 1.0, false },
        { "vertices too close",         Square(0, 0, 10, 0.5), 1.0, false },
        { "vertex on an edge",          MakePoly({ Vector3dT(0, 0, 0), Vector3dT(0, 10, 0), Vector3dT(5, 10, 0), Vector3dT(10, 10, 0), Vector3dT(10, 0, 0) }), 1.0, false },
        { "not convex",                 MakePoly({ Vector3dT(0, 0, 0), Vector3dT(0, 10, 0), Vector3dT(5, 5, 0), Vector3dT(10, 10, 0), Vector3dT(10, 0, 0) }), 1.0, false },
        { "repeated vertex, no min dist", MakePoly({ Vector3dT(0, 0, 0), Vector3dT(0, 10, 0), Vector3dT(10, 10, 0), Vector3dT(10, 10, 0), Vector3dT(10, 0, 0) }), 0.0, false },
    };
    for (const CaseT& c : Cases)
    {
        bool Valid = false;
        // The repeated vertex gives an edge of length 0, yet the answer must be false and not an
        // exception. The separate check matters because a throw would leave Valid at false and so
        // satisfy the next line.
        EXPECT_NO_THROW(Valid = c.Poly.IsValid(0.1, c.MinVertexDist)) << c.Name;
        EXPECT_EQ(Valid, c.Expected) << c.Name;
    }
}

TEST(Polygon3T, SplitsKeepWindingAndShareTheCut)
{
    const PolyT P = Square(0, 0, 2, 2);

    const ArrayT<PolyT> Mid = P.GetSplits(Plane3dT(Vector3dT(1, 0, 0), 1), 0.01);
    // Index 0 is the part in front of the plane, x >= 1, and index 1 the part behind. The strings
    // fix the start vertex as well as the winding, so an equal polygon listed from another corner
    // would fail.
    EXPECT_EQ(ToString(Mid[0].Vertices), "(1 0 0)(1 2 0)(2 2 0)(2 0 0)");
    EXPECT_EQ(ToString(Mid[1].Vertices), "(1 0 0)(0 0 0)(0 2 0)(1 2 0)");
    for (unsigned long i = 0; i < 2; i++)
    {
        EXPECT_TRUE(Mid[i].IsValid(0.01, 0.02)) << "part " << i;
        EXPECT_EQ(Mid[i].Plane.Normal, P.Plane.Normal);
    }

    const double r = std::sqrt(0.5);
    // This cut runs through the corners (0, 0) and (2, 2), so no new vertex arises: both corners
    // go into both parts, which makes two triangles.
    const ArrayT<PolyT> Diag = P.GetSplits(Plane3dT(Vector3dT(r, -r, 0), 0), 0.01);
    for (unsigned long i = 0; i < 2; i++)
    {
        EXPECT_EQ(Diag[i].Vertices.Size(), 3u) << "part " << i;
        EXPECT_TRUE(ContainsVertex(Diag[i], Vector3dT(0, 0, 0)));
        EXPECT_TRUE(ContainsVertex(Diag[i], Vector3dT(2, 2, 0)));
        EXPECT_TRUE(Diag[i].IsValid(0.01, 0.02));
    }
    EXPECT_TRUE(ContainsVertex(Diag[0], Vector3dT(2, 0, 0)));
    EXPECT_TRUE(ContainsVertex(Diag[1], Vector3dT(0, 2, 0)));
}

TEST(Polygon3T, CompleteGivesTheCubesFaces)
{
    ArrayT<PolyT> Polys = BoxPlanes(Vector3dT(-10, -10, -10), Vector3dT(10, 10, 10));
    PolyT Outside;                          // a plane that contributes no face
    Outside.Plane = Plane3dT(Vector3dT(1, 0, 0), 50);
    Polys.PushBack(Outside);

    PolyT::Complete(Polys, 0.01, Vector3dT(1, 2, 3), 1000.0);

    for (unsigned long i = 0; i < 6; i++)
    {
        const PolyT& Face = Polys[i];
        SCOPED_TRACE("face " + std::to_string(i) + ": " + ToString(Face.Vertices));
        ASSERT_EQ(Face.Vertices.Size(), 4u);
        EXPECT_TRUE(Face.IsValid(0.01, 0.02));
        EXPECT_NEAR(Face.GetArea(), 400.0, 1e-6);

        const int Axis = i / 2;
        for (unsigned long v = 0; v < 4; v++)
            for (int a = 0; a < 3; a++)
            {
                // On the face's own axis the side is fixed: i = 3 is axis 1, high, so y must be
                // 10. On the other axes the sign picks -10 or 10, so the vertex has to be a corner
                // of the cube; the pairwise check below makes sure that the four corners differ.
                const double Expected = a == Axis ? (i % 2 ? 10.0 : -10.0) : (Face.Vertices[v][a] < 0 ? -10.0 : 10.0);
                EXPECT_NEAR(Face.Vertices[v][a], Expected, 1e-6);
            }
        for (unsigned long v = 0; v < 4; v++)
            for (unsigned long w = v + 1; w < 4; w++) EXPECT_FALSE(Face.Vertices[v].IsEqual(Face.Vertices[w], 1.0));
    }
    // The plane x = 50 lies outside the box, so its polygon ends up empty but keeps its place in
    // the array.
    EXPECT_EQ(Polys[6].Vertices.Size(), 0u);
}

TEST(Polygon3T, CompleteRejectsTooSmallSquares)
{
    ArrayT<PolyT> Polys = BoxPlanes(Vector3dT(-10, -10, -10), Vector3dT(10, 10, 10));
    EXPECT_THROW(PolyT::Complete(Polys, 1.0, Vector3dT(0, 0, 0), 0.25), InvalidOperationE);
}

TEST(Polygon3T, OverlapsAndEncloses)
{
    PolyT Tilted = Square(0, 0, 4, 4);
    // The stored plane stays at z = 0 while the edge at x = 4 rises to 1, so comparing the planes
    // alone cannot settle the case that uses this polygon.
    Tilted.Vertices[2].z = Tilted.Vertices[3].z = 1;

    struct CaseT { const char* Name; PolyT A, B; bool Overlap, OverlapOrTouch, Encloses, EnclosesTouching; };
    // The flag decides about contact along an edge: squares meeting at x = 4 overlap with it and
    // not without it, and the piece sharing x = 0 is enclosed just with it. The mirrored square
    // faces -z and still counts. The 0.05 high square has edges shorter than the epsilon and gives
    // false throughout, though it lies within the other.
    const CaseT Cases[] =
    {
        { "partly over each other", Square(0, 0, 4, 4), Square(2, 2, 6, 6), true,  true,  false, false },
        { "sharing an edge",        Square(0, 0, 4, 4), Square(4, 0, 8, 4), false, true,  false, false },
        { "apart",                  Square(0, 0, 4, 4), Square(5, 0, 8, 4), false, false, false, false },
        { "small one inside",       Square(0, 0, 4, 4), Square(1, 1, 3, 3), true,  true,  true,  true  },
        { "inside, on one edge",    Square(0, 0, 4, 4), Square(0, 1, 3, 3), true,  true,  false, true  },
        { "big one around",         Square(1, 1, 3, 3), Square(0, 0, 4, 4), true,  true,  false, false },
        { "mirrored copy",          Square(0, 0, 4, 4), MakePoly({ Vector3dT(1, 1, 0), Vector3dT(3, 1, 0), Vector3dT(3, 3, 0), Vector3dT(1, 3, 0) }), true, true, true, true },
        { "other plane",            Square(0, 0, 4, 4), Tilted,             false, false, false, false },
        { "degenerate edge",        Square(0, 0, 4, 0.05), Square(0, 0, 4, 4), false, false, false, false },
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.A.Overlaps(c.B, false, 0.1), c.Overlap);
        EXPECT_EQ(c.A.Overlaps(c.B, true, 0.1), c.OverlapOrTouch);
        EXPECT_EQ(c.A.Encloses(c.B, false, 0.1), c.Encloses);
        EXPECT_EQ(c.A.Encloses(c.B, true, 0.1), c.EnclosesTouching);
    }
}

TEST(Polygon3T, ChoppedUpAlongEndsWithTheInsidePiece)
{
    ArrayT<PolyT> Pieces;
    // The separator's four edges cut off one outer piece apiece and leave the 1 x 1 middle, which
    // makes five pieces.
    Square(0, 0, 4, 4).GetChoppedUpAlong(Square(1, 1, 2, 2), 0.01, Pieces);

    ASSERT_EQ(Pieces.Size(), 5u);
    EXPECT_NEAR(TotalArea(Pieces), 16.0, 1e-9);
    const PolyT& Inside = Pieces[4];
    EXPECT_NEAR(Inside.GetArea(), 1.0, 1e-9);
    EXPECT_TRUE(Square(1, 1, 2, 2).Encloses(Inside, true, 0.01));
    EXPECT_TRUE(Square(1, 1, 2, 2).Overlaps(Inside, false, 0.01));
    for (unsigned long i = 0; i < Pieces.Size(); i++) EXPECT_TRUE(Pieces[i].IsValid(0.01, 0.02)) << "piece " << i;

    // The array is replaced and not appended to: one piece here, after five before.
    Square(0, 0, 4, 4).GetChoppedUpAlong(Square(5, 5, 6, 6), 0.01, Pieces);   // no cut: the whole polygon
    ASSERT_EQ(Pieces.Size(), 1u);
    EXPECT_NEAR(Pieces[0].GetArea(), 16.0, 1e-9);

    // A height of 0.005 is under the epsilon of 0.01. The result is then empty, unlike the single
    // piece for a separator that misses.
    Square(0, 0, 4, 4).GetChoppedUpAlong(Square(1, 1, 3, 1.005), 0.01, Pieces);  // degenerate separator
    EXPECT_EQ(Pieces.Size(), 0u);
}
