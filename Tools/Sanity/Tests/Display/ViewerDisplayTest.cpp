/*
 * Builds a small box room from map text, loads it as a world and checks that the viewer draws
 * something at the centre of its window. The data goes from map source to world bytes in memory,
 * then through a temporary file into WorldT, so the builder and the loader are exercised as well.
 * It needs an X display and is skipped without one.
 */
#include "Viewer.hpp"

#include "World/Builder/BoxRoomBuilder.hpp"
#include "World/Tests/WorldTestSupport.hpp"
#include "World/World.hpp"

#include "Core/Testing/ScopedOverride.hpp"
#include "Core/Testing/TempDir.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "Window/SingleOpenGLWindow.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using namespace zn;

// The viewer at the player start of a box room sees the room's faces in their colours.
TEST(ViewerDisplayTest, DrawsTheFacesAroundTheViewer)
{
    // An empty DISPLAY is treated like an unset one.
    const char* Display = std::getenv("DISPLAY");
    if (!Display || !*Display) GTEST_SKIP() << "no X display";

    TempDirT             Temp;
    MaterialManagerImplT Materials;
    Materials.RegisterMaterialScript(Temp.Write("Test.zmat", "Test/Wall { lightmap $lightmap }\n"), "");
    // Materials is declared first, so it outlives the override that makes it global.
    const ScopedOverrideT<MaterialManagerI*> Global(MaterialManager, &Materials);

    const std::string Map = "{ \"classname\" \"worldspawn\"\n"
        + WorldTesting::RoomBrushes(Vector3T<double>(0, 0, 0), Vector3T<double>(200, 200, 100), 8, "Test/Wall", "Test/Wall")
        + "}\n{ \"classname\" \"info_player_start\" \"origin\" \"100 100 50\" }\n";
    std::ostringstream Bytes;
    WorldBuilder::BuildBoxRoomWorld(WorldBuilder::ReadMapSourceFile(Temp.Write("Room.zmap", Map)), Bytes);
    const WorldT World(Temp.Write("Room.zw", Bytes.str()).c_str(), nullptr);

    Sanity::WorldViewerT Viewer(World);
    // A null result means success; the assertion stops the test before the window is used.
    ASSERT_EQ(Viewer.Open(), nullptr);
    EXPECT_EQ(SingleOpenGLWindow->GetTitle(), "Simple World Viewer");
    EXPECT_TRUE(Viewer.RunFrame());
    EXPECT_TRUE(Viewer.RunFrame());

    unsigned Width = 0, Height = 0;
    const uint32_t* Pixels = SingleOpenGLWindow->GetFrameBuffer(Width, Height);
    ASSERT_NE(Pixels, nullptr);
    // Row times width plus column: at 640 x 480 that is 240 * 640 + 320 = 153920. The value is
    // copied before Close, so the check below does not depend on the buffer afterwards.
    const uint32_t Centre = Pixels[(Height / 2) * Width + Width / 2];
    Viewer.Close();

    // Some face of the room fills the middle of the view: not the black of the cleared screen.
    EXPECT_NE(Centre & 0x00FFFFFFu, 0u);
}
