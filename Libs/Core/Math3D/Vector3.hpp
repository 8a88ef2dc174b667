#ifndef ZN_CORE_MATH3D_VECTOR3_HPP
#define ZN_CORE_MATH3D_VECTOR3_HPP

#include "Core/Math3D/Errors.hpp"

#include <cmath>

// A 3D vector of float or double; a plain value type. Every tolerance is the caller's epsilon.
// The length is computed in the vector's own precision (single precision for float vectors).
template<class T> class Vector3T
{
public:
    T x = 0;
    T y = 0;
    T z = 0;

    Vector3T() = default;
    Vector3T(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    // Conversion between the float and the double instance is always spelt out.
    template<class U> explicit Vector3T(const Vector3T<U>& V) : x(T(V.x)), y(T(V.y)), z(T(V.z)) {}

    // Component access by axis number 0, 1, 2 (unchecked).
    T&       operator[](int Axis)       { return Axis == 0 ? x : Axis == 1 ? y : z; }
    const T& operator[](int Axis) const { return Axis == 0 ? x : Axis == 1 ? y : z; }

    T GetLengthSqr() const { return x * x + y * y + z * z; }
    T GetLength() const { return std::sqrt(GetLengthSqr()); }

    // The vector divided by its length; throws DivisionByZeroE when the length is not greater
    // than Epsilon.
    Vector3T GetNormalized(T Epsilon) const
    {
        const T Length = GetLength();
        if (!(Length > Epsilon)) throw DivisionByZeroE();
        return Vector3T(x / Length, y / Length, z / Length);
    }

    // The vector times 1 / length, or (0, 0, 0) when the length is not greater than Epsilon.
    Vector3T GetNormalizedOrZero(T Epsilon) const
    {
        const T Length = GetLength();
        if (!(Length > Epsilon)) return Vector3T();
        return *this * (T(1) / Length);
    }

    // True when every component differs by at most Epsilon.
    bool IsEqual(const Vector3T& B, T Epsilon) const
    {
        return std::fabs(x - B.x) <= Epsilon && std::fabs(y - B.y) <= Epsilon && std::fabs(z - B.z) <= Epsilon;
    }

    bool operator==(const Vector3T& B) const { return x == B.x && y == B.y && z == B.z; }

    Vector3T operator-() const { return Vector3T(-x, -y, -z); }
    Vector3T operator+(const Vector3T& B) const { return Vector3T(x + B.x, y + B.y, z + B.z); }
    Vector3T operator-(const Vector3T& B) const { return Vector3T(x - B.x, y - B.y, z - B.z); }
    Vector3T operator*(T s) const { return Vector3T(x * s, y * s, z * s); }
    Vector3T operator/(T s) const { return Vector3T(x / s, y / s, z / s); }

    Vector3T& operator+=(const Vector3T& B) { x += B.x; y += B.y; z += B.z; return *this; }
    Vector3T& operator-=(const Vector3T& B) { x -= B.x; y -= B.y; z -= B.z; return *this; }
    Vector3T& operator*=(T s) { x *= s; y *= s; z *= s; return *this; }
    Vector3T& operator/=(T s) { x /= s; y /= s; z /= s; return *this; }
};

template<class T> Vector3T<T> operator*(T s, const Vector3T<T>& V) { return V * s; }

template<class T> T dot(const Vector3T<T>& A, const Vector3T<T>& B)
{
    return A.x * B.x + A.y * B.y + A.z * B.z;
}

template<class T> Vector3T<T> cross(const Vector3T<T>& A, const Vector3T<T>& B)
{
    return Vector3T<T>(A.y * B.z - A.z * B.y, A.z * B.x - A.x * B.z, A.x * B.y - A.y * B.x);
}

template<class T> T length(const Vector3T<T>& A) { return A.GetLength(); }

using Vector3fT = Vector3T<float>;
using Vector3dT = Vector3T<double>;

#endif
