#ifndef ZN_CORE_MATH3D_MATRIX_HPP
#define ZN_CORE_MATH3D_MATRIX_HPP

#include "Core/Math3D/Vector3.hpp"

// A 4 x 4 float matrix, m[row][column]. Points transform as column vectors (M p), so the
// translation sits in m[0..2][3]: the OpenGL layout, transposed in memory. The layout crosses the
// renderer's module boundary and stays exactly this. Everything is single precision; angles are
// in degrees.
class MatrixT
{
public:
    float m[4][4];

    MatrixT();   // the identity

    static MatrixT GetProjOrthoMatrix(float l, float r, float b, float t, float n, float f);
    static MatrixT GetProjFrustumMatrix(float l, float r, float b, float t, float n, float f);
    static MatrixT GetProjPerspectiveMatrix(float FovY, float Aspect, float n, float f);
    static MatrixT GetTranslateMatrix(const Vector3T<float>& t);
    static MatrixT GetRotateXMatrix(float Angle);
    static MatrixT GetRotateYMatrix(float Angle);

    MatrixT operator*(const MatrixT& B) const;

    // Gauss-Jordan elimination with partial pivoting. A matrix with no pivot above 0.001 counts
    // as singular: the identity is returned and *Result (when given) is false, else true.
    MatrixT GetInverse(bool* Result = nullptr) const;
};

#endif
