// The client world on the demo world file, drawn with the recording renderer.
#include "Client/ClientWorld.hpp"
#include "Client/WorldFileClientLoader.hpp"

#include "Both/Tests/TestGame.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"

#include <gtest/gtest.h>

namespace
{
    // The path starts at the source directory given by the build, so the tests do not depend on
    // the working directory.
    const std::string GameDir = std::string(ZN_SOURCE_DIR) + "/Zenthra/Games/Fraymark";

    class WorldFileClientLoaderTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp keeps the test body from running, so no world is loaded
            // without materials.
            ASSERT_GT(Materials.RegisterMaterialScriptsInDir(GameDir + "/Materials", GameDir + "/").Size(), 0u);
        }

        // The order of these members matters: each object comes before the override that points a
        // global at it. Destruction runs backwards, so the global is restored before its object
        // goes away.
        MaterialManagerImplT                            Materials;
        zn::ScopedOverrideT<MaterialManagerI*>          Global{ MaterialManager, &Materials };
        MatSys::RecordingRendererT                      Renderer;
        MatSys::RecordingTextureMapManagerT             TexMan;
        zn::ScopedOverrideT<MatSys::RendererI*>         RendererScope{ MatSys::Renderer, &Renderer };
        zn::ScopedOverrideT<MatSys::TextureMapManagerI*> TexManScope{ MatSys::TextureMapManager, &TexMan };
        zn::Testing::TestGameScopeT                     Scope;
        zn::WorldFileClientLoaderT                      Loader;
    };
}

TEST_F(WorldFileClientLoaderTest, TheDemoWorldLoadsAndItsRoomIsDrawnFromInside)
{
    const zn::ClientWorldT World(Loader, (GameDir + "/Worlds/Showpiece.zw").c_str(), nullptr, 1);
    // Constructing the client world is enough to trigger the one preload; nothing has been drawn
    // yet.
    EXPECT_EQ(Renderer.PreloadCount, 1u);

    zn::GameSys::EntityStateBlockT Own;
    Own.Origin = Vector3T<double>(6096, 4876.8, 1700);   // above the player start
    World.Draw(0.02f, Own);

    ASSERT_FALSE(Renderer.Draws.empty());
    // The check above is needed because this loop would pass on an empty list.
    for (const MatSys::RecordedDrawT& D : Renderer.Draws) EXPECT_EQ(D.Pass, MatSys::RendererI::Ambient);
}

TEST_F(WorldFileClientLoaderTest, AFileThatIsNoWorldIsALoadErrorWithTheWorldsMessage)
{
    try
    {
        const zn::ClientWorldT World(Loader, (GameDir + "/Worlds/Showpiece.zmap").c_str(), nullptr, 1);
        // FAIL returns from the test instead of throwing, so the handler below does not swallow
        // it. An exception of another type is not caught there and fails the test as well.
        FAIL() << "loaded a map source file as a world";
    }
    catch (const zn::ClientWorldLoaderI::LoadErrorT& E)
    {
        EXPECT_STRNE(E.what(), "");
    }
}
