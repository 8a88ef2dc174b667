// Ray traces of the static collision model on its packed tree: the same walk, the same element
// tests in the same order and the same arithmetic as the general trace, so the same hit to the
// bit, but each node and polygon read from a few adjacent cache lines, and every polygon that
// cannot be hit passed over before its visit mark is read.
#include "CollisionModelStatic.hpp"
#include "PackedRayTree.hpp"
#include "TraceHit.hpp"
#include "TraceMath.hpp"
#include "TraceParams.hpp"
#include "SegmentWalk.hpp"

#include "MaterialSystem/Material.hpp"

#include <algorithm>
#include <cmath>

namespace zn::ClipSys
{
    using namespace TraceMath;

    namespace
    {
        // The ray as every polygon test of one trace reads it.
        struct RayT
        {
            Vector3T<double>          Start, Dir;
            uint32_t                  ClipMask;
            unsigned long             Query;
            PackedRayTreeT::HalfLineT Line;
            LineT                     Plucker;
        };

        // The polygons of one packed node in list order, as the general trace tests them. A
        // polygon is passed over when the ray's line misses its box or its plane lies beyond the
        // current hit; either means no hit, whenever it is tested, so neither needs the visit
        // mark, which is kept (and read) only for polygons that several nodes list. False once
        // the trace is spent.
        bool TracePackedPolygons(const PackedRayTreeT& Tree, const PackedRayTreeT::NodeT& Node, const RayT& Ray,
                                 const ArrayT<CollisionModelStaticT::PolygonT>& ModelPolys, const ArrayT<Vector3T<double>>& Vertices,
                                 TraceHitT& Result)
        {
            if (!Ray.Line.Meets(Node.EntriesBox)) return true;

            const PackedRayTreeT::EntryT* Entries = &Tree.Entries[Node.FirstEntry];
            const uint32_t NrOfChunks = (Node.NrOfEntries + PackedRayTreeT::Chunk - 1) / PackedRayTreeT::Chunk;
            const Vector3T<double>& Start = Ray.Start;
            const Vector3T<double>& Dir   = Ray.Dir;

            for (uint32_t c = 0; c < NrOfChunks; c++)
            {
                if (NrOfChunks > 1 && !Ray.Line.Meets(Tree.Chunks[Node.FirstChunk + c])) continue;

                const uint32_t End = std::min(Node.NrOfEntries, (c + 1) * PackedRayTreeT::Chunk);
                for (uint32_t i = c * PackedRayTreeT::Chunk; i < End; i++)
                {
                    const PackedRayTreeT::EntryT& Entry = Entries[i];
                    if (!Ray.Line.Meets(Entry.Box)) continue;

                    const uint32_t                  Index = Entry.Polygon & ~PackedRayTreeT::Shared;
                    const PackedRayTreeT::PolygonT& Poly  = Tree.Polygons[Index];
                    const Plane3T<double>&          Plane = Poly.Plane;

                    const double c = dot(Plane.Normal, Dir);
                    if (c == 0) continue;

                    const double f = Plane.GetDistance(Start);
                    const double t = c < 0 ? -(f - StopShort) / c : -(f + StopShort) / c;
                    if (!(t >= 0 && t <= Result.Fraction)) continue;   // NaN from degenerate data never counts

                    if (Entry.Polygon & PackedRayTreeT::Shared)
                    {
                        const CollisionModelStaticT::PolygonT& Shared = ModelPolys[Index];
                        if (Shared.CheckCount == Ray.Query) continue;
                        Shared.CheckCount = Ray.Query;
                    }

                    const MaterialT* Material = Poly.Material;
                    if ((GetClipFlags(Material) & Ray.ClipMask) == 0) continue;

                    // The ray must pass inside every edge: all on one side (either side when two-sided).
                    const Vector3T<double>* Corners[5] = { &Vertices[Poly.Corners[0]], &Vertices[Poly.Corners[1]], &Vertices[Poly.Corners[2]],
                                                           &Vertices[Poly.Corners[3]], &Vertices[Poly.Corners[0]] };
                    uint32_t Negative = 0;
                    for (uint32_t e = 0; e < Poly.NrOfEdges; e++)
                        if (GetSide(Ray.Plucker, GetLine(*Corners[e], *Corners[e + 1])) < 0) Negative++;

                    if (Negative != Poly.NrOfEdges && !(Material->TwoSided && Negative == 0)) continue;

                    Result.Fraction     = t;
                    Result.ImpactNormal = c < 0 ? Plane.Normal : -Plane.Normal;
                    Result.Material     = Poly.Material;
                    if (Result.Fraction == 0) return false;
                }
            }
            return true;
        }
    }

    void CollisionModelStaticT::PackedRayTreeDeleteT::operator()(const PackedRayTreeT* Tree) const { delete Tree; }

    void CollisionModelStaticT::TraceRayPacked(const TraceParamsT& Params, TraceHitT& Result) const
    {
        if (!RayTree) RayTree.reset(new PackedRayTreeT(*this));
        const PackedRayTreeT& Tree = *RayTree;
        if (Tree.Nodes.empty()) return;

        const RayT Ray{ Params.Start, Params.Ray, Params.ClipMask, Params.Query, PackedRayTreeT::HalfLineT(Params.Start, Params.Ray),
                        GetLine(Params.Start, Params.Start + Params.Ray) };

        struct TreeT
        {
            const CollisionModelStaticT& Model;
            const PackedRayTreeT&        Packed;
            const TraceParamsT&          Params;
            const RayT&                  Ray;
            TraceHitT&                   Result;

            bool Visit(uint32_t Nr) const
            {
                const PackedRayTreeT::NodeT& Node = Packed.Nodes[Nr];
                if (Node.NrOfBrushes > 0 && !TraceBrushes(Node)) return false;
                if (Node.NrOfEntries > 0 && !TracePackedPolygons(Packed, Node, Ray, Model.Polygons, Model.Vertices, Result)) return false;
                return !Node.Terrains ||
                       TestUnvisited(Node.Terrains->Terrains, Params.Query, Result, [&](const CollTerrainRefT& R) { Model.TraceTerrain(Params, R, Result); });
            }

            // The node's brushes in list order, as the general trace tests them. A brush whose
            // contents the ray does not clip, or whose box of axis-aligned sides the ray's line
            // misses, is passed over before its visit mark is read: a ray meets a brush only
            // within 0.01 of every side, so only inside that box (or starts inside it).
            bool TraceBrushes(const PackedRayTreeT::NodeT& Node) const
            {
                for (uint32_t i = 0; i < Node.NrOfBrushes; i++)
                {
                    const PackedRayTreeT::BrushEntryT& Entry = Packed.Brushes[Node.FirstBrush + i];
                    if ((Entry.Contents & Params.ClipMask) == 0 || !Ray.Line.Meets(Entry.Box)) continue;

                    const BrushT& Brush = Model.Brushes[Entry.Brush];
                    if (Brush.CheckCount == Params.Query) continue;
                    Brush.CheckCount = Params.Query;
                    Model.TraceBrush(Params, Brush, Result);
                    if (Result.Fraction == 0) return false;
                }
                return true;
            }

            bool Split(uint32_t Nr, int& Axis, double& Dist, uint32_t& Front, uint32_t& Back) const
            {
                const PackedRayTreeT::NodeT& Node = Packed.Nodes[Nr];
                if (Node.Axis < 0) return false;
                Axis  = Node.Axis;
                Dist  = Node.Dist;
                Front = Node.Children[0];
                Back  = Node.Children[1];
                return true;
            }
        };

        // A ray's margin: the box of its single point, plus 1, as in TraceRecursive.
        const double Margin[3] = { 1.0, 1.0, 1.0 };
        TreeT Walk{ *this, Tree, Params, Ray, Result };
        WalkSegment<uint32_t>(0, Params.Start, Params.Ray, Margin, Result, Walk);
    }
}
