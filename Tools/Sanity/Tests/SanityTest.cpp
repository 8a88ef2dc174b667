/*
 * Runs the console tool inside the test process and compares the text it prints and the exit code
 * it returns. The fixture lays out a small game directory, builds a box room into it and starts
 * the tool there with captured output and prepared key presses. One test writes a world with known
 * faults by hand, two use the demo world of the source tree, and the last feeds keys to the
 * viewer's state without opening a window.
 */
#include "SanityRun.hpp"
#include "Viewer.hpp"

#include "World/Builder/BoxRoomBuilder.hpp"
#include "World/Builder/WorldFileWriter.hpp"
#include "World/Tests/WorldTestSupport.hpp"
#include "World/World.hpp"
#include "World/WorldFile.hpp"

#include "SceneGraph/BspTreeNode.hpp"

#include "Core/Testing/ScopedOverride.hpp"
#include "Core/Testing/TempDir.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

using namespace zn;
using SceneGraph::BspTreeNodeT;

namespace
{
    // Keys typed at the console, one per read; 0 once they are used up.
    std::string Keys;
    // Each call takes one character from the front: with Keys at "nx" the first read gives 'n',
    // the second 'x' and the third 0.
    int ReadKey()
    {
        if (Keys.empty()) return 0;
        const int c = Keys[0];
        Keys.erase(0, 1);
        return c;
    }

    // A game directory with the test materials below a fresh directory, which is also the
    // working directory while the tool runs.
    class SanityTest : public testing::Test
    {
    protected:
        SanityTest()
        {
            Temp.Write("Games/G/Materials/Test.zmat", "Test/Wall { lightmap $lightmap }\nTest/Floor { lightmap $lightmap }\n");
        }

        // The box room of the world tests, built into Games/G/Worlds/Room.zw.
        std::string BuildRoom()
        {
            MaterialManagerImplT Materials;
            Materials.RegisterMaterialScript(Temp / "Games/G/Materials/Test.zmat", "");
            // Declared after Materials, so that it is destroyed first: the global pointer gets its
            // old value back before the manager it points to is gone.
            const ScopedOverrideT<MaterialManagerI*> Global(MaterialManager, &Materials);

            const std::string Map = "{ \"classname\" \"worldspawn\"\n"
                + WorldTesting::RoomBrushes(Vector3T<double>(0, 0, 0), Vector3T<double>(200, 100, 80), 8, "Test/Wall", "Test/Floor")
                + "}\n{ \"classname\" \"info_player_start\" \"origin\" \"100 50 20\" }\n";

            std::ostringstream Out;
            WorldBuilder::BuildBoxRoomWorld(WorldBuilder::ReadMapSourceFile(Temp.Write("Room.zmap", Map)), Out);
            Temp.Write("Games/G/Worlds/Room.zw", Out.str());
            // Relative to the test's directory, where Run starts the tool by default, so the tool
            // prints this very name.
            return "Games/G/Worlds/Room.zw";
        }

        // The tool's output for the arguments after the program name, and its exit code in ExitCode;
        // from WorkDir (below the test's directory) when given.
        std::string Run(const std::vector<std::string>& Args, const std::string& TypedKeys = "", const std::string& WorkDir = "")
        {
            std::vector<const char*> ArgV = { "ZnSanity" };
            for (const std::string& Arg : Args) ArgV.push_back(Arg.c_str());

            Keys = TypedKeys;
            const std::filesystem::path Previous = std::filesystem::current_path();
            // The working directory belongs to the whole process, so it is put back after the run;
            // otherwise later tests would start in a directory that belongs to this one.
            std::filesystem::current_path(Temp.Path() / WorkDir);

            MaterialManagerImplT Materials;
            testing::internal::CaptureStdout();
            ExitCode = Sanity::RunSanity(int(ArgV.size()), ArgV.data(), Materials, ReadKey);
            std::fflush(stdout);
            std::istringstream Captured(testing::internal::GetCapturedStdout());

            std::filesystem::current_path(Previous);

            // The game's texture archives are not in the test's directory.
            std::string Output, Line;
            // Rebuilding the text line by line puts a newline behind the last line even if the
            // tool printed none, so the expected texts end in one.
            while (std::getline(Captured, Line))
                if (Line.rfind("Warning: Failed to open ZIP archive", 0) != 0) Output += Line + "\n";
            return Output;
        }

        static bool Contains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

        TempDirT Temp;
        int      ExitCode = -1;
    };

    const std::string Usage =
        "\nUSAGE:\n"
        "ZnSanity WorldName                    for normal operation\n"
        "ZnSanity WorldName -ListTexNames      list texture names  (OBSOLETE!!)\n"
        "ZnSanity WorldName -GetSkyName        print sky name      (OBSOLETE!!)\n"
        "ZnSanity WorldName -GetTerrainMaps    print terrain map names\n"
        "ZnSanity WorldName -ExportLightMaps   export lightmaps to BMP files\n"
        "ZnSanity WorldName -ExportPVS         export PVS (to stdout)\n"
        "ZnSanity WorldName -PrintMatCounts    print material usage counts\n"
        "ZnSanity WorldName -ViewWorld         simple OpenGL world viewer\n"
        "\nExit codes: 0 done (the tests found no faults), 1 wrong usage or unsupported switch,\n"
        "2 no materials found, 3 the world could not be loaded, 4 the tests found faults,\n"
        "5 a lightmap file could not be written or the viewer's window could not open.\n";

    // The cases are too few arguments, too many, an unknown switch and a known but unsupported
    // one. The last is spelled in mixed case and still gets its own answer instead of the usage,
    // so switches are matched regardless of case.
    TEST_F(SanityTest, WrongArgumentsAndUnknownSwitchesShowTheUsageAndEndWith1)
    {
        const std::string World = BuildRoom();
        const struct { std::vector<std::string> Args; std::string Output; } Cases[] = {
            { {}, Usage },
            { { "a", "b", "c" }, Usage },
            { { World, "-Nonsense" }, Usage },
            { { World, "-gettERRainMaps" }, "NOT SUPPORTED!\n" },
        };
        for (const auto& Case : Cases)
        {
            EXPECT_EQ(Run(Case.Args), Case.Output) << Case.Args.size();
            EXPECT_EQ(ExitCode, 1) << Case.Args.size();
        }
    }

    TEST_F(SanityTest, LoadErrorsAndMissingMaterialsEndTheRunWithTheirCodes)
    {
        BuildRoom();
        EXPECT_EQ(Run({ "Games/G/Worlds/Missing.zw", "-ExportPVS" }),
                  "\nFATAL ERROR: Unable to open Zenthra world file.\nProgram aborted.\n\n");
        EXPECT_EQ(ExitCode, 3);

        // Games/Nope has neither materials nor a world. Code 2 rather than 3 shows that the
        // materials are looked for before the world is opened.
        EXPECT_EQ(Run({ "Games/Nope/Worlds/Room.zw", "-ExportPVS" }),
                  "\nNo materials found in scripts in \"Games/Nope/Worlds/../Materials\".\nNo materials found.\n\n" + Usage);
        EXPECT_EQ(ExitCode, 2);
    }

    // A bare name, from the world's own folder, also when that folder is reached through a link:
    // the game folder is the parent of the folder that the world file really lies in.
    TEST_F(SanityTest, ABareWorldNameFindsTheGameFolderFromItsRealPath)
    {
        BuildRoom();
        // Taken by its text, the parent of Linked is the test's directory, which has no Materials
        // folder; the run from there succeeds only if the link is resolved first.
        std::filesystem::create_directory_symlink(Temp / "Games/G/Worlds", Temp / "Linked");
        const std::string Real = std::filesystem::canonical(Temp.Path()).string() + "/Games/G";
        for (const char* WorkDir : { "Games/G/Worlds", "Linked" })
        {
            const std::string Output = Run({ "Room.zw", "-ExportPVS" }, "", WorkDir);
            EXPECT_EQ(ExitCode, 0) << WorkDir << ": " << Output;
            EXPECT_NE(Output.find("    3:     3 \n"), std::string::npos) << WorkDir << ": " << Output;
        }

        std::filesystem::remove_all(Temp / "Games/G/Materials");
        EXPECT_EQ(Run({ "Room.zw", "-ExportPVS" }, "", "Linked"),
                  "\nNo materials found in scripts in \"" + Real + "/Materials\".\nNo materials found.\n\n" + Usage);
    }

    // Six nodes in a binary tree make 7 leaves. With a maximum depth of 6 the nodes form a chain,
    // with leaves at depths 1, 2, 3, 4, 5, 6 and 6: 27 / 7 = 3.86, printed as 3. The PVS needs 7 *
    // 7 = 49 bits, which whole words round up to 8 bytes.
    TEST_F(SanityTest, NormalRunPrintsTheSummaryAndTheThreeTests)
    {
        const std::string Output = Run({ BuildRoom() }, "y");
        // The portal warning expected below is printed in this run too, so it does not count as a
        // fault for the exit code.
        EXPECT_EQ(ExitCode, 0) << "the room has no faults";

        for (const char* Line : { "Zenthra Paranoia Tool, Version 02 (", "Loading world Games/G/Worlds/Room.zw...\n\n",
                                  "Faces         :      6\n", "Nodes         :      6\n", "Leaves        :      7\n",
                                  "Leaf count         :      7\n", "Maximum tree depth :      6\n", "Minimum tree depth :      1\n",
                                  "Average tree depth :      3\n", "PVS size (bytes)         :            8\n",
                                  "PVS checksum             :            1\n",
                                  "LightMapMan.Bitmaps      :            1  (at 256x256, PatchSize 200.00)\n",
                                  "SHL Representatives      :            0  (NO compression)\n",
                                  "Face    0, MatName 'Test/", "\n1. Validity of face and portal polygons:\nDone.",
                                  "\n2. PVS integrity:\nDone.", "WARNING: NOT SO MANY PORTALS!?!\n",
                                  "--- All tests are completed! Press any key to leave. ---\n" })
            EXPECT_TRUE(Contains(Output, Line)) << Line;

        // The typed key decides whether the faces are listed with their materials: y above, n
        // here.
        EXPECT_FALSE(Contains(Run({ BuildRoom() }, "n"), "MatName"));
    }

    // The areas can be checked by hand with a world unit of 25.4 mm. The walls have 2 * 200 * 80 +
    // 2 * 100 * 80 = 48000 square units, which times 0.0254 squared is 30.97; floor and ceiling
    // have 2 * 200 * 100 = 40000, which gives 25.81.
    TEST_F(SanityTest, ExportsThePVSAndCountsTheMaterials)
    {
        const std::string World = BuildRoom();

        EXPECT_EQ(Run({ World, "-exportpvs" }), "    0: \n    1: \n    2: \n    3:     3 \n    4: \n    5: \n    6: \n");   // only the room sees
        EXPECT_EQ(Run({ "Games\\G\\Worlds\\Room.zw", "-exportpvs" }), Run({ World, "-exportpvs" }));   // typed backslashes separate too

        // Walls first (the room's first face), then floor and ceiling; areas in square metres.
        EXPECT_EQ(Run({ World, "-PrintMatCounts" }),
                  "Counts and areas for faces...\n    4        30.97 Test/Wall\n    2        25.81 Test/Floor\nTotal: 6\n\n"
                  "Total: 0\n\n"
                  "Counts and areas for faces...\n    4 Test/Wall\n    2 Test/Floor\nTotal: 6\n\n");
    }

    TEST_F(SanityTest, ExportsEachLightMapSheetAsAFile)
    {
        EXPECT_EQ(Run({ BuildRoom(), "-ExportLightMaps" }), "LM_Room_00\n");
        EXPECT_EQ(ExitCode, 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(Temp / "LM_Room_00.png"));

        // A sheet whose file cannot be written says so.
        std::filesystem::remove(Temp / "LM_Room_00.png");
        // A directory in the file's place makes the write fail for any user, while file
        // permissions would not stop an administrator.
        std::filesystem::create_directory(Temp / "LM_Room_00.png");
        EXPECT_EQ(Run({ BuildRoom(), "-ExportLightMaps" }), "LM_Room_00\nCould not write \"LM_Room_00.png\".\n");
        EXPECT_EQ(ExitCode, 5);
    }

    // Three leaves: 0 (inner) sees 2 (outer), but not the other way round; leaf 0 has two portals.
    TEST_F(SanityTest, PVSAndPortalTestsReportWhatTheyFind)
    {
        MaterialManagerImplT Materials;
        const ScopedOverrideT<MaterialManagerI*> Global(MaterialManager, &Materials);

        BspTreeNodeT Tree;
        // Node 0 splits off leaf 0 and leads on to node 1, which ends in leaves 1 and 2; the two
        // flags say whether a child number means a leaf.
        Tree.Nodes.PushBack(BspTreeNodeT::NodeT{ Plane3T<double>(Vector3T<double>(1, 0, 0), 0.0), 0, 1, true, false });
        Tree.Nodes.PushBack(BspTreeNodeT::NodeT{ Plane3T<double>(Vector3T<double>(0, 1, 0), 0.0), 1, 2, true, true });
        for (int i = 0; i < 3; i++)
        {
            BspTreeNodeT::LeafT Leaf;
            Leaf.IsInnerLeaf = i < 2;
            Tree.Leaves.PushBack(Leaf);
        }
        // Two squares in the plane x = 0, the larger first: area 400 for portal 0 and 100 for
        // portal 1. The tool lists them by growing area, so portal 1 is expected on top.
        for (double Size : { 20.0, 10.0 })
        {
            Polygon3T<double> Portal;
            Portal.Plane = Plane3T<double>(Vector3T<double>(1, 0, 0), 0.0);
            Portal.Vertices.PushBack(Vector3T<double>(0, 0, 0));
            Portal.Vertices.PushBack(Vector3T<double>(0, 0, Size));
            Portal.Vertices.PushBack(Vector3T<double>(0, Size, Size));
            Portal.Vertices.PushBack(Vector3T<double>(0, Size, 0));
            Tree.Leaves[0].PortalSet.PushBack(Portal);
        }
        // One bit for each pair of leaves, at position from * 3 + to: bit 4 is 1 * 3 + 1. Bit 2 (0
        // to 2) is set while bit 6 (2 to 0) is clear, which is the one-way view the test expects
        // to be reported.
        Tree.PVS.PushBack((1u << 0) | (1u << 2) | (1u << 4));   // 0 sees 0 and 2, 1 sees 1

        // The built room passes the tests, so this world is put together section by section.
        // Terrains, collision model, player starts and lights are empty but still written, to make
        // a whole file that loads, as exit code 4 instead of 3 shows.
        std::ostringstream Out;
        WorldBuilder::WorldFileWriterT Writer(Out);
        Writer.WriteHeader(WorldFile::Version);
        Writer.WriteSettings(200.0f, 0, 200.0f, 0);
        Writer.WriteTerrains(ArrayT<WorldBuilder::TerrainRecordT>());
        Writer.WriteNode(Tree);
        Writer.WriteCollisionModel(MapSourceEntityT());
        Writer.WritePlayerStarts(ArrayT<PlayerStartT>());
        Writer.WritePointLights(ArrayT<PointLightT>());
        Writer.WriteCount(0);
        Temp.Write("Games/G/Worlds/Three.zw", Out.str());

        const std::string Output = Run({ "Games/G/Worlds/Three.zw" });
        EXPECT_EQ(ExitCode, 4) << "the tests found faults";
        EXPECT_TRUE(Contains(Output, "\n2. PVS integrity:\n"
                                     "WARNING: Can see from    0 to    2, but not vice versa!\n"
                                     "WARNING: Can see from    0 to    2, but    0 is \"inner\", and    2 is \"outer\"!\n"
                                     "Done."));
        EXPECT_TRUE(Contains(Output, " 1, L#    0, P#  1, Vertex0 (     0.00      0.00      0.00), Area:     100.00\n"
                                     " 2, L#    0, P#  0, Vertex0 (     0.00      0.00      0.00), Area:     400.00\n"
                                     "WARNING: NOT SO MANY PORTALS!?!\n"));
    }

    // The demo world, from the engine's run directory as the tool is meant to run.
    // The demo world through the tool as it is run on it: the summary and the three tests find
    // nothing wrong, and the materials of its walls, floors and sky are counted.
    std::string RunOnShowpiece(const char* Switch)
    {
        const std::filesystem::path Previous = std::filesystem::current_path();
        std::filesystem::current_path(std::string(ZN_SOURCE_DIR) + "/Zenthra");

        std::vector<const char*> ArgV = { "ZnSanity", "Games/Fraymark/Worlds/Showpiece.zw" };
        if (Switch) ArgV.push_back(Switch);
        MaterialManagerImplT Materials;
        Keys = "nxxxx";
        testing::internal::CaptureStdout();
        // The exit code is checked here for both tests. It has to be an EXPECT: an ASSERT returns
        // without a value, which does not compile in a function that returns a string.
        EXPECT_EQ(Sanity::RunSanity(int(ArgV.size()), ArgV.data(), Materials, ReadKey), 0);
        // Not filtered as in Run: a warning about an archive that fails to open stays in the text
        // and fails the first test below.
        const std::string Output = testing::internal::GetCapturedStdout();
        std::filesystem::current_path(Previous);
        return Output;
    }

    TEST(SanityDemoWorldTest, TheShowpiecePassesEveryTest)
    {
        const std::string Output = RunOnShowpiece(nullptr);
        // The sight warnings are searched by their longer text, since the portal warning in the
        // same capitals is also printed for a world without faults, such as the box room.
        for (const char* Bad : { "Warning", "WARNING: Can see", "INVALID", "non-empty", "FATAL" })
            EXPECT_EQ(Output.find(Bad), std::string::npos) << Bad << "\n" << Output;
        EXPECT_NE(Output.find("--- All tests are completed!"), std::string::npos) << Output;
    }

    TEST(SanityDemoWorldTest, CountsTheShowpieceMaterials)
    {
        const std::string Output = RunOnShowpiece("-PrintMatCounts");
        for (const char* Name : { " Textures/Showpiece/Floor\n", " Textures/Showpiece/Wall\n", " Textures/SkyDomes/Dusk\n" })
            EXPECT_NE(Output.find(Name), std::string::npos) << Name << Output;
        EXPECT_NE(Output.find("\n\nTotal: 0\n\n"), std::string::npos) << Output;
    }

    TEST(SanityViewerTest, KeysSelectLeavesAndChangeTheSpeed)
    {
        BspTreeNodeT Tree;
        for (int i = 0; i < 3; i++) Tree.Leaves.PushBack(BspTreeNodeT::LeafT());

        Sanity::ViewerStateT State;
        testing::internal::CaptureStdout();
        Sanity::HandleViewerKey(State, 24, false, Tree);   // O from beyond the leaves: leaf 0
        EXPECT_EQ(State.DrawLeafNr, 0u);
        Sanity::HandleViewerKey(State, 24, true, Tree);    // Shift+O from 0: the last leaf
        EXPECT_EQ(State.DrawLeafNr, 2u);
        Sanity::HandleViewerKey(State, 24, false, Tree);   // O on the last leaf: leaf 0
        EXPECT_EQ(State.DrawLeafNr, 0u);
        // Scan code 78 is the keypad's plus: the speed goes from 100 to 200, which the movement at
        // the end of the test builds on.
        Sanity::HandleViewerKey(State, 78, false, Tree);
        EXPECT_EQ(State.Speed, 200.0);
        Sanity::HandleViewerKey(State, 1, false, Tree);
        EXPECT_TRUE(State.Quit);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "DrawLeafNr==0\nDrawLeafNr==2\nDrawLeafNr==0\nMovement speed doubled.\n");

        // Indexed by scan code, so it has to reach past 211, the highest code MoveViewer reads.
        bool Down[0x180] = {};
        Down[17] = true;   // W: forwards along the heading 0, which is +y
        // sin 0 = 0 and cos 0 = 1, so one frame at speed 200 moves the position by (0, 200, 0).
        Sanity::MoveViewer(State, Down);
        EXPECT_NEAR(State.Position.y, 200.0, 1e-9);
        EXPECT_NEAR(State.Position.x, 0.0, 1e-9);
    }
}
