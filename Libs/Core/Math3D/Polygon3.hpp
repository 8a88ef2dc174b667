#ifndef ZN_CORE_MATH3D_POLYGON3_HPP
#define ZN_CORE_MATH3D_POLYGON3_HPP

#include "Core/Math3D/Plane3.hpp"
#include "Core/Templates/Array.hpp"

// A convex polygon: its vertices and its plane. A valid polygon (IsValid) is convex, lies in its
// plane and runs clockwise seen from the plane's front. A plain value type; every tolerance is the
// caller's epsilon. Invalid input gives empty polygons or false; only GetEdgePlane (through the
// plane constructor) and Complete (for a degenerate starting square) throw.
// Instantiated for float and double.
template<class T> class Polygon3T
{
public:
    // What WhatSide returns: ON, FRONT and BACK combine by OR over the vertices; a polygon lying
    // in the plane gives IN_SAME or IN_MIRRORED instead of ON. A polygon without vertices gives 0.
    enum SideT
    {
        SIDE_ON          = 1,
        SIDE_FRONT       = 2,
        SIDE_FRONT_ON    = 3,
        SIDE_BACK        = 4,
        SIDE_BACK_ON     = 5,
        SIDE_BOTH        = 6,
        SIDE_BOTH_ON     = 7,
        SIDE_IN_SAME     = 8,
        SIDE_IN_MIRRORED = 9,
    };

    ArrayT<Vector3T<T>> Vertices;
    Plane3T<T>          Plane;

    // Half the absolute projected area; 0 for fewer than 3 vertices.
    T GetArea() const;

    // The plane through edge i (from vertex i to vertex i+1), perpendicular to the polygon, with
    // its normal pointing into the polygon. Throws DivisionByZeroE for an edge not longer than Epsilon.
    Plane3T<T> GetEdgePlane(unsigned long i, T Epsilon) const;

    SideT WhatSide(const Plane3T<T>& P, T Epsilon) const;

    bool IsValid(T RoundEpsilon, T MinVertexDist) const;

    // [0] the part in front of P, [1] the part behind it, both with this polygon's plane. Meant for
    // polygons that straddle P; a part may have fewer than 3 vertices.
    ArrayT<Polygon3T> GetSplits(const Plane3T<T>& P, T Epsilon) const;

    // Builds the vertices of Polys from their planes: each polygon becomes the face that its plane
    // contributes to the brush of all the planes, or empty when it contributes none. Origin lies
    // inside that brush; Size is half the side of the starting squares and must exceed the brush.
    // Throws InvalidOperationE when a starting square is invalid (Size too small, degenerate plane).
    static void Complete(ArrayT<Polygon3T>& Polys, T Epsilon, const Vector3T<T>& Origin, T Size);

    // Both polygons lie in one plane (either orientation) and their areas share more than a
    // touching edge, or touching too when ReportTouchesAsOverlaps. False for a polygon with
    // fewer than 3 vertices or an edge not longer than Epsilon.
    bool Overlaps(const Polygon3T& Other, bool ReportTouchesAsOverlaps, T Epsilon) const;

    // Other lies in this polygon's plane and inside its edges (touching them when MayTouchEdges).
    // False when this polygon has fewer than 3 vertices or an edge not longer than Epsilon.
    bool Encloses(const Polygon3T& Other, bool MayTouchEdges, T Epsilon) const;

    // Cuts this polygon along Separator's edges: NewPolys gets the pieces outside each edge in
    // edge order, then the piece inside Separator last. Empty when Separator has a degenerate edge.
    void GetChoppedUpAlong(const Polygon3T& Separator, T Epsilon, ArrayT<Polygon3T>& NewPolys) const;
};

using Polygon3fT = Polygon3T<float>;
using Polygon3dT = Polygon3T<double>;

#endif
