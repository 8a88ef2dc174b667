/*
 * Writes small map texts to files, parses them into map entities and checks the records that come
 * out, or the parse error and console text when the input is refused. Read handles a text of which
 * one entity matters; a test that goes on parsing after the first entity calls Open and keeps the
 * parser itself. Expected lengths carry the factor 25.4 that the reader applies to map units.
 * Output collects the console text over a whole test, so the order of reads and checks on it
 * matters.
 */
#include "ClipSysTestSupport.hpp"

#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "Core/Testing/TempDir.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Map files written into a fresh directory, read with the parser settings of the collision
    // model manager, against the material manager of the collision tests.
    class MapFileTest : public zn::ClipSys::Testing::ClipSysTest
    {
    protected:
        void SetUp() override
        {
            ClipSysTest::SetUp();
            Grass = Get("Terrain/Grass");
        }

        // A parser on a map file with the given text.
        std::unique_ptr<TextParserT> Open(const std::string& Text)
        {
            // The counter gives each file of a test its own name, Map0.zmap, then Map1.zmap, so a
            // test that reads several texts does not write over an earlier one. Google Test builds
            // a new fixture for each test, so the count starts at 0 again.
            const std::string FileName = Temp.Write("Map" + std::to_string(FileCount++) + ".zmap", Text);
            return std::make_unique<TextParserT>(FileName.c_str(), "({})", true, '\0');
        }

        MapSourceEntityT Read(const std::string& Text)
        {
            // The parser is gone once this returns, so the entity must hold all that the tests
            // look at later. A ParseError thrown by the entity's constructor passes through here
            // to the EXPECT_THROW of the caller.
            const std::unique_ptr<TextParserT> TP = Open(Text);
            return MapSourceEntityT(0, *TP);
        }

        MaterialT* Grass     = nullptr;
        int        FileCount = 0;
    };

    // One brush plane through (0 0 0), (0 1 0), (1 0 0) with the given material and texture group.
    std::string Plane(const std::string& Material = "Walls/Stone", const std::string& TexGroup = "( 2 0.5 0.25 0 ( 1 0 0 ) ( 0 1 0 ) )")
    {
        // The closing newline lets calls be strung together into a brush of several planes. With
        // the default arguments the text is a valid plane, so a test replaces just the part it
        // wants to break.
        return "( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) " + Material + " " + TexGroup + "\n";
    }

    // One entity with each kind of record, then a second entity that shows where the parser stops.
    // The first plane has a word as the fourth value of its texture group, which shows that this
    // value need not be a number. The heights 70000 and -1 lie outside 16 bits on purpose.
    const char* const AllRecords =
        "// a comment\n"
        "{\n"
        "  \"classname\" \"worldspawn\"\n"
        "  \"mapfile_version\" \"12\"\n"
        "  {\n"
        "    ( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) Walls/Stone ( 2 0.5 0.25 ignored ( 1 0 0 ) ( 0 2 0 ) )\n"
        "    ( 0 0 1 ) ( 1 0 1 ) ( 0 1 1 ) Walls/Stone ( 2 1 2 0 ( 0 0 1 ) ( 1 0 0 ) )\n"
        "  }\n"
        "  PatchDef\n"
        "  {\n"
        "    Walls/Stone\n"
        "    ( 1 ( 2 3 ) 4 )\n"
        "    ( 3 1 0 4 )\n"
        "    ( 0 0 0 0 0 ) ( 1 0 0.5 0.5 0 ) ( 2 0 0 1 0.25 )\n"
        "  }\n"
        "  TerrainDef { Terrain/Grass ( -1 -2 -3 ) ( 1 2 3 ) ( 2 ) 0 65535 70000 -1 }\n"
        "  PlantDef { Plants/Birch.zpl 123456 ( 1 2 3 ) ( 10 20 30 ) }\n"
        "  ModelDef { Models/Crate.mdl \"\" Label ( 1 0 -1 ) ( 0 90 180 ) 2 3 0.5 1.5 7 }\n"
        "}\n"
        "{ \"classname\" \"info_player_start\" }\n";
}

TEST_F(MapFileTest, ReadsEveryKindOfRecord)
{
    const std::unique_ptr<TextParserT> TP = Open(AllRecords);
    const MapSourceEntityT e(0, *TP);

    EXPECT_EQ(e.MapFileIndex, 0u);
    EXPECT_EQ(e.Properties.size(), 2u);
    EXPECT_EQ(e.Properties.at("classname"), "worldspawn");
    EXPECT_EQ(e.Properties.at("mapfile_version"), "12");

    ASSERT_EQ(e.Brushes.Size(), 1u);
    ASSERT_EQ(e.Brushes[0].Planes.Size(), 2u);
    const MapSourcePlaneT& p = e.Brushes[0].Planes[0];
    // The normal is cross(C - A, B - A): here (1 0 0) x (0 1 0) = (0 0 1). Swapping two points in
    // the text would turn it around.
    EXPECT_EQ(p.Plane.Normal, Vector3dT(0, 0, 1));
    EXPECT_EQ(p.Plane.Dist, 0.0);
    EXPECT_EQ(p.Material, Stone);
    EXPECT_EQ(p.TexParamA, 0.5);
    EXPECT_EQ(p.TexParamB, 0.25);
    // The two texture axes are scaled by 25.4 like lengths, while the two parameters before them
    // stay as written.
    EXPECT_EQ(p.U, Vector3dT(25.4, 0, 0));
    EXPECT_EQ(p.V, Vector3dT(0, 2 * 25.4, 0));
    // Here C - A is (0 1 0) and B - A is (1 0 0) in direction, so the normal points down. The
    // points lie at z = 25.4 after scaling, which makes the distance -25.4.
    EXPECT_EQ(e.Brushes[0].Planes[1].Plane.Normal, Vector3dT(0, 0, -1));
    EXPECT_DOUBLE_EQ(e.Brushes[0].Planes[1].Plane.Dist, -25.4);

    ASSERT_EQ(e.Patches.Size(), 1u);
    const MapSourcePatchT& Patch = e.Patches[0];
    EXPECT_EQ(Patch.Width, 3u);
    EXPECT_EQ(Patch.Height, 1u);
    EXPECT_EQ(Patch.SubdivsHorz, 0);
    EXPECT_EQ(Patch.SubdivsVert, 4);
    EXPECT_EQ(Patch.Material, Stone);
    // Five floats for each control point, point after point: the first three are scaled, the last
    // two are not. The second point ( 1 0 0.5 0.5 0 ) becomes 25.4, 0, 12.7, 0.5, 0. The patch has
    // 3 x 1 points, hence 15 values.
    const float Expected[] = { 0, 0, 0, 0, 0,   25.4f, 0, 0.5f * 25.4f, 0.5f, 0,   2 * 25.4f, 0, 0, 1, 0.25f };
    ASSERT_EQ(Patch.ControlPoints.Size(), 15u);
    for (unsigned long n = 0; n < 15; n++) EXPECT_EQ(Patch.ControlPoints[n], Expected[n]) << n;

    ASSERT_EQ(e.Terrains.Size(), 1u);
    const MapSourceTerrainT& Terrain = e.Terrains[0];
    EXPECT_EQ(Terrain.Material, Grass);
    EXPECT_EQ(Terrain.BB.Min, Vector3dT(-25.4, -2 * 25.4, -3 * 25.4));
    EXPECT_EQ(Terrain.BB.Max, Vector3dT(25.4, 2 * 25.4, 3 * 25.4));
    EXPECT_EQ(Terrain.SideLength, 2u);
    // The side length 2 asks for 2 * 2 heights.
    ASSERT_EQ(Terrain.HeightData.Size(), 4u);
    EXPECT_EQ(Terrain.HeightData[0], 0);
    EXPECT_EQ(Terrain.HeightData[1], 65535);
    EXPECT_EQ(Terrain.HeightData[2], 70000 - 65536);   // truncated to 16 bits
    EXPECT_EQ(Terrain.HeightData[3], 65535);

    ASSERT_EQ(e.Plants.Size(), 1u);
    EXPECT_EQ(e.Plants[0].DescrFileName, "Plants/Birch.zpl");
    EXPECT_EQ(e.Plants[0].RandomSeed, 123456u);
    EXPECT_EQ(e.Plants[0].Position, Vector3dT(25.4, 2 * 25.4, 3 * 25.4));
    // Angles keep their numbers; just the position is scaled.
    EXPECT_EQ(e.Plants[0].Angles, Vector3fT(10, 20, 30));

    ASSERT_EQ(e.Models.Size(), 1u);
    const MapSourceModelT& m = e.Models[0];
    EXPECT_EQ(m.Name1, "Models/Crate.mdl");
    EXPECT_EQ(m.Name2, "");
    EXPECT_EQ(m.Name3, "Label");
    EXPECT_EQ(m.Origin, Vector3fT(25.4f, 0, -25.4f));
    EXPECT_EQ(m.Angles, Vector3fT(0, 90, 180));
    // The model's scale takes the factor 25.4 too, unlike its angles and frame values.
    EXPECT_EQ(m.Scale, 2 * 25.4f);
    EXPECT_EQ(m.SeqNumber, 3);
    EXPECT_EQ(m.FrameOffset, 0.5f);
    EXPECT_EQ(m.FrameTimeScale, 1.5f);
    // The last value in the text is 7, so a number other than 1 also switches the animation on.
    EXPECT_TRUE(m.Animate);

    // The parser stands right after the entity: the next one follows.
    const MapSourceEntityT Second(1, *TP);
    EXPECT_EQ(Second.MapFileIndex, 1u);
    EXPECT_EQ(Second.Properties.at("classname"), "info_player_start");
    EXPECT_TRUE(TP->IsAtEOF());
    EXPECT_EQ(Output.GetBuffer(), "");
}

TEST_F(MapFileTest, LightRadiusIsScaledToAWholeNumber)
{
    // The value is multiplied by 25.4 and loses its fraction: 10 gives 254, 0.01 gives 0.254 and
    // so 0, -1.5 gives -38.1 and so -38. Text that is no number counts as 0, and a result beyond
    // 32 bits stops at the nearest limit instead of wrapping.
    const struct { const char* Value; const char* Stored; } Cases[] =
    {
        { "10", "254" }, { "0.01", "0" }, { "-1.5", "-38" }, { "abc", "0" },
        { "1e30", "2147483647" }, { "-1e30", "-2147483648" },
    };
    for (const auto& c : Cases)
    {
        SCOPED_TRACE(c.Value);
        const MapSourceEntityT e = Read(std::string("{ light_radius \"") + c.Value + "\" }");
        EXPECT_EQ(e.Properties.at("light_radius"), c.Stored);
    }
}

TEST_F(MapFileTest, OnlyVersions11And12AreAccepted)
{
    for (const char* Version : { "11", "12" })
        EXPECT_EQ(Read(std::string("{ mapfile_version ") + Version + " }").Properties.at("mapfile_version"), Version);
    // This has to come before the refused version below, which writes to the same buffer.
    EXPECT_EQ(Output.GetBuffer(), "");

    EXPECT_THROW(Read("{ mapfile_version 13 }"), TextParserT::ParseError);
    EXPECT_EQ(Output.GetBuffer(),
              "Bad map file version: Expected 11 or 12, got 13.\n"
              "To fix this, you can load your zmap file into ZnWE and re-save it.\n"
              "This will automatically update your file to the required version!\n"
              "Warning: Bad map file version: Expected 11 or 12, got 13.\n");
}

TEST_F(MapFileTest, AcceptsWhatLooksOdd)
{
    // Brushes, properties and the other records may come in mixed order. An empty brush still
    // counts as a brush, and a terrain or patch whose counts are 0 is kept with no data.
    const MapSourceEntityT e = Read(
        "{ { } key ( later 1 later 2 { " + Plane() + "}"
        " TerrainDef { Unknown/Material ( 0 0 0 ) ( 1 1 1 ) ( 0 ) }"
        " PatchDef { Walls/Stone ( ) ( 0 0 0 0 ) } }");

    ASSERT_EQ(e.Brushes.Size(), 2u);
    EXPECT_EQ(e.Brushes[0].Planes.Size(), 0u);   // the empty brush
    EXPECT_EQ(e.Brushes[1].Planes.Size(), 1u);
    EXPECT_EQ(e.Properties.at("key"), "(");       // a value is never examined
    EXPECT_EQ(e.Properties.at("later"), "2");     // the later pair wins
    ASSERT_EQ(e.Terrains.Size(), 1u);
    // A brush or patch with an unknown material is refused, as the next test shows; a terrain is
    // kept with a null material.
    EXPECT_EQ(e.Terrains[0].Material, nullptr);    // no error for a terrain
    EXPECT_EQ(e.Terrains[0].HeightData.Size(), 0u);
    ASSERT_EQ(e.Patches.Size(), 1u);
    EXPECT_EQ(e.Patches[0].ControlPoints.Size(), 0u);
    EXPECT_EQ(Output.GetBuffer(), "");
}

TEST_F(MapFileTest, BrokenEntitiesFailWithTheirMessage)
{
    // Message is the whole console text expected, so an empty one means that the error is thrown
    // silently. The colinear case names brush 1 and plane 1, as the empty brush and the good plane
    // before it each count as 0. Two negative patch counts of -1 multiply to 1, which would match
    // the one point given, so the product alone does not reveal them. A terrain side of 65536 asks
    // for 2^32 heights, a product that is 0 in 32 bits.
    const struct { const char* Name; std::string Text; std::string Message; } Cases[] =
    {
        { "texture group of 3",       "{ { " + Plane("Walls/Stone", "( 3 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )") + "} }", "" },
        { "key ( at entity level",    "{ ( x }", "" },
        { "key ) at entity level",    "{ ) x }", "" },
        { "no opening brace",         "classname x }", "" },
        { "end of text in an entity", "{ classname", "" },
        { "end of text in a brush",   "{ { ( 0 0 0 ) ( 0 1", "" },
        { "empty file",               "", "" },
        { "colinear points",          "{ { } { " + Plane() + "( 0 0 0 ) ( 1 1 1 ) ( 2 2 2 ) Walls/Stone ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) ) } }",
                                      "Warning: Entity ??, brush 1: plane 1 has colinear points.\n" },
        { "unknown brush material",   "{ { " + Plane() + Plane("Walls/Nope") + "} }",
                                      "Warning: Entity ??, Brush 0, plane 1: Unknown material \"Walls/Nope\"." },
        { "unknown patch material",   "{ PatchDef { Walls/Nope ( ) ( 3 3 0 0 ) } }",
                                      "Warning: Bezier Patch: Unknown material \"Walls/Nope\".\n" },
        { "patch point of 4 numbers", "{ PatchDef { Walls/Stone ( ) ( 1 1 0 0 ) ( 1 2 3 4 ) } }", "" },
        { "patch counts beyond the file", "{ PatchDef { Walls/Stone ( ) ( 100000 100000 0 0 ) ( 1 2 3 4 5 ) } }", "" },
        { "negative patch counts",    "{ PatchDef { Walls/Stone ( ) ( -1 -1 0 0 ) ( 1 2 3 4 5 ) } }", "" },
        { "terrain beyond the file",  "{ TerrainDef { Terrain/Grass ( 0 0 0 ) ( 1 1 1 ) ( 65536 ) 1 2 3 } }", "" },
        { "plant without its brace",  "{ PlantDef Plants/Birch.zpl 1 ( 0 0 0 ) ( 0 0 0 ) } }", "" },
        { "model cut short",          "{ ModelDef { a b c ( 0 0 0 ) ( 0 0 0 ) 1 0 0 1 } }", "" },
    };
    for (const auto& c : Cases)
    {
        SCOPED_TRACE(c.Name);
        zn::ConsoleStringBufferT                 CaseOutput;
        // Each case has its own buffer, so a message cannot leak into the next comparison. Capture
        // is declared after the buffer and so is destroyed before it.
        const zn::ScopedOverrideT<zn::ConsoleI*> Capture(zn::Console, &CaseOutput);
        EXPECT_THROW(Read(c.Text), TextParserT::ParseError);
        EXPECT_EQ(CaseOutput.GetBuffer(), c.Message);
    }
}

TEST_F(MapFileTest, MaterialsNeedAManager)
{
    // Without a manager a brush plane is refused, while a terrain gets a null material, just as it
    // does for an unknown name.
    MaterialManager = nullptr;
    EXPECT_THROW(Read("{ { " + Plane() + "} }"), TextParserT::ParseError);
    EXPECT_EQ(Read("{ TerrainDef { Terrain/Grass ( 0 0 0 ) ( 1 1 1 ) ( 0 ) } }").Terrains[0].Material, nullptr);
}
