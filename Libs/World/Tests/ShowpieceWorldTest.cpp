#include "World/Builder/BoxRoomBuilder.hpp"
#include "World/World.hpp"

#include "ClipSys/CollisionModelStatic.hpp"
#include "ClipSys/TraceHit.hpp"
#include "MaterialSystem/Material.hpp"
#include "SceneGraph/BspTreeNode.hpp"

#include "Core/Testing/ScopedOverride.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
    const std::string WorldsDir = std::string(ZN_SOURCE_DIR) + "/Zenthra/Games/Fraymark/Worlds/";

    std::string ReadFile(const std::string& FileName)
    {
        std::ifstream In(FileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    // The demo world that the engine loads by default, with the game's own materials.
    class ShowpieceWorldTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            const std::string GameDir = std::string(ZN_SOURCE_DIR) + "/Zenthra/Games/Fraymark";
            ASSERT_GT(Materials.RegisterMaterialScriptsInDir(GameDir + "/Materials", GameDir + "/").Size(), 0u);
        }

        MaterialManagerImplT                 Materials;
        zn::ScopedOverrideT<MaterialManagerI*> Global{ MaterialManager, &Materials };
    };

    TEST_F(ShowpieceWorldTest, LoadsWithItsPlayerStartInsideTheRoom)
    {
        const WorldT World((WorldsDir + "Showpiece.zw").c_str(), nullptr);

        ASSERT_EQ(World.InfoPlayerStarts.Size(), 1u);
        ASSERT_NE(World.BspTree, nullptr);
        EXPECT_EQ(World.BspTree->FaceChildren.Size(), 6u);

        const unsigned long Leaf = World.BspTree->WhatLeaf(World.InfoPlayerStarts[0].Origin);
        EXPECT_TRUE(World.BspTree->Leaves[Leaf].IsInnerLeaf);
        EXPECT_GT(World.LightMapMan.Bitmaps.Size(), 0u);
    }

    TEST_F(ShowpieceWorldTest, PlayerStartsInTheOpenAboveTheFloor)
    {
        const WorldT World((WorldsDir + "Showpiece.zw").c_str(), nullptr);
        ASSERT_NE(World.CollModel, nullptr);
        ASSERT_EQ(World.InfoPlayerStarts.Size(), 1u);
        const Vector3T<double> Start = World.InfoPlayerStarts[0].Origin;
        ASSERT_GT(Start.z, 0.0);

        EXPECT_EQ(World.CollModel->ContentsAt(Start, 0, MaterialT::Clip_Players), 0u);

        // The floor's top is the plane z = 0.
        zn::ClipSys::TraceHitT Hit;
        World.CollModel->TraceRay(Start, Vector3T<double>(0, 0, -100000), MaterialT::Clip_Players, Hit);
        EXPECT_NEAR(Hit.Fraction, (Start.z - 1.0 / 32) / 100000, 1e-12);
        EXPECT_EQ(Hit.ImpactNormal, Vector3T<double>(0, 0, 1));
        EXPECT_FALSE(Hit.StartSolid);
    }

    // The committed world is what its map source file builds to now.
    TEST_F(ShowpieceWorldTest, IsUpToDateWithItsMapSourceFile)
    {
        std::ostringstream Built;
        zn::WorldBuilder::BuildBoxRoomWorld(zn::WorldBuilder::ReadMapSourceFile(WorldsDir + "Showpiece.zmap"), Built);
        EXPECT_TRUE(Built.str() == ReadFile(WorldsDir + "Showpiece.zw")) << "run Zenthra/Games/Fraymark/Worlds/BuildWorlds.sh";
    }
}
