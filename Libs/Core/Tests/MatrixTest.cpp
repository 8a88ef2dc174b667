/*
 * Checks matrix builders, products, projections and inverses against values worked out by hand.
 * FromRows writes the expected matrices in reading order, ExpectNear compares element by element,
 * and Transform applies a matrix to a point so that a test can check its effect rather than its
 * entries. The inverse tests rest on the product, which is checked first.
 */
#include "Core/Math3D/Matrix.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // The first index of m is the row and the second the column, so a translation sits in the last
    // column of the initialiser.
    MatrixT FromRows(const float (&Rows)[4][4])
    {
        MatrixT M;
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) M.m[i][j] = Rows[i][j];
        return M;
    }

    // An Eps of 0 asks for equal values, which the tests use where no rounding is expected.
    void ExpectNear(const MatrixT& A, const MatrixT& B, float Eps, const std::string& What)
    {
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) EXPECT_NEAR(A.m[i][j], B.m[i][j], Eps) << What << " at [" << i << "][" << j << "]";
    }

    // M p for the point p = (x, y, z, 1), divided by w.
    Vector3fT Transform(const MatrixT& M, const Vector3fT& p)
    {
        float r[4];
        for (int i = 0; i < 4; i++) r[i] = M.m[i][0] * p.x + M.m[i][1] * p.y + M.m[i][2] * p.z + M.m[i][3];
        // For rotations and translations r[3] is 1 and the division changes nothing; for a
        // perspective matrix it is what brings the point into the -1 to 1 range.
        return Vector3fT(r[0] / r[3], r[1] / r[3], r[2] / r[3]);
    }
}

TEST(MatrixT, BuildersAndProduct)
{
    const MatrixT I;
    ExpectNear(I, FromRows({ { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } }), 0, "identity");

    const MatrixT T = MatrixT::GetTranslateMatrix(Vector3fT(1, 2, 3));
    ExpectNear(T, FromRows({ { 1, 0, 0, 1 }, { 0, 1, 0, 2 }, { 0, 0, 1, 3 }, { 0, 0, 0, 1 } }), 0, "translation");

    // Column vectors: x towards y about the z axis is the right-hand rule for X and Y rotations too.
    const Vector3fT Y = Transform(MatrixT::GetRotateXMatrix(90), Vector3fT(0, 1, 0));
    EXPECT_NEAR(Y.y, 0, 1e-6f); EXPECT_NEAR(Y.z, 1, 1e-6f);
    const Vector3fT Z = Transform(MatrixT::GetRotateYMatrix(90), Vector3fT(0, 0, 1));
    EXPECT_NEAR(Z.x, 1, 1e-6f); EXPECT_NEAR(Z.z, 0, 1e-6f);

    // This times B applies B first.
    const Vector3fT P = Transform(T * MatrixT::GetRotateXMatrix(90), Vector3fT(0, 1, 0));
    // The rotation takes (0, 1, 0) to (0, 0, 1), then the move adds (1, 2, 3), giving (1, 2, 4).
    // In the other order the result would be (1, -3, 3).
    EXPECT_NEAR(P.x, 1, 1e-6f); EXPECT_NEAR(P.y, 2, 1e-6f); EXPECT_NEAR(P.z, 4, 1e-6f);
    ExpectNear(T * I, T, 0, "times identity");
}

TEST(MatrixT, Projections)
{
    // Bottom is 480 and top is 0, so y runs downwards: the y scale is 2 / (0 - 480), y = 0 maps to
    // +1 and y = 480 to -1.
    const MatrixT Ortho = MatrixT::GetProjOrthoMatrix(0, 640, 480, 0, -1, 1);
    ExpectNear(Ortho, FromRows({ { 2.0f / 640, 0, 0, -1 }, { 0, -2.0f / 480, 0, 1 }, { 0, 0, -1, 0 }, { 0, 0, 0, 1 } }), 1e-7f, "ortho");

    // The uneven left and right edges put a value in the third column: (3 + -1) / (3 - -1) = 0.5.
    // With near 1 and far 101 the depth entries are -(101 + 1) / 100 and -2 * 101 * 1 / 100.
    const MatrixT Frustum = MatrixT::GetProjFrustumMatrix(-1, 3, -2, 2, 1, 101);
    ExpectNear(Frustum, FromRows({ { 0.5f, 0, 0.5f, 0 }, { 0, 0.5f, 0, 0 }, { 0, 0, -102.0f / 100, -202.0f / 100 }, { 0, 0, -1, 0 } }), 1e-6f, "frustum");

    const MatrixT Persp = MatrixT::GetProjPerspectiveMatrix(90, 1, 1, 100);
    EXPECT_NEAR(Persp.m[0][0], 1.0f, 1e-6f);
    EXPECT_NEAR(Persp.m[1][1], 1.0f, 1e-6f);
    // This entry makes w = -z, so points in front of the viewer have negative z.
    EXPECT_EQ(Persp.m[3][2], -1.0f);

    // The near and far planes map onto -1 and +1 in depth.
    EXPECT_NEAR(Transform(Persp, Vector3fT(0, 0, -1)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(Transform(Persp, Vector3fT(0, 0, -100)).z, 1.0f, 1e-5f);
}

TEST(MatrixT, InverseRoundTrips)
{
    struct CaseT { const char* Name; MatrixT M; };
    // The last matrix has 0 in its top left corner, so elimination cannot start with the first row
    // as it stands.
    const CaseT Cases[] =
    {
        { "translation",        MatrixT::GetTranslateMatrix(Vector3fT(1, 2, 3)) },
        { "rotations and move", MatrixT::GetTranslateMatrix(Vector3fT(-4, 0.5f, 9)) * MatrixT::GetRotateXMatrix(30) * MatrixT::GetRotateYMatrix(-75) },
        { "perspective",        MatrixT::GetProjPerspectiveMatrix(67.5f, 4.0f / 3, 10, 10000) },
        { "needs row exchanges", FromRows({ { 0, 2, 0, 0 }, { 0, 0, 3, 1 }, { 4, 0, 0, 0 }, { 0, 0.5f, 0, 1 } }) },
    };
    for (const CaseT& c : Cases)
    {
        bool Ok = false;
        const MatrixT Inv = c.M.GetInverse(&Ok);
        EXPECT_TRUE(Ok) << c.Name;
        // Both orders are multiplied out, since the inverse has to work from either side.
        ExpectNear(c.M * Inv, MatrixT(), 1e-4f, c.Name);
        ExpectNear(Inv * c.M, MatrixT(), 1e-4f, c.Name);
    }

    ExpectNear(MatrixT::GetTranslateMatrix(Vector3fT(1, 2, 3)).GetInverse(), MatrixT::GetTranslateMatrix(Vector3fT(-1, -2, -3)), 0, "inverse translation");
}

TEST(MatrixT, SmallPivotsCountAsSingular)
{
    // Mathematically this matrix has an inverse, but 0.0005 is too small to be accepted as a
    // pivot, while 0.002 below is accepted. In Singular the second row is twice the first.
    const MatrixT Scaled = FromRows({ { 0.0005f, 0, 0, 0 }, { 0, 0.0005f, 0, 0 }, { 0, 0, 0.0005f, 0 }, { 0, 0, 0, 1 } });
    const MatrixT Singular = FromRows({ { 1, 2, 3, 4 }, { 2, 4, 6, 8 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } });

    for (const MatrixT& M : { Scaled, Singular })
    {
        // Starting from true proves that the failure is written by GetInverse; the success check
        // further down starts from false for the same reason.
        bool Ok = true;
        ExpectNear(M.GetInverse(&Ok), MatrixT(), 0, "identity returned");
        EXPECT_FALSE(Ok);
    }
    EXPECT_NO_THROW(Singular.GetInverse());   // the report is optional

    bool Ok = false;
    const MatrixT JustAbove = FromRows({ { 0.002f, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } });
    EXPECT_NEAR(JustAbove.GetInverse(&Ok).m[0][0], 500.0f, 1e-2f);
    EXPECT_TRUE(Ok);
}
