/*
 * Moves a ray or a convex solid from Start along Ray through a collision model and leaves the
 * nearest hit in Result. TraceRay and TraceConvexSolid bundle their arguments and call
 * TraceRecursive, which walks the tree from near to far and hands its brushes and polygons to
 * TraceBrush and TracePolygon. Apart from a ray against a polygon, an element becomes a list of
 * planes moved out by the solid's extent, against which TracePlanes moves a single point.
 * Result.Fraction is input as well as output: it limits the search at the start, and a hit does
 * not raise it. The plane list is one static array, so two threads must not trace at the same
 * time.
 */
#ifndef ZN_CLIPSYS_TESTS_REFERENCE_TRACE_HPP
#define ZN_CLIPSYS_TESTS_REFERENCE_TRACE_HPP

// The traces of the static collision model as first written, element by element without any
// shortcut, over the model's public data: the faster traces must give the same hits, bit for bit.
#include "ClipSys/CollisionModelStatic.hpp"
#include "ClipSys/TraceHit.hpp"

#include "MaterialSystem/Material.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace zn::ClipSys::Testing::Reference
{

        constexpr double StopShort      = 1.0 / 32.0;   // how far before a surface a trace stops
        constexpr double OnPlane        = 0.01;         // how far off the other planes a hit may lie
        // CountSides uses the same value as the band within which a point counts as lying on a
        // plane.
        constexpr double PolyEpsilon    = 0.1;          // plane tolerance of polygons
        // Compared with the length of the cross product of two edges that are not normalised, so
        // short edges fall below it sooner than long ones.
        constexpr double MinEdgeCross   = 1e-5;         // edge pairs more parallel than this span no plane

        // One plane of a convex solid that a moving point is traced against: the plane moved out
        // by the trace solid's offset, whether a hit on it counts, and the material it reports.
        struct TracePlaneT
        {
            Plane3T<double> Plane;
            double          Offset = 0;
            bool            Candidate = true;
            MaterialT*      Material = nullptr;

            // With P as the origin of the moving solid, this is the distance of the solid's point
            // nearest to the plane. For a box from -5 to 5 whose origin is 20 above a floor,
            // Offset is -5 and the result 15.
            double GetDistance(const Vector3T<double>& P) const { return Plane.GetDistance(P) + Offset; }
        };

        // The scratch plane list shared by all traces (they are not re-entrant).
        inline ArrayT<TracePlaneT>& GetScratchPlanes()
        {
            // Being static, the array is the same for every caller: a second call takes the list
            // away from whoever still holds the first. Starting empty matters to TraceBrush, which
            // takes plane i to be side i.
            static ArrayT<TracePlaneT> Planes;
            Planes.Overwrite();
            return Planes;
        }

        inline void AddPlane(ArrayT<TracePlaneT>& Planes, const Plane3T<double>& Plane, bool Candidate, MaterialT* Material)
        {
            // All fields are written, so nothing from an earlier use of the slot remains. Offset
            // stays 0, which suits a ray; callers with a solid set it afterwards.
            Planes.PushBackEmpty();
            TracePlaneT& P = Planes[Planes.Size() - 1];
            P.Plane        = Plane;
            P.Offset       = 0;
            P.Candidate    = Candidate;
            P.Material     = Material;
        }

        // A point moving from Start along Ray against the solid that the planes bound: inside all
        // of them at the start gives fraction 0 and StartSolid; otherwise the first candidate plane
        // that it crosses on the solid's surface before the current fraction is the hit.
        inline void TracePlanes(const ArrayT<TracePlaneT>& Planes, const Vector3T<double>& Start, const Vector3T<double>& Ray, TraceHitT& Result)
        {
            // Touching a plane at distance 0 is not inside, and neither is a NaN distance. An
            // empty list would count as inside, so callers should pass at least one plane.
            bool Inside = true;
            for (unsigned long i = 0; i < Planes.Size() && Inside; i++)
                if (!(Planes[i].GetDistance(Start) < 0)) Inside = false;

            if (Inside)
            {
                // The normal and the material keep their former values, as no plane was crossed.
                Result.Fraction   = 0;
                Result.StartSolid = true;
                return;
            }

            for (unsigned long j = 0; j < Planes.Size(); j++)
            {
                // A plane that is not a candidate cannot be the hit, but it still bounds the solid
                // in the inside test above and in the surface test below.
                const TracePlaneT& P = Planes[j];
                if (!P.Candidate) continue;

                // A negative c means that the ray runs against the plane's front. Planes it leaves
                // or runs along cannot be where it enters.
                const double c = dot(P.Plane.Normal, Ray);
                if (!(c < 0)) continue;

                const double f = P.GetDistance(Start);
                const double t = -f / c;
                // A negative t means that the start is already behind this plane. A hit at exactly
                // the current fraction does not replace the earlier one.
                if (!(t >= 0 && t < Result.Fraction)) continue;

                // Tested at the true crossing, not at the shortened one. The tolerance keeps a hit
                // on an edge from being rejected by both planes that meet there.
                const Vector3T<double> Hit = Start + Ray * t;
                bool OnSolid = true;
                for (unsigned long k = 0; k < Planes.Size() && OnSolid; k++)
                    if (k != j && Planes[k].GetDistance(Hit) > OnPlane) OnSolid = false;
                if (!OnSolid) continue;

                // The fraction ends 1/32 before the plane, measured along its normal. With f = 10
                // and c = -20 the crossing is at 0.5 and the fraction is 9.96875 / 20 = 0.4984375.
                // A start closer than 1/32 would give a negative value, which becomes 0.
                Result.Fraction     = std::clamp(-(f - StopShort) / c, 0.0, Result.Fraction);
                Result.ImpactNormal = P.Plane.Normal;
                Result.Material     = P.Material;
                // A ray enters a convex solid just once, so no later plane need be tried. Where
                // two planes meet at the hit, the order of the list decides which one is reported.
                return;
            }
        }

        // The smallest dot(N, C) over the corners C of Box.
        inline double GetBoxOffset(const Vector3T<double>& N, const BoundingBox3T<double>& Box)
        {
            // Each axis takes the end that makes its product smallest. For N = (0.6, 0, -0.8) and
            // a box with x from -16 to 16 and z from 0 to 72, this is x = -16 and z = 72, giving
            // -9.6 - 57.6 = -67.2.
            const Vector3T<double> Corner(N.x < 0 ? Box.Max.x : Box.Min.x, N.y < 0 ? Box.Max.y : Box.Min.y, N.z < 0 ? Box.Max.z : Box.Min.z);
            return dot(N, Corner);
        }

        inline double GetHullOffset(const Vector3T<double>& N, const ArrayT<Vector3T<double>>& Points)
        {
            // Needs at least one point; TraceConvexSolid turns an empty solid away before it can
            // get here.
            double Offset = dot(N, Points[0]);
            for (unsigned long i = 1; i < Points.Size(); i++) Offset = std::min(Offset, dot(N, Points[i]));
            return Offset;
        }

        // The plane through A, B, C as Plane3T builds it, without throwing: false for collinear points.
        inline bool GetPlane(const Vector3T<double>& A, const Vector3T<double>& B, const Vector3T<double>& C, Plane3T<double>& Plane)
        {
            // Points that run clockwise when seen from the front give a normal towards the viewer:
            // (0 0 0), (0 1 0), (1 0 0) give (0 0 1).
            const Vector3T<double> N = cross(C - A, B - A);
            const double Length = N.GetLength();
            // The length is twice the area of the triangle, so one with an area of 0.05 or less
            // has no plane. The negated comparison also refuses NaN.
            if (!(Length > PolyEpsilon)) return false;

            Plane.Normal = N / Length;
            Plane.Dist   = dot(Plane.Normal, A);
            return true;
        }

        // The line through P and Q and the side of one line against another: the sign tells on
        // which side of an edge a ray passes.
        struct LineT
        {
            double c[6];
        };

        inline LineT GetLine(const Vector3T<double>& P, const Vector3T<double>& Q)
        {
            // These are Plücker coordinates. Swapping P and Q changes the sign of all six, so the
            // edges of a polygon must be passed in one turning direction.
            return LineT{ { P.x * Q.y - Q.x * P.y, P.x * Q.z - Q.x * P.z, P.x - Q.x, P.y * Q.z - Q.y * P.z, P.z - Q.z, Q.y - P.y } };
        }

        inline double GetSide(const LineT& r, const LineT& e)
        {
            // The result is 0 if the two lines meet or are parallel.
            return r.c[0] * e.c[4] + r.c[1] * e.c[5] + r.c[2] * e.c[3] + r.c[3] * e.c[2] + r.c[4] * e.c[0] + r.c[5] * e.c[1];
        }

        // How many points lie above, below and on the plane (N, dot(N, Origin)).
        struct SideCountT
        {
            unsigned long Above = 0, Below = 0, On = 0;
        };

        template<class PointAtT> SideCountT CountSides(const Vector3T<double>& N, const Vector3T<double>& Origin, unsigned long Count, PointAtT PointAt)
        {
            SideCountT Counts;
            for (unsigned long i = 0; i < Count; i++)
            {
                // N must have unit length, or the tolerance would not be a distance. PointAt hides
                // whether the points are read directly or through an index list.
                const double d = dot(N, PointAt(i) - Origin);
                if (d > OnPlane) Counts.Above++;
                else if (d < -OnPlane) Counts.Below++;
                else Counts.On++;
            }
            return Counts;
        }
    
    using ModelT  = CollisionModelStaticT;
    using BrushT  = CollisionModelStaticT::BrushT;
    using SideT   = CollisionModelStaticT::SideT;
    using NodeT   = CollisionModelStaticT::NodeT;
    using PolygonT = CollisionModelStaticT::PolygonT;

    struct TraceParamsT
    {
        // Model and Solid are references and must outlive the trace. For a ray, Solid is an empty
        // hull whose contents are not read.
        const ModelT&         Model;
        bool                  IsRay;
        const SweepHullT&     Solid;
        // Bounds of the solid relative to Start. They widen the planes in the tree descent and,
        // where boxes are not swept as hulls, move out the brush sides.
        BoundingBox3T<double> TraceBox;
        Vector3T<double>      Start;
        Vector3T<double>      Ray;
        uint32_t              ClipMask;
        // Addresses of the elements already tested in this trace; a new trace needs a new set.
        std::unordered_set<const void*>* Visited;
    };

    // Shrinks the moving solid to a point by growing the brush instead. The grown shape is bounded
    // by three kinds of planes: the brush's sides, the solid's faces turned around, and planes
    // spanned by one edge of each. Leaving out the last kind would make edges and corners stick
    // out too far.
    inline void TraceBrushHull(const TraceParamsT& Params, const SideT* BrushSides, unsigned long NrOfSides,
                               const std::vector<uint32_t>& VertIndices, const std::vector<SweepHullT::EdgeT>& Edges,
                               uint32_t BrushContents, TraceHitT& Result)
    {
        if ((BrushContents & Params.ClipMask) == 0) return;

        const ArrayT<Vector3T<double>>& Vertices = Params.Model.GetVertices();
        const SweepHullT& Solid = Params.Solid;
        const unsigned long NrOfVertIndices = VertIndices.size();
        const auto BrushVertex = [&](unsigned long i) -> const Vector3T<double>& { return Vertices[VertIndices[i]]; };
        const auto SolidVertex = [&](unsigned long i) -> const Vector3T<double>& { return Solid.Vertices[i]; };

        ArrayT<TracePlaneT>& Planes = GetScratchPlanes();
        for (unsigned long i = 0; i < NrOfSides; i++) AddPlane(Planes, BrushSides[i].Plane, true, BrushSides[i].Material);

        if (NrOfVertIndices > 0)
            for (unsigned long i = 0; i < Solid.Planes.Size(); i++)
            {
                // The turned face is pushed out to the brush vertex farthest along N. A solid's
                // bottom face (0, 0, -1) becomes (0, 0, 1), and on a brush with its top at z = 64
                // it gets the distance 64. A hit on such a plane reports a null material.
                const Vector3T<double> N = -Solid.Planes[i].Normal;
                double Dist = dot(N, BrushVertex(0));
                for (unsigned long v = 1; v < NrOfVertIndices; v++) Dist = std::max(Dist, dot(N, BrushVertex(v)));
                AddPlane(Planes, Plane3T<double>(N, Dist), true, nullptr);
            }

        for (unsigned long b = 0; b < Edges.size(); b++)
        {
            const Vector3T<double>& Ab = Vertices[Edges[b].A];
            const Vector3T<double>  Eb = Vertices[Edges[b].B] - Ab;

            for (unsigned long h = 0; h < Solid.Edges.Size(); h++)
            {
                const SweepHullT::EdgeT& E = Solid.Edges[h];
                if (E.A >= Solid.Vertices.Size() || E.B >= Solid.Vertices.Size()) continue;

                const Vector3T<double>& Ah = Solid.Vertices[E.A];
                Vector3T<double>        N  = cross(Eb, Solid.Vertices[E.B] - Ah);
                const double            Length = N.GetLength();
                // Nearly parallel edges span no dependable plane, and this also keeps the division
                // below away from 0.
                if (Length < MinEdgeCross) continue;
                N = N / Length;

                const SideCountT S = CountSides(N, Ah, Solid.Vertices.Size(), SolidVertex);
                // With three or more points on it, the plane is that of a face and is in the list
                // already. With points on both sides it cuts through the solid and cannot bound
                // the grown shape.
                if (S.On >= 3 || (S.Above > 0 && S.Below > 0)) continue;

                const SideCountT B = CountSides(N, Ab, NrOfVertIndices, BrushVertex);
                if (B.On >= 3) continue;
                // Brush and solid must lie on opposite sides of the plane when the two edges
                // touch: with the brush below it, the solid may have no point below, and the other
                // way round.
                if (!((B.Above == 0 && (B.Below == 0 || S.Below == 0)) || (B.Below == 0 && S.Above == 0))) continue;

                const double Dist = dot(N, Ab);
                // The normal has to point away from the brush, so it is flipped when the brush
                // lies above the plane.
                AddPlane(Planes, B.Below > 0 ? Plane3T<double>(N, Dist) : Plane3T<double>(-N, -Dist), true, nullptr);
            }
        }

        // Done once the list is complete, so that all three kinds of planes are moved out by the
        // same rule.
        for (unsigned long i = 0; i < Planes.Size(); i++) Planes[i].Offset = GetHullOffset(Planes[i].Plane.Normal, Solid.Vertices);

        TracePlanes(Planes, Params.Start, Params.Ray, Result);
    }

    // The brush's distinct vertices and edges by the rule of the hull test.
    inline void GetVertexAndEdgeLists(const BrushT& Brush, std::vector<uint32_t>& Indices, std::vector<SweepHullT::EdgeT>& Edges)
    {
        // The sets drop duplicates while the lists keep the order of first appearance. The edge
        // order carries over to the planes, and with it to which plane wins a tie.
        std::unordered_set<uint32_t> SeenVertices;
        std::unordered_set<uint64_t> SeenEdges;
        for (unsigned long s = 0; s < Brush.NrOfSides; s++)
        {
            const SideT& Side = Brush.Sides[s];
            for (unsigned long v = 0; v < Side.NrOfVertices; v++)
                if (SeenVertices.insert(Side.Vertices[v]).second) Indices.push_back(Side.Vertices[v]);

            // The vertices of such a side are already in the list, but it has no outline to take
            // edges from.
            if (Side.NrOfVertices < 3) continue;
            for (unsigned long v = 0; v < Side.NrOfVertices; v++)
            {
                // The previous vertex, so v = 0 gives the closing edge. Adding the count first
                // keeps the unsigned subtraction from wrapping: with 4 vertices, (0 + 4 - 1) % 4 =
                // 3.
                const uint32_t A = Side.Vertices[(v + Side.NrOfVertices - 1) % Side.NrOfVertices];
                const uint32_t B = Side.Vertices[v];
                // Smaller index first, so that 7 to 3 and 3 to 7 give the same key. Sides that
                // share an edge may run along it in opposite directions.
                const uint64_t Key = (uint64_t(std::min(A, B)) << 32) | std::max(A, B);
                if (SeenEdges.insert(Key).second) Edges.push_back(SweepHullT::EdgeT{ A, B });
            }
        }
    }

    inline void TraceBrush(const TraceParamsT& Params, const BrushT& Brush, TraceHitT& Result)
    {
        if ((Brush.Contents & Params.ClipMask) == 0) return;

        const bool Hulls = Params.Model.SweepsBoxesAsHulls();
        // A solid of a single vertex is a point, so it can be traced as a ray that starts at that
        // vertex.
        const bool AsRay = Params.IsRay || (Hulls && Params.Solid.Vertices.Size() == 1);
        if (!AsRay && Hulls)
        {
            std::vector<uint32_t>          Indices;
            std::vector<SweepHullT::EdgeT> Edges;
            GetVertexAndEdgeLists(Brush, Indices, Edges);
            TraceBrushHull(Params, Brush.Sides, Brush.NrOfSides, Indices, Edges, Brush.Contents, Result);
            return;
        }

        ArrayT<TracePlaneT>& Planes = GetScratchPlanes();
        for (unsigned long i = 0; i < Brush.NrOfSides; i++)
        {
            const SideT& Side = Brush.Sides[i];
            // For a ray, a side without material bounds the brush but cannot be hit. For a solid
            // all sides count.
            AddPlane(Planes, Side.Plane, !AsRay || Side.Material != nullptr, Side.Material);
            // Here the solid is replaced by its bounding box, whatever its shape.
            if (!AsRay) Planes[i].Offset = GetBoxOffset(Side.Plane.Normal, Params.TraceBox);
        }

        const Vector3T<double> Start = AsRay && !Params.IsRay ? Params.Start + Params.Solid.Vertices[0] : Params.Start;
        TracePlanes(Planes, Start, Params.Ray, Result);
    }

    inline void TracePolygon(const TraceParamsT& Params, const PolygonT& Poly, TraceHitT& Result)
    {
        const MaterialT* Material = Poly.Material;
        if ((GetClipFlags(Material) & Params.ClipMask) == 0) return;

        const ArrayT<Vector3T<double>>& Vertices = Params.Model.GetVertices();
        const unsigned long     NrOfVerts = Poly.GetNrOfVertices();
        const Vector3T<double>& A = Vertices[Poly.Vertices[0]];
        const Vector3T<double>& B = Vertices[Poly.Vertices[1]];
        const Vector3T<double>& C = Vertices[Poly.Vertices[2]];

        Plane3T<double> Plane;
        // A polygon whose first three corners span no plane is not hit at all. A fourth corner has
        // no part in the plane.
        if (!GetPlane(A, B, C, Plane)) return;

        if (Params.IsRay || Params.Solid.Vertices.Size() == 1)
        {
            const Vector3T<double> Start = Params.IsRay ? Params.Start : Params.Start + Params.Solid.Vertices[0];
            // For a triangle D is A again, so the third edge, C to D, closes the outline.
            const Vector3T<double>& D    = NrOfVerts == 4 ? Vertices[Poly.Vertices[3]] : A;

            const LineT RayLine = GetLine(Start, Start + Params.Ray);
            const Vector3T<double>* Corners[5] = { &A, &B, &C, &D, &A };
            const unsigned long NrOfEdges = NrOfVerts == 4 ? 4 : 3;

            unsigned long Negative = 0;
            for (unsigned long e = 0; e < NrOfEdges; e++)
                if (GetSide(RayLine, GetLine(*Corners[e], *Corners[e + 1])) < 0) Negative++;

            // All signs negative means that the ray passes through from the front, none negative
            // that it comes from behind, which counts just for two-sided materials. A sign of 0, a
            // ray through an edge, counts as not negative.
            if (Negative != NrOfEdges && !(Material->TwoSided && Negative == 0)) return;

            const double c = dot(Plane.Normal, Params.Ray);
            if (c == 0) return;

            const double f = Plane.GetDistance(Start);
            // From behind, f is negative and c positive, so the 1/32 is added instead of
            // subtracted: f = -10 and c = 20 give 0.4984375, the same as from the front.
            const double t = c < 0 ? -(f - StopShort) / c : -(f + StopShort) / c;
            // Unlike TracePlanes, a start closer than 1/32 gives a negative t and no hit, and a
            // hit at an equal fraction replaces the earlier one.
            if (!(t >= 0 && t <= Result.Fraction)) return;

            Result.Fraction     = t;
            Result.ImpactNormal = c < 0 ? Plane.Normal : -Plane.Normal;
            Result.Material     = Poly.Material;
            return;
        }

        // A one-sided polygon does not stop a solid that moves along it or out through its front.
        if (!Material->TwoSided && dot(Plane.Normal, Params.Ray) >= 0) return;

        // Room for both sides of up to four corners. The back lists them in reverse, to match its
        // turned normal. The sides point into this array, so it must live until the call below
        // returns.
        uint32_t SideVerts[8];
        std::vector<uint32_t>          Indices;
        std::vector<SweepHullT::EdgeT> Edges;
        for (unsigned long i = 0; i < NrOfVerts; i++)
        {
            SideVerts[i]     = Poly.Vertices[i];
            SideVerts[4 + i] = Poly.Vertices[NrOfVerts - 1 - i];
            Indices.push_back(Poly.Vertices[i]);
            Edges.push_back(SweepHullT::EdgeT{ Poly.Vertices[i], Poly.Vertices[(i + 1) % NrOfVerts] });
        }
        // The polygon becomes a brush of no thickness, bounded by its plane and the same plane
        // turned around.
        const SideT PolySides[2] = { SideT{ Plane, &SideVerts[0], NrOfVerts, Poly.Material },
                                     SideT{ Plane3T<double>(-Plane.Normal, -Plane.Dist), &SideVerts[4], NrOfVerts, Poly.Material } };

        TraceBrushHull(Params, PolySides, 2, Indices, Edges, GetClipFlags(Material), Result);
    }

    template<class ElemT, class TestT> bool TestUnvisited(const ArrayT<const ElemT*>& List, const TraceParamsT& Params, const TraceHitT& Result, TestT Test)
    {
        for (unsigned long i = 0; i < List.Size(); i++)
        {
            // An element can be listed in several nodes. One test is enough, as it covers the
            // whole ray and not just the piece within the node.
            if (!Params.Visited->insert(List[i]).second) continue;
            Test(*List[i]);
            // No hit can come before fraction 0, so false tells the caller to end the whole trace.
            if (Result.Fraction == 0) return false;
        }
        return true;
    }

    // The tree descent (terrains are left out: the tests have none).
    inline void TraceRecursive(const TraceParamsT& Params, TraceHitT& Result)
    {
        // A node still to be visited, with the part of the path that concerns it. The fractions
        // refer to the whole Ray, not to the piece.
        struct PieceT
        {
            const NodeT*     Node;
            double           FracStart, FracEnd;
            Vector3T<double> SegStart, SegEnd;
        };

        std::vector<PieceT> Stack;
        if (Params.Model.GetRootNode())
            Stack.push_back(PieceT{ Params.Model.GetRootNode(), 0.0, Result.Fraction, Params.Start, Params.Start + Params.Ray * Result.Fraction });

        while (!Stack.empty())
        {
            PieceT P = Stack.back();
            Stack.pop_back();

            const NodeT* Node = P.Node;
            // A piece that starts at or behind the nearest hit so far cannot improve it. This also
            // covers a missing child.
            while (Node && P.FracStart < Result.Fraction)
            {
                if (!TestUnvisited(Node->Brushes, Params, Result, [&](const BrushT& B) { TraceBrush(Params, B, Result); }) ||
                    !TestUnvisited(Node->Polygons, Params, Result, [&](const PolygonT& Poly) { TracePolygon(Params, Poly, Result); }))
                    return;

                if (Node->IsLeaf()) break;

                const int    Axis = Node->Axis;
                const double d1   = P.SegStart[Axis] - Node->Dist;
                const double d2   = P.SegEnd[Axis] - Node->Dist;
                // The larger extent serves both directions: a box from 0 to 72 along the axis
                // gives 73. The extra 1 is slack, and it is all that a ray has.
                const double R    = std::max(std::fabs(Params.TraceBox.Min[Axis]), std::fabs(Params.TraceBox.Max[Axis])) + 1.0;

                if (d1 >= R && d2 >= R) { Node = Node->Children[0]; continue; }
                if (d1 < -R && d2 < -R) { Node = Node->Children[1]; continue; }

                const NodeT* Near = Node->Children[0];
                const NodeT* Far  = Node->Children[1];
                // These values stand if the piece runs parallel to the plane within its margin:
                // both children then get all of it.
                double f1 = 1.0, f2 = 0.0;
                if (d1 < d2)
                {
                    std::swap(Near, Far);
                    // The two parts overlap by the margin on each side. With d1 = -10, d2 = 30 and
                    // R = 2, the near child gets the piece up to 0.3 and the far one gets it from
                    // 0.2 on.
                    f1 = (d1 - R) / (d1 - d2);
                    f2 = (d1 + R) / (d1 - d2);
                }
                else if (d1 > d2)
                {
                    f1 = (d1 + R) / (d1 - d2);
                    f2 = (d1 - R) / (d1 - d2);
                }
                f1 = std::clamp(f1, 0.0, 1.0);
                f2 = std::clamp(f2, 0.0, 1.0);

                const Vector3T<double> Seg = P.SegEnd - P.SegStart;
                const double           Len = P.FracEnd - P.FracStart;
                // The far part goes on the stack first, so the near one is taken first and its
                // hits can rule the far one out.
                Stack.push_back(PieceT{ Far, P.FracStart + f2 * Len, P.FracEnd, P.SegStart + Seg * f2, P.SegEnd });
                Stack.push_back(PieceT{ Near, P.FracStart, P.FracStart + f1 * Len, P.SegStart, P.SegStart + Seg * f1 });
                break;
            }
        }
    }

    inline void TraceRay(const ModelT& Model, const Vector3T<double>& Start, const Vector3T<double>& Ray, uint32_t ClipMask, TraceHitT& Result)
    {
        // Gives the Solid reference something to bind to that outlives the call.
        static const SweepHullT NoSolid;
        std::unordered_set<const void*> Visited;
        TraceRecursive(TraceParamsT{ Model, true, NoSolid, BoundingBox3T<double>(Vector3T<double>()), Start, Ray, ClipMask, &Visited }, Result);
    }

    inline void TraceConvexSolid(const ModelT& Model, const SweepHullT& Solid, const Vector3T<double>& Start, const Vector3T<double>& Ray,
                                 uint32_t ClipMask, TraceHitT& Result)
    {
        // An empty solid hits nothing and leaves Result as it was. The bounding box and the plane
        // offsets need at least one vertex.
        if (Solid.Vertices.Size() == 0) return;
        std::unordered_set<const void*> Visited;
        TraceRecursive(TraceParamsT{ Model, false, Solid, BoundingBox3T<double>(Solid.Vertices), Start, Ray, ClipMask, &Visited }, Result);
    }
}

#endif
