/*
 * Checks the vector operations and the planes built on them: arithmetic, normalizing with a length
 * limit, the direction of a plane's normal, its two kinds of span vectors and its intersection
 * with a line. Simple values are compared exactly, while results that involve rounding go through
 * ExpectNear or a tolerance. Lengths that do not exceed the given epsilon are expected to throw,
 * or to give zero where the function offers that.
 */
#include "Core/Math3D/Plane3.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    void ExpectNear(const Vector3dT& A, const Vector3dT& B, double Eps = 1e-12)
    {
        EXPECT_NEAR(A.x, B.x, Eps); EXPECT_NEAR(A.y, B.y, Eps); EXPECT_NEAR(A.z, B.z, Eps);
    }
}

TEST(Vector3T, ArithmeticDotAndCross)
{
    const Vector3dT A(1, 2, 3), B(-4, 5, 0.5);
    EXPECT_EQ(A + B, Vector3dT(-3, 7, 3.5));
    EXPECT_EQ(A - B, Vector3dT(5, -3, 2.5));
    EXPECT_EQ(A * 2.0, Vector3dT(2, 4, 6));
    EXPECT_EQ(2.0 * A, A * 2.0);
    EXPECT_EQ(A / 2.0, Vector3dT(0.5, 1, 1.5));
    EXPECT_EQ(-A, Vector3dT(-1, -2, -3));
    EXPECT_DOUBLE_EQ(dot(A, B), -4 + 10 + 1.5);
    EXPECT_EQ(cross(Vector3dT(1, 0, 0), Vector3dT(0, 1, 0)), Vector3dT(0, 0, 1));
    EXPECT_DOUBLE_EQ(dot(cross(A, B), A), 0.0);
    EXPECT_EQ(Vector3dT(), Vector3dT(0, 0, 0));
}

TEST(Vector3T, FloatLengthIsSinglePrecision)
{
    const Vector3fT V(1.0f, 1.0f, 1.0f);
    // A length computed and returned in double would carry more digits than this float root and
    // fail the exact comparison.
    EXPECT_EQ(V.GetLength(), std::sqrt(3.0f));
}

TEST(Vector3T, NormalizingShortVectors)
{
    const Vector3dT Short(0, 0.05, 0);
    try
    {
        Short.GetNormalized(0.1);
        FAIL() << "no exception";
    }
    catch (const DivisionByZeroE& E)
    {
        EXPECT_STREQ(E.what(), "Division by 0.");
    }
    EXPECT_THROW(Vector3dT(0, 0.1, 0).GetNormalized(0.1), Math3DErrorE);   // not greater: throws
    EXPECT_EQ(Short.GetNormalizedOrZero(0.1), Vector3dT());
    EXPECT_EQ(Vector3fT(0, 0.05f, 0).GetNormalizedOrZero(0.1f), Vector3fT());
    ExpectNear(Vector3dT(3, 0, 4).GetNormalized(0.1), Vector3dT(0.6, 0, 0.8));
    ExpectNear(Vector3dT(3, 0, 4).GetNormalizedOrZero(0.1), Vector3dT(0.6, 0, 0.8));
}

TEST(Plane3T, ThreePointsRunClockwiseSeenFromFront)
{
    // Seen from +z these points run counter-clockwise, so the front is on the -z side; a point at
    // z = -2 is therefore 2 in front, with a positive distance.
    const Plane3dT P(Vector3dT(0, 0, 0), Vector3dT(1, 0, 0), Vector3dT(0, 1, 0), 0.0);
    EXPECT_EQ(P.Normal, Vector3dT(0, 0, -1));
    EXPECT_EQ(P.Dist, 0.0);
    EXPECT_DOUBLE_EQ(P.GetDistance(Vector3dT(5, 5, -2)), 2.0);

    const Plane3dT Q(Vector3dT(0, 0, 3), Vector3dT(0, 1, 3), Vector3dT(1, 0, 3), 0.0);
    EXPECT_EQ(Q.Normal, Vector3dT(0, 0, 1));
    EXPECT_EQ(Q.Dist, 3.0);

    // Collinear points span no plane: their cross product is zero, which even an epsilon of 0
    // refuses.
    EXPECT_THROW(Plane3dT(Vector3dT(0, 0, 0), Vector3dT(1, 1, 1), Vector3dT(2, 2, 2), 0.0), DivisionByZeroE);
}

TEST(Plane3T, SpanVectorsFollowDominantAxis)
{
    const double h = std::sqrt(0.5);
    struct CaseT { const char* Name; Vector3dT Normal; Vector3dT ExpectedU; };
    // In the x/y tie the y axis is made perpendicular to the normal: (0, 1, 0) less half of (1, 1,
    // 0) is (-0.5, 0.5, 0), which is then normalized.
    const CaseT Cases[] =
    {
        { "x dominant: y axis",                Vector3dT(1, 0, 0),       Vector3dT(0, 1, 0) },
        { "y dominant: x axis",                Vector3dT(0, -1, 0),      Vector3dT(1, 0, 0) },
        { "z dominant: x axis",                Vector3dT(0, 0, 1),       Vector3dT(1, 0, 0) },
        { "x/y tie keeps y axis, projected",   Vector3dT(h, h, 0),       Vector3dT(-0.5, 0.5, 0).GetNormalized(0) },
        { "x/z tie keeps y axis",              Vector3dT(h, 0, h),       Vector3dT(0, 1, 0) },
        { "y/z tie keeps x axis",              Vector3dT(0, h, h),       Vector3dT(1, 0, 0) },
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Name);
        const Plane3dT P(c.Normal, 0);
        Vector3dT U, V;
        P.GetSpanVectors(U, V);
        ExpectNear(U, c.ExpectedU);
        // This order gives cross(U, V) = N, while the rotation variant tested below gives -N, so
        // exchanging one function for the other reverses the winding of what is built from the
        // pair.
        ExpectNear(V, cross(c.Normal, U), 1e-12);
        EXPECT_NEAR(dot(U, c.Normal), 0.0, 1e-12);
    }

    Vector3dT U, V;
    EXPECT_THROW(Plane3dT().GetSpanVectors(U, V), DivisionByZeroE);

    // A component beyond the int range in thousandths still picks its axis.
    Plane3dT(Vector3dT(0, 0, 1e300), 0).GetSpanVectors(U, V);
    ExpectNear(U, Vector3dT(1, 0, 0));
}

TEST(Plane3T, SpanVectorsByRotationAreOrthonormal)
{
    const Vector3dT Normals[] = { Vector3dT(0, 0, 1), Vector3dT(0, 0, -1), Vector3dT(1, 0, 0),
                                  Vector3dT(1, 2, 3).GetNormalized(0), Vector3dT(-1, -1, 0.2).GetNormalized(0) };
    for (const Vector3dT& N : Normals)
    {
        Vector3dT U, V;
        Plane3dT(N, 7).GetSpanVectorsByRotation(U, V);
        EXPECT_NEAR(U.GetLength(), 1.0, 1e-12);
        EXPECT_NEAR(V.GetLength(), 1.0, 1e-12);
        EXPECT_NEAR(dot(U, V), 0.0, 1e-12);
        ExpectNear(cross(U, V), -N);   // squares built as -U+V, -U-V, U-V, U+V run clockwise from the front
    }
}

TEST(Plane3T, LineIntersection)
{
    const Plane3dT P(Vector3dT(0, 0, 1), 2);
    ExpectNear(P.GetIntersection(Vector3dT(1, 1, 0), Vector3dT(1, 1, 4), 0), Vector3dT(1, 1, 2));
    // z falls by 1 for each step in x, so from z = 5 the plane at 2 is reached after 3 steps, at x
    // = 3.
    ExpectNear(P.GetIntersection(Vector3dT(0, 0, 5), Vector3dT(1, 0, 4), 0), Vector3dT(3, 0, 2));   // beyond B
    EXPECT_THROW(P.GetIntersection(Vector3dT(0, 0, 0), Vector3dT(1, 0, 0), 0), DivisionByZeroE);
    // Along the normal the line moves exactly 0.5, equal to the epsilon, and that still counts as
    // parallel.
    EXPECT_THROW(P.GetIntersection(Vector3dT(0, 0, 0), Vector3dT(1, 0, 0.5), 0.5), DivisionByZeroE);
}
