#ifndef ZN_MODELS_MD5_MATH_HPP
#define ZN_MODELS_MD5_MATH_HPP

#include "Models/ModelMd5.hpp"

namespace zn::Models::Md5
{
    // The w of a unit quaternion from its x, y, z: -sqrt(1 - x² - y² - z²), or 0 when the
    // radicand is negative.
    float GetQuaternionW(const float Qtr[3]);

    // The joint matrix of a position and a quaternion (x, y, z, w).
    MatrixT GetJointMatrix(const float Pos[3], float qx, float qy, float qz, float qw);

    // M times the point P.
    void Transform(const MatrixT& M, const float P[3], float Out[3]);

    // The texture-space tangent S and bitangent T of a triangle of corners P with texture
    // coordinates (u, v), each normalised (zero when too short), with the sign of the triangle's
    // area in texture space.
    void GetTriangleTangents(const Vector3T<float> P[3], const float u[3], const float v[3], Vector3T<float>& S, Vector3T<float>& T);

    // The skinned position of a vertex: one weight uses the joint matrix alone (its value is
    // ignored), several sum Weight times the transformed position, none gives the origin.
    // Every index must have been checked.
    void SkinVertex(const ModelMd5T::VertexT& Vertex, const ArrayT<ModelMd5T::WeightT>& Weights,
                    const ArrayT<MatrixT>& JointMatrices, float Out[3]);
}

namespace zn::Models
{
    // Spherical interpolation the shorter way between two quaternions (x, y, z, w) by t in
    // 0 ... 1; the result is not renormalised.
    void Slerp(const double Q0[4], const double Q1[4], double t, double Out[4]);
}

#endif
