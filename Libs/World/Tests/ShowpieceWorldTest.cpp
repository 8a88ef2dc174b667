#include "World/Builder/BoxRoomBuilder.hpp"
#include "World/World.hpp"

#include "ClipSys/CollisionModelStatic.hpp"
#include "ClipSys/TraceHit.hpp"
#include "MaterialSystem/Material.hpp"
#include "SceneGraph/BezierPatchNode.hpp"
#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/FaceNode.hpp"
#include "SceneGraph/ModelNode.hpp"
#include "SceneGraph/PlantNode.hpp"
#include "SceneGraph/TerrainNode.hpp"

#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

using namespace zn::SceneGraph;

namespace
{
    const std::string GameDir   = std::string(ZN_SOURCE_DIR) + "/Zenthra/Games/Fraymark";
    const std::string WorldsDir = GameDir + "/Worlds/";

    std::string ReadFile(const std::string& FileName)
    {
        std::ifstream In(FileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    // The demo world that the engine loads by default, with the game's own materials.
    class ShowpieceWorldTest : public testing::Test
    {
    protected:
        // Loaded with a console of the test's own, which keeps what the loaders warn about.
        void SetUp() override
        {
            ASSERT_GT(Materials.RegisterMaterialScriptsInDir(GameDir + "/Materials", GameDir + "/").Size(), 0u);
            const zn::ScopedOverrideT<zn::ConsoleI*> Quiet(zn::Console, &Warnings);
            const std::filesystem::path Previous = std::filesystem::current_path();
            std::filesystem::current_path(std::string(ZN_SOURCE_DIR) + "/Zenthra");   // where model names start
            testing::internal::CaptureStdout();
            Loaded = std::make_unique<WorldT>((WorldsDir + "Showpiece.zw").c_str(), nullptr);
            Printed = testing::internal::GetCapturedStdout();
            std::filesystem::current_path(Previous);
        }

        // The brightness (sum of the three channels, 0 .. 3) of the lightmap of the face through
        // Point that faces along Normal.
        static float LightAt(const BspTreeNodeT& Tree, const Vector3T<double>& Point, const Vector3T<double>& Normal)
        {
            for (unsigned long i = 0; i < Tree.FaceChildren.Size(); i++)
            {
                const FaceNodeT& Face = *Tree.FaceChildren[i];
                float C[3];
                if (dot(Face.Polygon.Plane.Normal, Normal) < 0.99 || std::fabs(Face.Polygon.Plane.GetDistance(Point)) > 0.5) continue;
                if (Face.GetLightMapColourNear(Point, C)) return C[0] + C[1] + C[2];
            }
            ADD_FAILURE() << "no face at " << Point.x << " " << Point.y << " " << Point.z;
            return 0.0f;
        }

        MaterialManagerImplT                   Materials;
        zn::ScopedOverrideT<MaterialManagerI*> Global{ MaterialManager, &Materials };
        zn::ConsoleStringBufferT               Warnings;
        std::string                            Printed;
        std::unique_ptr<WorldT>                Loaded;
    };

    constexpr double Unit = 25.4;   // world units per map unit
}

TEST_F(ShowpieceWorldTest, HoldsEveryKindOfNodeInTheOpen)
{
    const WorldT& World = *Loaded;
    // Every model, plant description and material is found (textures are not: the test has no
    // file system mounts).
    EXPECT_EQ(Warnings.GetBuffer().find("Model"), std::string::npos) << Warnings.GetBuffer();
    EXPECT_EQ(Printed, "");

    const BspTreeNodeT& Tree = *World.BspTree;
    EXPECT_GT(Tree.Leaves.Size(), 20u);
    EXPECT_GT(Tree.FaceChildren.Size(), 40u);
    EXPECT_GT(World.LightMapMan.Bitmaps.Size(), 0u);
    EXPECT_EQ(World.Terrains.Size(), 1u);
    EXPECT_EQ(World.PointLights.Size(), 6u);

    std::map<std::string, unsigned> Kinds;
    for (unsigned long i = 0; i < Tree.OtherChildren.Size(); i++)
    {
        const GenericNodeT* Node = Tree.OtherChildren[i];
        if      (dynamic_cast<const BezierPatchNodeT*>(Node)) Kinds["patch"]++;
        else if (dynamic_cast<const TerrainNodeT*>(Node))     Kinds["terrain"]++;
        else if (dynamic_cast<const PlantNodeT*>(Node))       Kinds["plant"]++;
        else if (dynamic_cast<const ModelNodeT*>(Node))       Kinds["model"]++;
    }
    EXPECT_EQ(Kinds, (std::map<std::string, unsigned>{ { "model", 4 }, { "patch", 2 }, { "plant", 2 }, { "terrain", 1 } }));

    // Every other child is listed in some inner leaf, every face in exactly one.
    std::vector<unsigned> FaceLists(Tree.FaceChildren.Size(), 0), OtherLists(Tree.OtherChildren.Size(), 0);
    for (unsigned long l = 0; l < Tree.Leaves.Size(); l++)
    {
        const BspTreeNodeT::LeafT& Leaf = Tree.Leaves[l];
        if (!Leaf.IsInnerLeaf)
        {
            EXPECT_EQ(Leaf.FaceChildrenSet.Size() + Leaf.OtherChildrenSet.Size() + Leaf.PortalSet.Size(), 0u) << l;
            continue;
        }
        for (unsigned long i = 0; i < Leaf.FaceChildrenSet.Size(); i++) FaceLists[Leaf.FaceChildrenSet[i]]++;
        for (unsigned long i = 0; i < Leaf.OtherChildrenSet.Size(); i++) OtherLists[Leaf.OtherChildrenSet[i]]++;
    }
    for (unsigned n : FaceLists) EXPECT_EQ(n, 1u);
    for (unsigned n : OtherLists) EXPECT_GT(n, 0u);
}

TEST_F(ShowpieceWorldTest, TheSecondRoomIsTwoBendsAwayAndOutOfTheFirstStartsSight)
{
    const WorldT& World = *Loaded;
    const BspTreeNodeT& Tree = *World.BspTree;
    ASSERT_EQ(World.InfoPlayerStarts.Size(), 2u);

    const unsigned long A = Tree.WhatLeaf(World.InfoPlayerStarts[0].Origin);
    const unsigned long D = Tree.WhatLeaf(World.InfoPlayerStarts[1].Origin);
    const unsigned long B = Tree.WhatLeaf(Vector3T<double>(688, 192, 40) * Unit);    // east of A, through a door
    const unsigned long C = Tree.WhatLeaf(Vector3T<double>(816, 720, 200) * Unit);   // the courtyard, north of B
    for (const unsigned long Leaf : { A, B, C, D }) EXPECT_TRUE(Tree.Leaves[Leaf].IsInnerLeaf) << Leaf;
    EXPECT_EQ(std::set<unsigned long>({ A, B, C, D }).size(), 4u);

    EXPECT_TRUE(Tree.IsInPVS(A, A));
    EXPECT_TRUE(Tree.IsInPVS(B, A));
    EXPECT_TRUE(Tree.IsInPVS(C, A));    // one bend: seen through both doors
    EXPECT_FALSE(Tree.IsInPVS(D, A));   // two bends
    EXPECT_FALSE(Tree.IsInPVS(A, D));
    EXPECT_TRUE(Tree.IsInPVS(C, D));
}

// What the tree draws from each start: from the first, nothing of the second start's room,
// which lies behind two bends; from the second, its own walls.
TEST_F(ShowpieceWorldTest, TheRoomBehindTwoBendsIsNotDrawnFromTheStartRoom)
{
    const WorldT& World = *Loaded;
    MatSys::RecordingRendererT                    Renderer;
    const zn::ScopedOverrideT<MatSys::RendererI*> Install(MatSys::Renderer, &Renderer);
    World.BspTree->InitDrawing();
    Renderer.SetCurrentRenderPass(MatSys::RendererI::Ambient);

    // Draws whose centre lies in room D (0 .. 480 x 400 .. 784 map units, its walls included),
    // and all draws.
    const auto DrawsFrom = [&](const Vector3T<double>& Eye, unsigned long& All)
    {
        Renderer.Draws.clear();
        World.BspTree->DrawAmbientPass(Eye);
        All = Renderer.Draws.size();
        unsigned long InD = 0;
        for (const MatSys::RecordedDrawT& D : Renderer.Draws)
        {
            double x = 0, y = 0;
            for (unsigned long v = 0; v < D.Mesh.Vertices.Size(); v++)
            {
                x += D.Mesh.Vertices[v].Origin[0] / D.Mesh.Vertices.Size();
                y += D.Mesh.Vertices[v].Origin[1] / D.Mesh.Vertices.Size();
            }
            InD += x > -1 && x < 480 * Unit + 1 && y > 400 * Unit - 1 && y < 784 * Unit + 1;
        }
        return InD;
    };

    unsigned long FromA = 0, FromD = 0;
    EXPECT_EQ(DrawsFrom(World.InfoPlayerStarts[0].Origin, FromA), 0u);
    EXPECT_GT(DrawsFrom(World.InfoPlayerStarts[1].Origin, FromD), 4u);   // floor, ceiling, walls
    EXPECT_GT(FromA, 20u);                                               // A, B, the courtyard and the doors
}

TEST_F(ShowpieceWorldTest, TheLightsCornerIsBrightAndTheOppositeCornerDark)
{
    const WorldT& World = *Loaded;
    const BspTreeNodeT& Tree = *World.BspTree;
    const Vector3T<double> Up(0, 0, 1);

    // Room A's floor under its light (60 60), and in the south-east corner, which B's light would
    // reach if the wall between them did not shadow it.
    const float Lit  = LightAt(Tree, Vector3T<double>(60, 60, 0) * Unit, Up);
    const float Dark = LightAt(Tree, Vector3T<double>(470, 10, 0) * Unit, Up);
    EXPECT_GT(Lit, 1.5f);
    EXPECT_NEAR(Dark, 3 * 40.0f / 255.0f, 0.02f);   // the ambient light only
}

TEST_F(ShowpieceWorldTest, PlayersStartInTheOpenAboveTheFloor)
{
    const WorldT& World = *Loaded;
    ASSERT_NE(World.CollModel, nullptr);
    for (unsigned long s = 0; s < World.InfoPlayerStarts.Size(); s++)
    {
        const Vector3T<double> Start = World.InfoPlayerStarts[s].Origin;
        EXPECT_EQ(World.CollModel->ContentsAt(Start, 0, MaterialT::Clip_Players), 0u);

        // The floor's top is the plane z = 0.
        zn::ClipSys::TraceHitT Hit;
        World.CollModel->TraceRay(Start, Vector3T<double>(0, 0, -100000), MaterialT::Clip_Players, Hit);
        EXPECT_NEAR(Hit.Fraction, (Start.z - 1.0 / 32) / 100000, 1e-12);
        EXPECT_EQ(Hit.ImpactNormal, Vector3T<double>(0, 0, 1));
        EXPECT_FALSE(Hit.StartSolid);
    }

    // The courtyard's terrain is solid: a ray down onto its hill stops above the floor.
    zn::ClipSys::TraceHitT Hit;
    const Vector3T<double> Hill(720 * Unit, 790 * Unit, 300 * Unit);
    World.CollModel->TraceRay(Hill, Vector3T<double>(0, 0, -400 * Unit), MaterialT::Clip_Players, Hit);
    EXPECT_LT(Hit.Fraction, 0.99 * 300.0 / 400.0);
}

// The committed world is what its map source file builds to now.
TEST(ShowpieceSourceTest, IsUpToDateWithItsMapSourceFile)
{
    MaterialManagerImplT                   Materials;
    zn::ScopedOverrideT<MaterialManagerI*> Global{ MaterialManager, &Materials };
    ASSERT_GT(Materials.RegisterMaterialScriptsInDir(GameDir + "/Materials", GameDir + "/").Size(), 0u);

    std::ostringstream Built;
    zn::WorldBuilder::BuildBoxRoomWorld(zn::WorldBuilder::ReadMapSourceFile(WorldsDir + "Showpiece.zmap"), Built);
    EXPECT_TRUE(Built.str() == ReadFile(WorldsDir + "Showpiece.zw")) << "run Zenthra/Games/Fraymark/Worlds/BuildWorlds.sh";
}
