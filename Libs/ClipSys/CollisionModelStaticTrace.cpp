// Traces and contents queries of the static collision model. Every query walks the split tree,
// tests each element at most once and keeps the earliest hit, stopped 1/32 unit short of it.
#include "CollisionModelStatic.hpp"
#include "TraceHit.hpp"
#include "TraceMath.hpp"
#include "TraceParams.hpp"
#include "SegmentWalk.hpp"

#include "Core/Math3D/TraceResult.hpp"
#include "MaterialSystem/Material.hpp"
#include "Terrain/Terrain.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace zn::ClipSys
{
    using namespace TraceMath;

    namespace
    {
        constexpr double OnPlane        = 0.01;         // how far off the other planes a hit may lie
        constexpr double MinEdgeCross   = 1e-5;         // edge pairs more parallel than this span no plane

        // One plane of a convex solid that a moving point is traced against: the plane moved out
        // by the trace solid's offset, whether a hit on it counts, and the material it reports.
        struct TracePlaneT
        {
            Plane3T<double> Plane;
            double          Offset = 0;
            bool            Candidate = true;
            MaterialT*      Material = nullptr;

            double GetDistance(const Vector3T<double>& P) const { return Plane.GetDistance(P) + Offset; }
        };

        // The scratch plane list shared by all traces (they are not re-entrant).
        ArrayT<TracePlaneT>& GetScratchPlanes()
        {
            static ArrayT<TracePlaneT> Planes;
            Planes.Overwrite();
            return Planes;
        }

        void AddPlane(ArrayT<TracePlaneT>& Planes, const Plane3T<double>& Plane, bool Candidate, MaterialT* Material)
        {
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
        void TracePlanes(const ArrayT<TracePlaneT>& Planes, const Vector3T<double>& Start, const Vector3T<double>& Ray, TraceHitT& Result)
        {
            bool Inside = true;
            for (unsigned long i = 0; i < Planes.Size() && Inside; i++)
                if (!(Planes[i].GetDistance(Start) < 0)) Inside = false;

            if (Inside)
            {
                Result.Fraction   = 0;
                Result.StartSolid = true;
                return;
            }

            for (unsigned long j = 0; j < Planes.Size(); j++)
            {
                const TracePlaneT& P = Planes[j];
                if (!P.Candidate) continue;

                const double c = dot(P.Plane.Normal, Ray);
                if (!(c < 0)) continue;

                const double f = P.GetDistance(Start);
                const double t = -f / c;
                if (!(t >= 0 && t < Result.Fraction)) continue;

                const Vector3T<double> Hit = Start + Ray * t;
                bool OnSolid = true;
                for (unsigned long k = 0; k < Planes.Size() && OnSolid; k++)
                    if (k != j && Planes[k].GetDistance(Hit) > OnPlane) OnSolid = false;
                if (!OnSolid) continue;

                Result.Fraction     = std::clamp(-(f - StopShort) / c, 0.0, Result.Fraction);
                Result.ImpactNormal = P.Plane.Normal;
                Result.Material     = P.Material;
                return;
            }
        }

        // The smallest dot(N, C) over the corners C of Box.
        double GetBoxOffset(const Vector3T<double>& N, const BoundingBox3T<double>& Box)
        {
            const Vector3T<double> Corner(N.x < 0 ? Box.Max.x : Box.Min.x, N.y < 0 ? Box.Max.y : Box.Min.y, N.z < 0 ? Box.Max.z : Box.Min.z);
            return dot(N, Corner);
        }

        double GetHullOffset(const Vector3T<double>& N, const ArrayT<Vector3T<double>>& Points)
        {
            double Offset = dot(N, Points[0]);
            for (unsigned long i = 1; i < Points.Size(); i++) Offset = std::min(Offset, dot(N, Points[i]));
            return Offset;
        }

        // The box of every position of the trace solid's reference point that can touch what the
        // box test rejects: the segment's box grown by the solid's box (and the margin).
        BoundingBox3T<double> GetSweptBox(const Vector3T<double>& Start, const Vector3T<double>& Ray, double Fraction,
                                          const BoundingBox3T<double>& TraceBox)
        {
            const Vector3T<double> End = Start + Ray * Fraction;
            BoundingBox3T<double>  Box(Start);
            Box.Insert(End);
            for (int a = 0; a < 3; a++)
            {
                Box.Min[a] += TraceBox.Min[a] - SweptBoxMargin;
                Box.Max[a] += TraceBox.Max[a] + SweptBoxMargin;
            }
            return Box;
        }

        // Whether the boxes are apart along some axis (never so for NaN coordinates).
        bool Apart(const BoundingBox3T<double>& A, const BoundingBox3T<double>& B)
        {
            for (int a = 0; a < 3; a++)
                if (A.Max[a] < B.Min[a] || A.Min[a] > B.Max[a]) return true;
            return false;
        }

        // 0 .. 2 for the normals +x, +y, +z, 3 .. 5 for -x, -y, -z, -1 for any other.
        int GetAxialIndex(const Vector3T<double>& N)
        {
            for (int a = 0; a < 3; a++)
            {
                const int b = (a + 1) % 3, c = (a + 2) % 3;
                if (N[b] != 0 || N[c] != 0) continue;
                if (N[a] == 1) return a;
                if (N[a] == -1) return 3 + a;
            }
            return -1;
        }

        bool IsFinite(const Vector3T<double>& V) { return std::isfinite(V.x) && std::isfinite(V.y) && std::isfinite(V.z); }

        // Whether the solid has the six axis-aligned planes and finite vertices. Their mirrors keep
        // a hull sweep within the box of the obstacle's vertices grown by the solid's box (a NaN
        // offset would make a mirrored plane bound nothing).
        bool HasAxialPlanes(const SweepHullT& Solid)
        {
            for (unsigned long i = 0; i < Solid.Vertices.Size(); i++)
                if (!IsFinite(Solid.Vertices[i])) return false;

            bool Found[6] = {};
            for (unsigned long i = 0; i < Solid.Planes.Size(); i++)
            {
                const int k = GetAxialIndex(Solid.Planes[i].Normal);
                if (k >= 0) Found[k] = true;
            }
            return std::all_of(std::begin(Found), std::end(Found), [](bool f) { return f; });
        }

        // How many points lie above, below and on the plane (N, dot(N, Origin)).
        struct SideCountT
        {
            unsigned long Above = 0, Below = 0, On = 0;

            // A plane with three points on it or points on both sides separates nothing, however
            // the other points lie.
            bool SeparatesNothing() const { return On >= 3 || (Above > 0 && Below > 0); }
        };

        // The counts stop as soon as they show that the plane separates nothing.
        template<class PointAtT> SideCountT CountSides(const Vector3T<double>& N, const Vector3T<double>& Origin, unsigned long Count, PointAtT PointAt)
        {
            SideCountT Counts;
            for (unsigned long i = 0; i < Count && !Counts.SeparatesNothing(); i++)
            {
                const double d = dot(N, PointAt(i) - Origin);
                if (d > OnPlane) Counts.Above++;
                else if (d < -OnPlane) Counts.Below++;
                else Counts.On++;
            }
            return Counts;
        }
    }

    void CollisionModelStaticT::TraceRay(const Vector3T<double>& Start, const Vector3T<double>& Ray, uint32_t ClipMask, TraceHitT& Result) const
    {
        static const SweepHullT NoSolid;
        const BoundingBox3T<double> Point(Vector3T<double>(0, 0, 0));
        const TraceParamsT Params{ true, NoSolid, Point, Start, Ray, ClipMask, NewQuery(), 0, GetSweptBox(Start, Ray, Result.Fraction, Point), false };
        TraceRayPacked(Params, Result);
    }

    void CollisionModelStaticT::TraceConvexSolid(const SweepHullT& TraceSolid, const Vector3T<double>& Start, const Vector3T<double>& Ray,
                                                 uint32_t ClipMask, TraceHitT& Result) const
    {
        // A solid without vertices hits nothing (terrains included).
        if (TraceSolid.Vertices.Size() == 0) { NewQuery(); return; }

        const BoundingBox3T<double> TraceBox(TraceSolid.Vertices);
        const TraceParamsT Params{ false, TraceSolid, TraceBox, Start, Ray, ClipMask, NewQuery(), GetSolidNr(TraceSolid),
                                   GetSweptBox(Start, Ray, Result.Fraction, TraceBox), HasAxialPlanes(TraceSolid) };
        TraceRecursive(Params, Result);
    }

    unsigned long CollisionModelStaticT::GetSolidNr(const SweepHullT& Solid) const
    {
        // Bit for bit, so that a cached plane is the very one a new sweep would make (+0 and -0 differ).
        static_assert(sizeof(Vector3T<double>) == 3 * sizeof(double) && sizeof(SweepHullT::EdgeT) == 2 * sizeof(uint32_t));
        const auto Same = [](const auto& A, const auto& B)
        {
            return A.Size() == B.Size() && (A.Size() == 0 || std::memcmp(&A[0], &B[0], A.Size() * sizeof(A[0])) == 0);
        };

        if (LastSolidNr == 0 || !Same(Solid.Vertices, LastSolid.Vertices) || !Same(Solid.Edges, LastSolid.Edges))
        {
            LastSolid.Vertices = Solid.Vertices;
            LastSolid.Edges    = Solid.Edges;
            LastSolidNr        = NewQuery();   // unique in the process, never 0
        }
        return LastSolidNr;
    }

    void CollisionModelStaticT::TraceRecursive(const TraceParamsT& Params, TraceHitT& Result) const
    {
        struct TreeT
        {
            const CollisionModelStaticT& Model;
            const TraceParamsT&          Params;
            TraceHitT&                   Result;

            bool Visit(const NodeT* Node) const
            {
                return !Node ||
                       (TestUnvisited(Node->Brushes, Params.Query, Result, [&](const BrushT& B) { Model.TraceBrush(Params, B, Result); }) &&
                        Model.TracePolygons(Params, *Node, Result) &&
                        TestUnvisited(Node->Terrains, Params.Query, Result, [&](const CollTerrainRefT& R) { Model.TraceTerrain(Params, R, Result); }));
            }

            static bool Split(const NodeT* Node, int& Axis, double& Dist, const NodeT*& Front, const NodeT*& Back)
            {
                if (!Node || Node->IsLeaf()) return false;
                Axis  = Node->Axis;
                Dist  = Node->Dist;
                Front = Node->Children[0];
                Back  = Node->Children[1];
                return true;
            }
        };

        if (!RootNode) return;

        double Margin[3];
        for (int a = 0; a < 3; a++) Margin[a] = std::max(std::fabs(Params.TraceBox.Min[a]), std::fabs(Params.TraceBox.Max[a])) + 1.0;

        TreeT Tree{ *this, Params, Result };
        WalkSegment<const NodeT*>(RootNode, Params.Start, Params.Ray, Margin, Result, Tree);
    }

    // Every test of a brush counts a hit or a start inside only where the moved point is within
    // 0.01 of each of its planes (moved out by the solid's offsets), so never outside the box of
    // its axis-aligned sides grown by the solid.
    bool TraceMath::GetAxialBox(const CollisionModelStaticT::BrushT& Brush)
    {
        if (Brush.AxialBoxState != 0) return Brush.AxialBoxState > 0;

        bool                  Found[6] = {};
        BoundingBox3T<double> Box(Vector3T<double>(0, 0, 0));
        for (unsigned long i = 0; i < Brush.NrOfSides; i++)
        {
            const int k = GetAxialIndex(Brush.Sides[i].Plane.Normal);
            if (k < 0 || Found[k]) continue;
            Found[k] = true;
            if (k < 3) Box.Max[k] = Brush.Sides[i].Plane.Dist;
            else       Box.Min[k - 3] = -Brush.Sides[i].Plane.Dist;
        }
        Brush.AxialBox      = Box;
        Brush.AxialBoxState = std::all_of(std::begin(Found), std::end(Found), [](bool f) { return f; }) ? 1 : -1;
        return Brush.AxialBoxState > 0;
    }

    void CollisionModelStaticT::TraceBrush(const TraceParamsT& Params, const BrushT& Brush, TraceHitT& Result) const
    {
        if ((Brush.Contents & Params.ClipMask) == 0) return;
        if (GetAxialBox(Brush) && Apart(Params.SweptBox, Brush.AxialBox)) return;

        const bool AsRay = Params.IsRay || (SweepBoxesAsHulls && Params.Solid.Vertices.Size() == 1);
        if (!AsRay && SweepBoxesAsHulls)
        {
            EnsureVertexAndEdgeLists(Brush);
            // As for polygons: the mirrored planes keep the hits within the vertices' box grown by the solid.
            if (Params.SolidHasAxialPlanes && Brush.HullBoxFinite && Apart(Params.SweptBox, Brush.HullBox)) return;
            TraceBrushHull(Params, Brush.Sides, Brush.NrOfSides, Brush.VertIndices, Brush.NrOfVertIndices, Brush.Edges, Brush.NrOfEdges,
                           Brush.Contents, Result, &Brush);
            return;
        }

        // A ray hits only the brush's own faces; a swept box also its bevels, moved out by the box.
        ArrayT<TracePlaneT>& Planes = GetScratchPlanes();
        for (unsigned long i = 0; i < Brush.NrOfSides; i++)
        {
            const SideT& Side = Brush.Sides[i];
            AddPlane(Planes, Side.Plane, !AsRay || Side.Material != nullptr, Side.Material);
            if (!AsRay) Planes[i].Offset = GetBoxOffset(Side.Plane.Normal, Params.TraceBox);
        }

        const Vector3T<double> Start = AsRay && !Params.IsRay ? Params.Start + Params.Solid.Vertices[0] : Params.Start;
        TracePlanes(Planes, Start, Params.Ray, Result);
    }

    void CollisionModelStaticT::EnsureVertexAndEdgeLists(const BrushT& Brush) const
    {
        if (Brush.NrOfVertIndices > 0) return;

        static ArrayT<uint32_t>          Indices;
        static ArrayT<SweepHullT::EdgeT> Edges;
        std::unordered_set<uint32_t>     SeenVertices;
        std::unordered_set<uint64_t>     SeenEdges;
        Indices.Overwrite();
        Edges.Overwrite();

        for (unsigned long s = 0; s < Brush.NrOfSides; s++)
        {
            const SideT& Side = Brush.Sides[s];
            for (unsigned long v = 0; v < Side.NrOfVertices; v++)
                if (SeenVertices.insert(Side.Vertices[v]).second) Indices.PushBack(Side.Vertices[v]);

            if (Side.NrOfVertices < 3) continue;
            for (unsigned long v = 0; v < Side.NrOfVertices; v++)
            {
                const uint32_t A = Side.Vertices[(v + Side.NrOfVertices - 1) % Side.NrOfVertices];
                const uint32_t B = Side.Vertices[v];
                const uint64_t Key = (uint64_t(std::min(A, B)) << 32) | std::max(A, B);
                if (SeenEdges.insert(Key).second) Edges.PushBack(SweepHullT::EdgeT{ A, B });
            }
        }

        uint32_t* VertIndices = IndexPool.Alloc(Indices.Size());
        for (unsigned long i = 0; i < Indices.Size(); i++) VertIndices[i] = Indices[i];
        SweepHullT::EdgeT* EdgeList = EdgePool.Alloc(Edges.Size());
        for (unsigned long i = 0; i < Edges.Size(); i++) EdgeList[i] = Edges[i];

        Brush.VertIndices     = VertIndices;
        Brush.NrOfVertIndices = Indices.Size();
        Brush.Edges           = EdgeList;
        Brush.NrOfEdges       = Edges.Size();

        // Without vertices a brush gets no mirrored planes, so its box bounds nothing.
        Brush.HullBoxFinite = Indices.Size() > 0;
        for (unsigned long i = 0; i < Indices.Size(); i++)
        {
            const Vector3T<double>& V = Vertices[Indices[i]];
            if (!IsFinite(V)) Brush.HullBoxFinite = false;
            if (i == 0) Brush.HullBox = BoundingBox3T<double>(V);
            else Brush.HullBox.Insert(V);
        }
    }

    void CollisionModelStaticT::TraceBrushHull(const TraceParamsT& Params, const SideT* BrushSides, unsigned long NrOfSides,
                                               const uint32_t* VertIndices, unsigned long NrOfVertIndices,
                                               const SweepHullT::EdgeT* Edges, unsigned long NrOfEdges, uint32_t BrushContents, TraceHitT& Result,
                                               const BrushT* CacheIn) const
    {
        if ((BrushContents & Params.ClipMask) == 0) return;

        const SweepHullT& Solid = Params.Solid;
        const auto BrushVertex = [&](unsigned long i) -> const Vector3T<double>& { return Vertices[VertIndices[i]]; };
        const auto SolidVertex = [&](unsigned long i) -> const Vector3T<double>& { return Solid.Vertices[i]; };

        // The obstacle that the solid's reference point must not enter: the brush's faces, the
        // solid's faces mirrored onto the brush, and the planes along pairs of a brush edge and a
        // solid edge that separate the two.
        ArrayT<TracePlaneT>& Planes = GetScratchPlanes();
        for (unsigned long i = 0; i < NrOfSides; i++) AddPlane(Planes, BrushSides[i].Plane, true, BrushSides[i].Material);

        if (NrOfVertIndices > 0)
            for (unsigned long i = 0; i < Solid.Planes.Size(); i++)
            {
                const Vector3T<double> N = -Solid.Planes[i].Normal;
                double Dist = dot(N, BrushVertex(0));
                for (unsigned long v = 1; v < NrOfVertIndices; v++) Dist = std::max(Dist, dot(N, BrushVertex(v)));
                AddPlane(Planes, Plane3T<double>(N, Dist), true, nullptr);
            }

        // The edge planes depend only on the brush and the solid: a player's box meets the same
        // brushes frame after frame.
        const bool          Cached = CacheIn && CacheIn->EdgePlanesSolid == Params.SolidNr;
        const unsigned long FirstEdgePlane = Planes.Size();
        if (Cached)
            for (unsigned long i = 0; i < CacheIn->EdgePlanes.Size(); i++) AddPlane(Planes, CacheIn->EdgePlanes[i], true, nullptr);

        for (unsigned long b = 0; b < NrOfEdges && !Cached; b++)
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
                if (Length < MinEdgeCross) continue;
                N = N / Length;

                const SideCountT S = CountSides(N, Ah, Solid.Vertices.Size(), SolidVertex);
                if (S.SeparatesNothing()) continue;

                const SideCountT B = CountSides(N, Ab, NrOfVertIndices, BrushVertex);
                if (B.SeparatesNothing()) continue;
                if (!((B.Above == 0 && (B.Below == 0 || S.Below == 0)) || (B.Below == 0 && S.Above == 0))) continue;

                const double Dist = dot(N, Ab);
                AddPlane(Planes, B.Below > 0 ? Plane3T<double>(N, Dist) : Plane3T<double>(-N, -Dist), true, nullptr);
            }
        }

        if (CacheIn && !Cached)
        {
            CacheIn->EdgePlanes.Overwrite();
            for (unsigned long i = FirstEdgePlane; i < Planes.Size(); i++) CacheIn->EdgePlanes.PushBack(Planes[i].Plane);
            CacheIn->EdgePlanesSolid = Params.SolidNr;
        }

        for (unsigned long i = 0; i < Planes.Size(); i++) Planes[i].Offset = GetHullOffset(Planes[i].Plane.Normal, Solid.Vertices);

        TracePlanes(Planes, Params.Start, Params.Ray, Result);
    }

    const CollisionModelStaticT::PolygonTraceDataT& CollisionModelStaticT::GetTraceData(const PolygonT& Poly) const
    {
        if (PolygonTraceData.Size() != Polygons.Size())
        {
            PolygonTraceData.Overwrite();
            PolygonTraceData.PushBackEmptyExact(Polygons.Size());
            for (unsigned long i = 0; i < Polygons.Size(); i++)
            {
                const PolygonT& P = Polygons[i];
                PolygonTraceDataT& Data = PolygonTraceData[i];
                Data.HasPlane = GetPlane(Vertices[P.Vertices[0]], Vertices[P.Vertices[1]], Vertices[P.Vertices[2]], Data.Plane);
                Data.BB       = P.GetBB();
            }
        }
        return PolygonTraceData[&Poly - &Polygons[0]];
    }

    // The polygons of a node in list order, passing over each run of them that the trace cannot
    // reach. A ray meets a polygon only where its line (from the start on) crosses it, also past
    // the ray's end when it grazes; a hull with axis-aligned faces stays within the swept box.
    // A polygon passed over could not have been hit, so the hits are the same as testing all.
    bool CollisionModelStaticT::TracePolygons(const TraceParamsT& Params, const NodeT& Node, TraceHitT& Result) const
    {
        const ArrayT<const PolygonT*>& List = Node.Polygons;
        constexpr unsigned long        Chunk = NodeT::PolygonChunk;
        if (List.Size() == 0) return true;
        if (Node.PolygonChunkBBs.Size() != (List.Size() + Chunk - 1) / Chunk)
        {
            Node.PolygonChunkBBs.Overwrite();
            for (unsigned long i = 0; i < List.Size(); i++)
            {
                if (i % Chunk == 0) Node.PolygonChunkBBs.PushBack(GetTraceData(*List[i]).BB);
                else Node.PolygonChunkBBs[i / Chunk].Insert(GetTraceData(*List[i]).BB);
            }
            Node.PolygonsBB = Node.PolygonChunkBBs[0];
            for (unsigned long c = 1; c < Node.PolygonChunkBBs.Size(); c++) Node.PolygonsBB.Insert(Node.PolygonChunkBBs[c]);
        }

        const bool      AsRay = Params.IsRay || Params.Solid.Vertices.Size() == 1;
        const HalfLineT Line(Params.IsRay || !AsRay ? Params.Start : Params.Start + Params.Solid.Vertices[0], Params.Ray);
        const auto      Unreachable = [&](const BoundingBox3T<double>& Box)
        {
            return AsRay ? !Line.Meets(Box) : Params.SolidHasAxialPlanes && Apart(Params.SweptBox, Box);
        };
        if (Unreachable(Node.PolygonsBB)) return true;

        for (unsigned long c = 0; c < Node.PolygonChunkBBs.Size(); c++)
        {
            if (Node.PolygonChunkBBs.Size() > 1 && Unreachable(Node.PolygonChunkBBs[c])) continue;

            for (unsigned long i = c * Chunk; i < List.Size() && i < (c + 1) * Chunk; i++)
            {
                const PolygonT& Poly = *List[i];
                if (Poly.CheckCount == Params.Query) continue;
                Poly.CheckCount = Params.Query;
                if (AsRay && !Line.Meets(GetTraceData(Poly).BB)) continue;
                TracePolygon(Params, Poly, Result);
                if (Result.Fraction == 0) return false;
            }
        }
        return true;
    }

    void CollisionModelStaticT::TracePolygon(const TraceParamsT& Params, const PolygonT& Poly, TraceHitT& Result) const
    {
        const MaterialT* Material = Poly.Material;
        if ((GetClipFlags(Material) & Params.ClipMask) == 0) return;

        const PolygonTraceDataT& Data = GetTraceData(Poly);
        if (!Data.HasPlane) return;
        const Plane3T<double>& Plane     = Data.Plane;
        const unsigned long    NrOfVerts = Poly.GetNrOfVertices();

        if (Params.IsRay || Params.Solid.Vertices.Size() == 1)
        {
            // The plane first: most polygons lie wholly before or behind the ray, and the edge
            // test below costs far more. Either failing means no hit, so the order changes nothing.
            const Vector3T<double> Start = Params.IsRay ? Params.Start : Params.Start + Params.Solid.Vertices[0];

            const double c = dot(Plane.Normal, Params.Ray);
            if (c == 0) return;

            const double f = Plane.GetDistance(Start);
            const double t = c < 0 ? -(f - StopShort) / c : -(f + StopShort) / c;
            if (!(t >= 0 && t <= Result.Fraction)) return;   // NaN from degenerate data never counts

            // The ray must pass inside every edge: all on one side (either side when two-sided).
            const Vector3T<double>& A = Vertices[Poly.Vertices[0]];
            const Vector3T<double>& B = Vertices[Poly.Vertices[1]];
            const Vector3T<double>& C = Vertices[Poly.Vertices[2]];
            const Vector3T<double>& D = NrOfVerts == 4 ? Vertices[Poly.Vertices[3]] : A;

            const LineT RayLine = GetLine(Start, Start + Params.Ray);
            const Vector3T<double>* Corners[5] = { &A, &B, &C, &D, &A };
            const unsigned long NrOfEdges = NrOfVerts == 4 ? 4 : 3;

            unsigned long Negative = 0;
            for (unsigned long e = 0; e < NrOfEdges; e++)
                if (GetSide(RayLine, GetLine(*Corners[e], *Corners[e + 1])) < 0) Negative++;

            if (Negative != NrOfEdges && !(Material->TwoSided && Negative == 0)) return;

            Result.Fraction     = t;
            Result.ImpactNormal = c < 0 ? Plane.Normal : -Plane.Normal;
            Result.Material     = Poly.Material;
            return;
        }

        // The mirrored planes of a solid with axis-aligned faces keep its hits within the
        // polygon's box grown by the solid.
        if (Params.SolidHasAxialPlanes && Apart(Params.SweptBox, Data.BB)) return;

        if (!Material->TwoSided && dot(Plane.Normal, Params.Ray) >= 0) return;

        // The polygon as a brush of no thickness, faced both ways.
        static SideT                        PolySides[2];
        static uint32_t                     SideVerts[8];
        static SweepHullT::EdgeT            PolyEdges[4];

        for (unsigned long i = 0; i < NrOfVerts; i++)
        {
            SideVerts[i]             = Poly.Vertices[i];
            SideVerts[4 + i]         = Poly.Vertices[NrOfVerts - 1 - i];
            PolyEdges[i]             = SweepHullT::EdgeT{ Poly.Vertices[i], Poly.Vertices[(i + 1) % NrOfVerts] };
        }
        PolySides[0] = SideT{ Plane, &SideVerts[0], NrOfVerts, Poly.Material };
        PolySides[1] = SideT{ Plane3T<double>(-Plane.Normal, -Plane.Dist), &SideVerts[4], NrOfVerts, Poly.Material };

        TraceBrushHull(Params, PolySides, 2, Poly.Vertices, NrOfVerts, PolyEdges, NrOfVerts, GetClipFlags(Material), Result);
    }

    void CollisionModelStaticT::TraceTerrain(const TraceParamsT& Params, const CollTerrainRefT& Ref, TraceHitT& Result) const
    {
        if ((GetClipFlags(Ref.Material) & Params.ClipMask) == 0 || !Ref.Terrain) return;

        TraceResultT TerrainResult(Result.Fraction);
        TerrainResult.StartSolid   = Result.StartSolid;
        TerrainResult.ImpactNormal = Result.ImpactNormal;

        Ref.Terrain->TraceBoundingBox(Params.TraceBox, Params.Start, Params.Ray, TerrainResult);

        const double OldFraction = Result.Fraction;
        Result.Fraction     = TerrainResult.Fraction;
        Result.StartSolid   = TerrainResult.StartSolid;
        Result.ImpactNormal = TerrainResult.ImpactNormal;
        if (Result.Fraction < OldFraction) Result.Material = Ref.Material;
    }

    uint32_t CollisionModelStaticT::ContentsAt(const Vector3T<double>& Point, double Radius, uint32_t ContMask) const
    {
        const unsigned long Query = NewQuery();
        uint32_t            Found = 0;

        static ArrayT<const NodeT*> Stack;
        Stack.Overwrite();
        if (RootNode) Stack.PushBack(RootNode);

        while (Stack.Size() > 0)
        {
            const NodeT* Node = Stack[Stack.Size() - 1];
            Stack.DeleteBack();

            for (unsigned long i = 0; i < Node->Brushes.Size(); i++)
            {
                const BrushT& Brush = *Node->Brushes[i];
                if (Brush.CheckCount == Query) continue;
                Brush.CheckCount = Query;
                if ((Brush.Contents & ContMask) == 0) continue;

                bool Reaches = true;
                for (unsigned long s = 0; s < Brush.NrOfSides && Reaches; s++)
                    if (!(Brush.Sides[s].Plane.GetDistance(Point) <= Radius)) Reaches = false;
                if (Reaches) Found |= Brush.Contents;
            }

            if (Node->IsLeaf()) continue;

            const double d = Point[Node->Axis] - Node->Dist;
            if (d > Radius)
            {
                Stack.PushBack(Node->Children[0]);
                continue;
            }
            if (d >= -Radius) Stack.PushBack(Node->Children[0]);
            Stack.PushBack(Node->Children[1]);
        }
        return Found;
    }
}
