/*
 * Tests the loading of world files and the sharing of loaded worlds. Input comes from two sources:
 * map text that goes through the map reader and the box room builder, and small worlds that
 * WriteSmallWorld puts together section by section so that a single part can be wrong. Both end as
 * files in the fixture's temporary directory, which the tests load through WorldT or
 * WorldManagerT. Refusals are compared by the text of the load error, and good worlds by the
 * values that arrive in the loaded object. The fixture has to register its materials before a
 * world is built or loaded, since faces and terrains refer to them by name.
 */
#include "WorldTestSupport.hpp"

#include "World/Builder/WorldFileWriter.hpp"
#include "World/World.hpp"
#include "World/WorldManager.hpp"

#include "ClipSys/CollisionModelStatic.hpp"
#include "SceneGraph/BezierPatchNode.hpp"
#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/FaceNode.hpp"
#include "SceneGraph/Globals.hpp"
#include "SceneGraph/Stream.hpp"
#include "SceneGraph/Tests/SceneGraphTestSupport.hpp"

#include "Core/Testing/TempDir.hpp"
#include "MaterialSystem/Material.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace zn;
using namespace zn::SceneGraph;
using zn::WorldBuilder::WorldFileWriterT;

namespace
{
    // The materials, renderer and scene graph settings of a client for one test, and a
    // directory for the world files.
    class WorldTest : public testing::Test
    {
    protected:
        // The two names are the ones that MapText and the builder tests put on their brushes. A
        // name that is not added here counts as unknown, which the terrain test with
        // "Unknown/Material" relies on.
        void SetUp() override
        {
            Wall  = Scope.Materials.Add("Test/Wall", "lightmap $lightmap");
            Floor = Scope.Materials.Add("Test/Floor", "lightmap $lightmap");
        }

        // A box room 200 x 100 x 80 map units with a player start, a light and a door entity.
        std::string MapText() const
        {
            // The order of the entities matters: counted from 0, worldspawn is 0, the start 1, the
            // light 2 and the door 3, and the room test expects the door's MapFileIndex to be 3.
            // Coordinates are in map units and arrive in the world multiplied by 25.4.
            return "{\n \"classname\" \"worldspawn\"\n"
                 + WorldTesting::RoomBrushes(Vector3T<double>(0, 0, 0), Vector3T<double>(200, 100, 80), 8, "Test/Wall", "Test/Floor")
                 + "}\n"
                   "{ \"classname\" \"info_player_start\" \"origin\" \"100 50 20\" \"angles\" \"0 90 0\" }\n"
                   "{ \"classname\" \"light\" \"origin\" \"40 50 70\" \"light_radius\" \"150\" \"light_color\" \"255 200 100\" }\n"
                   "{ \"classname\" \"func_door\" \"name\" \"Door\" \"origin\" \"150 50 0\"\n"
                 + WorldTesting::BoxBrush(Vector3T<double>(140, 40, 0), Vector3T<double>(160, 60, 60), "Test/Wall")
                 + "}\n";
        }

        // Takes MapText through the reader and the builder and returns the name of the written
        // world file. Name may contain folders. The world is built in memory first, so a build
        // error leaves no half-written world file behind.
        std::string BuildWorld(const std::string& Name = "Games/G/Worlds/Test.zw")
        {
            const ArrayT<MapSourceEntityT> Entities = WorldBuilder::ReadMapSourceFile(Temp.Write("Test.zmap", MapText()));
            std::ostringstream Out;
            WorldBuilder::BuildBoxRoomWorld(Entities, Out);
            return Temp.Write(Name, Out.str());
        }

        // Reads in binary mode, so that NULs and line ends arrive unchanged. A file that cannot be
        // opened gives an empty string, not an error.
        static std::string ReadFile(const std::string& FileName)
        {
            std::ifstream In(FileName, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
        }

        // The message of the load error of the file, or "" when it loads.
        static std::string LoadError(const std::string& FileName)
        {
            // The world lives only inside the try block, so it is destroyed again before the
            // result is returned. An exception of another type is not caught here and fails the
            // calling test.
            try { WorldT World(FileName.c_str(), nullptr); }
            catch (const WorldT::LoadErrorT& E) { return E.what(); }
            return "";
        }

        Testing::ClientScopeT Scope;
        MaterialT*            Wall  = nullptr;
        MaterialT*            Floor = nullptr;
        TempDirT              Temp;
    };

    // The builder takes closed worlds of axis-aligned box brushes only, and says what is wrong
    // with any other.
    TEST_F(WorldTest, TheBuilderRefusesWhatItCannotBuild)
    {
        const std::string Room = WorldTesting::RoomBrushes(Vector3T<double>(0, 0, 0), Vector3T<double>(200, 100, 80), 8, "Test/Wall", "Test/Floor");
        const std::string Start = "{ \"classname\" \"info_player_start\" \"origin\" \"100 50 20\" }\n";
        // The first plane runs through ( 0 0 0 ), ( 0 10 0 ) and ( 10 0 10 ), that is x = z, so
        // its normal lies along no axis. The other three planes are axis-aligned; this one alone
        // makes the brush slanted.
        const std::string Slanted = "  {\n"
            "    ( 0 0 0 ) ( 0 10 0 ) ( 10 0 10 ) Test/Wall ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )\n"
            "    ( 0 0 0 ) ( 10 0 0 ) ( 0 0 10 ) Test/Wall ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )\n"
            "    ( 0 0 0 ) ( 0 0 10 ) ( 0 10 0 ) Test/Wall ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )\n"
            "    ( 0 10 0 ) ( 0 10 10 ) ( 10 10 0 ) Test/Wall ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )\n"
            "  }\n";
        // The room with its west wall standing apart from the others: it does not close the room.
        const std::string Gap = WorldTesting::BoxBrush(Vector3T<double>(-8, -8, -8), Vector3T<double>(208, 108, 0), "Test/Floor")
                              + WorldTesting::BoxBrush(Vector3T<double>(-8, -8, 80), Vector3T<double>(208, 108, 88), "Test/Floor")
                              + WorldTesting::BoxBrush(Vector3T<double>(-8, -8, 0), Vector3T<double>(0, 50, 80), "Test/Wall")
                              + WorldTesting::BoxBrush(Vector3T<double>(200, -8, 0), Vector3T<double>(208, 108, 80), "Test/Wall")
                              + WorldTesting::BoxBrush(Vector3T<double>(0, -8, 0), Vector3T<double>(200, 0, 80), "Test/Wall")
                              + WorldTesting::BoxBrush(Vector3T<double>(0, 100, 0), Vector3T<double>(200, 108, 80), "Test/Wall");

        // Each case spoils one thing. In Gap the west wall ends at y = 50 while the room runs on
        // to y = 100, so that side stays half open. The start at x = -4 lies in the west wall,
        // which fills x = -8 to 0. Error is a part of the expected message, not the whole of it.
        const struct { const char* Name; std::string Map; std::string Error; } Cases[] = {
            { "a gap in a wall", "{ \"classname\" \"worldspawn\"\n" + Gap + "}\n" + Start, "The world is not closed" },
            { "a slanted brush", "{ \"classname\" \"worldspawn\"\n" + Room + Slanted + "}\n" + Start, "is not an axis-aligned box" },
            { "start in a wall", "{ \"classname\" \"worldspawn\"\n" + Room + "}\n{ \"classname\" \"info_player_start\" \"origin\" \"-4 50 20\" }\n",
              "A player start is not in the open space" },
            { "no start", "{ \"classname\" \"worldspawn\"\n" + Room + "}\n", "The map has no info_player_start entity." },
        };
        for (const auto& C : Cases)
        {
            // Reading stays outside the try block: the maps must parse, and the refusal has to
            // come from the builder.
            const ArrayT<MapSourceEntityT> Entities = WorldBuilder::ReadMapSourceFile(Temp.Write("Bad.zmap", C.Map));
            std::ostringstream Out;
            try
            {
                WorldBuilder::BuildBoxRoomWorld(Entities, Out);
                // Reached only when the builder did not throw. ADD_FAILURE does not leave the
                // test, so the remaining cases still run.
                ADD_FAILURE() << C.Name << ": built";
            }
            catch (const WorldBuilder::BuildErrorT& E)
            {
                EXPECT_NE(std::string(E.what()).find(C.Error), std::string::npos) << C.Name << ": " << E.what();
            }
        }
    }

    TEST_F(WorldTest, BuiltRoomLoadsWithItsTreeStartsLightsAndEntities)
    {
        const WorldT World(BuildWorld().c_str(), nullptr);

        const BspTreeNodeT& Tree = *World.BspTree;
        // A box room needs one splitting plane per wall. Each split cuts a solid leaf off the
        // rest, so 6 nodes give 6 solid leaves plus the room, 7 in all. The leaf count is asserted
        // because the leaves are indexed below.
        EXPECT_EQ(Tree.FaceChildren.Size(), 6u);
        EXPECT_EQ(Tree.Nodes.Size(), 6u);
        ASSERT_EQ(Tree.Leaves.Size(), 7u);

        // The room is the one inner leaf; the walls around it are solid.
        const Vector3T<double> Inside(2540.0, 1270.0, 508.0);
        const unsigned long    Room  = Tree.WhatLeaf(Inside);
        // x = -100 lies within the west wall, which reaches from -8 * 25.4 = -203.2 to 0. The
        // point is therefore in solid space and not in the void beyond the wall.
        const unsigned long    Solid = Tree.WhatLeaf(Vector3T<double>(-100.0, 1270.0, 508.0));
        EXPECT_TRUE(Tree.Leaves[Room].IsInnerLeaf);
        EXPECT_FALSE(Tree.Leaves[Solid].IsInnerLeaf);
        EXPECT_EQ(Tree.Leaves[Room].FaceChildrenSet.Size(), 6u);
        EXPECT_TRUE(Tree.IsInPVS(Room, Room));
        EXPECT_FALSE(Tree.IsInPVS(Solid, Room));

        // Straight down from the start the floor is 508 away.
        EXPECT_NEAR(Tree.TraceLine(Inside, Vector3T<double>(0, 0, -1), 0.0, 999999.0), 508.0, 1e-6);

        ASSERT_EQ(World.InfoPlayerStarts.Size(), 1u);
        // Inside is the map's start of 100 50 20 times 25.4: 2540, 1270, 508. Its height of 508 is
        // also the distance to the floor at z = 0 that the trace above must find.
        EXPECT_EQ(World.InfoPlayerStarts[0].Origin, Inside);
        // Angles are stored as parts of a full turn of 65536: the 90 degrees of the map text
        // become 90 / 360 * 65536 = 16384.
        EXPECT_EQ(World.InfoPlayerStarts[0].Heading, 16384);

        ASSERT_EQ(World.PointLights.Size(), 1u);
        // The 150 is the light_radius of the map text. In world units it is 3810, and the fmod
        // term takes off any fraction, so a whole number is expected.
        EXPECT_EQ(World.PointLights[0].C, float(150 * 25.4 - std::fmod(150 * 25.4, 1.0)));

        ASSERT_EQ(World.GameEntities.Size(), 1u);
        const MapEntityT& Door = *World.GameEntities[0];
        EXPECT_EQ(Door.MapFileIndex, 3u);
        EXPECT_EQ(Door.Properties.at("name"), "Door");
        EXPECT_EQ(Door.Origin, Vector3T<double>(150 * 25.4, 50 * 25.4, 0.0));
        ASSERT_NE(Door.BspTree, nullptr);
        // The door's tree is not split at all: its single leaf holds everything, unlike the seven
        // leaves of the world's tree.
        EXPECT_EQ(Door.BspTree->Leaves.Size(), 1u);

        // The world's collision model is its brushes (walls 8 thick), the door's its one brush.
        ASSERT_NE(World.CollModel, nullptr);
        ASSERT_NE(Door.CollModel, nullptr);
        // The room's interior begins at 0 on all three axes, so the outer side of the 8 thick
        // walls gives a minimum of -203.2 on each of them.
        const Vector3T<double> WorldMin = World.CollModel->GetBoundingBox().Min;
        const Vector3T<double> DoorMax  = Door.CollModel->GetBoundingBox().Max;
        for (int Axis = 0; Axis < 3; Axis++) EXPECT_NEAR(WorldMin[Axis], -8 * 25.4, 1e-9);
        EXPECT_NEAR(DoorMax.x, 160 * 25.4, 1e-9);
        EXPECT_NEAR(DoorMax.z, 60 * 25.4, 1e-9);

        // The floor under the light is lit, its far corner only by the ambient light.
        const FaceNodeT* FloorFace = nullptr;
        // The floor is found by its normal, as the order of the faces is not fixed by the test. In
        // a box room one face alone points up, so it does not matter that the loop keeps the last
        // match.
        for (unsigned long i = 0; i < Tree.FaceChildren.Size(); i++)
            if (Tree.FaceChildren[i]->Polygon.Plane.Normal.z > 0.5) FloorFace = Tree.FaceChildren[i];
        ASSERT_NE(FloorFace, nullptr);
        EXPECT_EQ(FloorFace->Material, Floor);

        float Lit[3], Dark[3];
        ASSERT_TRUE(FloorFace->GetLightMapColourNear(Vector3T<double>(40 * 25.4, 50 * 25.4, 0.0), Lit));
        // The corner 199 99 is out of the light's reach: from 40 50 70 it is sqrt(159² + 49² +
        // 70²), about 180 map units away, and the radius is 150. It lies one unit inside the
        // floor's edges.
        ASSERT_TRUE(FloorFace->GetLightMapColourNear(Vector3T<double>(199 * 25.4, 99 * 25.4, 0.0), Dark));
        EXPECT_GT(Lit[0], Dark[0] + 0.3f);
        // The light's colour is 255 200 100, so its first channel must stay above its third.
        // Swapped channels would fail here.
        EXPECT_GT(Lit[0], Lit[2]);
        // The lightmaps of the six faces fit together on one sheet.
        EXPECT_EQ(World.LightMapMan.Bitmaps.Size(), 1u);
    }

    TEST_F(WorldTest, LoadsFromTheBytesInAStreamAsFromItsFile)
    {
        const std::string  Name = BuildWorld();
        std::istringstream In(ReadFile(Name));
        const WorldT       FromStream(In, Name.c_str(), nullptr);
        const WorldT       FromFile(Name.c_str(), nullptr);

        // Writing both trees out again compares nodes, leaves and faces in one step, without
        // naming the fields one by one.
        EXPECT_EQ(Testing::WriteNode(*FromStream.BspTree), Testing::WriteNode(*FromFile.BspTree));
        EXPECT_EQ(FromStream.InfoPlayerStarts.Size(), FromFile.InfoPlayerStarts.Size());
        EXPECT_EQ(FromStream.PointLights.Size(), FromFile.PointLights.Size());
        ASSERT_EQ(FromStream.GameEntities.Size(), 1u);
        EXPECT_EQ(FromStream.GameEntities[0]->Properties, FromFile.GameEntities[0]->Properties);
    }

    TEST_F(WorldTest, ProgressIsReportedInReadingOrder)
    {
        // Static, so that the lambda below can fill it without a capture. It outlives the test
        // run, which is why it is cleared before use, for instance when the tests are repeated in
        // one process.
        static std::vector<std::pair<float, std::string>> Reports;
        Reports.clear();

        const WorldT World(BuildWorld().c_str(), [](float Fraction, const char* Text) { Reports.emplace_back(Fraction, Text); });

        const std::vector<std::string> Expected = { "Opening file.", "Reading InfoPlayerStarts.", "Reading PointLights.",
                                                    "Reading Game Entities.", "World file loaded." };
        ASSERT_EQ(Reports.size(), Expected.size());
        for (std::size_t i = 0; i < Expected.size(); i++)
        {
            EXPECT_EQ(Reports[i].second, Expected[i]);
            // Equal fractions in a row are allowed, falling ones are not. Together with the checks
            // of the first and last report this keeps the progress within 0 to 1.
            if (i > 0) { EXPECT_GE(Reports[i].first, Reports[i - 1].first); }
        }
        EXPECT_EQ(Reports.front().first, 0.0f);
        EXPECT_EQ(Reports.back().first, 1.0f);
    }

    // A small world written section by section, with the knobs of the load error tests.
    struct SmallWorldT
    {
        uint16_t             Version         = 28;
        // Must hold at least 8 bytes, as WriteSmallWorld copies exactly 8 from it over the header
        // bytes that stand before the version.
        std::string          HeaderTail      = std::string(8, '\0');
        bool                 FaceAsRoot      = false;
        bool                 FaceAsEntity    = false;
        uint8_t              SHLBands        = 0;
        // The number of values should be a multiple of SHLBands squared: the count in the settings
        // is the quotient, while the values are written as they are. With 2 bands, 8 values make 8
        // / 4 = 2 representatives.
        ArrayT<float>        Representatives;
        ArrayT<WorldBuilder::TerrainRecordT> Terrains;
        bool                 EntityCollision = true;
        // The function has to write the count of the properties as well as their strings. When it
        // is empty, a count of 0 is written instead.
        std::function<void(WorldFileWriterT&)> Properties;   // writes the entity's properties
        bool                 RootWithoutLeaves = false;
        std::function<void(BspTreeNodeT&)> AddChildren;      // puts nodes into the world's tree
        uint64_t             PadTo = 0;                      // zeros after the end, as a sparse file
    };

    // Writes the sections in the loader's order and returns the bytes. LMM and SMM only serve to
    // construct the face; Material is given to it so that it can be written as a node. A new
    // section has to go in at the place where the loader reads it.
    std::string WriteSmallWorld(const SmallWorldT& W, LightMapManT& LMM, SHLMapManT& SMM, MaterialT* Material)
    {
        std::ostringstream Out;
        WorldFileWriterT   Writer(Out);

        Writer.WriteHeader(W.Version);
        // WriteHeader ends with 8 tail bytes and the 2 byte version. The stream steps back over
        // these 10, the tail is replaced, and the last seek skips the version again. Without that
        // seek the settings would overwrite the version.
        Out.seekp(-2 - 8, std::ios::cur);
        Out.write(W.HeaderTail.data(), 8);
        Out.seekp(2, std::ios::cur);

        // With 0 bands there are no coefficients, and the test for 0 in the next call avoids a
        // division by zero.
        const unsigned long Coeffs = unsigned(W.SHLBands) * W.SHLBands;
        Writer.WriteSettings(200.0f, W.SHLBands, 200.0f, Coeffs ? uint32_t(W.Representatives.Size() / Coeffs) : 0);
        Writer.WriteTerrains(W.Terrains);

        // The entity's tree: a single inner leaf without children, and one PVS entry for it. It
        // stays intact in all cases, so that the knobs for the world's own tree do not touch the
        // entity.
        BspTreeNodeT Tree;
        BspTreeNodeT::LeafT Leaf;
        Leaf.IsInnerLeaf = true;
        Tree.Leaves.PushBack(Leaf);
        Tree.PVS.PushBack(1);

        BspTreeNodeT Root;   // the world's own tree
        if (!W.RootWithoutLeaves)
        {
            Root.Leaves.PushBack(Leaf);
            Root.PVS.PushBack(1);
        }
        if (W.AddChildren) W.AddChildren(Root);

        FaceNodeT Face(LMM, SMM);
        Face.Material = Material;

        // The cast gives both branches the common type GenericNodeT; FaceNodeT and BspTreeNodeT do
        // not convert into each other. The face is a well-formed node in the wrong place, so the
        // loader must check the type of what it read.
        Writer.WriteNode(W.FaceAsRoot ? static_cast<const GenericNodeT&>(Face) : Root);
        Writer.WriteCollisionModel(MapSourceEntityT());
        Writer.WriteFloats(W.Representatives);

        ArrayT<PlayerStartT> Starts;
        // The numbers differ from each other, so that a mixed-up field order shows when they are
        // read back.
        Starts.PushBack(PlayerStartT{ Vector3T<double>(1, 2, 3), 100, 200, 300 });
        Writer.WritePlayerStarts(Starts);
        Writer.WritePointLights(ArrayT<PointLightT>());

        // The entity is written piece by piece instead of with WriteGameEntity, because root,
        // collision model and properties are changed separately. The order is index, terrains,
        // root, collision flag, collision model, origin, properties.
        Writer.WriteCount(1);
        SceneGraph::WriteUInt32(Out, 7);
        Writer.WriteTerrains(ArrayT<WorldBuilder::TerrainRecordT>());
        Writer.WriteNode(W.FaceAsEntity ? static_cast<const GenericNodeT&>(Face) : Tree);
        // The flag byte announces whether a collision model follows. After a 0 the origin comes
        // next at once, so flag and model must be written or left out together.
        SceneGraph::WriteUInt8(Out, W.EntityCollision ? 1 : 0);
        if (W.EntityCollision) Writer.WriteCollisionModel(MapSourceEntityT());
        SceneGraph::WriteRawVector3d(Out, Vector3T<double>(4, 5, 6));
        if (W.Properties) W.Properties(Writer);
        else Writer.WriteCount(0);
        return Out.str();
    }

    TEST_F(WorldTest, SmallWorldsLoadOrFailWithTheirMessage)
    {
        LightMapManT LMM;
        SHLMapManT   SMM;

        WorldBuilder::TerrainRecordT BadTerrain;
        BadTerrain.SideLength = 2;
        // Four heights match the side of 2, so the record is complete and its side length is the
        // only reason to refuse it.
        for (int i = 0; i < 4; i++) BadTerrain.Heights.PushBack(0);
        WorldBuilder::TerrainRecordT HugeTerrain;   // its heights would follow as zeros
        // Twice the square is 18446744074000500000, which is 290948384 more than 2 to the 64th. In
        // 64 bits only this remainder is left, and it is less than the 300000000 bytes that the
        // file is padded to.
        HugeTerrain.SideLength = 3037000500u;

        struct CaseT { const char* Name; std::function<void(SmallWorldT&)> Change; const char* Error; };
        // An empty Error means that the world must load. The order of the two huge terrain cases
        // counts: both use the one HugeTerrain by reference, and the later one sets its side to
        // 65537 for good.
        const CaseT Cases[] =
        {
            { "plain",               [](SmallWorldT&) {}, "" },
            { "arbitrary header end",[](SmallWorldT& W) { W.HeaderTail = "\x01\x02xyz\xff\x7f!"; }, "" },
            { "version 27",          [](SmallWorldT& W) { W.Version = 27; }, "Invalid file version. Current version is 28." },
            { "version 29",          [](SmallWorldT& W) { W.Version = 29; }, "Invalid file version. Current version is 28." },
            { "face as root",        [](SmallWorldT& W) { W.FaceAsRoot = true; }, "Could not read scene graph bsp tree node!" },
            { "face as entity root", [](SmallWorldT& W) { W.FaceAsEntity = true; }, "Could not read scene graph bsp tree node for game entity!" },
            { "representatives",     [](SmallWorldT& W) { W.SHLBands = 2; for (int i = 0; i < 8; i++) W.Representatives.PushBack(float(i)); }, "" },
            { "no entity collision", [](SmallWorldT& W) { W.EntityCollision = false; }, "" },
            { "terrain side 2",      [&](SmallWorldT& W) { W.Terrains.PushBack(BadTerrain); },
                                     "A terrain of the world file has a side length that is not a power of two plus one." },
            // Twice its square wraps to 290 MB, which the file holds: the side is checked first.
            { "terrain side 3037000500", [&](SmallWorldT& W) { W.Terrains.PushBack(HugeTerrain); W.PadTo = 300'000'000; },
                                     "A terrain of the world file has a side length that is not a power of two plus one." },
            { "terrain side 65537",  [&](SmallWorldT& W) { HugeTerrain.SideLength = 65537; W.Terrains.PushBack(HugeTerrain); },
                                     "A terrain of the world file has a side length that is not a power of two plus one." },
            { "root without leaves", [](SmallWorldT& W) { W.RootWithoutLeaves = true; }, "A bsp tree of the world file has no leaves." },
        };

        for (const CaseT& Case : Cases)
        {
            SCOPED_TRACE(Case.Name);
            SmallWorldT W;
            Case.Change(W);
            const std::string FileName = Temp.Write("Small.zw", WriteSmallWorld(W, LMM, SMM, Wall));
            // The file grows only after it was written; the added bytes read as zeros. A PadTo
            // below the file's size would cut it instead.
            if (W.PadTo) std::filesystem::resize_file(FileName, W.PadTo);
            // Compares the whole message, so a case that fails for another reason than the
            // intended one is noticed.
            EXPECT_EQ(LoadError(FileName), Case.Error);
        }
    }

    TEST_F(WorldTest, SmallWorldValuesArriveWhereTheyBelong)
    {
        LightMapManT LMM;
        SHLMapManT   SMM;

        SmallWorldT W;
        W.SHLBands = 2;
        for (int i = 0; i < 8; i++) W.Representatives.PushBack(float(i) + 0.5f);
        W.EntityCollision = false;
        W.Properties = [](WorldFileWriterT& Writer)
        {
            // The count is of pairs as written, duplicates included. Of the two "name" entries the
            // later one wins, so three pairs end as two properties.
            Writer.WriteCount(3);
            for (const char* Text : { "name", "first", "name", "second", "classname", "func_thing" }) SceneGraph::WriteCString(Writer.OutFile, Text);
        };

        const WorldT World(Temp.Write("Games/G/Worlds/Small.zw", WriteSmallWorld(W, LMM, SMM, Wall)).c_str(), nullptr);

        // SHLBands and SHLRepresentativesCount are globals that loading a world sets, not members
        // of the world. Two bands make 4 coefficients, and 8 values make 2 representatives.
        EXPECT_EQ(SHLBands, 2);
        EXPECT_EQ(SHLRepresentativesCount, 2u);
        ASSERT_EQ(World.SHLMapMan.SHLRepresentatives.Size(), 8u);
        // The last of the 8 values: 7 + 0.5. It arrives only if the values before it were read
        // with the right count.
        EXPECT_EQ(World.SHLMapMan.SHLRepresentatives[7], 7.5f);

        ASSERT_EQ(World.InfoPlayerStarts.Size(), 1u);
        EXPECT_EQ(World.InfoPlayerStarts[0].Origin, Vector3T<double>(1, 2, 3));
        EXPECT_EQ(World.InfoPlayerStarts[0].Bank, 300);

        ASSERT_EQ(World.GameEntities.Size(), 1u);
        const MapEntityT& Entity = *World.GameEntities[0];
        EXPECT_EQ(Entity.MapFileIndex, 7u);
        EXPECT_EQ(Entity.CollModel, nullptr);
        EXPECT_EQ(Entity.Origin, Vector3T<double>(4, 5, 6));
        EXPECT_EQ(Entity.Properties.size(), 2u);
        EXPECT_EQ(Entity.Properties.at("name"), "second");
    }

    // Records that are each within their own limits but together would take far more memory than
    // a file of their size can honestly need: the load's budget ends them, naming file and limit.
    TEST_F(WorldTest, RecordsBeyondTheLoadsMemoryBudgetFailWithTheLimit)
    {
        // Declared before the cases because their lambdas hold references to both managers, and
        // the nodes are constructed with them.
        LightMapManT LMM;
        SHLMapManT   SMM;

        struct CaseT { const char* Name; std::function<void(BspTreeNodeT&)> AddChildren; const char* What; };
        const CaseT Cases[] =
        {
            // Eight patches at the finest mesh of one patch (256 x 256 vertices), 15 MB each: a
            // kilometre wide and curved both ways, so that no row or column is flat.
            { "fine patches", [&](BspTreeNodeT& Tree) {
                  for (int i = 0; i < 8; i++)
                  {
                      auto Patch = std::make_unique<BezierPatchNodeT>(LMM);
                      // The 9 control points of the loop below must match SizeX times SizeY, 3
                      // times 3.
                      Patch->SizeX = Patch->SizeY = 3;
                      for (int k = 0; k < 9; k++)
                      {
                          Patch->ControlPointsXYZ.PushBack(Vector3T<float>(float(k % 3) * 1e6f, float(k / 3) * 1e6f, float(k % 2) * 1e6f));
                          Patch->ControlPointsUV.PushBack(Vector3T<float>());
                      }
                      // 255 subdivisions make 256 vertices a side, 65536 a patch. Eight such
                      // meshes of 15 MB are 120 MB, well over the 64 MB and the little that so
                      // short a file adds.
                      Patch->SubdivsHorz = Patch->SubdivsVert = 255;
                      Patch->Material = Wall;
                      // release() gives up the unique_ptr's ownership, so from here on the pointer
                      // is held by the tree alone.
                      Tree.OtherChildren.PushBack(Patch.release());
                  }
              }, "Bezier patch meshes" },
            // Lightmaps of 1 x 256 and 256 x 1 texels in turn: each opens a sheet of its own.
            { "spoilt sheets", [&](BspTreeNodeT& Tree) {
                  for (int i = 0; i < 200; i++)
                  {
                      auto Face = std::make_unique<FaceNodeT>(LMM, SMM);
                      Face->Material = Wall;
                      Face->LightMapInfo.LightMapNr = 0xFFFF;   // no sheet here: zeros are written
                      Face->LightMapInfo.SizeS = i % 2 ? 256 : 1;
                      Face->LightMapInfo.SizeT = i % 2 ? 1 : 256;
                      Tree.FaceChildren.PushBack(Face.release());
                  }
              }, "lightmap sheets" },
        };

        for (const CaseT& Case : Cases)
        {
            SCOPED_TRACE(Case.Name);
            SmallWorldT W;
            W.AddChildren = Case.AddChildren;
            const std::string FileName = Temp.Write("Heavy.zw", WriteSmallWorld(W, LMM, SMM, Wall));

            const std::string Error = LoadError(FileName);
            // The message must name the file in quotes and say which kind of record used up the
            // budget, so the two cases cannot pass on each other's error.
            EXPECT_NE(Error.find("\"" + FileName + "\""), std::string::npos) << Error;
            EXPECT_NE(Error.find(std::string(" MB for its ") + Case.What + " (64 MB and 16 bytes per byte of the file)."), std::string::npos) << Error;
        }
    }

    TEST_F(WorldTest, TerrainWithUnknownMaterialLoadsWithoutMaterial)
    {
        LightMapManT LMM;
        SHLMapManT   SMM;

        SmallWorldT W;
        WorldBuilder::TerrainRecordT Terrain;
        Terrain.BB         = BoundingBox3T<double>(Vector3T<double>(0, 0, 0), Vector3T<double>(100, 100, 10));
        Terrain.SideLength = 3;
        Terrain.MaterialName = "Unknown/Material";
        // Nine heights for a side of 3. The last is 8 * 1000 = 8000, and finding it at index 8
        // shows that the heights were read in place.
        for (int i = 0; i < 9; i++) Terrain.Heights.PushBack(uint16_t(i * 1000));
        W.Terrains.PushBack(Terrain);

        const WorldT World(Temp.Write("Small.zw", WriteSmallWorld(W, LMM, SMM, Wall)).c_str(), nullptr);
        ASSERT_EQ(World.Terrains.Size(), 1u);
        EXPECT_EQ(World.Terrains[0]->Material, nullptr);
        EXPECT_EQ(World.Terrains[0]->HeightData[8], 8000);
        EXPECT_EQ(World.Terrains[0]->Terrain.GetSideLength(), 3u);
    }

    TEST_F(WorldTest, FilesThatAreNoWorldsFailWithTheirMessage)
    {
        EXPECT_EQ(LoadError(Temp / "Missing.zw"), "Unable to open Zenthra world file.");
        // A directory is reported as a file that cannot be opened, not as one with a bad header.
        EXPECT_EQ(LoadError(Temp.Path().string()), "Unable to open Zenthra world file.");
        EXPECT_EQ(LoadError(Temp.Write("Empty.zw", "")), "Invalid file header. Not a Zenthra world file.");
        // Added to a std::string, the literal ends at its NUL. The ten zeros after it take the
        // place of the 8 tail bytes and the 2 byte version.
        EXPECT_EQ(LoadError(Temp.Write("Text.zw", "MORVANE WORLD BSP FILE!\0" + std::string(10, '\0'))),
                  "Invalid file header. Not a Zenthra world file.");
    }

    // Every prefix of a valid world is refused with a load error, never read past its end.
    TEST_F(WorldTest, TruncatedWorldsFailWithALoadError)
    {
        const std::string Bytes = ReadFile(BuildWorld());
        // The uncut bytes must load first; otherwise the cut ones could fail for a reason that has
        // nothing to do with their length.
        ASSERT_EQ(LoadError(Temp.Write("Whole.zw", Bytes)), "");

        // Lengths up to 600 are tried one by one, the later ones in steps of 211 to keep the
        // number of loads down. The full length is left out, as it would load.
        for (std::size_t Length = 0; Length < Bytes.size(); Length += (Length < 600 ? 1 : 211))
        {
            SCOPED_TRACE(Length);
            EXPECT_NE(LoadError(Temp.Write("Cut.zw", Bytes.substr(0, Length))), "");
        }

        // The file ends with a string: without its NUL, or cut inside it, it is cut all the same.
        ASSERT_EQ(Bytes.back(), '\0');
        // The byte before the final NUL must belong to the string: then cutting 1 byte takes just
        // the NUL, and cutting 2 also takes a character.
        ASSERT_NE(Bytes[Bytes.size() - 2], '\0');
        for (std::size_t Cut = 1; Cut <= 2; Cut++)
        {
            SCOPED_TRACE(Cut);
            EXPECT_NE(LoadError(Temp.Write("Cut.zw", Bytes.substr(0, Bytes.size() - Cut))), "");
        }
    }

    TEST(GetWorldBaseDir, CutsTheLastTwoComponents)
    {
        // Slash and backslash both separate components, also when mixed. A name of two components
        // or fewer leaves nothing, so the result is empty.
        const std::pair<const char*, const char*> Cases[] =
        {
            { "Games/G/Worlds/Test.zw", "Games/G" },
            { "a/b/c.zw", "a" },
            { "a\\b\\c.zw", "a" },
            { "a/b\\c.zw", "a" },
            { "Test.zw", "" },
            { "Worlds/Test.zw", "" },
        };
        for (const auto& [Name, Dir] : Cases) EXPECT_EQ(GetWorldBaseDir(Name), Dir) << Name;
    }

    class WorldManagerTest : public WorldTest
    {
    protected:
        // Static because the progress callback gets no object to count in. The count carries over
        // between tests, so a test sets it to 0 before use. "Opening file." is reported once per
        // load, which makes it a count of loads.
        static inline int Loads = 0;
        static void CountLoad(float, const char* Text) { if (std::string(Text) == "Opening file.") Loads++; }
    };

    TEST_F(WorldManagerTest, SharesWorldsByExactNameUntilTheLastRelease)
    {
        // Both files have the same content and their names differ only in the case of one letter,
        // so a second load can come only from comparing the names exactly.
        const std::string Name  = BuildWorld("Games/G/Worlds/Room.zw");
        const std::string Other = BuildWorld("Games/G/Worlds/room.zw");
        WorldManagerT Manager;
        Loads = 0;

        WorldT* const First  = Manager.AcquireWorld(Name.c_str(), false, CountLoad);
        WorldT* const Second = Manager.AcquireWorld(Name.c_str(), false, CountLoad);
        EXPECT_EQ(First, Second);
        EXPECT_EQ(Loads, 1);

        WorldT* const Lower = Manager.AcquireWorld(Other.c_str(), false, CountLoad);
        EXPECT_NE(Lower, First);
        EXPECT_EQ(Loads, 2);

        Manager.ReleaseWorld(First);
        // Two acquires and one release leave one hold, so this returns the same world without
        // loading and brings the holds back to two.
        EXPECT_EQ(Manager.AcquireWorld(Name.c_str(), false, CountLoad), First);   // still held once
        EXPECT_EQ(Loads, 2);

        Manager.ReleaseWorld(First);
        Manager.ReleaseWorld(First);
        // The two releases before this one ended the last holds. The extra one must not disturb
        // Lower, which is still held.
        Manager.ReleaseWorld(First);   // no longer held: nothing happens
        WorldT* const Reloaded = Manager.AcquireWorld(Name.c_str(), false, CountLoad);
        // The count of loads is compared, not the pointer: a newly loaded world may well get the
        // address of the one that was freed.
        EXPECT_EQ(Loads, 3);

        EXPECT_THROW(Manager.AcquireWorld((Temp / "Missing.zw").c_str(), false, nullptr), WorldT::LoadErrorT);
        // The second try shows that a failed load leaves no entry behind that a later call would
        // return.
        EXPECT_THROW(Manager.AcquireWorld((Temp / "Missing.zw").c_str(), false, nullptr), WorldT::LoadErrorT);

        Manager.ReleaseWorld(Lower);
        Manager.ReleaseWorld(Reloaded);
    }

    TEST_F(WorldManagerTest, PreparesLightMapsOnceWhenFirstAsked)
    {
        const std::string Name = BuildWorld();
        WorldManagerT Manager;

        WorldT* const World = Manager.AcquireWorld(Name.c_str(), false, nullptr);
        EXPECT_EQ(Scope.Textures.MadeCount, 0u);

        // The world is already loaded here without textures, so the request must prepare them on
        // the shared world and not only during a load.
        Manager.AcquireWorld(Name.c_str(), true, nullptr);
        const unsigned Made = Scope.Textures.MadeCount;
        EXPECT_EQ(Made, 2u);   // the colour and the direction sheet
        // One entry although two textures were made: the list goes by sheets, and the room needs
        // one sheet.
        ASSERT_EQ(World->LightMapMan.Textures.Size(), 1u);
        EXPECT_NE(World->LightMapMan.Textures[0], nullptr);

        Manager.AcquireWorld(Name.c_str(), true, nullptr);
        EXPECT_EQ(Scope.Textures.MadeCount, Made);

        // One release for each of the three acquires, which all gave the same world. Only after
        // the last may its textures be gone.
        for (int i = 0; i < 3; i++) Manager.ReleaseWorld(World);
        EXPECT_EQ(Scope.Textures.GetLiveTextureCount(), 0u);
    }
}
