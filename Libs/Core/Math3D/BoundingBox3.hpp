#ifndef ZN_CORE_MATH3D_BOUNDINGBOX3_HPP
#define ZN_CORE_MATH3D_BOUNDINGBOX3_HPP

#include "Core/Math3D/Plane3.hpp"
#include "Core/Templates/Array.hpp"

#include <cmath>
#include <limits>

// An axis-aligned box of float or double. The default box is uninitialised (Min at +max, Max at
// -max), so that the first inserted point sets both corners; IsInited tells the two apart.
// A plain value type that never throws.
template<class T> class BoundingBox3T
{
public:
    Vector3T<T> Min;
    Vector3T<T> Max;

    BoundingBox3T()
        : Min(Largest, Largest, Largest),
          Max(-Largest, -Largest, -Largest)
    {
    }

    explicit BoundingBox3T(const Vector3T<T>& A) : Min(A), Max(A) {}

    BoundingBox3T(const Vector3T<T>& A, const Vector3T<T>& B) : Min(A), Max(A) { Insert(B); }

    explicit BoundingBox3T(const ArrayT<Vector3T<T>>& Points) : BoundingBox3T() { Insert(Points); }

    // Conversion between the float and the double instance is always spelt out.
    template<class U> explicit BoundingBox3T(const BoundingBox3T<U>& B) : Min(B.Min), Max(B.Max) {}

    bool IsInited() const { return Max.x >= Min.x; }

    void Insert(const Vector3T<T>& P)
    {
        for (int Axis = 0; Axis < 3; Axis++)
        {
            if (P[Axis] < Min[Axis]) Min[Axis] = P[Axis];
            if (P[Axis] > Max[Axis]) Max[Axis] = P[Axis];
        }
    }

    void Insert(const BoundingBox3T& B) { Insert(B.Min); Insert(B.Max); }

    void Insert(const ArrayT<Vector3T<T>>& Points)
    {
        for (unsigned long i = 0; i < Points.Size(); i++) Insert(Points[i]);
    }

    // Strict on every axis: boxes that only touch do not intersect.
    bool Intersects(const BoundingBox3T& B) const
    {
        for (int Axis = 0; Axis < 3; Axis++)
            if (!(B.Max[Axis] > Min[Axis] && B.Min[Axis] < Max[Axis])) return false;
        return true;
    }

    // 1 when the box lies entirely more than Epsilon in front of P, -1 entirely behind, else 0.
    int WhatSide(const Plane3T<T>& P, T Epsilon) const
    {
        const Vector3T<T> Center = (Min + Max) / T(2);
        const T d = P.GetDistance(Center);
        const T r = std::fabs(P.Normal.x * (Max.x - Center.x)) +
                    std::fabs(P.Normal.y * (Max.y - Center.y)) +
                    std::fabs(P.Normal.z * (Max.z - Center.z));

        if (d - r > Epsilon) return 1;
        if (d + r < -Epsilon) return -1;
        return 0;
    }

private:
    static constexpr T Largest = std::numeric_limits<T>::max();
};

using BoundingBox3fT = BoundingBox3T<float>;
using BoundingBox3dT = BoundingBox3T<double>;

#endif
