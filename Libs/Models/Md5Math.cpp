/*
 * Works out joint matrices, skinned vertex positions, triangle tangents and quaternion blends as
 * plain functions without shared state. A joint goes through GetQuaternionW to regain its fourth
 * component, then through GetJointMatrix. SkinVertex takes those matrices and sends each weight's
 * position through Transform. Slerp works in double on whole quaternions and calls none of the
 * others.
 */
#include "Models/Md5Math.hpp"

#include <cmath>
#include <numbers>

float zn::Models::Md5::GetQuaternionW(const float Qtr[3])
{
    // Rounded input can have a length just above 1: (1, 0, 0.01) gives -0.0001, and the root of
    // that would be NaN.
    const float Radicand = 1.0f - Qtr[0] * Qtr[0] - Qtr[1] * Qtr[1] - Qtr[2] * Qtr[2];
    return Radicand < 0.0f ? 0.0f : -std::sqrt(Radicand);
}

MatrixT zn::Models::Md5::GetJointMatrix(const float Pos[3], float x, float y, float z, float w)
{
    MatrixT M;
    // The formula holds for unit quaternions only; another length would add scale or shear. With z
    // = w = 0.7071 the first row starts 0, -1 and the second 1, 0: a quarter turn about z.
    M.m[0][0] = 1 - 2*y*y - 2*z*z; M.m[0][1] = 2*x*y - 2*w*z;     M.m[0][2] = 2*x*z + 2*w*y;     M.m[0][3] = Pos[0];
    M.m[1][0] = 2*x*y + 2*w*z;     M.m[1][1] = 1 - 2*x*x - 2*z*z; M.m[1][2] = 2*y*z - 2*w*x;     M.m[1][3] = Pos[1];
    M.m[2][0] = 2*x*z - 2*w*y;     M.m[2][1] = 2*y*z + 2*w*x;     M.m[2][2] = 1 - 2*x*x - 2*y*y; M.m[2][3] = Pos[2];
    return M;   // the last row stays 0, 0, 0, 1
}

void zn::Models::Md5::Transform(const MatrixT& M, const float P[3], float Out[3])
{
    // Out must not be the same array as P, because P is read again after Out[0] is written.
    for (int r = 0; r < 3; r++)
        Out[r] = M.m[r][0] * P[0] + M.m[r][1] * P[1] + M.m[r][2] * P[2] + M.m[r][3];
}

void zn::Models::Md5::GetTriangleTangents(const Vector3T<float> P[3], const float u[3], const float v[3], Vector3T<float>& S, Vector3T<float>& T)
{
    const Vector3T<float> E1 = P[1] - P[0], E2 = P[2] - P[0];

    const float d1u = u[1] - u[0], d1v = v[1] - v[0];
    const float d2u = u[2] - u[0], d2v = v[2] - v[0];
    // Only the sign of the determinant is kept, as normalising removes its size. Texture corners
    // (0,0), (1,0), (0,1) give s = 1, S along E1 and T along E2; with u mirrored, s = -1 turns S
    // round and leaves T. Zero area counts as negative.
    const float s   = d1u * d2v - d1v * d2u <= 0.0f ? -1.0f : 1.0f;

    S = (E1 * (s * d2v) - E2 * (s * d1v)).GetNormalizedOrZero(0.000001f);
    T = (E2 * (s * d1u) - E1 * (s * d2u)).GetNormalizedOrZero(0.000001f);
}

void zn::Models::Md5::SkinVertex(const ModelMd5T::VertexT& Vertex, const ArrayT<ModelMd5T::WeightT>& Weights,
                                 const ArrayT<MatrixT>& JointMatrices, float Out[3])
{
    Out[0] = Out[1] = Out[2] = 0.0f;

    if (Vertex.NumWeights == 1)
    {
        const ModelMd5T::WeightT& W = Weights[Vertex.FirstWeightIdx];
        Transform(JointMatrices[W.JointIdx], W.Pos, Out);
        return;
    }

    // The weights are not normalised here: a sum of 0.9 pulls the vertex towards the origin.
    for (int i = 0; i < Vertex.NumWeights; i++)
    {
        const ModelMd5T::WeightT& W = Weights[Vertex.FirstWeightIdx + i];
        float P[3];
        Transform(JointMatrices[W.JointIdx], W.Pos, P);
        for (int c = 0; c < 3; c++) Out[c] += W.Weight * P[c];
    }
}

void zn::Models::Slerp(const double Q0[4], const double Q1In[4], double t, double Out[4])
{
    double Q1[4] = { Q1In[0], Q1In[1], Q1In[2], Q1In[3] };

    double Sum = 0.0, Diff = 0.0;
    for (int i = 0; i < 4; i++)
    {
        Sum  += (Q0[i] + Q1[i]) * (Q0[i] + Q1[i]);
        Diff += (Q0[i] - Q1[i]) * (Q0[i] - Q1[i]);
    }
    // Sum - Diff is four times the dot product, so this negates Q1 exactly when that is negative.
    // Q1 and -Q1 are the same rotation.
    if (Sum < Diff)   // the shortest path
        for (double& q : Q1) q = -q;

    const double c = Q0[0] * Q1[0] + Q0[1] * Q1[1] + Q0[2] * Q1[2] + Q0[3] * Q1[3];

    if (1.0 + c > 1e-8)
    {
        double a = 1.0 - t, b = t;
        // Near c = 1 the sine of the angle approaches 0, so the linear weights stay. This also
        // keeps a c rounded above 1 away from acos. For c = 0 and t = 0.5 both weights become
        // 0.7071.
        if (1.0 - c > 1e-8)
        {
            const double Angle = std::acos(c);
            a = std::sin((1.0 - t) * Angle) / std::sin(Angle);
            b = std::sin(t * Angle) / std::sin(Angle);
        }
        for (int i = 0; i < 4; i++) Out[i] = a * Q0[i] + b * Q1[i];
        return;
    }

    // Opposite quaternions: through one perpendicular to Q0.
    const double R[4] = { -Q0[1], Q0[0], -Q0[3], Q0[2] };
    const double a    = std::sin((0.5 - t) * std::numbers::pi);
    const double b    = std::sin(t * std::numbers::pi);
    for (int i = 0; i < 3; i++) Out[i] = a * Q0[i] + b * R[i];
    Out[3] = b * R[3] + a * Q0[3];
}
