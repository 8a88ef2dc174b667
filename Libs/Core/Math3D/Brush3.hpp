#ifndef ZN_CORE_MATH3D_BRUSH3_HPP
#define ZN_CORE_MATH3D_BRUSH3_HPP

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Math3D/TraceResult.hpp"

// A convex solid: the intersection of the back half-spaces of its planes, whose normals point out
// of the solid. A plain value type. Box traces are not re-entrant (they share one scratch array).
template<class T> class Brush3T
{
public:
    ArrayT<Plane3T<T>> Planes;

    // Sweeps the box BB (relative to the moving point) from Origin along Dir (the whole move is
    // fraction 1) and lowers Result.Fraction to where the box stops, 1/32 unit before the brush.
    // A box that starts inside gives Fraction 0 and StartSolid; a miss leaves Result unchanged.
    void TraceBoundingBox(const BoundingBox3T<T>& BB, const Vector3T<T>& Origin, const Vector3T<T>& Dir, TraceResultT& Result) const;
};

using Brush3dT = Brush3T<double>;

#endif
