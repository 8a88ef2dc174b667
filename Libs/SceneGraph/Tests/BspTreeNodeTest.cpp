/*
 * Tests a BSP tree scene node that holds faces and other child nodes: writing it to bytes and
 * reading it back, leaf and visibility queries, the draw passes, and the refusal of damaged
 * records. A fixture builds one small world by hand, and the tests use it or a tree of a single
 * leaf. Record tests write a tree, sometimes damage it, and read it back, while draw tests run the
 * passes and compare the material names the recording renderer collected. There the ambient pass
 * has to come first, because the translucent and light passes draw only from what it found
 * visible.
 */
#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/FaceNode.hpp"
#include "SceneGraph/LightMapMan.hpp"
#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/NodeFactory.hpp"
#include "SceneGraph/SHLMapMan.hpp"
#include "SceneGraph/SerializationPool.hpp"
#include "SceneGraph/Stream.hpp"

#include "CapturedRead.hpp"
#include "SceneGraphTestSupport.hpp"

#include "Console/ConVar.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace zn::SceneGraph;
using namespace zn::SceneGraph::Testing;

namespace
{
    // A child that is not a face: in every pass it draws an empty mesh with its own material, so
    // that the recording renderer shows when it was drawn.
    class MarkerNodeT : public GenericNodeT
    {
    public:
        // The material is registered with the global renderer here, so a renderer must be in place
        // before a marker is built. In this fixture the Client member comes first.
        MarkerNodeT(MaterialT* Material, const BoundingBox3T<double>& Box_)
            : RenderMaterial(MatSys::Renderer->RegisterMaterial(Material)), Box(Box_) {}

        const BoundingBox3T<double>& GetBounds() const override { return Box; }
        void DrawAmbientPass(const Vector3T<double>&) const override { Draw(); }
        void DrawShadowVolumes(const Vector3T<double>&, float) const override { Draw(); }
        void DrawLightPass(const Vector3T<double>&, const Vector3T<double>&) const override { Draw(); }
        void DrawTranslucentPass(const Vector3T<double>&) const override { Draw(); }

    private:
        // All four passes end here. The empty mesh still leaves a record under this node's
        // material, which is all the tests look for, and its lack of vertices lets TakeDraws tell
        // it from a face's shadow mesh.
        void Draw() const
        {
            MatSys::Renderer->SetCurrentMaterial(RenderMaterial);
            MatSys::Renderer->RenderMesh(MatSys::MeshT());
        }

        MatSys::RenderMaterialT* RenderMaterial;
        BoundingBox3T<double>    Box;
    };

    // Restores the console variable after a test.
    struct UsePVSScopeT
    {
        // The variable is set for the life of the object. Afterwards it is true, whatever it was
        // before, so the next test or loop case starts with the PVS in use.
        explicit UsePVSScopeT(bool Value) { UsePVS.SetValue(Value); }
        ~UsePVSScopeT() { UsePVS.SetValue(true); }
    };

    // The test world along the x axis. Node 0 splits at x = 0 (leaf 0 in front); node 1 splits
    // at x = -100 into leaf 1 (front) and the solid leaf 2 (behind). Leaves 0 and 1 see each
    // other, leaf 2 sees only itself. Faces:
    //   A  wall at x = 100 facing -x, in leaf 0
    //   B  floor at z = -50 facing up, from x = -100 to 100, in leaves 0 and 1
    //   C  translucent pane at x = -50 facing +x, in leaf 1
    //   D  wall at x = -60 facing -x (away from leaf 0), in leaf 1
    //   E  wall at x = -150 facing +x, in the solid leaf 2
    // The other child (a marker, or a nested tree) lies in leaf 0 at x = 10 .. 20.
    class BspTreeNodeTest : public testing::Test
    {
    protected:
        BspTreeNodeTest()
        {
            // Materials have to be known before AddFace asks for them by name. TakeDraws cuts off
            // the first two characters, so face materials need a prefix of exactly that length,
            // and only F/C blends and so lands in the translucent pass.
            for (const char* Name : { "F/A", "F/B", "F/D", "F/E" }) Client.Materials.Add(Name, "lightmap $lightmap");
            Client.Materials.Add("F/C", "lightmap $lightmap blendFunc src_alpha one_minus_src_alpha");
            Client.Materials.Add("F/Unshadowed", "lightmap $lightmap noShadows");
            Client.Materials.Add("Node/R", "");
        }

        void AddFace(BspTreeNodeT& Tree, const char* Material, Vector3T<double> Normal, double Dist, std::vector<Vector3T<double>> Vertices)
        {
            auto* Face = new FaceNodeT(LMM, SMM);
            Tree.FaceChildren.PushBack(Face);
            Face->Polygon.Plane = Plane3T<double>(Normal, Dist);
            Face->Material      = Client.Materials.GetMaterial(Material);
            Face->TexInfo.U     = Vector3T<float>(1, 0, 0);
            Face->TexInfo.V     = Vector3T<float>(0, 1, 0);
            for (const auto& V : Vertices)
            {
                Face->Polygon.Vertices.PushBack(V);
                // The size before the push is the index of the vertex pushed next. The faces
                // therefore get consecutive runs: A 0 to 3, B 4 to 7, C 8 to 10, D 11 to 13 and E
                // 14 to 16.
                Face->DrawIndices.PushBack(Tree.GlobalDrawVertices.Size());
                Tree.GlobalDrawVertices.PushBack(V);
            }
        }

        // Faces and Others hold indices into the tree's FaceChildren and OtherChildren, not
        // pointers, so they depend on the order in which MakeTree adds the children.
        static BspTreeNodeT::LeafT MakeLeaf(std::vector<unsigned long> Faces, std::vector<unsigned long> Others,
                                           Vector3T<double> Min, Vector3T<double> Max, bool Inner)
        {
            BspTreeNodeT::LeafT Leaf;
            for (const unsigned long i : Faces) Leaf.FaceChildrenSet.PushBack(i);
            for (const unsigned long i : Others) Leaf.OtherChildrenSet.PushBack(i);
            Leaf.BB          = BoundingBox3T<double>(Min, Max);
            Leaf.IsInnerLeaf = Inner;
            return Leaf;
        }

        // Other becomes child 0 of the tree. Record tests pass a nested tree, which can be written
        // and read back, and draw tests pass a marker, which can be seen in the recorded draws.
        std::unique_ptr<BspTreeNodeT> MakeTree(GenericNodeT* Other)
        {
            auto Tree = std::make_unique<BspTreeNodeT>();
            AddFace(*Tree, "F/A", { -1, 0, 0 }, -100, { { 100, -50, -50 }, { 100, 50, -50 }, { 100, 50, 50 }, { 100, -50, 50 } });
            AddFace(*Tree, "F/B", { 0, 0, 1 }, -50, { { -100, -50, -50 }, { -100, 50, -50 }, { 100, 50, -50 }, { 100, -50, -50 } });
            AddFace(*Tree, "F/C", { 1, 0, 0 }, -50, { { -50, -50, -50 }, { -50, 50, -50 }, { -50, 50, 50 } });
            AddFace(*Tree, "F/D", { -1, 0, 0 }, 60, { { -60, -50, -50 }, { -60, 50, 50 }, { -60, 50, -50 } });
            AddFace(*Tree, "F/E", { 1, 0, 0 }, -150, { { -150, -50, -50 }, { -150, 50, -50 }, { -150, 50, 50 } });
            Tree->OtherChildren.PushBack(Other);

            // The numbers are the front and back child, the flags say whether each is a leaf. Here
            // the front child is leaf 0 and the back child is node 1.
            Tree->Nodes.PushBack({ Plane3T<double>({ 1, 0, 0 }, 0), 0, 1, true, false });
            Tree->Nodes.PushBack({ Plane3T<double>({ 1, 0, 0 }, -100), 1, 2, true, true });

            Tree->Leaves.PushBack(MakeLeaf({ 0, 1 }, { 0 }, { 0, -50, -50 }, { 100, 50, 50 }, true));
            // Face 1, the floor B, is listed in leaves 0 and 1 because it crosses x = 0. That
            // makes it the test object for drawing a shared face just once.
            Tree->Leaves.PushBack(MakeLeaf({ 1, 2, 3 }, {}, { -100, -50, -50 }, { 0, 50, 50 }, true));
            Tree->Leaves.PushBack(MakeLeaf({ 4 }, {}, { -200, -50, -50 }, { -100, 50, 50 }, false));

            Polygon3T<double> Portal;
            Portal.Plane = Plane3T<double>({ 1, 0, 0 }, 0);
            for (const Vector3T<double> V : { Vector3T<double>(0, -50, -50), Vector3T<double>(0, 50, -50), Vector3T<double>(0, 50, 50) })
                Portal.Vertices.PushBack(V);
            // The same opening at x = 0 goes to both leaves it joins. Leaf 2 gets none.
            Tree->Leaves[0].PortalSet.PushBack(Portal);
            Tree->Leaves[1].PortalSet.PushBack(Portal);

            // The box is filled in by hand because a tree used straight from here never passes
            // through the loading code.
            Tree->BB = BoundingBox3T<double>(Vector3T<double>(-200, -50, -50), Vector3T<double>(100, 50, 50));
            // Each leaf has one bit per leaf, so three leaves take nine bits in a row. From the
            // lowest bit up, 0x11B reads 110 110 001 for leaves 0, 1 and 2.
            Tree->PVS.PushBack(0x11B);   // 0 -> {0, 1}, 1 -> {0, 1}, 2 -> {2}
            return Tree;
        }

        std::unique_ptr<BspTreeNodeT> MakeDrawnTree()
        {
            auto Tree = MakeTree(new MarkerNodeT(Client.Materials.GetMaterial("Node/R"),
                                                 BoundingBox3T<double>(Vector3T<double>(10, -10, -10), Vector3T<double>(20, 10, 10))));
            // Drawing is prepared once all children and vertices are in place. The record tests
            // use MakeTree directly and skip this step.
            Tree->InitDrawing();
            return Tree;
        }

        // A tree with one leaf and nothing in it, as the nested child of the test world.
        static BspTreeNodeT* MakeNestedTree()
        {
            auto* Nested = new BspTreeNodeT();
            Nested->Leaves.PushBack(MakeLeaf({}, {}, { 10, -10, -10 }, { 20, 10, 10 }, true));
            Nested->BB = Nested->Leaves[0].BB;
            // With one leaf the whole table is bit 0, the leaf seeing itself.
            Nested->PVS.PushBack(1);
            return Nested;
        }

        CapturedReadT ReadBack(const std::string& Bytes) { return ReadNodeRecordCaptured(Bytes, LMM, SMM); }
        static std::string Written(const GenericNodeT& Node) { return WriteNode(Node); }

        // Who made each draw since the last call: a face's or node's material name; in the
        // shadow pass a face shows once, by its side mesh.
        std::vector<std::string> TakeDraws(const BspTreeNodeT& Tree)
        {
            std::vector<std::string> Names;
            for (const MatSys::RecordedDrawT& Draw : Client.Renderer.Draws)
            {
                // Faces set no material for their shadow meshes; the marker's mesh is empty.
                const bool FaceShadow = Draw.Pass == MatSys::RendererI::StencilShadowVolumes && Draw.Mesh.Vertices.Size() > 0;
                // Markers in every pass and faces outside the shadow pass are known by the
                // material set when they were drawn.
                if (!FaceShadow) { Names.push_back(Draw.Material->Name == "Node/R" ? "R" : Draw.Material->Name.substr(2)); continue; }
                // Other parts of a face's shadow mesh are passed over, otherwise one face would be
                // listed several times.
                if (Draw.Mesh.Type != MatSys::MeshT::QuadStrip) continue;

                // A shadow mesh carries no usable name, so its face is found by position: the
                // strip's second vertex equals the face's first vertex. This works because the
                // first vertices of the five faces differ in x: 100, -100, -50, -60 and -150. Two
                // faces starting at one point would both be listed.
                for (unsigned long i = 0; i < Tree.FaceChildren.Size(); i++)
                    if (Tree.FaceChildren[i]->Mesh.Vertices[0].Origin[0] == Draw.Mesh.Vertices[1].Origin[0] &&
                        Tree.FaceChildren[i]->Mesh.Vertices[0].Origin[1] == Draw.Mesh.Vertices[1].Origin[1] &&
                        Tree.FaceChildren[i]->Mesh.Vertices[0].Origin[2] == Draw.Mesh.Vertices[1].Origin[2])
                        Names.push_back(Tree.FaceChildren[i]->Material->Name.substr(2));
            }
            // Clearing makes each call report only the draws since the previous one.
            Client.Renderer.Draws.clear();
            return Names;
        }

        void DrawAmbient(const BspTreeNodeT& Tree, const Vector3T<double>& Eye)
        {
            Client.Renderer.SetCurrentRenderPass(MatSys::RendererI::Ambient);
            Tree.DrawAmbientPass(Eye);
        }

        void DrawLight(const BspTreeNodeT& Tree, const Vector3T<double>& Eye, const Vector3T<double>& Light, float Radius)
        {
            // The light is given to the renderer as well as to the passes, because the tree builds
            // its light lists from the renderer's light. The shadow pass runs before the light
            // pass, which then reuses those lists.
            Client.Renderer.SetLightPosition(float(Light.x), float(Light.y), float(Light.z));
            Client.Renderer.SetLightRadius(Radius);
            Client.Renderer.SetCurrentRenderPass(MatSys::RendererI::StencilShadowVolumes);
            Tree.DrawShadowVolumes(Light, Radius);
            Client.Renderer.SetCurrentRenderPass(MatSys::RendererI::Lighting);
            Tree.DrawLightPass(Eye, Light);
        }

        // Declared before the two map managers, so it is constructed ahead of them and destroyed
        // after them.
        ClientScopeT Client;
        LightMapManT LMM;
        SHLMapManT   SMM;
    };

    using Names = std::vector<std::string>;
}

TEST_F(BspTreeNodeTest, RecordsReadBackAsWritten)
{
    const auto        Tree  = MakeTree(MakeNestedTree());
    const std::string Bytes = Written(*Tree);
    // The length 8 takes in the terminating zero that follows the seven letters of the type name.
    EXPECT_EQ(Bytes.substr(0, 8), std::string("BspTree", 8));

    const CapturedReadT R = ReadBack(Bytes);
    ASSERT_NE(R.Node, nullptr) << R.Output;
    const auto* Read = dynamic_cast<const BspTreeNodeT*>(R.Node.get());
    ASSERT_NE(Read, nullptr);

    EXPECT_EQ(Read->FaceChildren.Size(), 5u);
    EXPECT_EQ(Read->FaceChildren[2]->Material->Name, "F/C");
    ASSERT_EQ(Read->OtherChildren.Size(), 1u);
    EXPECT_NE(dynamic_cast<const BspTreeNodeT*>(Read->OtherChildren[0]), nullptr);
    // Four vertices each for A and B and three each for C, D and E make 17.
    EXPECT_EQ(Read->GlobalDrawVertices.Size(), 17u);
    ASSERT_EQ(Read->Nodes.Size(), 2u);
    EXPECT_EQ(Read->Nodes[1].Plane.Dist, -100.0);
    EXPECT_TRUE(Read->Nodes[1].BackIsLeaf);
    ASSERT_EQ(Read->Leaves.Size(), 3u);
    EXPECT_EQ(Read->Leaves[1].FaceChildrenSet.Size(), 3u);
    EXPECT_EQ(Read->Leaves[1].PortalSet[0].Vertices.Size(), 3u);
    EXPECT_FALSE(Read->Leaves[2].IsInnerLeaf);
    EXPECT_EQ(Read->PVS.Size(), 1u);
    EXPECT_EQ(Read->GetBounds().Min, Vector3T<double>(-200, -50, -50));   // the union of the leaves' boxes
    EXPECT_EQ(Read->GetBounds().Max, Vector3T<double>(100, 50, 50));
    // Writing the loaded tree again must give the same bytes, which also covers the written values
    // that have no check of their own above.
    EXPECT_EQ(Written(*Read), Bytes);
}

TEST_F(BspTreeNodeTest, AnswersLeafAndVisibilityQueries)
{
    const CapturedReadT R = ReadBack(Written(*MakeTree(MakeNestedTree())));
    ASSERT_NE(R.Node, nullptr) << R.Output;
    // The cast to a reference throws if the node is of another type. R owns the node and has to
    // outlive this reference.
    const BspTreeNodeT& Tree = dynamic_cast<const BspTreeNodeT&>(*R.Node);

    struct PointCaseT { const char* Name; Vector3T<double> Point; unsigned long Leaf; };
    // A point exactly on a plane goes to the back side. Only the planes decide, not the leaves'
    // boxes, so even x = 5000 belongs to leaf 0.
    const PointCaseT Points[] =
    {
        { "in front of both planes", { 50, 0, 0 },    0 },
        { "on the root's plane",     { 0, 7, 0 },     1 },
        { "between the planes",      { -50, 0, 0 },   1 },
        { "on the second plane",     { -100, 0, 0 },  2 },
        { "far outside the leaves",  { 5000, 0, 0 },  0 },
    };
    for (const PointCaseT& C : Points)
    {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(Tree.WhatLeaf(C.Point), C.Leaf);
    }

    struct BoxCaseT { const char* Name; double MinX, MaxX; std::vector<unsigned long> Leaves; bool VisibleFrom0; };
    // One visible leaf among those the box touches is enough: the box from -150 to 50 reaches leaf
    // 2, which leaf 0 cannot see, but also leaves 0 and 1, which it can.
    const BoxCaseT Boxes[] =
    {
        { "across the root's plane", -10, 10,     { 0, 1 }, true },
        { "in the solid leaf",       -130, -110,  { 2 },    false },
        { "across both planes",      -150, 50,    { 0, 1, 2 }, true },
        { "outside every leaf",      900, 1000,   { 0 },    true },
    };
    for (const BoxCaseT& C : Boxes)
    {
        SCOPED_TRACE(C.Name);
        const BoundingBox3T<double> Box(Vector3T<double>(C.MinX, -1, -1), Vector3T<double>(C.MaxX, 1, 1));
        ArrayT<unsigned long> Found;
        Tree.WhatLeaves(Found, Box);
        EXPECT_EQ(std::vector<unsigned long>(&Found[0], &Found[0] + Found.Size()), C.Leaves);
        EXPECT_EQ(Tree.IsBoxVisibleFrom(Box, 0), C.VisibleFrom0);
        // Leaf 2 sees only itself, so a box is visible from it exactly when the box reaches behind
        // x = -100.
        EXPECT_EQ(Tree.IsBoxVisibleFrom(Box, 2), C.MinX < -100);
    }

    EXPECT_TRUE(Tree.IsInPVS(1, 0));
    EXPECT_FALSE(Tree.IsInPVS(2, 0));
    EXPECT_TRUE(Tree.IsInPVS(2, 2));
    EXPECT_FALSE(Tree.IsInPVS(0, 2));
    EXPECT_FALSE(Tree.IsInPVS(3, 0));   // no such leaf

    struct TraceCaseT { const char* Name; Vector3T<double> Start, Dir; double Expected; };
    // The result is the distance to the first solid leaf, or the given maximum when the ray meets
    // none. From x = 50 the solid leaf begins at x = -100, hence 150, and a start inside it gives
    // 0.
    const TraceCaseT Traces[] =
    {
        { "into the solid leaf",      { 50, 0, 0 },   { -1, 0, 0 }, 150.0 },
        { "away from it",             { 50, 0, 0 },   { 1, 0, 0 },  999999.0 },
        { "along the root's plane",   { 0, 0, 0 },    { 0, 1, 0 },  999999.0 },
        { "starting in solid",        { -150, 0, 0 }, { 1, 0, 0 },  0.0 },
    };
    for (const TraceCaseT& C : Traces)
    {
        SCOPED_TRACE(C.Name);
        EXPECT_DOUBLE_EQ(Tree.TraceLine(C.Start, C.Dir, 0.0, 999999.0), C.Expected);
    }

    ArrayT<unsigned long> Ordered;
    Ordered.PushBack(77);   // emptied first
    Tree.GetLeavesOrderedBackToFront(Ordered, Vector3T<double>(50, 0, 0));
    // Seen from x = 50 the solid leaf is farthest and the viewer's own leaf comes last. From x =
    // -150 the order turns round.
    EXPECT_EQ(std::vector<unsigned long>(&Ordered[0], &Ordered[0] + Ordered.Size()), (std::vector<unsigned long>{ 2, 1, 0 }));
    Tree.GetLeavesOrderedBackToFront(Ordered, Vector3T<double>(-150, 0, 0));
    EXPECT_EQ(std::vector<unsigned long>(&Ordered[0], &Ordered[0] + Ordered.Size()), (std::vector<unsigned long>{ 0, 1, 2 }));
}

TEST_F(BspTreeNodeTest, ATreeWithoutInnerNodesIsItsOnlyLeaf)
{
    const CapturedReadT R = ReadBack(Written(*std::unique_ptr<BspTreeNodeT>(MakeNestedTree())));
    ASSERT_NE(R.Node, nullptr) << R.Output;
    const BspTreeNodeT& Tree = dynamic_cast<const BspTreeNodeT&>(*R.Node);

    EXPECT_EQ(Tree.WhatLeaf(Vector3T<double>(1, 2, 3)), 0u);
    ArrayT<unsigned long> Leaves;
    Tree.WhatLeaves(Leaves, BoundingBox3T<double>(Vector3T<double>(0, 0, 0), Vector3T<double>(1, 1, 1)));
    ASSERT_EQ(Leaves.Size(), 1u);
    EXPECT_EQ(Leaves[0], 0u);
    EXPECT_TRUE(Tree.IsBoxVisibleFrom(BoundingBox3T<double>(Vector3T<double>(0, 0, 0)), 0));
    // The only leaf is not solid, so the ray runs to its maximum of 5.
    EXPECT_EQ(Tree.TraceLine(Vector3T<double>(0, 0, 0), Vector3T<double>(1, 0, 0), 0.0, 5.0), 5.0);
    Tree.GetLeavesOrderedBackToFront(Leaves, Vector3T<double>(0, 0, 0));
    EXPECT_EQ(Leaves.Size(), 1u);
    Tree.DrawAmbientPass(Vector3T<double>(0, 0, 0));   // nothing to draw, nothing to break
    EXPECT_TRUE(Client.Renderer.Draws.empty());

    BspTreeNodeT Empty;   // not even a leaf
    EXPECT_EQ(Empty.TraceLine(Vector3T<double>(0, 0, 0), Vector3T<double>(1, 0, 0), 0.0, 5.0), 5.0);
    // Leaves still holds one entry from the ordering query above, and its size must be 1 after
    // this call too.
    Empty.WhatLeaves(Leaves, BoundingBox3T<double>(Vector3T<double>(0, 0, 0)));
    EXPECT_EQ(Leaves.Size(), 1u);
}

TEST_F(BspTreeNodeTest, DrawsTheVisibleChildrenNearToFar)
{
    const auto Tree = MakeDrawnTree();
    const Vector3T<double> Eye(50, 0, 0);

    // Leaves far to near: 2 (not visible), 1, 0. Collected opaque B, A, R; translucent C; D is
    // seen from behind; B lies in two leaves and is drawn once.
    DrawAmbient(*Tree, Eye);
    // Leaves are gathered far to near and the opaque list is drawn in reverse, so B, A, R comes
    // out as R, A, B.
    EXPECT_EQ(TakeDraws(*Tree), (Names{ "R", "A", "B" }));
    Tree->DrawTranslucentPass(Eye);
    EXPECT_EQ(TakeDraws(*Tree), (Names{ "C" }));

    // From inside the face's plane the face is drawn.
    DrawAmbient(*Tree, Vector3T<double>(100, 0, 0));
    EXPECT_EQ(TakeDraws(*Tree), (Names{ "R", "A", "B" }));

    // From the solid leaf only its own face.
    DrawAmbient(*Tree, Vector3T<double>(-140, 0, 0));
    EXPECT_EQ(TakeDraws(*Tree), (Names{ "E" }));
    // Eye is back in leaf 0, from where C would be visible, yet nothing is drawn: this pass uses
    // the list of the last ambient pass, which was made from the solid leaf.
    Tree->DrawTranslucentPass(Eye);
    EXPECT_EQ(TakeDraws(*Tree), Names{});

    // Without the PVS the solid leaf's face is drawn from leaf 0 as well.
    const UsePVSScopeT NoPVS(false);
    DrawAmbient(*Tree, Eye);
    // E is gathered first, from the farthest leaf, and is therefore drawn last.
    EXPECT_EQ(TakeDraws(*Tree), (Names{ "R", "A", "B", "E" }));
}

TEST_F(BspTreeNodeTest, LightListsTakeWhatTheLightReaches)
{
    struct CaseT
    {
        const char*      Name;
        Vector3T<double> Eye;
        Vector3T<double> Light;
        float            Radius;
        bool             UsePVS;
        bool             DUnshadowed;
        Names            Shadows, Lit;
    };
    // Faces turned away from the light cast shadows and faces turned towards it are lit; a light
    // in the plane, as at x = 100 for A, counts as behind. With radius 40 the light at x = 50
    // misses A and B, both 50 away, but reaches R, whose box ends at x = 20. From the solid leaf
    // the ambient pass draws only E, so nothing is lit while the shadows stay. E is 200 from the
    // light, hence the radius of 250 in the last case.
    const CaseT Cases[] =
    {
        { "light in leaf 0",          { 50, 0, 0 },   { 50, 0, 0 },  200, true,  false, { "R", "D" },      { "A", "B", "R", "C" } },
        { "light in a face's plane",  { 50, 0, 0 },   { 100, 0, 0 }, 200, true,  false, { "A", "R", "D" }, { "B", "R", "C" } },
        { "faces beyond the radius",  { 50, 0, 0 },   { 50, 0, 0 },  40,  true,  false, { "R" },           { "R" } },
        { "nothing drawn, all cast",  { -140, 0, 0 }, { 50, 0, 0 },  200, true,  false, { "R", "D" },      {} },
        { "a face without shadows",   { 50, 0, 0 },   { 50, 0, 0 },  200, true,  true,  { "R" },           { "A", "B", "R", "C" } },
        { "without the PVS",          { 50, 0, 0 },   { 50, 0, 0 },  250, false, false, { "R", "D" },      { "A", "B", "R", "C", "E" } },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        const UsePVSScopeT PVS(C.UsePVS);
        const auto Tree = MakeDrawnTree();
        // Face 3 is D, the only face that casts a shadow in the first case, so R alone should
        // remain.
        if (C.DUnshadowed) Tree->FaceChildren[3]->Material = Client.Materials.GetMaterial("F/Unshadowed");

        DrawAmbient(*Tree, C.Eye);
        // The ambient pass is needed for what it finds visible; its own draws must not count as
        // shadow draws.
        Client.Renderer.Draws.clear();

        Client.Renderer.SetLightPosition(float(C.Light.x), float(C.Light.y), float(C.Light.z));
        Client.Renderer.SetLightRadius(C.Radius);
        Client.Renderer.SetCurrentRenderPass(MatSys::RendererI::StencilShadowVolumes);
        Tree->DrawShadowVolumes(C.Light, C.Radius);
        EXPECT_EQ(TakeDraws(*Tree), C.Shadows);

        Client.Renderer.SetCurrentRenderPass(MatSys::RendererI::Lighting);
        Tree->DrawLightPass(C.Eye, C.Light);
        EXPECT_EQ(TakeDraws(*Tree), C.Lit);
    }
}

TEST_F(BspTreeNodeTest, OneLightsPassesShareTheirLists)
{
    const auto Tree = MakeDrawnTree();
    const Vector3T<double> Eye(50, 0, 0);
    DrawAmbient(*Tree, Eye);
    Client.Renderer.Draws.clear();

    // The shadow pass builds the lists of the renderer's light; the light pass of the same light
    // uses them even though the renderer's light moved in between.
    Client.Renderer.SetLightPosition(50, 0, 0);
    Client.Renderer.SetLightRadius(40);
    Tree->DrawShadowVolumes(Vector3T<double>(50, 0, 0), 40);
    Client.Renderer.SetLightRadius(200);
    Tree->DrawLightPass(Eye, Vector3T<double>(50, 0, 0));
    // One R comes from each pass. Lists rebuilt for radius 200 would have added A, B and C to the
    // light pass.
    EXPECT_EQ(TakeDraws(*Tree), (Names{ "R", "R" }));

    // The next light's first pass builds new ones.
    DrawLight(*Tree, Eye, Vector3T<double>(50, 0, 0), 200);
    // The shadow pass gives R and D, the light pass the other four.
    EXPECT_EQ(TakeDraws(*Tree), (Names{ "R", "D", "A", "B", "R", "C" }));
}

TEST_F(BspTreeNodeTest, BrokenChildrenEndTheRead)
{
    std::ostringstream FaceIsATree;
    WriteCString(FaceIsATree, "BspTree");
    // One face child is announced, and a complete tree record follows in its place. The record is
    // valid in itself, so only its type can be the reason for the refusal.
    WriteUInt32(FaceIsATree, 1);
    SerializationPoolT Pool;
    std::unique_ptr<BspTreeNodeT>(MakeNestedTree())->Serialize(FaceIsATree, Pool);

    std::ostringstream UnknownOther;
    WriteCString(UnknownOther, "BspTree");
    WriteUInt32(UnknownOther, 0);
    WriteUInt32(UnknownOther, 1);
    WriteCString(UnknownOther, "Nonsense");
    // Some bytes follow the unknown type name, so that the data does not end right behind it.
    UnknownOther << std::string(16, '\0');

    struct CaseT { const char* Name; std::string Bytes; const char* Output; };
    const CaseT Cases[] =
    {
        { "a face child that is no face", FaceIsATree.str(),  "Could not read scene graph face node!\n" },
        { "an unknown other child",       UnknownOther.str(), "Could not read scene graph node!" },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        const CapturedReadT R = ReadBack(C.Bytes);
        EXPECT_EQ(R.Node, nullptr);
        // A child of the wrong or an unknown type gives no node and a message instead of an
        // exception. The text is compared exactly, including the line break that only the first
        // message has.
        EXPECT_EQ(R.Output, C.Output);
    }
}

TEST_F(BspTreeNodeTest, IndicesOutOfRangeFailTheLoad)
{
    struct CaseT { const char* Name; std::function<void(BspTreeNodeT&)> Break; };
    // Most cases use the first index past the end: 3 leaves, 2 nodes, 5 faces, 1 other child and
    // 17 draw vertices. The two cases with a node as its own child or the root as a child stay in
    // range but form a loop, in which a walk down the tree would never reach a leaf.
    const CaseT Cases[] =
    {
        { "leaf beyond the leaves",       [](BspTreeNodeT& T) { T.Nodes[1].BackChild = 3; } },
        { "node beyond the nodes",        [](BspTreeNodeT& T) { T.Nodes[0].BackChild = 2; } },
        { "a node its own child",         [](BspTreeNodeT& T) { T.Nodes[1].BackIsLeaf = false; T.Nodes[1].BackChild = 1; } },
        { "the root as a child",          [](BspTreeNodeT& T) { T.Nodes[1].FrontIsLeaf = false; T.Nodes[1].FrontChild = 0; } },
        { "face beyond the faces",        [](BspTreeNodeT& T) { T.Leaves[2].FaceChildrenSet[0] = 5; } },
        { "other child beyond them",      [](BspTreeNodeT& T) { T.Leaves[0].OtherChildrenSet[0] = 1; } },
        { "draw vertex beyond them",      [](BspTreeNodeT& T) { T.FaceChildren[4]->DrawIndices[2] = 17; } },
        { "no leaves at all",             [](BspTreeNodeT& T) { T.Nodes.Clear(); T.Leaves.Clear(); T.PVS.Clear(); } },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // Each case damages a fresh tree, so no fault carries over into the next one.
        const auto Tree = MakeTree(MakeNestedTree());
        C.Break(*Tree);
        EXPECT_THROW(ReadBack(Written(*Tree)), LoadErrorT);
    }

    // A chain of nested trees deeper than any world has.
    std::string Nested = Written(*std::unique_ptr<BspTreeNodeT>(MakeNestedTree()));
    // Each round wraps the record so far as the only other child of a new tree. The fields are
    // written by hand in the order of the tree's record, so this loop has to follow any change to
    // that format.
    for (int i = 0; i < 70; i++)
    {
        std::ostringstream Out;
        WriteCString(Out, "BspTree");
        WriteUInt32(Out, 0);
        WriteUInt32(Out, 1);
        Out << Nested;
        WriteUInt32(Out, 0);   // no draw vertices, no inner nodes
        WriteUInt32(Out, 0);
        WriteUInt32(Out, 1);   // one empty leaf and its PVS word
        // Three empty sets, then the six numbers of the box and the flag that marks an inner leaf.
        for (int k = 0; k < 3; k++) WriteUInt32(Out, 0);
        for (int k = 0; k < 6; k++) WriteDouble(Out, 0.0);
        WriteUInt8(Out, 1);
        WriteUInt32(Out, 1);
        Nested = Out.str();
        // Round 50 has 51 wrappers around the innermost tree, 52 levels in all, and must load.
        // After the last round there are 71 levels, which must be refused, so the depth limit has
        // to lie between the two.
        if (i == 50) { EXPECT_NE(ReadBack(Nested).Node, nullptr); }   // deep, but not too deep
    }
    EXPECT_THROW(ReadBack(Nested), LoadErrorT);
}

TEST_F(BspTreeNodeTest, ARecordCutShortNeverReadsATree)
{
    const std::string Good = Written(*MakeTree(MakeNestedTree()));
    // Starting at 8 keeps the type name and its zero whole, so every cut falls within the tree's
    // own data. The full length is left out because that record is valid.
    for (std::size_t Length = 8; Length < Good.size(); Length++)
    {
        SCOPED_TRACE(Length);
        // Depending on where the cut falls, the read may return no node or throw a LoadErrorT.
        // Both are accepted; a tree built from partial data, or another exception, fails the test.
        try
        {
            EXPECT_EQ(ReadBack(Good.substr(0, Length)).Node, nullptr);
        }
        catch (const LoadErrorT&) {}
    }
}
