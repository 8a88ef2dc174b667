/*
 * Classifies, validates, splits and builds convex polygons, all by signed distances to planes.
 * WhatSide condenses the vertex distances into one SideT value, and the other operations branch on
 * it. Overlaps, Encloses and GetChoppedUpAlong first turn a polygon's edges into planes that face
 * inwards, so "in front of an edge plane" means "inside that edge". This depends on the clockwise
 * vertex order and a unit normal; Complete produces that order itself and cuts its squares down
 * with GetSplits.
 */
#include "Core/Math3D/Polygon3.hpp"

#include <cmath>

namespace
{
    // The edge planes of P, or false when P has fewer than 3 vertices or an edge not longer than
    // Epsilon: such a polygon has no inside to test against.
    template<class T> bool GetEdgePlanes(const Polygon3T<T>& P, T Epsilon, ArrayT<Plane3T<T>>& EdgePlanes)
    {
        // On failure the array keeps the planes made before the bad edge, so callers must go by
        // the return value alone.
        EdgePlanes.Overwrite();
        if (P.Vertices.Size() < 3) return false;
        try
        {
            for (unsigned long i = 0; i < P.Vertices.Size(); i++) EdgePlanes.PushBack(P.GetEdgePlane(i, Epsilon));
        }
        catch (const DivisionByZeroE&)
        {
            return false;
        }
        return true;
    }

    template<class T> bool IsCoplanar(typename Polygon3T<T>::SideT Side)
    {
        return Side == Polygon3T<T>::SIDE_IN_SAME || Side == Polygon3T<T>::SIDE_IN_MIRRORED;
    }

    // Whether B lies behind one of A's edge planes, or on and behind one when touches count as
    // separation. A polygon without proper edges separates everything.
    template<class T> bool IsOutsideAnEdge(const Polygon3T<T>& A, const Polygon3T<T>& B, bool TouchesSeparate, T Epsilon)
    {
        ArrayT<Plane3T<T>> EdgePlanes;
        if (!GetEdgePlanes(A, Epsilon, EdgePlanes)) return true;

        for (unsigned long i = 0; i < EdgePlanes.Size(); i++)
        {
            const typename Polygon3T<T>::SideT Side = B.WhatSide(EdgePlanes[i], Epsilon);
            if (Side == Polygon3T<T>::SIDE_BACK) return true;
            // Two squares sharing the edge x = 1 show the case: the neighbour's vertices are at
            // distances 0 and -1 from that edge plane, which gives SIDE_BACK_ON.
            if (Side == Polygon3T<T>::SIDE_BACK_ON && TouchesSeparate) return true;
        }
        return false;
    }
}

template<class T> T Polygon3T<T>::GetArea() const
{
    const unsigned long n = Vertices.Size();
    if (n < 3) return 0;

    Vector3T<T> Sum;
    // The cross products of consecutive vertices add up to a vector along the normal whose length
    // is twice the area, wherever the origin lies. Clockwise order makes the dot product negative,
    // hence the fabs. Adding n before subtracting 1 keeps the unsigned index from wrapping at i =
    // 0.
    for (unsigned long i = 0; i < n; i++) Sum += cross(Vertices[(i + n - 1) % n], Vertices[i]);
    return T(0.5) * std::fabs(dot(Plane.Normal, Sum));
}

template<class T> Plane3T<T> Polygon3T<T>::GetEdgePlane(unsigned long i, T Epsilon) const
{
    const Vector3T<T>& A = Vertices[i];
    // The third point lies one normal behind A, which makes the plane perpendicular to the
    // polygon. With normal (0, 0, 1) and an edge from (0, 0, 0) to (0, 1, 0), the result faces (1,
    // 0, 0), the inner side of a clockwise polygon.
    return Plane3T<T>(A, Vertices[(i + 1) % Vertices.Size()], A - Plane.Normal, Epsilon);
}

template<class T> typename Polygon3T<T>::SideT Polygon3T<T>::WhatSide(const Plane3T<T>& P, T Epsilon) const
{
    int Side = 0;
    for (unsigned long i = 0; i < Vertices.Size(); i++)
    {
        const T d = P.GetDistance(Vertices[i]);
        // Distances of 1, 0 and -1 combine to 2 | 1 | 4 = 7, SIDE_BOTH_ON.
        Side |= d > Epsilon ? SIDE_FRONT : d < -Epsilon ? SIDE_BACK : SIDE_ON;
    }
    if (Side == SIDE_ON) return dot(P.Normal, Plane.Normal) > 0 ? SIDE_IN_SAME : SIDE_IN_MIRRORED;
    return SideT(Side);
}

template<class T> bool Polygon3T<T>::IsValid(T RoundEpsilon, T MinVertexDist) const
{
    const unsigned long n = Vertices.Size();
    if (n < 3) return false;

    const double NormalLenSqr = double(Plane.Normal.GetLengthSqr());
    // The tests are written as negated conditions so that a NaN, which fails every ordered
    // comparison, makes the polygon invalid.
    if (!(NormalLenSqr > 0.9 * 0.9 && NormalLenSqr < 1.1 * 1.1)) return false;

    for (unsigned long i = 0; i < n; i++)
        if (!(std::fabs(Plane.GetDistance(Vertices[i])) <= RoundEpsilon)) return false;

    for (unsigned long i = 0; i < n; i++)
        for (unsigned long j = i + 1; j < n; j++)
            if (!((Vertices[i] - Vertices[j]).GetLength() >= MinVertexDist)) return false;

    // Strict convexity: every other vertex lies well inside each edge. A degenerate edge (only
    // possible with a MinVertexDist of about 0) makes the polygon invalid rather than throwing.
    for (unsigned long i = 0; i < n; i++)
    {
        Plane3T<T> EdgePlane;
        try
        {
            EdgePlane = Plane3T<T>(Vertices[i], Vertices[(i + 1) % n], Vertices[i] - Plane.Normal, T(0.00001));
        }
        catch (const DivisionByZeroE&)
        {
            return false;
        }

        for (unsigned long j = 0; j < n; j++)
        {
            if (j == i || j == (i + 1) % n) continue;
            // With a positive RoundEpsilon this also rejects a vertex in the middle of a straight
            // edge, as its distance is 0.
            if (!(EdgePlane.GetDistance(Vertices[j]) >= RoundEpsilon)) return false;
        }
    }

    // Clockwise seen from the front: the first corner's turn points against the normal.
    const Vector3T<T> W = cross(Vertices[1] - Vertices[0], Vertices[2] - Vertices[1]);
    const T WLength = W.GetLength();
    if (!(WLength > 0)) return false;

    const T Winding = -dot(W / WLength, Plane.Normal);
    return Winding >= 1 - RoundEpsilon && Winding <= 1 + RoundEpsilon;
}

template<class T> ArrayT<Polygon3T<T>> Polygon3T<T>::GetSplits(const Plane3T<T>& P, T Epsilon) const
{
    enum { FRONT, BACK, ON };

    ArrayT<Polygon3T> Parts;
    Parts.PushBackEmpty(2);
    // These references point into Parts, so it must not grow while they are in use.
    Polygon3T& Front = Parts[0];
    Polygon3T& Back  = Parts[1];
    Front.Plane = Plane;
    Back.Plane  = Plane;

    const auto Classify = [&](const Vector3T<T>& V)
    {
        const T d = P.GetDistance(V);
        return d > Epsilon ? FRONT : d < -Epsilon ? BACK : ON;
    };

    const unsigned long n = Vertices.Size();
    for (unsigned long i = 0; i < n; i++)
    {
        const Vector3T<T>& Prev = Vertices[(i + n - 1) % n];
        const Vector3T<T>& Cur  = Vertices[i];
        const int PrevSide = Classify(Prev);
        const int CurSide  = Classify(Cur);

        if (CurSide == ON)
        {
            // A vertex on the plane goes to the side the outline comes from; the next step adds it
            // to the side being entered, as Prev. An outline passing from front to back through it
            // thus leaves it in both parts.
            if (PrevSide == FRONT) Front.Vertices.PushBack(Cur);
            if (PrevSide == BACK)  Back.Vertices.PushBack(Cur);
            continue;
        }

        Polygon3T& Same  = CurSide == FRONT ? Front : Back;
        Polygon3T& Other = CurSide == FRONT ? Back : Front;

        if (PrevSide == ON)
        {
            Same.Vertices.PushBack(Prev);
        }
        else if (PrevSide != CurSide)
        {
            // The crossing point goes into the part being left first, then the one being entered.
            const Vector3T<T> X = P.GetIntersection(Prev, Cur, 0);
            Other.Vertices.PushBack(X);
            Same.Vertices.PushBack(X);
        }
        Same.Vertices.PushBack(Cur);
    }

    return Parts;
}

template<class T> void Polygon3T<T>::Complete(ArrayT<Polygon3T>& Polys, T Epsilon, const Vector3T<T>& Origin, T Size)
{
    for (unsigned long i = 0; i < Polys.Size(); i++)
    {
        Polygon3T& Poly = Polys[i];

        Vector3T<T> U, V;
        Poly.Plane.GetSpanVectorsByRotation(U, V);
        // The foot of the perpendicular from Origin, so the starting square is centred as near to
        // Origin as its plane allows.
        const Vector3T<T> C = Origin - Poly.Plane.Normal * Poly.Plane.GetDistance(Origin);

        Poly.Vertices.Overwrite();
        // Since U x V is -Normal, going down along V and then across along U runs clockwise, as
        // IsValid demands.
        Poly.Vertices.PushBack(C - U * Size + V * Size);
        Poly.Vertices.PushBack(C - U * Size - V * Size);
        Poly.Vertices.PushBack(C + U * Size - V * Size);
        Poly.Vertices.PushBack(C + U * Size + V * Size);

        // A throw here leaves the polygons before i finished and the later ones untouched.
        if (!Poly.IsValid(Epsilon, 2 * Epsilon)) throw InvalidOperationE();

        for (unsigned long j = 0; j < Polys.Size(); j++)
        {
            if (j == i) continue;

            const SideT Side = Poly.WhatSide(Polys[j].Plane, Epsilon);
            // Nothing of the face is left behind this plane, so it contributes nothing. A coplanar
            // plane neither cuts nor drops it, so two polygons with the same plane both keep their
            // face.
            if (Side == SIDE_FRONT || Side == SIDE_FRONT_ON)
            {
                Poly.Vertices.Overwrite();
                break;
            }
            if (Side == SIDE_BOTH || Side == SIDE_BOTH_ON)
                Poly.Vertices = Poly.GetSplits(Polys[j].Plane, Epsilon)[1].Vertices;
        }

        // Slivers with vertices closer than 2 * Epsilon end up empty as well.
        if (!Poly.IsValid(Epsilon, 2 * Epsilon)) Poly.Vertices.Overwrite();
    }
}

template<class T> bool Polygon3T<T>::Overlaps(const Polygon3T& Other, bool ReportTouchesAsOverlaps, T Epsilon) const
{
    if (!IsCoplanar<T>(Other.WhatSide(Plane, Epsilon))) return false;
    // Checked both ways because a small polygon can lie within Epsilon of a large one's plane
    // while the large one, farther out, leaves the small one's plane.
    if (!IsCoplanar<T>(WhatSide(Other.Plane, Epsilon))) return false;

    const bool TouchesSeparate = !ReportTouchesAsOverlaps;
    // Two convex polygons in one plane that are apart can be separated along an edge of one of
    // them, so both sets of edges must be tried.
    return !IsOutsideAnEdge(*this, Other, TouchesSeparate, Epsilon) &&
           !IsOutsideAnEdge(Other, *this, TouchesSeparate, Epsilon);
}

template<class T> bool Polygon3T<T>::Encloses(const Polygon3T& Other, bool MayTouchEdges, T Epsilon) const
{
    if (!IsCoplanar<T>(Other.WhatSide(Plane, Epsilon))) return false;

    ArrayT<Plane3T<T>> EdgePlanes;
    if (!GetEdgePlanes(*this, Epsilon, EdgePlanes)) return false;

    for (unsigned long i = 0; i < EdgePlanes.Size(); i++)
    {
        const SideT Side = Other.WhatSide(EdgePlanes[i], Epsilon);
        if (Side == SIDE_FRONT) continue;
        if (Side == SIDE_FRONT_ON && MayTouchEdges) continue;
        return false;
    }
    return true;
}

template<class T> void Polygon3T<T>::GetChoppedUpAlong(const Polygon3T& Separator, T Epsilon, ArrayT<Polygon3T>& NewPolys) const
{
    // Cleared before the inputs are read, so neither this polygon nor Separator may be an element
    // of NewPolys.
    NewPolys.Overwrite();

    ArrayT<Plane3T<T>> EdgePlanes;
    if (!GetEdgePlanes(Separator, Epsilon, EdgePlanes)) return;

    Polygon3T Rest = *this;
    for (unsigned long i = 0; i < EdgePlanes.Size(); i++)
    {
        const SideT Side = Rest.WhatSide(EdgePlanes[i], Epsilon);
        if (Side != SIDE_BOTH && Side != SIDE_BOTH_ON) continue;

        ArrayT<Polygon3T> Parts = Rest.GetSplits(EdgePlanes[i], Epsilon);
        // The outer piece is final and only the inner rest meets the next edge, so pieces do not
        // overlap. A 3 x 3 square cut by a centred unit square yields outer pieces of area 3, 2, 2
        // and 1, then the unit square.
        NewPolys.PushBack(Parts[1]);
        Rest = Parts[0];
    }
    NewPolys.PushBack(Rest);
}

// The member bodies are visible only in this source file, so using another T elsewhere needs its
// own line here to link.
template class Polygon3T<float>;
template class Polygon3T<double>;
