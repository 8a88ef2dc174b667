/*
 * Checks what a plant description text turns into: the parsed values, the exact messages for bad
 * input, the defaults that stand in, and the render materials that are given back. Several tests
 * hand a text to PlantTest::Parse(), which writes it to a file, builds the description and returns
 * what was printed, so the values and the output can be compared together. Material() asks the
 * fixture's material manager, so materials are compared by pointer. The memory limit and cache
 * tests go through PlantDescriptionManagerT and capture standard output themselves.
 */
#include "Plants/PlantDescriptionManager.hpp"

#include "PlantTest.hpp"

#include "Core/Testing/AllocationLimit.hpp"

namespace
{
    using ProfileT = PlantDescriptionT::ProfileT;
    using PlantDescriptionTest = PlantTest;

    // A profile takes two tokens, its name and its parameter. LeafTexName appends, so its two uses
    // make two leaves, and Plants/Birch/Missing is a name that PlantTest::SetUp() does not
    // register. Level 1 sets nothing but Length0, to show what omitted keys leave behind.
    const char* const Birch =
        "RandomSeed 77 Size 12.5 SizeV 1.5\n"
        "BarkTexName Plants/Birch/Bark\n"
        "Distance0 0.5 Distance1 1.5 DistanceV 0.25 DistanceProfile InvLinear 0\n"
        "LeafTexName Plants/Birch/Leaf LeafTexName Plants/Birch/Missing LeafSize 0.3\n"
        "DescribeBranchLevel 0\n"
        "  Length0 1 Length1 0.5 LengthV 0.1 LengthProfile LinearDroop 0\n"
        "  StartAngle0 90 StartAngle1 45 StartAngleV 5 StartAngleProfile Round 0\n"
        "  Radius0 0.2 Radius1 0.1 RadiusV 0.01 RadiusProfile InvLinearRamp 0\n"
        "  NrOfSegments 4 CrossSectionsResolution 6\n"
        "  AngleProfile_Segments ConstantAvg 0.75 RadiusProfile_Segments Linear 0\n"
        "  FirstChild 0.2 LastChild 0.9 NrOfChildren 2.5\n"
        "DescribeBranchLevel 1\n"
        "  Length0 0.4\n";
}

TEST(PlantProfileT, BlendsAlongTheBranch)
{
    // Values are for A = 2 and B = 10. Linear gives 2 + 0.25 * 8 = 4 and InvLinear 10 - 0.25 * 8 =
    // 8. The weights of InvLinearRamp add up to 1.5 instead of 1: 8.75 + 1.25 = 10. ConstantAvg
    // blends by its parameter and not by x, so 0.5 gives 6 even at x = 0.9.
    const struct { ProfileT Profile; float x, Value; } Cases[] =
    {
        { { ProfileT::Linear, 0 },         0.25f, 4.0f },
        { { ProfileT::LinearDroop, 0 },    0.25f, 2.0f },
        { { ProfileT::InvLinear, 0 },      0.25f, 8.0f },
        { { ProfileT::InvLinearRamp, 0 },  0.25f, 10 * 0.875f + 2 * 0.625f },
        { { ProfileT::ConstantAvg, 0.5f }, 0.9f,  6.0f },
        { { ProfileT::Round, 0 },          0.5f,  10.0f },
        { { ProfileT::Round, 0 },          0.0f,  2.0f },
        { { 9, 0 },                        0.5f,  2.0f },   // unknown types give A
    };
    for (const auto& c : Cases)
    {
        SCOPED_TRACE(c.Profile.Type);
        EXPECT_NEAR(c.Profile.GetValue(c.x, 2.0f, 10.0f), c.Value, 1e-5f);
    }
}

TEST_F(PlantDescriptionTest, ReadsEveryKey)
{
    std::unique_ptr<PlantDescriptionT> d;
    const std::string Output = Parse(Birch, d);

    // These words pick out the parser's own messages, and "Unkown" is spelled as the profile
    // message prints it. Rewording a message there would make this search pass without checking
    // anything.
    for (const char* Problem : { "Warning", "Unkown", "parsing", "parsed" })   // only the unknown leaf material is reported
        EXPECT_EQ(Output.find(Problem), std::string::npos) << Output;
    EXPECT_EQ(d->FileName, "Test.zpl");
    EXPECT_EQ(d->RandomSeed, 77u);
    EXPECT_EQ(d->Size, 12.5f);
    EXPECT_EQ(d->SizeV, 1.5f);
    EXPECT_EQ(d->BarkMat, Material("Plants/Birch/Bark"));
    EXPECT_EQ(MatSys::RecordingRendererT::GetMaterial(d->BarkRenderMat), d->BarkMat);
    EXPECT_EQ(d->Distance0, 0.5f);
    EXPECT_EQ(d->Distance1, 1.5f);
    EXPECT_EQ(d->DistanceV, 0.25f);
    EXPECT_EQ(d->DistanceProfile.Type, ProfileT::InvLinear);
    ASSERT_EQ(d->LeafMats.Size(), 2u);
    ASSERT_EQ(d->LeafRenderMats.Size(), 2u);
    EXPECT_EQ(d->LeafMats[0], Material("Plants/Birch/Leaf"));
    // An unknown leaf material keeps its slot as nullptr, so that one index still fits both leaf
    // arrays.
    EXPECT_EQ(d->LeafMats[1], nullptr);
    EXPECT_EQ(MatSys::RecordingRendererT::GetMaterial(d->LeafRenderMats[0]), d->LeafMats[0]);
    EXPECT_NE(d->LeafRenderMats[1], nullptr);   // whatever the renderer makes of an unknown material
    EXPECT_EQ(d->LeafSize, 0.3f);

    ASSERT_EQ(d->BranchLevels.Size(), 2u);
    const PlantDescriptionT::BranchLevelT& t = d->BranchLevels[0];
    EXPECT_EQ(t.Length0, 1.0f);  EXPECT_EQ(t.Length1, 0.5f);  EXPECT_EQ(t.LengthV, 0.1f);
    EXPECT_EQ(t.StartAngle0, 90.0f); EXPECT_EQ(t.StartAngle1, 45.0f); EXPECT_EQ(t.StartAngleV, 5.0f);
    EXPECT_EQ(t.Radius0, 0.2f);  EXPECT_EQ(t.Radius1, 0.1f);  EXPECT_EQ(t.RadiusV, 0.01f);
    EXPECT_EQ(t.LengthProfile.Type, ProfileT::LinearDroop);
    EXPECT_EQ(t.StartAngleProfile.Type, ProfileT::Round);
    EXPECT_EQ(t.RadiusProfile.Type, ProfileT::InvLinearRamp);
    EXPECT_EQ(t.NrOfSegments, 4);
    EXPECT_EQ(t.CrossSectionsResolution, 6);
    EXPECT_EQ(t.AngleProfile_Segments.Type, ProfileT::ConstantAvg);
    EXPECT_EQ(t.AngleProfile_Segments.Param, 0.75f);
    EXPECT_EQ(t.RadiusProfile_Segments.Type, ProfileT::Linear);
    EXPECT_EQ(t.FirstChild, 0.2f);
    EXPECT_EQ(t.LastChild, 0.9f);
    EXPECT_EQ(t.NrOfChildren, 2.5f);   // a float count
    EXPECT_EQ(d->BranchLevels[1].Length0, 0.4f);
    // A level that the text describes is not filled up from the default level, which has one
    // segment: omitted keys keep the zeros of BranchLevelT.
    EXPECT_EQ(d->BranchLevels[1].NrOfSegments, 0);

    // That is 24 values of four bytes without padding: 14 plain ones and five profiles of two.
    // Adding a member stops the build here.
    static_assert(sizeof(PlantDescriptionT::BranchLevelT) == 96);
}

TEST_F(PlantDescriptionTest, EmptyOrMissingFilesGetDefaults)
{
    for (const bool Missing : { false, true })
    {
        SCOPED_TRACE(Missing ? "missing" : "empty");
        std::unique_ptr<PlantDescriptionT> d;
        std::string Output;
        if (Missing)
        {
            TextParserT Parser((Temp / "Missing.zpl").c_str(), "", true, '\0');
            testing::internal::CaptureStdout();
            d = std::make_unique<PlantDescriptionT>(Parser, "Missing.zpl");
            Output = testing::internal::GetCapturedStdout();
        }
        else Output = Parse("  // nothing\n", d, "Missing.zpl");

        EXPECT_EQ(Output, "Error parsing plant description from file 'Missing.zpl'\n"
                          "Plant description has not been properly parsed from file 'Missing.zpl'\n"
                          "Creating default parameters...\n");
        EXPECT_EQ(d->Size, 5.0f);
        EXPECT_EQ(d->BarkMat, Material("Plants/Trees/AhornBark"));
        EXPECT_EQ(MatSys::RecordingRendererT::GetMaterial(d->BarkRenderMat), d->BarkMat);
        ASSERT_EQ(d->BranchLevels.Size(), 1u);
        const PlantDescriptionT::BranchLevelT& t = d->BranchLevels[0];
        EXPECT_EQ(t.Length0, 1.0f);
        EXPECT_EQ(t.StartAngle0, 90.0f);
        EXPECT_EQ(t.Radius0, 0.2f);
        EXPECT_EQ(t.Radius1, 0.2f);
        EXPECT_EQ(t.NrOfSegments, 1);
        EXPECT_EQ(t.CrossSectionsResolution, 8);
        EXPECT_EQ(t.AngleProfile_Segments.Type, ProfileT::ConstantAvg);
        EXPECT_EQ(t.AngleProfile_Segments.Param, 0.5f);
        // The default level grows neither branches nor leaves.
        EXPECT_EQ(t.NrOfChildren, 0.0f);
    }
}

TEST_F(PlantDescriptionTest, ProblemsArePrintedAndParsingGoesOn)
{
    const std::string Unknown = "\nPlantDescriptionT - Warning: Unknown token '%' in tree description string:\n"
                                "I'll ignore it and try to proceed, but you'd better fix this.\n";
    const auto UnknownToken = [&](const std::string& Token)
    {
        std::string s = Unknown;
        // replace() returns a reference to the local s, but the lambda's deduced return type is a
        // plain std::string, so the caller gets a copy.
        return s.replace(s.find('%'), 1, Token);
    };

    struct CaseT { const char* Name; std::string Text, Output; unsigned long Levels; };
    // Level 1 cannot be opened before level 0, so Length0 is passed over silently and its value 7
    // is then taken for a key, the only token reported. Naming level 0 again returns to the
    // existing level. An unknown key has no known number of values, so "Colour" and "green" are
    // reported one by one. A key at the end of the text lacks its value and counts as a parse
    // error.
    const CaseT Cases[] =
    {
        { "level 1 before level 0", "Size 1 BarkTexName Plants/Birch/Bark DescribeBranchLevel 1 Length0 7 DescribeBranchLevel 0",
          UnknownToken("7"), 1 },
        { "level 0 twice", "Size 1 BarkTexName Plants/Birch/Bark DescribeBranchLevel 0 Length0 7 DescribeBranchLevel 0 Length1 8",
          "", 1 },
        { "unknown profile", "Size 1 BarkTexName Plants/Birch/Bark DescribeBranchLevel 0 DistanceProfile Sine 1",
          "Unkown profile string 'Sine' using 'linear' by default\n", 1 },
        { "unknown key", "Size 1 BarkTexName Plants/Birch/Bark Colour green DescribeBranchLevel 0",
          UnknownToken("Colour") + UnknownToken("green"), 1 },
        { "end of text after a key", "BarkTexName Plants/Birch/Bark DescribeBranchLevel 0 Size",
          "Error parsing plant description from file 'Test.zpl'\n"
          "Plant description has not been properly parsed from file 'Test.zpl'\nCreating default parameters...\n", 1 },
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<PlantDescriptionT> d;
        EXPECT_EQ(Parse(c.Text, d), c.Output);
        ASSERT_EQ(d->BranchLevels.Size(), c.Levels);
        EXPECT_EQ(d->BarkMat, Material("Plants/Birch/Bark"));   // what was read stays
    }

    std::unique_ptr<PlantDescriptionT> d;
    Parse(Cases[1].Text, d);
    EXPECT_EQ(d->BranchLevels[0].Length0, 7.0f);
    EXPECT_EQ(d->BranchLevels[0].Length1, 8.0f);
    Parse(Cases[2].Text, d);
    EXPECT_EQ(d->DistanceProfile.Type, ProfileT::Linear);
    // The number after an unknown profile name is still consumed as its parameter; otherwise "1"
    // would be reported as an unknown token.
    EXPECT_EQ(d->DistanceProfile.Param, 1.0f);
}

TEST_F(PlantDescriptionTest, RenderMaterialsGoWithTheDescription)
{
    {
        std::unique_ptr<PlantDescriptionT> d;
        Parse("BarkTexName Plants/Birch/Bark BarkTexName Plants/Birch/Leaf LeafTexName Plants/Birch/Leaf Size 1 DescribeBranchLevel 0", d);
        // Three render materials were asked for. Bark and leaf name the same material here but
        // still count as two.
        EXPECT_EQ(Renderer.GetLiveMaterialCount(), 2u);   // the first bark was given back
        EXPECT_EQ(d->BarkMat, Material("Plants/Birch/Leaf"));
    }
    EXPECT_EQ(Renderer.GetLiveMaterialCount(), 0u);

    // Without a renderer, the leaf render materials are NULL and stay parallel.
    MatSys::Renderer = nullptr;
    // This description is also destroyed without a renderer, because locals go before the fixture
    // does.
    std::unique_ptr<PlantDescriptionT> d;
    Parse(Birch, d);
    EXPECT_EQ(d->BarkRenderMat, nullptr);
    ASSERT_EQ(d->LeafRenderMats.Size(), 2u);
    EXPECT_EQ(d->LeafRenderMats[0], nullptr);
}

TEST_F(PlantDescriptionTest, UnknownBarkLeavesTheDefaultBarkRegistered)
{
    std::unique_ptr<PlantDescriptionT> d;
    Parse("Size 1 BarkTexName Plants/No/Such DescribeBranchLevel 0", d);

    EXPECT_EQ(d->BarkMat, Material("Plants/Trees/AhornBark"));
    ASSERT_NE(d->BarkRenderMat, nullptr);
    EXPECT_EQ(MatSys::RecordingRendererT::GetMaterial(d->BarkRenderMat), Material("Plants/Trees/AhornBark"));
    // A count of one shows that nothing is left over from the unknown name.
    EXPECT_EQ(Renderer.GetLiveMaterialCount(), 1u);
}

TEST_F(PlantDescriptionTest, FilesThatRunOutOfMemoryGetDefaults)
{
    // The leaves add 2000 * 30 = 60000 characters. Size 3 differs from the default 5, so it tells
    // below whether the text was parsed or the defaults stood in.
    std::string Text = "Size 3 BarkTexName Plants/Birch/Bark DescribeBranchLevel 0 Length0 2";
    for (int i = 0; i < 2000; i++) Text += " LeafTexName Plants/Birch/Leaf";
    Temp.Write("Big.zpl", Text);
    PlantDescriptionManagerT Manager(Temp.Path().string());

    const PlantDescriptionT* Big = nullptr;
    // Capturing starts before the limit and ends after it, so its own memory is not held against
    // the limit. The manager's fallback, however, still runs under the limit.
    testing::internal::CaptureStdout();
    {
        const zn::AllocationLimitT Limit(4096);   // neither the text nor the leaves fit
        EXPECT_NO_THROW(Big = Manager.GetPlantDescription("Big.zpl"));
    }
    const std::string Output = testing::internal::GetCapturedStdout();

    ASSERT_NE(Big, nullptr);
    EXPECT_EQ(Big->Size, 5.0f);
    EXPECT_EQ(Big->BarkMat, Material("Plants/Trees/AhornBark"));
    // The fallback parses an empty text, which prints the messages about defaults as well, so the
    // output is searched and not compared whole.
    EXPECT_NE(Output.find("Plant description 'Big.zpl' needs more memory than there is.\n"), std::string::npos) << Output;

    // Parsing that runs out of memory keeps what it read before.
    std::unique_ptr<PlantDescriptionT> d;
    // This parser is built before the limit is set, so here it is the parsing that runs out of
    // memory and not the reading of the file.
    TextParserT Parser(Temp.Write("Leaves.zpl", Text).c_str(), "", true, '\0');
    testing::internal::CaptureStdout();
    {
        const zn::AllocationLimitT Limit(4096);
        EXPECT_NO_THROW(d = std::make_unique<PlantDescriptionT>(Parser, "Leaves.zpl"));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error parsing plant description from file 'Leaves.zpl': it needs more memory than there is\n");
    EXPECT_EQ(d->Size, 3.0f);
    EXPECT_EQ(d->BarkMat, Material("Plants/Birch/Bark"));
    EXPECT_GT(d->LeafMats.Size(), 0u);
    // This must hold even if memory ran out between the two appends for one leaf.
    EXPECT_EQ(d->LeafMats.Size(), d->LeafRenderMats.Size());
}

TEST_F(PlantDescriptionTest, ManagerParsesEachNameOnce)
{
    Temp.Write("Trees/Birch.zpl", Birch);
    PlantDescriptionManagerT Manager(Temp.Path().string());

    testing::internal::CaptureStdout();
    const PlantDescriptionT* a = Manager.GetPlantDescription("Trees/Birch.zpl");
    const PlantDescriptionT* b = Manager.GetPlantDescription("Trees/Birch.zpl");
    const PlantDescriptionT* c = Manager.GetPlantDescription("Trees/../Trees/Birch.zpl");
    const PlantDescriptionT* w = Manager.GetPlantDescription("Trees\\Birch.zpl");
    const PlantDescriptionT* m = Manager.GetPlantDescription("Trees/Missing.zpl");
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The backslash is replaced in the path only, while the cache key stays as it was asked for.
    // The manager keeps all its descriptions alive, so different pointers do mean separate
    // entries.
    EXPECT_NE(a, w);
    EXPECT_EQ(a->Size, 12.5f);
    EXPECT_EQ(c->Size, 12.5f);
    EXPECT_EQ(w->Size, 12.5f);   // Windows separators are read as "/"
    EXPECT_EQ(w->FileName, "Trees\\Birch.zpl");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Size, 5.0f);
}
