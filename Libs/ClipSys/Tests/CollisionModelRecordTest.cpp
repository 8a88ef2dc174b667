/*
 * Tests the binary record of a static collision model: saving, loading and refusing damaged data.
 * A model built from map geometry is written, read back and compared in full, while RecordT writes
 * a record by hand so that a single field can be changed before the loading constructor sees it.
 * Terrains are not part of the record; the reader gets them as a separate list, and the tree nodes
 * refer to them by index. Materials are stored by name and looked up again on loading, so the
 * fixture's material manager has to be in place first. Inconsistent or shortened data has to end
 * in a LoadErrorT.
 */
#include "ClipSysTestSupport.hpp"

#include "ClipSys/TraceHit.hpp"
#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/SerializationPool.hpp"
#include "SceneGraph/Stream.hpp"
#include "Terrain/Terrain.hpp"

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

using namespace zn::ClipSys;
using namespace zn::ClipSys::Testing;
using zn::SceneGraph::LoadErrorT;
using zn::SceneGraph::SerializationPoolT;

namespace
{
    using ModelT = CollisionModelStaticT;

    // The pool is new for each record, and so is the one in Read, so a record has to be complete
    // in itself.
    std::string Write(const ModelT& Model)
    {
        std::ostringstream Out;
        SerializationPoolT Pool;
        Model.Serialize(Out, Pool);
        return Out.str();
    }

    // The loading constructor reports bad data by throwing LoadErrorT, which passes through here
    // to the caller. Terrains has to be in the same order as when the record was made, because the
    // nodes store positions in that list.
    std::unique_ptr<ModelT> Read(const std::string& Bytes, const ArrayT<CollTerrainRefT>& Terrains)
    {
        std::istringstream In(Bytes);
        SerializationPoolT Pool;
        return std::make_unique<ModelT>(In, Pool, Terrains);
    }

    // A record written field by field, so that each field can be spoilt on its own. The default is
    // a valid model: a two-sided brush over four corners, one triangle and a tree of three nodes.
    struct RecordT
    {
        // First and Count select a run of SideVerts, and Mat is a material name, empty for a side
        // that has none.
        struct SideT  { Vector3dT N; double D; uint32_t First, Count; std::string Mat; };
        // First and Count select a run of Sides. The contents of a brush are not stored, as the
        // loader derives them from the materials of its sides.
        struct BrushT { uint32_t First, Count; Vector3dT Min, Max; };
        // V holds indices into Verts. A triangle has NoVertex in the last place, the one place
        // where that mark is allowed.
        struct PolyT  { uint32_t V[4]; std::string Mat; };
        // Axis is 0, 1 or 2 for a split at Dist and -1 for a leaf. P, B and T are indices into the
        // polygons, the brushes and the list of terrains given to the reader.
        struct NodeT  { int32_t Axis; double Dist; std::vector<uint32_t> P, B, T; };

        uint32_t                 Leading = 5;
        std::string              Name = "record model";
        std::vector<Vector3dT>   Verts = { { 0, 0, 0 }, { 100, 0, 0 }, { 0, 100, 0 }, { 0, 0, 100 } };
        // Two triangles, one for each side: 0, 2, 1 lies in z = 0 and 0, 1, 3 in y = 0. Their
        // order matches the normals below: the cross product of the edges from vertex 0 points to
        // -z for the first and to -y for the second.
        std::vector<uint32_t>    SideVerts = { 0, 2, 1, 0, 1, 3 };
        std::vector<SideT>       Sides = { { { 0, 0, -1 }, 0, 0, 3, "Walls/Stone" }, { { 0, -1, 0 }, 0, 3, 3, "" } };
        uint32_t                 Hulls = 1;
        std::vector<BrushT>      Brushes = { { 0, 2, { 0, 0, 0 }, { 100, 100, 100 } } };
        std::vector<PolyT>       Polys = { { { 0, 1, 2, ModelT::NoVertex }, "Walls/Stone" } };
        // The root splits at x = 50 and holds the brush itself. The node right after a split is
        // loaded as its Children[1], so the leaf with the polygon and the terrain is Children[1]
        // here and the empty leaf is Children[0].
        std::vector<NodeT>       Nodes = { { 0, 50, {}, { 0 }, {} }, { -1, 0, { 0 }, {}, { 0 } }, { -1, 0, {}, {}, {} } };
        // Changes only the count that is written, not the vertices that follow it, so the record
        // can promise more than it holds.
        uint32_t                 VertexCountOverride = 0;   // 0: the true count

        std::string Bytes() const
        {
            using namespace zn::SceneGraph;
            std::ostringstream Out;
            SerializationPoolT Pool;
            // A list is its length followed by its items, so an empty list still takes up one
            // number.
            const auto List = [&](const std::vector<uint32_t>& L) { WriteUInt32(Out, uint32_t(L.size())); for (uint32_t i : L) WriteUInt32(Out, i); };

            // From here on the order of the writes is the format: the loader reads the fields in
            // the same sequence, without tags or names between them.
            WriteUInt32(Out, Leading);
            WriteCString(Out, Name);
            WriteUInt32(Out, VertexCountOverride ? VertexCountOverride : uint32_t(Verts.size()));
            for (const Vector3dT& V : Verts) WriteRawVector3d(Out, V);
            List(SideVerts);
            WriteUInt32(Out, uint32_t(Sides.size()));
            for (const SideT& S : Sides)
            {
                // Normals and strings go through the pool, whereas vertices and box corners are
                // written raw. One pool serves the whole record, as it does on the reading side.
                Pool.WriteVector3d(Out, S.N);
                WriteDouble(Out, S.D);
                WriteUInt32(Out, S.First);
                WriteUInt32(Out, S.Count);
                Pool.WriteString(Out, S.Mat);
            }
            WriteUInt32(Out, Hulls);
            WriteUInt32(Out, uint32_t(Brushes.size()));
            for (const BrushT& B : Brushes)
            {
                WriteUInt32(Out, B.First);
                WriteUInt32(Out, B.Count);
                WriteRawVector3d(Out, B.Min);
                WriteRawVector3d(Out, B.Max);
            }
            WriteUInt32(Out, uint32_t(Polys.size()));
            for (const PolyT& P : Polys)
            {
                for (uint32_t v : P.V) WriteUInt32(Out, v);
                Pool.WriteString(Out, P.Mat);
            }
            // The nodes have no count in front. The reader knows the end from the tree itself:
            // each split is followed by two subtrees, and a leaf ends its branch.
            for (const NodeT& N : Nodes)
            {
                WriteInt32(Out, N.Axis);
                WriteDouble(Out, N.Dist);
                List(N.P);
                List(N.B);
                List(N.T);
            }
            return Out.str();
        }
    };

    class CollisionModelRecordTest : public ClipSysTest
    {
    protected:
        void SetUp() override
        {
            // The base has to run first, because the terrain reference below takes Stone from it.
            ClipSysTest::SetUp();
            CollTerrainRefT Ref;
            // The reference points to the fixture's member, which outlives the models that the
            // tests hold as local variables.
            Ref.Terrain  = &Terrain;
            Ref.Material = Stone;
            Ref.BB       = BoundingBox3dT(Terrain.GetBox());
            Terrains.PushBack(Ref);
        }

        // A terrain of 3 x 3 heights over 1000 x 1000 units next to the brushes.
        const unsigned short    Heights[9] = { 0, 0, 0, 0, 65535, 0, 0, 0, 0 };
        // Built from Heights, which is therefore declared before it. Lying at x = 3000 to 4000, it
        // is well away from the other geometry, and it sets the greatest x and y of the models'
        // bounding boxes.
        const TerrainT          Terrain{ Heights, 3, BoundingBox3fT(Vector3fT(3000, 0, 0), Vector3fT(4000, 1000, 100)) };
        ArrayT<CollTerrainRefT> Terrains;
    };

    // Everything the record holds, element by element and node by node.
    void ExpectSameModel(const ModelT& A, const ModelT& B)
    {
        // The two models have arrays of their own, so pointers into them cannot be compared
        // directly. They are compared as offsets from the start of their array, while material
        // pointers must be equal because both models take them from the same manager.
        EXPECT_EQ(A.GetName(), B.GetName());
        EXPECT_EQ(A.SweepsBoxesAsHulls(), B.SweepsBoxesAsHulls());
        EXPECT_EQ(A.GetAllContents(), B.GetAllContents());
        EXPECT_EQ(A.GetBoundingBox().Min, B.GetBoundingBox().Min);
        EXPECT_EQ(A.GetBoundingBox().Max, B.GetBoundingBox().Max);

        // A difference in size ends the comparison here, before the loop could index past the end
        // of the shorter list.
        ASSERT_EQ(A.GetVertices().Size(), B.GetVertices().Size());
        for (unsigned long i = 0; i < A.GetVertices().Size(); i++) EXPECT_EQ(A.GetVertices()[i], B.GetVertices()[i]);

        ASSERT_EQ(A.GetSideVertIndices().Size(), B.GetSideVertIndices().Size());
        for (unsigned long i = 0; i < A.GetSideVertIndices().Size(); i++) EXPECT_EQ(A.GetSideVertIndices()[i], B.GetSideVertIndices()[i]);

        ASSERT_EQ(A.GetSides().Size(), B.GetSides().Size());
        for (unsigned long i = 0; i < A.GetSides().Size(); i++)
        {
            const ModelT::SideT& SA = A.GetSides()[i];
            const ModelT::SideT& SB = B.GetSides()[i];
            EXPECT_EQ(SA.Plane.Normal, SB.Plane.Normal);
            EXPECT_EQ(SA.Plane.Dist, SB.Plane.Dist);
            EXPECT_EQ(SA.NrOfVertices, SB.NrOfVertices);
            EXPECT_EQ(SA.Material, SB.Material);
            // A side may have no vertices, and then there is no position to compare. In the
            // hand-written record the second side would give 3 - 0 = 3, the start of its run.
            if (SA.NrOfVertices > 0) { EXPECT_EQ(SA.Vertices - &A.GetSideVertIndices()[0], SB.Vertices - &B.GetSideVertIndices()[0]); }
        }

        ASSERT_EQ(A.GetBrushes().Size(), B.GetBrushes().Size());
        for (unsigned long i = 0; i < A.GetBrushes().Size(); i++)
        {
            const ModelT::BrushT& BA = A.GetBrushes()[i];
            const ModelT::BrushT& BB = B.GetBrushes()[i];
            EXPECT_EQ(BA.Sides - &A.GetSides()[0], BB.Sides - &B.GetSides()[0]);
            EXPECT_EQ(BA.NrOfSides, BB.NrOfSides);
            EXPECT_EQ(BA.BB.Min, BB.BB.Min);
            EXPECT_EQ(BA.BB.Max, BB.BB.Max);
            EXPECT_EQ(BA.Contents, BB.Contents);
        }

        ASSERT_EQ(A.GetPolygons().Size(), B.GetPolygons().Size());
        for (unsigned long i = 0; i < A.GetPolygons().Size(); i++)
        {
            for (int v = 0; v < 4; v++) EXPECT_EQ(A.GetPolygons()[i].Vertices[v], B.GetPolygons()[i].Vertices[v]);
            EXPECT_EQ(A.GetPolygons()[i].Material, B.GetPolygons()[i].Material);
        }

        // A std::function, because the lambda has to call itself by name for the children.
        const std::function<void(const ModelT::NodeT*, const ModelT::NodeT*)> SameNode = [&](const ModelT::NodeT* NA, const ModelT::NodeT* NB)
        {
            // Checked with an assertion so that below this line both nodes are leaves or both are
            // splits; the test for a leaf further down looks at the first one only.
            ASSERT_EQ(NA->Axis, NB->Axis);
            EXPECT_EQ(NA->Dist, NB->Dist);
            ASSERT_EQ(NA->Polygons.Size(), NB->Polygons.Size());
            ASSERT_EQ(NA->Brushes.Size(), NB->Brushes.Size());
            ASSERT_EQ(NA->Terrains.Size(), NB->Terrains.Size());
            for (unsigned long i = 0; i < NA->Polygons.Size(); i++) EXPECT_EQ(NA->Polygons[i] - &A.GetPolygons()[0], NB->Polygons[i] - &B.GetPolygons()[0]);
            for (unsigned long i = 0; i < NA->Brushes.Size(); i++) EXPECT_EQ(NA->Brushes[i] - &A.GetBrushes()[0], NB->Brushes[i] - &B.GetBrushes()[0]);
            for (unsigned long i = 0; i < NA->Terrains.Size(); i++) EXPECT_EQ(NA->Terrains[i] - &A.GetTerrainRefs()[0], NB->Terrains[i] - &B.GetTerrainRefs()[0]);
            if (NA->IsLeaf()) return;
            // Parent links are not in the record, so the loader has to set them, and to the new
            // node.
            EXPECT_EQ(NB->Children[0]->Parent, NB);
            SameNode(NA->Children[0], NB->Children[0]);
            SameNode(NA->Children[1], NB->Children[1]);
        };
        SameNode(A.GetRootNode(), B.GetRootNode());
    }

    TEST_F(CollisionModelRecordTest, ModelReadBackFromItsRecordIsTheSame)
    {
        // Bevelled brushes far apart (so that the tree splits), a patch and the terrain.
        MapSourceEntityT Entity;
        Entity.Brushes.PushBack(MakeBoxBrush(Box(0, 0, 0, 1000, 1000, 100), Stone));
        Entity.Brushes.PushBack(MakeBoxBrush(Box(-2000, 0, 0, -1500, 500, 800), Players));
        MapSourcePatchT Patch;
        Patch.Width = Patch.Height = 3;
        Patch.Material = Glass;
        // The columns are at x = 1500, 1700 and 1900 with heights 0, 300 and 0, so the patch is an
        // arch across x and straight along y. Each control point is five floats, of which the
        // first three are the position.
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                for (const float v : { 1500.0f + c * 200.0f, r * 200.0f, c == 1 ? 300.0f : 0.0f, 0.0f, 0.0f }) Patch.ControlPoints.PushBack(v);
        Entity.Patches.PushBack(Patch);

        const ModelT Built(Entity, Terrains, false);
        // A tree with a single leaf would leave the reading of splits and children untested.
        ASSERT_FALSE(Built.GetRootNode()->IsLeaf());
        ASSERT_EQ(Built.GetPolygons().Size(), 2u);   // the curved columns stay, the straight rows go

        const std::string Bytes = Write(Built);
        const std::unique_ptr<ModelT> Loaded = Read(Bytes, Terrains);
        ExpectSameModel(Built, *Loaded);
        // Writing the loaded model again must give the same bytes, which also covers anything
        // stored that the comparison above does not look at.
        EXPECT_EQ(Write(*Loaded), Bytes);
        EXPECT_EQ(Output.GetBuffer(), "");
    }

    TEST_F(CollisionModelRecordTest, HandWrittenRecordReadsWithContentsFromItsMaterials)
    {
        const std::unique_ptr<ModelT> Model = Read(RecordT().Bytes(), Terrains);

        EXPECT_EQ(Model->GetName(), "record model");
        ASSERT_EQ(Model->GetBrushes().Size(), 1u);
        EXPECT_EQ(Model->GetBrushes()[0].Contents, MaterialT::Clip_AllBlocking);   // the side without a material adds nothing
        EXPECT_EQ(Model->GetSides()[1].Material, nullptr);
        // The first node after the root in the record is found as Children[1], and its stored
        // indices 0 have become pointers into the model's own lists.
        EXPECT_EQ(Model->GetRootNode()->Children[1]->Terrains[0], &Model->GetTerrainRefs()[0]);
        EXPECT_EQ(Model->GetRootNode()->Children[1]->Polygons[0], &Model->GetPolygons()[0]);

        // The box of the brush, the triangle and the terrain.
        EXPECT_EQ(Model->GetBoundingBox().Min, Vector3dT(0, 0, 0));
        // The record has no box for the whole model, so the loader works it out. The brush reaches
        // 100 on each axis and the terrain ends at x = 4000, y = 1000 and z = 100, which gives
        // this corner.
        EXPECT_EQ(Model->GetBoundingBox().Max, Vector3dT(4000, 1000, 100));

        RecordT Seven;
        Seven.Leading = 7;
        // Another leading number makes no difference: both records load to models that write
        // identical bytes.
        EXPECT_EQ(Write(*Read(Seven.Bytes(), Terrains)), Write(*Model));
    }

    TEST_F(CollisionModelRecordTest, UnknownPolygonMaterialLoadsAndClipsNothing)
    {
        RecordT Record;
        Record.Polys[0].Mat = "Walls/Missing";
        // Without the brush just the triangle is left to stop the ray. The root's index list has
        // to be emptied along with it, as an index 0 into an empty list would fail to load.
        Record.Brushes.clear();
        Record.Nodes[0].B.clear();
        const std::unique_ptr<ModelT> Model = Read(Record.Bytes(), Terrains);

        EXPECT_EQ(Model->GetPolygons()[0].Material, nullptr);
        TraceHitT Hit;
        // The ray runs from z = 50 to z = -50 and crosses the triangle's plane at (10, 10), inside
        // the triangle. A fraction of exactly 1 means that it passed unhindered.
        Model->TraceRay(Vector3dT(10, 10, 50), Vector3dT(0, 0, -100), MaterialT::Clip_AllBlocking, Hit);
        EXPECT_EQ(Hit.Fraction, 1.0);
    }

    // A brush side that names a missing material makes the brush clip nothing, for rays and
    // boxes alike, as a polygon or terrain with a missing material does.
    TEST_F(CollisionModelRecordTest, UnknownSideMaterialLoadsAndTheBrushClipsNothing)
    {
        RecordT Record;
        Record.Sides[0].Mat = "Walls/Missing";   // the bottom, z = 0
        // The other side gets a material that does block, so the result shows that one name that
        // is not found clears the contents of the whole brush.
        Record.Sides[1].Mat = "Walls/Stone";
        // The triangle lies in the same plane z = 0 as the brush's bottom and would stop the
        // traces itself. Its index in the node goes with it to keep the record consistent.
        Record.Polys.clear();
        Record.Nodes[1].P.clear();
        const std::unique_ptr<ModelT> Model = Read(Record.Bytes(), Terrains);

        EXPECT_EQ(Model->GetSides()[0].Material, nullptr);
        EXPECT_EQ(Model->GetBrushes()[0].Contents, 0u);

        // The traces go up through the bottom from outside: the ray would reach z = 0 after 50 of
        // its 100 units, and the box, which extends 1 unit above its origin, after 49.
        const Vector3dT Start(10, 10, -50), Ray(0, 0, 100);
        TraceHitT RayHit;
        Model->TraceRay(Start, Ray, MaterialT::Clip_AllBlocking, RayHit);
        TraceHitT BoxHit;
        Model->TraceConvexSolid(MakeBoxHull(Box(-1, -1, -1, 1, 1, 1)), Start, Ray, MaterialT::Clip_AllBlocking, BoxHit);
        EXPECT_EQ(RayHit.Fraction, 1.0);
        EXPECT_EQ(BoxHit.Fraction, 1.0);
    }

    TEST_F(CollisionModelRecordTest, InconsistentRecordFailsWithALoadError)
    {
        struct CaseT
        {
            const char*                  Name;
            // Changes one detail of a fresh default record, which is valid before the change.
            std::function<void(RecordT&)> Spoil;
        };
        // Indices are set just past the end, such as vertex 4 of 4. Runs are checked with overflow
        // too: 0xFFFFFFFF + 2 is 1 in 32 bits, so a sum compared with the 6 indices would look
        // valid. The same goes for the brush, where 0xFFFFFFFE + 2 gives 0. In the last case the
        // final leaf becomes a split, so that the reader looks for two more nodes and finds the
        // end of the data.
        const CaseT Cases[] = {
            { "side vertex index beyond the vertices", [](RecordT& R) { R.SideVerts[5] = 4; } },
            { "side run beyond the index list",        [](RecordT& R) { R.Sides[1].First = 4; } },
            { "side run that wraps around",            [](RecordT& R) { R.Sides[1].First = 0xFFFFFFFF; R.Sides[1].Count = 2; } },
            { "brush sides beyond the side list",      [](RecordT& R) { R.Brushes[0].Count = 3; } },
            { "brush sides that wrap around",          [](RecordT& R) { R.Brushes[0].First = 0xFFFFFFFE; } },
            { "polygon vertex beyond the vertices",    [](RecordT& R) { R.Polys[0].V[1] = 4; } },
            { "no-vertex mark in the first place",     [](RecordT& R) { R.Polys[0].V[0] = ModelT::NoVertex; } },
            { "fourth vertex beyond the vertices",     [](RecordT& R) { R.Polys[0].V[3] = 4; } },
            { "axis 3",                                [](RecordT& R) { R.Nodes[0].Axis = 3; } },
            { "axis -2",                               [](RecordT& R) { R.Nodes[1].Axis = -2; } },
            { "node polygon index beyond",             [](RecordT& R) { R.Nodes[1].P[0] = 1; } },
            { "node brush index beyond",               [](RecordT& R) { R.Nodes[0].B[0] = 1; } },
            { "node terrain index beyond",             [](RecordT& R) { R.Nodes[1].T[0] = 1; } },
            { "vertex count beyond the data",          [](RecordT& R) { R.VertexCountOverride = 0xFFFFFFFF; } },
            { "tree that never ends",                  [](RecordT& R) { R.Nodes[2].Axis = 1; } },
        };

        for (const CaseT& C : Cases)
        {
            RecordT Record;
            C.Spoil(Record);
            EXPECT_THROW(Read(Record.Bytes(), Terrains), LoadErrorT) << C.Name;
        }
    }

    TEST_F(CollisionModelRecordTest, RecordThatEndsEarlyFailsWhereverItEnds)
    {
        const std::string Bytes = RecordT().Bytes();
        // The whole record has to load first; otherwise the shorter ones could all fail for some
        // other reason and prove nothing.
        ASSERT_NO_THROW(Read(Bytes, Terrains));
        // Every length from zero to one byte short is tried, so the data also breaks off inside
        // numbers, strings and lists. Even the last byte is needed, as it belongs to the last
        // node's terrain count.
        for (size_t Length = 0; Length < Bytes.size(); Length++)
            EXPECT_THROW(Read(Bytes.substr(0, Length), Terrains), LoadErrorT) << Length << " of " << Bytes.size() << " bytes";
    }
}
