#include "Models/Md5Math.hpp"

#include <cmath>

float zn::Models::Md5::GetQuaternionW(const float Qtr[3])
{
    const float Radicand = 1.0f - Qtr[0] * Qtr[0] - Qtr[1] * Qtr[1] - Qtr[2] * Qtr[2];
    return Radicand < 0.0f ? 0.0f : -std::sqrt(Radicand);
}

MatrixT zn::Models::Md5::GetJointMatrix(const float Pos[3], float x, float y, float z, float w)
{
    MatrixT M;
    M.m[0][0] = 1 - 2*y*y - 2*z*z; M.m[0][1] = 2*x*y - 2*w*z;     M.m[0][2] = 2*x*z + 2*w*y;     M.m[0][3] = Pos[0];
    M.m[1][0] = 2*x*y + 2*w*z;     M.m[1][1] = 1 - 2*x*x - 2*z*z; M.m[1][2] = 2*y*z - 2*w*x;     M.m[1][3] = Pos[1];
    M.m[2][0] = 2*x*z - 2*w*y;     M.m[2][1] = 2*y*z + 2*w*x;     M.m[2][2] = 1 - 2*x*x - 2*y*y; M.m[2][3] = Pos[2];
    return M;   // the last row stays 0, 0, 0, 1
}

void zn::Models::Md5::Transform(const MatrixT& M, const float P[3], float Out[3])
{
    for (int r = 0; r < 3; r++)
        Out[r] = M.m[r][0] * P[0] + M.m[r][1] * P[1] + M.m[r][2] * P[2] + M.m[r][3];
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

    for (int i = 0; i < Vertex.NumWeights; i++)
    {
        const ModelMd5T::WeightT& W = Weights[Vertex.FirstWeightIdx + i];
        float P[3];
        Transform(JointMatrices[W.JointIdx], W.Pos, P);
        for (int c = 0; c < 3; c++) Out[c] += W.Weight * P[c];
    }
}
