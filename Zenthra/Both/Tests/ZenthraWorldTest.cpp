/*
 * Runs ZenthraWorldT on a real world file and checks its loading, sharing, floor light and entity
 * calls. The fixture first puts a material manager and the test game in place, then each test
 * builds the worlds it needs. For the light, the expected colour comes from a separate search over
 * all faces of the tree, which is compared with what the world finds through its own probe.
 * Entities are made by TestGameT, so its accepted classes decide which creations succeed.
 */
#include "Both/ZenthraWorld.hpp"
#include "Both/Tests/TestGame.hpp"

#include "ClipSys/CollModelMan.hpp"
#include "ClipSys/WorldClipGrid.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/FaceNode.hpp"

#include <gtest/gtest.h>

#include <cmath>

using zn::ZenthraWorldT;

namespace
{
    const std::string GameDir       = std::string(ZN_SOURCE_DIR) + "/Zenthra/Games/Fraymark";
    const std::string ShowpieceFile = GameDir + "/Worlds/Showpiece.zw";

    // The demo world, whose first player start stands in a room of 12192 x 9753.6 x 4064 units
    // with its floor top at z = 0, read with the game's own materials.
    class ZenthraWorldTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp makes googletest skip the test body, so no world is loaded
            // without materials.
            ASSERT_GT(Materials.RegisterMaterialScriptsInDir(GameDir + "/Materials", GameDir + "/").Size(), 0u);
        }

        // The lightmap colour that the face of the world through Point gives there, or none.
        // Faces of other rooms that have Point far behind them are not asked.
        static bool FaceColourAt(const ZenthraWorldT& World, const Vector3T<double>& Point, Vector3T<float>& Colour)
        {
            const zn::SceneGraph::BspTreeNodeT& Tree = World.GetBspTree();
            for (unsigned long i = 0; i < Tree.FaceChildren.Size(); i++)
            {
                float C[3];
                // The sampled points lie 0.2 above the floor, within the 0.5 allowed on either
                // side of the plane.
                if (std::fabs(Tree.FaceChildren[i]->Polygon.Plane.GetDistance(Point)) > 0.5) continue;
                if (!Tree.FaceChildren[i]->GetLightMapColourNear(Point, C)) continue;
                Colour = Vector3T<float>(C[0], C[1], C[2]);
                return true;
            }
            return false;
        }

        // Members are destroyed in reverse order: Scope puts the previous game and interpreter
        // back first, and Materials outlives the override that holds its address.
        MaterialManagerImplT                   Materials;
        zn::ScopedOverrideT<MaterialManagerI*> Global{ MaterialManager, &Materials };
        zn::Testing::TestGameScopeT            Scope;
    };

    // Relative to the entity's origin, which LightColorBelowBox adds: the centre lies 400 below
    // the origin.
    const BoundingBox3T<double> PlayerBox(Vector3T<double>(-300, -300, -900), Vector3T<double>(300, 300, 100));
}

TEST_F(ZenthraWorldTest, LoadsTheWorldFileWithItsClipGridOnTheWorldsCollisionModel)
{
    // The manager is global and may already hold models, so the counts are compared with this one.
    // The inner block destroys the world before the last check.
    const uint32_t ModelsBefore = zn::ClipSys::CollisionManager->GetModelCount();
    {
        const ZenthraWorldT World(ShowpieceFile.c_str(), false, nullptr);

        ASSERT_EQ(World.GetPlayerStarts().Size(), 2u);
        ASSERT_NE(World.GetCollisionWorld(), nullptr);
        EXPECT_EQ(World.GetCollisionWorld()->WorldModel, World.GetCollisionModel());
        EXPECT_EQ(World.GetCollisionWorld()->Resolution, 64);
        EXPECT_EQ(zn::ClipSys::CollisionManager->GetModelCount(), ModelsBefore + 1);   // held through the manager
    }
    EXPECT_EQ(zn::ClipSys::CollisionManager->GetModelCount(), ModelsBefore);
}

TEST_F(ZenthraWorldTest, AFileThatCannotBeLoadedThrowsTheWorldsLoadError)
{
    EXPECT_THROW(ZenthraWorldT("Games/Fraymark/Worlds/NoSuchWorld.zw", false, nullptr), WorldT::LoadErrorT);
}

TEST_F(ZenthraWorldTest, AServerAndAClientWorldShareOneLoadedWorld)
{
    // Held by pointer so that it can go before Second; as plain locals they would be destroyed in
    // the reverse order.
    auto First = std::make_unique<ZenthraWorldT>(ShowpieceFile.c_str(), false, nullptr);
    const ZenthraWorldT Second(ShowpieceFile.c_str(), false, nullptr);
    EXPECT_EQ(&First->GetWorld(), &Second.GetWorld());
    const unsigned long Faces = First->GetBspTree().FaceChildren.Size();
    ASSERT_GT(Faces, 0u);

    First.reset();
    EXPECT_EQ(Second.GetBspTree().FaceChildren.Size(), Faces);   // still loaded for the other
    EXPECT_NE(Second.GetCollisionModel(), nullptr);
}

TEST_F(ZenthraWorldTest, TheLightBelowABoxIsTheFloorsLightmapColour)
{
    const ZenthraWorldT World(ShowpieceFile.c_str(), false, nullptr);
    const Vector3T<double> Start = World.GetPlayerStarts()[0].Origin;

    struct CaseT { const char* Name; Vector3T<double> Origin; Vector3T<double> Sampled; };
    // In the second case the box reaches from x = -500 to 100, so only its Max.x corners are over
    // the room. Both find the floor at the same height, and the Min.y one is kept because only a
    // higher ground replaces an earlier one.
    const CaseT Cases[] = {
        // The floor under the centre, 0.2 above its top.
        { "centre above the floor", Start, Vector3T<double>(Start.x, Start.y, 0.2) },
        // Centre inside the west wall (x < 0): the first top corner over the room, Max.x / Min.y.
        { "centre in the wall", Vector3T<double>(-200, Start.y, Start.z), Vector3T<double>(100, Start.y - 300, 0.2) },
    };
    for (const CaseT& C : Cases)
    {
        Vector3T<float> Expected;
        // Asserted, because without a face Expected would hold no sampled colour to compare with.
        ASSERT_TRUE(FaceColourAt(World, C.Sampled, Expected)) << C.Name;
        const Vector3T<float> Light = World.LightColorBelowBox(PlayerBox, C.Origin);
        EXPECT_EQ(Light, Expected) << C.Name;
        EXPECT_LT(Light.x + Light.y + Light.z, 3.0f) << C.Name;   // a real lightmap, not the fallback
    }

    EXPECT_EQ(World.LightColorBelowBox(PlayerBox, Vector3T<double>(1e5, 1e5, 1e5)), Vector3T<float>(1, 1, 1));
}

TEST_F(ZenthraWorldTest, TheGameCreatesListsAndRemovesEntities)
{
    ZenthraWorldT World(ShowpieceFile.c_str(), false, nullptr);
    zn::GameSys::GameWorldI& GameWorld = World;

    EXPECT_EQ(GameWorld.CreateEntity({ { "classname", "TestEntity" } }, 1, Vector3T<double>(1, 2, 3)), 0u);
    EXPECT_EQ(GameWorld.CreateEntity({ { "classname", "Refused" } }, 1, Vector3T<double>()), 0xFFFFFFFFu);
    EXPECT_EQ(GameWorld.CreateEntity({ { "classname", "TestEntity" } }, 1, Vector3T<double>()), 1u);

    // Kept as a reference to compare addresses below; its contents change with the next
    // ListEntityIDs call.
    const ArrayT<uint32_t>& IDs = GameWorld.ListEntityIDs();
    ASSERT_EQ(IDs.Size(), 2u);
    ASSERT_NE(GameWorld.GetGameEntity(0), nullptr);
    EXPECT_EQ(GameWorld.GetGameEntity(0)->World, &GameWorld);
    EXPECT_EQ(GameWorld.GetGameEntity(0)->State.Origin, Vector3T<double>(1, 2, 3));
    EXPECT_EQ(GameWorld.GetGameEntity(2), nullptr);

    // The remaining entity keeps its ID of 1; removal does not renumber.
    GameWorld.RemoveEntity(0);
    const ArrayT<uint32_t>& Again = GameWorld.ListEntityIDs();
    EXPECT_EQ(&Again, &IDs);   // the same array, refilled
    ASSERT_EQ(Again.Size(), 1u);
    EXPECT_EQ(Again[0], 1u);
}
