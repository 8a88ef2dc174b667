#ifndef ZN_CLIPSYS_COLLISION_MODEL_STATIC_HPP
#define ZN_CLIPSYS_COLLISION_MODEL_STATIC_HPP

#include "CollTerrainRef.hpp"
#include "CollisionModel.hpp"
#include "ItemPool.hpp"
#include "SweepHull.hpp"

#include "Core/Math3D/Plane3.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

class MapSourceEntityT;
class MaterialT;

namespace zn::ClipSys
{
    class PackedRayTreeT;

    // An immutable collision model of convex brushes, polygons (triangles and quads) and terrain
    // references, sorted into an axis-aligned split tree. It owns its elements, tree, vertices and
    // physics shape; materials and terrains stay their owners'. Elements point into the model's
    // arrays, so a model is neither copied nor moved. Queries change only the visit marks and the
    // brush lists that hull sweeps make on first use; no two queries may run at the same time.
    class CollisionModelStaticT : public CollisionModelT
    {
    public:
        static constexpr uint32_t NoVertex = 0xFFFFFFFF;   // the fourth vertex of a triangle

        // Far above any real model, and reached within a fraction of a second: a few bytes of
        // patch can ask for millions of polygons, and small crowded polygons for ever more split
        // nodes. A 100 000-triangle height field needs under half of either, even with cells so
        // wide that the tree splits down to single cells. Building beyond either limit throws
        // TooLargeE.
        static constexpr unsigned long MaxPolygons  = 1ul << 17;
        static constexpr unsigned long MaxTreeNodes = 1ul << 20;

        // A model that its source would make larger than the limits above; what() says which.
        class TooLargeE : public std::runtime_error
        {
        public:
            using std::runtime_error::runtime_error;
        };

        struct NodeT;
        class  BulletAdapterT;   // CollisionModelStaticBulletAdapter.hpp

        struct PolygonT
        {
            const CollisionModelStaticT* Parent = nullptr;
            uint32_t                     Vertices[4] = { NoVertex, NoVertex, NoVertex, NoVertex };
            MaterialT*                   Material = nullptr;   // NULL (from a world file) clips nothing
            mutable unsigned long        CheckCount = 0;

            bool                  IsTriangle() const { return Vertices[3] == NoVertex; }
            unsigned long         GetNrOfVertices() const { return IsTriangle() ? 3 : 4; }
            BoundingBox3T<double> GetBB() const;
        };

        struct SideT
        {
            Plane3T<double> Plane;                  // outward unit normal
            const uint32_t* Vertices = nullptr;     // the side's run in SideVertIndices
            unsigned long   NrOfVertices = 0;
            MaterialT*      Material = nullptr;     // NULL for a bevel plane
        };

        struct BrushT
        {
            const CollisionModelStaticT* Parent = nullptr;
            const SideT*                 Sides = nullptr;
            unsigned long                NrOfSides = 0;
            BoundingBox3T<double>        BB;         // of its vertices; bevels do not widen it
            uint32_t                     Contents = 0;
            mutable unsigned long        CheckCount = 0;

            // Made by the first hull sweep that needs them.
            mutable const uint32_t*     VertIndices = nullptr;
            mutable unsigned long       NrOfVertIndices = 0;
            mutable const SweepHullT::EdgeT* Edges = nullptr;   // vertex index pairs
            mutable unsigned long       NrOfEdges = 0;
            mutable BoundingBox3T<double> HullBox;          // of the vertices in VertIndices
            mutable bool                  HullBoxFinite = false;   // so that it bounds the hull sweeps

            // The planes along its edges and the edges of the trace solid numbered EdgePlanesSolid
            // (0 for none), as the last hull sweep of that solid found them.
            mutable ArrayT<Plane3T<double>> EdgePlanes;
            mutable unsigned long           EdgePlanesSolid = 0;

            // The box that the planes of its six axis-aligned sides bound, found on first use by a
            // trace: no trace can touch the brush outside it (moved out by the trace solid).
            mutable int8_t                AxialBoxState = 0;   // 0 not looked for, 1 found, -1 missing
            mutable BoundingBox3T<double> AxialBox;
        };

        struct NodeT
        {
            int                       Axis = -1;   // 0, 1, 2 for x, y, z; -1 for a leaf
            double                    Dist = 0;    // the split coordinate
            NodeT*                    Parent = nullptr;
            NodeT*                    Children[2] = { nullptr, nullptr };   // front (>= Dist), back (<= Dist)
            ArrayT<const PolygonT*>   Polygons;
            ArrayT<const BrushT*>     Brushes;
            ArrayT<const CollTerrainRefT*> Terrains;

            // The boxes of each run of PolygonChunk polygons of the list, made on first use by a
            // trace, which passes over a whole run that it cannot reach.
            static constexpr unsigned long PolygonChunk = 8;
            mutable ArrayT<BoundingBox3T<double>> PolygonChunkBBs;
            mutable BoundingBox3T<double>         PolygonsBB;   // of all of them, with the chunks

            bool IsLeaf() const { return Axis == -1; }
        };

        // From the brushes and Bezier patches of a map source entity; a brush whose materials clip
        // nothing but portals is left out. Terrain references are copied. Math errors of building
        // brush faces or patch meshes (Math3DErrorE) and TooLargeE leave the constructor.
        CollisionModelStaticT(const MapSourceEntityT& Entity, const ArrayT<CollTerrainRefT>& Terrains, bool SweepBoxesAsHulls);

        // From a grid of Width x Height points, row after row, all with Material. Rows that Mesh
        // does not hold completely are left out; a NULL material gives no polygons. Throws
        // TooLargeE beyond the limits.
        CollisionModelStaticT(unsigned long Width, unsigned long Height, const ArrayT<Vector3T<double>>& Mesh, MaterialT* Material);

        // Reads the model's record of a world file; the record's tree indexes Terrains (copied).
        // Throws SceneGraph::LoadErrorT on the first inconsistency.
        CollisionModelStaticT(std::istream& InFile, SceneGraph::SerializationPoolT& Pool, const ArrayT<CollTerrainRefT>& Terrains);

        CollisionModelStaticT(const CollisionModelStaticT&) = delete;
        CollisionModelStaticT& operator=(const CollisionModelStaticT&) = delete;

        ~CollisionModelStaticT() override;

        BoundingBox3T<double> GetBoundingBox() const override { return BB; }
        uint32_t ContentsAt(const Vector3T<double>& Point, double Radius, uint32_t ContMask) const override;
        uint32_t GetAllContents() const override { return Contents; }
        void     Serialize(std::ostream& OutFile, SceneGraph::SerializationPoolT& Pool) const override;
        void     TraceConvexSolid(const SweepHullT& TraceSolid, const Vector3T<double>& Start, const Vector3T<double>& Ray,
                                  uint32_t ClipMask, TraceHitT& Result) const override;
        void     TraceRay(const Vector3T<double>& Start, const Vector3T<double>& Ray, uint32_t ClipMask, TraceHitT& Result) const override;
        btCollisionShape* GetPhysicsShape() const override;

        // Read access for the world's tools and the tests.
        const std::string&              GetName() const { return Name; }
        bool                            SweepsBoxesAsHulls() const { return SweepBoxesAsHulls; }
        const NodeT*                    GetRootNode() const { return RootNode; }
        const ArrayT<Vector3T<double>>& GetVertices() const { return Vertices; }
        const ArrayT<uint32_t>&         GetSideVertIndices() const { return SideVertIndices; }
        const ArrayT<SideT>&            GetSides() const { return Sides; }
        const ArrayT<BrushT>&           GetBrushes() const { return Brushes; }
        const ArrayT<PolygonT>&         GetPolygons() const { return Polygons; }
        const ArrayT<CollTerrainRefT>&  GetTerrainRefs() const { return TerrainRefs; }

        // Every query takes a new number from this process-wide counter; an element that carries
        // the current number was already visited by the running query.
        static unsigned long NewQuery() { return ++CheckCount; }

    private:
        class BuilderT;
        struct TraceParamsT;

        // What traces keep of each polygon, made on first use: its plane (as the traces build it
        // from the first three vertices) and its box.
        struct PolygonTraceDataT
        {
            Plane3T<double>       Plane;
            bool                  HasPlane = false;   // false for collinear first vertices
            BoundingBox3T<double> BB;
        };
        const PolygonTraceDataT& GetTraceData(const PolygonT& Poly) const;
        bool TracePolygons(const TraceParamsT& Params, const NodeT& Node, TraceHitT& Result) const;   // false once the trace is spent

        NodeT* NewNode(NodeT* Parent);
        void   InitRootAndTree();   // all elements into the root, BB and Contents, then the tree
        void   ComputeBBAndContents();
        void   BuildTree();
        bool   ChooseSplitPlane(const NodeT* Node, const BoundingBox3T<double>& NodeBox, int& Axis, double& Dist) const;

        void   EnsureVertexAndEdgeLists(const BrushT& Brush) const;
        void   TraceRecursive(const TraceParamsT& Params, TraceHitT& Result) const;
        void   TraceRayPacked(const TraceParamsT& Params, TraceHitT& Result) const;   // the same walk for rays, on RayTree
        void   TraceBrush(const TraceParamsT& Params, const BrushT& Brush, TraceHitT& Result) const;
        void   TracePolygon(const TraceParamsT& Params, const PolygonT& Poly, TraceHitT& Result) const;
        void   TraceTerrain(const TraceParamsT& Params, const CollTerrainRefT& Ref, TraceHitT& Result) const;
        void   TraceBrushHull(const TraceParamsT& Params, const SideT* BrushSides, unsigned long NrOfSides,
                              const uint32_t* VertIndices, unsigned long NrOfVertIndices,
                              const SweepHullT::EdgeT* Edges, unsigned long NrOfEdges, uint32_t BrushContents, TraceHitT& Result,
                              const BrushT* CacheIn = nullptr) const;

        // The number of the trace solid for the brushes' edge plane caches: the same for solids of
        // the same bits, a new one whenever a trace brings another solid.
        unsigned long GetSolidNr(const SweepHullT& Solid) const;

        // Deletes the adapter where its type is complete, so that users of this header need no
        // physics library headers.
        struct BulletAdapterDeleteT
        {
            void operator()(BulletAdapterT* Adapter) const;
        };
        using BulletAdapterPtrT = std::unique_ptr<BulletAdapterT, BulletAdapterDeleteT>;

        static BulletAdapterPtrT NewBulletAdapter(const CollisionModelStaticT& Model);

        struct PackedRayTreeDeleteT
        {
            void operator()(const PackedRayTreeT* Tree) const;
        };

        static unsigned long CheckCount;

        ItemPoolT<NodeT>                     NodePool;
        unsigned long                        NrOfNodes = 0;   // taken from NodePool
        mutable ItemPoolT<uint32_t>          IndexPool;
        mutable ItemPoolT<SweepHullT::EdgeT> EdgePool;
        std::string                          Name;
        BoundingBox3T<double>                BB;
        uint32_t                             Contents = 0;
        NodeT*                               RootNode = nullptr;
        ArrayT<PolygonT>                     Polygons;
        bool                                 SweepBoxesAsHulls = true;
        ArrayT<BrushT>                       Brushes;
        ArrayT<SideT>                        Sides;
        ArrayT<uint32_t>                     SideVertIndices;
        ArrayT<Vector3T<double>>             Vertices;
        ArrayT<CollTerrainRefT>              TerrainRefs;
        mutable ArrayT<PolygonTraceDataT>    PolygonTraceData;   // by polygon index, once a trace needs it
        mutable SweepHullT                   LastSolid;          // numbered LastSolidNr (GetSolidNr)
        mutable unsigned long                LastSolidNr = 0;
        mutable std::unique_ptr<const PackedRayTreeT, PackedRayTreeDeleteT> RayTree;   // made by the first ray trace
        BulletAdapterPtrT                    BulletAdapter = NewBulletAdapter(*this);   // last: destroyed first
    };

    // The clip classes of a material; a missing material clips nothing.
    uint32_t GetClipFlags(const MaterialT* Material);
}

#endif
