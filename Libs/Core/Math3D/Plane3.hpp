#ifndef ZN_CORE_MATH3D_PLANE3_HPP
#define ZN_CORE_MATH3D_PLANE3_HPP

#include "Core/Math3D/Vector3.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

// A plane as unit normal and distance: P lies on it when dot(Normal, P) == Dist. The signed
// distance is positive on the front side, the side the normal points to. A plain value type;
// only the three-point constructor and the helpers that divide by a length ever throw.
template<class T> class Plane3T
{
public:
    Vector3T<T> Normal;
    T           Dist = 0;

    Plane3T() = default;
    Plane3T(const Vector3T<T>& Normal_, T Dist_) : Normal(Normal_), Dist(Dist_) {}

    // The plane through A, B, C, which run clockwise seen from its front side.
    // Collinear points throw DivisionByZeroE.
    Plane3T(const Vector3T<T>& A, const Vector3T<T>& B, const Vector3T<T>& C, T Epsilon)
        : Normal(cross(C - A, B - A).GetNormalized(Epsilon)),
          Dist(dot(Normal, A))
    {
    }

    T GetDistance(const Vector3T<T>& P) const { return dot(Normal, P) - Dist; }

    // Two unit vectors in the plane, chosen by the dominant normal component (compared in
    // thousandths, so near-ties keep the earlier axis). Lightmap axes depend on this exact rule.
    void GetSpanVectors(Vector3T<T>& U, Vector3T<T>& V) const
    {
        // A zero normal spans nothing: report it instead of handing back a zero V.
        if (!(Normal.GetLengthSqr() > 0)) throw DivisionByZeroE();

        // Components beyond the int range (normals read from damaged files) count as its maximum.
        const auto Thousandths = [](T c)
        {
            const T v = std::fabs(c) * 1000;
            return v < T(std::numeric_limits<int>::max()) ? int(v) : std::numeric_limits<int>::max();
        };
        const int ax = Thousandths(Normal.x);
        const int ay = Thousandths(Normal.y);
        const int az = Thousandths(Normal.z);

        U = Vector3T<T>(0, 1, 0);
        if (ay > ax) U = Vector3T<T>(1, 0, 0);
        if (az > std::max(ax, ay)) U = Vector3T<T>(1, 0, 0);

        U = (U - Normal * dot(U, Normal)).GetNormalized(0);
        V = cross(Normal, U);
    }

    // Span vectors from the normal's yaw and pitch; U x V == -Normal.
    void GetSpanVectorsByRotation(Vector3T<T>& U, Vector3T<T>& V) const
    {
        const T Yaw   = std::atan2(Normal.y, Normal.x);
        const T Pitch = std::atan2(Normal.z, std::sqrt(Normal.x * Normal.x + Normal.y * Normal.y));

        U = Vector3T<T>(-std::sin(Yaw), std::cos(Yaw), 0);
        V = Vector3T<T>(std::sin(Pitch) * std::cos(Yaw), std::sin(Pitch) * std::sin(Yaw), -std::cos(Pitch));
    }

    // Where the line through A and B meets the plane; throws DivisionByZeroE when the line is
    // parallel to the plane within Epsilon.
    Vector3T<T> GetIntersection(const Vector3T<T>& A, const Vector3T<T>& B, T Epsilon) const
    {
        const T Denom = dot(Normal, B - A);
        if (!(std::fabs(Denom) > Epsilon)) throw DivisionByZeroE();
        return A + (B - A) * ((Dist - dot(Normal, A)) / Denom);
    }
};

using Plane3fT = Plane3T<float>;
using Plane3dT = Plane3T<double>;

#endif
