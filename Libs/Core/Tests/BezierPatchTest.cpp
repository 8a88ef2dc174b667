/*
 * Checks Bezier patches against surfaces whose points can be worked out by hand. Helpers build a
 * control grid from a coordinate function, the tests subdivide it by counts or by error and length
 * limits, and the resulting vertices are compared with the quadratic Bezier formula. Further tests
 * cover the removal of flat rows and columns, refused input, seams, linear splitting, tangent
 * space and element areas. In most cases Subdivide gets false as its last argument, which keeps
 * vertices that the default would remove as flat.
 */
#include "Core/Math3D/BezierPatch.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
    using CoordFuncT = std::function<Vector3fT(unsigned long i, unsigned long j)>;

    // A Width x Height float patch with Coord = f(i, j) and TexCoord = (i, j, 0).
    BezierPatchfT MakePatch(unsigned long Width, unsigned long Height, const CoordFuncT& f)
    {
        ArrayT<Vector3fT> Coords, TexCoords;
        // Rows form the outer loop, so vertex (i, j) lands at index i + j * Width, where At looks
        // for it.
        for (unsigned long j = 0; j < Height; j++)
            for (unsigned long i = 0; i < Width; i++)
            {
                Coords.PushBack(f(i, j));
                TexCoords.PushBack(Vector3fT(float(i), float(j), 0));
            }
        return BezierPatchfT(Width, Height, Coords, TexCoords);
    }

    // Uses the patch's current Width, so it still finds vertex (i, j) after a subdivision has
    // changed the grid.
    const Vector3fT& At(const BezierPatchfT& P, unsigned long i, unsigned long j) { return P.Mesh[i + j * P.Width].Coord; }

    // A flat, evenly spaced grid in the plane z = 0 with the given spacing.
    CoordFuncT FlatGrid(float Spacing) { return [=](unsigned long i, unsigned long j) { return Vector3fT(i * Spacing, j * Spacing, 0); }; }

    // A grid whose middle column and row are lifted: a dome.
    Vector3fT Dome(unsigned long i, unsigned long j) { return Vector3fT(i * 10.0f, j * 10.0f, (i == 1 ? 10.0f : 0) + (j == 1 ? 10.0f : 0)); }

    // The quadratic Bezier curve of the dome's profile: z at parameter x from the weights.
    float DomeZ(float s, float t) { return 10.0f * 2 * s * (1 - s) + 10.0f * 2 * t * (1 - t); }
}

TEST(BezierPatchT, SubdivideByCountsSamplesTheSurface)
{
    BezierPatchfT P = MakePatch(3, 3, Dome);
    // The ul suffixes select the overload that takes counts; float arguments select the one with
    // error and length limits. A 3 x 3 grid is a single quadratic patch, so 4 and 2 pieces give 5
    // columns and 3 rows.
    P.Subdivide(4ul, 2ul, false);

    // The size checks are assertions because element access is unchecked: with a smaller mesh, the
    // reads below would run past the buffer.
    ASSERT_EQ(P.Width, 5u);
    ASSERT_EQ(P.Height, 3u);
    ASSERT_EQ(P.Mesh.Size(), 15u);
    EXPECT_EQ(At(P, 0, 0), Vector3fT(0, 0, 0));
    EXPECT_EQ(At(P, 4, 0), Vector3fT(20, 0, 0));
    EXPECT_EQ(At(P, 0, 2), Vector3fT(0, 20, 0));
    EXPECT_EQ(At(P, 4, 2), Vector3fT(20, 20, 0));

    for (unsigned long i = 0; i < 5; i++)
        for (unsigned long j = 0; j < 3; j++)
        {
            // Vertex (i, j) lies at these surface parameters. For (2, 1) both are 0.5, which gives
            // x = 10, y = 10 and z = 5 + 5 = 10, although the middle control point has z = 20.
            const float s = i / 4.0f, t = j / 2.0f;
            EXPECT_TRUE(At(P, i, j).IsEqual(Vector3fT(20 * s, 20 * t, DomeZ(s, t)), 1e-4f)) << i << ", " << j;
            EXPECT_TRUE(P.Mesh[i + j * 5].TexCoord.IsEqual(Vector3fT(2 * s, 2 * t, 0), 1e-6f));
        }
}

TEST(BezierPatchT, NeighbouringPatchesShareTheirBorder)
{
    // Two patches side by side, the right one bent the other way.
    BezierPatchfT P = MakePatch(5, 3, [](unsigned long i, unsigned long j) { return Vector3fT(i * 10.0f, j * 10.0f, i == 1 ? 10.0f : i == 3 ? -10.0f : 0); });
    // Five columns are two patches that share column 2, so two pieces each give 2 * 2 + 1 = 5
    // columns again.
    P.Subdivide(2ul, 2ul, false);

    ASSERT_EQ(P.Width, 5u);
    ASSERT_EQ(P.Height, 3u);
    for (unsigned long j = 0; j < 3; j++)
    {
        EXPECT_EQ(At(P, 2, j), Vector3fT(20, j * 10.0f, 0));
        // The middle control point has weight 2 * 0.5 * 0.5 = 0.5 halfway along its patch, so its
        // height of 10 shows as 5, and -10 as -5 on the other side.
        EXPECT_FLOAT_EQ(At(P, 1, j).z, 5.0f);
        EXPECT_FLOAT_EQ(At(P, 3, j).z, -5.0f);
    }
}

TEST(BezierPatchT, FlatGridShrinksToItsCorners)
{
    for (const bool Adaptive : { false, true })
    {
        SCOPED_TRACE(Adaptive ? "adaptive" : "by counts");
        BezierPatchfT P = MakePatch(3, 3, FlatGrid(10));
        // Without the last argument, flat columns and rows are removed. Both overloads must end
        // with the same four corners, since every inner vertex lies on a straight line between
        // them.
        if (Adaptive) P.Subdivide(1.0f, 0.0f);
        else          P.Subdivide(2ul, 2ul);

        ASSERT_EQ(P.Width, 2u);
        ASSERT_EQ(P.Height, 2u);
        EXPECT_EQ(At(P, 0, 0), Vector3fT(0, 0, 0));
        EXPECT_EQ(At(P, 1, 0), Vector3fT(20, 0, 0));
        EXPECT_EQ(At(P, 0, 1), Vector3fT(0, 20, 0));
        EXPECT_EQ(At(P, 1, 1), Vector3fT(20, 20, 0));
    }
}

TEST(BezierPatchT, AdaptiveSubdivisionSplitsByErrorAndLength)
{
    struct CaseT { const char* Name; CoordFuncT Coords; float MaxError, MaxLength; unsigned long Width, Height; };
    // The flat grid is 200 units wide. Its two pieces of 100 stay when the length limit is 0; a
    // limit of 60 needs four pieces of 50, and a limit of 30 needs eight of 25. For the dome only
    // the error limit matters: 10 keeps the grid, 3 splits it once each way.
    const CaseT Cases[] =
    {
        { "flat and long, no length limit", FlatGrid(100), 1.0f,   0.0f, 3, 3 },
        { "flat and long, length limit",    FlatGrid(100), 1.0f,  60.0f, 5, 5 },
        { "flat, twice the length limit",   FlatGrid(100), 1.0f,  30.0f, 9, 9 },
        { "dome, loose error",              Dome,          10.0f,  0.0f, 3, 3 },
        { "dome, one split each way",       Dome,           3.0f,  0.0f, 5, 5 },
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Name);
        BezierPatchfT P = MakePatch(3, 3, c.Coords);
        P.Subdivide(c.MaxError, c.MaxLength, false);
        EXPECT_EQ(P.Width, c.Width);
        EXPECT_EQ(P.Height, c.Height);
        EXPECT_EQ(P.Mesh.Size(), c.Width * c.Height);
    }
}

TEST(BezierPatchT, AdaptiveSubdivisionPutsEveryVertexOnTheSurface)
{
    BezierPatchfT P = MakePatch(3, 3, Dome);
    P.Subdivide(3.0f, 0.0f, false);

    ASSERT_EQ(P.Width, 5u);
    ASSERT_EQ(P.Height, 5u);
    for (unsigned long i = 0; i < 5; i++)
        for (unsigned long j = 0; j < 5; j++)
        {
            // One split each way puts the five vertices at quarter steps. Vertex (1, 0) must have
            // x = 5 and z = 20 * 0.25 * 0.75 = 3.75. The control points must have moved onto the
            // surface too: the middle one goes from z = 20 to z = 10.
            const float s = i / 4.0f, t = j / 4.0f;
            EXPECT_TRUE(At(P, i, j).IsEqual(Vector3fT(20 * s, 20 * t, DomeZ(s, t)), 1e-4f)) << i << ", " << j;
        }
}

TEST(BezierPatchT, HostileSubdivisionStaysBounded)
{
    BezierPatchfT P = MakePatch(3, 3, Dome);
    // The dome is 20 units wide, so pieces of 1e-6 would take at least 20 million columns. The
    // vertex limit has to stop the splitting, and it must do so between whole splits, leaving a
    // complete grid with odd sides.
    P.Subdivide(0.0f, 1e-6f, false);   // would split without end
    EXPECT_LE(P.Mesh.Size(), BezierPatchfT::MaxMeshVertices);
    EXPECT_EQ(P.Mesh.Size(), P.Width * P.Height);
    EXPECT_EQ(P.Width % 2, 1u);
    EXPECT_EQ(P.Height % 2, 1u);
}

TEST(BezierPatchT, InvalidGridsAndCountsAreRefused)
{
    struct CaseT { const char* Name; unsigned long Width, Height, SubdivsHorz, SubdivsVert; };
    const CaseT Cases[] =
    {
        { "even width",        4, 3, 2, 2 },
        { "too few rows",      3, 1, 2, 2 },
        { "no columns",        0, 0, 2, 2 },
        { "count 0",           3, 3, 0, 2 },
        { "counts too large",  3, 3, 1ul << 20, 1ul << 20 },
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Name);
        // Building a patch with an even or too small grid works; it is Subdivide that refuses it.
        // The checks after the throw show that the refused call has left the grid as it was.
        BezierPatchfT P = MakePatch(c.Width, c.Height, FlatGrid(1));
        EXPECT_THROW(P.Subdivide(c.SubdivsHorz, c.SubdivsVert), InvalidOperationE);
        EXPECT_EQ(P.Width, c.Width);
        EXPECT_EQ(P.Height, c.Height);
        EXPECT_EQ(P.Mesh.Size(), c.Width * c.Height);
        // Only the first three cases have a bad grid. The other two fail through their counts
        // alone, which this overload does not take.
        if (c.Width % 2 == 0 || c.Height < 3) { EXPECT_THROW(P.Subdivide(1.0f, 1.0f), InvalidOperationE); }
    }

    // Nine vertices are announced, but the arrays are empty.
    const ArrayT<Vector3fT> TooFew;
    EXPECT_THROW(BezierPatchfT(3, 3, TooFew, TooFew), InvalidOperationE);
}

// A column whose largest squared deviation is exactly 0.04 goes, a row with exactly 0.04 stays.
// The deviations (a, b) have a * a + b * b == 0.04 exactly in the instance's precision; the
// control point is moved by twice that, so that the sample halfway between lies off by (a, b).
template<class T> BezierPatchT<T> FromCoords(const ArrayT<Vector3T<T>>& Coords)
{
    // The double instance is built without texture coordinates. The constexpr form drops the other
    // branch for each T, so only the fitting constructor call is compiled.
    if constexpr (std::is_same_v<T, float>) return BezierPatchT<T>(3, 3, Coords, Coords);
    else return BezierPatchT<T>(3, 3, Coords);
}

template<class T> void CheckFlatLimits(T a, T b)
{
    // At the halfway sample the middle control point has weight 0.5, so doubling its offset makes
    // the sample lie off by exactly the given a and b.
    a *= 2;
    b *= 2;
    ArrayT<Vector3T<T>> Coords;

    // Columns at x = 0, 1, 2; the middle one lies off the line in the first row.
    for (unsigned long j = 0; j < 3; j++)
        for (unsigned long i = 0; i < 3; i++)
            Coords.PushBack(Vector3T<T>(T(i), T(j * 10), 0) + (i == 1 && j == 0 ? Vector3T<T>(0, a, b) : Vector3T<T>()));
    BezierPatchT<T> Cols = FromCoords(Coords);
    // Two pieces sample the middle column at x = 1. Its largest deviation is in the first row, as
    // the moved control point has less weight in the rows after it.
    Cols.Subdivide(2ul, 2ul);
    EXPECT_EQ(Cols.Width, 2u);

    // Rows at y = 0, 1, 2; the middle one lies off the line in the first column.
    Coords.Clear();
    for (unsigned long j = 0; j < 3; j++)
        for (unsigned long i = 0; i < 3; i++)
            Coords.PushBack(Vector3T<T>(T(i * 10), T(j), 0) + (i == 0 && j == 1 ? Vector3T<T>(a, 0, b) : Vector3T<T>()));
    BezierPatchT<T> Rows = FromCoords(Coords);
    Rows.Subdivide(2ul, 2ul);
    EXPECT_EQ(Rows.Height, 3u);
}

TEST(BezierPatchT, FlatLimitIsInclusiveForColumnsOnly)
{
    {
        SCOPED_TRACE("float");
        // The first value is 2^-7, whose square is about 0.000061; the square of the second is
        // about 0.039939, and together they make 0.04. Rounding depends on the precision, so
        // double needs its own pair.
        CheckFlatLimits<float>(0.0078125f, 0.19984735548496246f);
    }
    {
        SCOPED_TRACE("double");
        CheckFlatLimits<double>(0.00390625, 0.1999618493886709);
    }
}

TEST(BezierPatchT, WrapsAtTheSeam)
{
    for (const float Gap : { 0.9f, 1.1f })
    {
        // Columns around a circle, the last one Gap short of the first.
        BezierPatchfT P = MakePatch(5, 3, [&](unsigned long i, unsigned long j)
        {
            // Steps of a quarter turn; column 4 would close the circle at (100, 0). It is put on
            // the x axis at 100 - Gap instead, so the seam is exactly Gap wide and the two values
            // lie on either side of the limit of 1.
            const float Angle = i * 1.5707963f;
            const Vector3fT OnCircle(100 * std::cos(Angle), 100 * std::sin(Angle), j * 10.0f);
            return i == 4 ? Vector3fT(100 - Gap, 0, j * 10.0f) : OnCircle;
        });
        EXPECT_EQ(P.WrapsHorz(), Gap < 1.0f) << Gap;
        EXPECT_FALSE(P.WrapsVert());
    }
    EXPECT_TRUE(BezierPatchfT().WrapsHorz());
    EXPECT_TRUE(BezierPatchfT().WrapsVert());
}

TEST(BezierPatchT, ForceLinearMaxLengthInsertsMidpoints)
{
    BezierPatchfT P = MakePatch(2, 2, [](unsigned long i, unsigned long j) { return Vector3fT(i * 10.0f, j * 2.0f, 0); });
    P.ForceLinearMaxLength(3.0f);

    ASSERT_EQ(P.Width, 5u);   // 10 -> 5 -> 2.5
    ASSERT_EQ(P.Height, 2u);  // 2 is short enough
    for (unsigned long i = 0; i < 5; i++)
    {
        EXPECT_EQ(At(P, i, 1), Vector3fT(i * 2.5f, 2, 0));
        // The two original columns have texture x = 0 and 1, so inserted midpoints must
        // interpolate the texture coordinates as well, to 0.25, 0.5 and 0.75.
        EXPECT_FLOAT_EQ(P.Mesh[i].TexCoord.x, i / 4.0f);
    }
}

TEST(BezierPatchT, ForceLinearMaxLengthOfZeroOrLessChangesNothing)
{
    // Halving never brings a length down to zero or below, and an ordered comparison with NaN is
    // false, so such limits must mean no splitting instead of an endless one.
    for (const float MaxLength : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        SCOPED_TRACE(MaxLength);
        BezierPatchfT P = MakePatch(2, 2, [](unsigned long i, unsigned long j) { return Vector3fT(i * 10.0f, j * 2.0f, 0); });
        P.ForceLinearMaxLength(MaxLength);
        EXPECT_EQ(P.Width, 2u);
        EXPECT_EQ(P.Height, 2u);
    }
}

TEST(BezierPatchT, TangentSpaceFollowsTheTextureMapping)
{
    struct CaseT { const char* Name; float Mirror; Vector3fT Normal, TangentS, TangentT; };
    const CaseT Cases[] =
    {
        { "plain",    1.0f, Vector3fT(0, 0, 1), Vector3fT(1, 0, 0),  Vector3fT(0, 1, 0) },
        { "mirrored", -1.0f, Vector3fT(0, 0, 1), Vector3fT(-1, 0, 0), Vector3fT(0, 1, 0) },
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Name);
        BezierPatchfT P = MakePatch(3, 3, FlatGrid(10));
        // Turning the sign of the texture's x makes it grow towards -x in space. TangentS must
        // follow it, while the normal depends on the shape alone and stays.
        for (unsigned long n = 0; n < P.Mesh.Size(); n++) P.Mesh[n].TexCoord.x *= c.Mirror;
        P.ComputeTangentSpace();

        for (unsigned long n = 0; n < P.Mesh.Size(); n++)
        {
            EXPECT_TRUE(P.Mesh[n].Normal.IsEqual(c.Normal, 1e-5f)) << n;
            EXPECT_TRUE(P.Mesh[n].TangentS.IsEqual(c.TangentS, 1e-5f)) << n;
            EXPECT_TRUE(P.Mesh[n].TangentT.IsEqual(c.TangentT, 1e-5f)) << n;
        }
    }

    // A patch collapsed into one point has no tangent space anywhere.
    BezierPatchfT Point = MakePatch(3, 3, [](unsigned long, unsigned long) { return Vector3fT(1, 2, 3); });
    Point.ComputeTangentSpace();
    // There is no direction to normalize here. A division by the zero length would give NaN, which
    // compares unequal to everything and would fail this check.
    for (unsigned long n = 0; n < Point.Mesh.Size(); n++) EXPECT_EQ(Point.Mesh[n].Normal, Vector3fT());
}

TEST(BezierPatchT, TangentSpaceFillsSingularCornersFromThePatch)
{
    // The two top corners meet: the patch is a triangle with no normal at that point.
    BezierPatchfT P = MakePatch(3, 3, [](unsigned long i, unsigned long j) { return j == 0 ? Vector3fT(10, 0, 0) : Vector3fT(i * 10.0f, j * 10.0f, 0); });
    // All three vertices of row 0 lie at (10, 0, 0), so no edge runs along that row. The rest of
    // the patch lies in the plane z = 0, and its normal must be used there as well.
    P.ComputeTangentSpace();
    for (unsigned long n = 0; n < P.Mesh.Size(); n++)
        EXPECT_TRUE(P.Mesh[n].Normal.IsEqual(Vector3fT(0, 0, 1), 1e-5f)) << n;
}

TEST(BezierPatchT, ElementAreasAddUpToTheMeshArea)
{
    const BezierPatchfT P = MakePatch(3, 3, FlatGrid(1));
    // Each vertex owns a quarter of every cell that it touches: four cells for the middle one, one
    // for a corner, two for an edge. The sum below is 1 + 4 * 0.25 + 4 * 0.5 = 4, the area of the
    // 2 x 2 mesh.
    EXPECT_FLOAT_EQ(P.GetElementArea(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(P.GetElementArea(0, 0), 0.25f);
    EXPECT_FLOAT_EQ(P.GetElementArea(1, 0), 0.5f);

    float Sum = 0;
    for (unsigned long i = 0; i < 3; i++)
        for (unsigned long j = 0; j < 3; j++) Sum += P.GetElementArea(i, j);
    EXPECT_FLOAT_EQ(Sum, 4.0f);
}

TEST(BezierPatchT, DoubleInstanceSubdivides)
{
    ArrayT<Vector3dT> Coords;
    for (unsigned long j = 0; j < 3; j++)
        for (unsigned long i = 0; i < 3; i++) Coords.PushBack(Vector3dT(i * 10.0, j * 10.0, i == 1 ? 10.0 : 0));

    BezierPatchdT P(3, 3, Coords);
    // Flat removal is on here. The height depends on the column only, so the three inner rows go,
    // while the inner columns bend by 1.25 and stay.
    P.Subdivide(4ul, 4ul);
    ASSERT_EQ(P.Width, 5u);
    ASSERT_EQ(P.Height, 2u);   // straight along the rows
    // Index 2 is column 2 of the first row, halfway along the curve, where the control height of
    // 10 counts half.
    EXPECT_DOUBLE_EQ(P.Mesh[2].Coord.z, 5.0);
}
