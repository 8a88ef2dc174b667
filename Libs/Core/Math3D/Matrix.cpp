/*
 * Builds 4 x 4 transforms for column vectors, multiplies them and inverts them. The projection
 * builders fill an all-zero matrix, while translation and rotation overwrite a few elements of the
 * identity. The projections divide by the extents unchecked, so callers must pass l != r, b != t
 * and n != f.
 */
#include "Core/Math3D/Matrix.hpp"

#include <cmath>
#include <utility>

namespace
{
    constexpr float Pi = 3.1415927f;

    float DegToRad(float Angle) { return Angle * Pi / 180.0f; }

    MatrixT Zero()
    {
        MatrixT M;
        for (auto& Row : M.m)
            for (float& v : Row) v = 0.0f;
        return M;
    }
}

MatrixT::MatrixT()
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) m[i][j] = i == j ? 1.0f : 0.0f;
}

MatrixT MatrixT::GetProjOrthoMatrix(float l, float r, float b, float t, float n, float f)
{
    MatrixT M = Zero();
    // Scale and offset map l..r onto -1..1: at x = l the row gives (2l - r - l) / (r - l) = -1.
    M.m[0][0] = 2.0f / (r - l);  M.m[0][3] = -(r + l) / (r - l);
    M.m[1][1] = 2.0f / (t - b);  M.m[1][3] = -(t + b) / (t - b);
    M.m[2][2] = -2.0f / (f - n); M.m[2][3] = -(f + n) / (f - n);
    M.m[3][3] = 1.0f;
    return M;
}

MatrixT MatrixT::GetProjFrustumMatrix(float l, float r, float b, float t, float n, float f)
{
    MatrixT M = Zero();
    M.m[0][0] = 2.0f * n / (r - l);  M.m[0][2] = (r + l) / (r - l);
    M.m[1][1] = 2.0f * n / (t - b);  M.m[1][2] = (t + b) / (t - b);
    M.m[2][2] = -(f + n) / (f - n);  M.m[2][3] = -2.0f * f * n / (f - n);
    // Puts -z into w, so that the later division by w shrinks distant points; z = -n then lands on
    // depth -1 and z = -f on +1.
    M.m[3][2] = -1.0f;
    return M;
}

MatrixT MatrixT::GetProjPerspectiveMatrix(float FovY, float Aspect, float n, float f)
{
    // Dividing by 360 halves the angle while converting it to radians: FovY = 90 and n = 1 give
    // tan(45 degrees), so ymax is 1.
    const float ymax = n * std::tan(FovY * Pi / 360.0f);
    return GetProjFrustumMatrix(-ymax * Aspect, ymax * Aspect, -ymax, ymax, n, f);
}

MatrixT MatrixT::GetTranslateMatrix(const Vector3T<float>& t)
{
    MatrixT M;
    M.m[0][3] = t.x;
    M.m[1][3] = t.y;
    M.m[2][3] = t.z;
    return M;
}

MatrixT MatrixT::GetRotateXMatrix(float Angle)
{
    const float a = DegToRad(Angle);
    MatrixT M;
    M.m[1][1] = std::cos(a); M.m[1][2] = -std::sin(a);
    M.m[2][1] = std::sin(a); M.m[2][2] = std::cos(a);
    return M;
}

MatrixT MatrixT::GetRotateYMatrix(float Angle)
{
    const float a = DegToRad(Angle);
    MatrixT M;
    M.m[0][0] = std::cos(a);  M.m[0][2] = std::sin(a);
    M.m[2][0] = -std::sin(a); M.m[2][2] = std::cos(a);
    return M;
}

MatrixT MatrixT::operator*(const MatrixT& B) const
{
    MatrixT P = Zero();
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            for (int k = 0; k < 4; k++) P.m[i][j] += m[i][k] * B.m[k][j];
    return P;
}

MatrixT MatrixT::GetInverse(bool* Result) const
{
    if (Result) *Result = false;

    float Rows[4][8];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
        {
            Rows[i][j]     = m[i][j];
            Rows[i][j + 4] = i == j ? 1.0f : 0.0f;
        }
    // Rows are never moved; Order[k] names the row that serves as pivot k. A first pivot found in
    // row 2 turns Order into 2, 1, 0, 3.
    int Order[4] = { 0, 1, 2, 3 };

    for (int k = 0; k < 4; k++)
    {
        int   PivotPos = -1;
        float PivotMag = 0.001f;
        for (int p = k; p < 4; p++)
        {
            const float Mag = std::fabs(Rows[Order[p]][k]);
            if (Mag > PivotMag) { PivotPos = p; PivotMag = Mag; }
        }
        if (PivotPos < 0) return MatrixT();

        std::swap(Order[k], Order[PivotPos]);
        float* Pivot = Rows[Order[k]];

        const float Scale = 1.0f / Pivot[k];
        for (float& v : Rows[Order[k]]) v *= Scale;
        Pivot[k] = 1.0f;

        for (int i = 0; i < 4; i++)
        {
            // Earlier pivot rows are reduced too, which makes back substitution unnecessary.
            if (i == Order[k]) continue;
            const float Factor = Rows[i][k];
            for (int j = 0; j < 8; j++) Rows[i][j] -= Pivot[j] * Factor;
            Rows[i][k] = 0.0f;
        }
    }

    MatrixT Inverse;
    // Row Order[i] holds the 1 of column i, so its right half is row i of the inverse.
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) Inverse.m[i][j] = Rows[Order[i]][j + 4];

    if (Result) *Result = true;
    return Inverse;
}
