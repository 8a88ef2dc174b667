/*
 * Checks the images that map compositions produce, pixel by pixel, and the sizes that materials
 * take from them. Save writes small bmp files into a temporary directory that the fixture mounts,
 * Build parses a composition and returns its bitmap, and Pixels flattens that for comparison. The
 * fixture redirects the global file manager and console to its own members, so warnings can be
 * read from Output. Expected values are exact, including rounding down.
 */
#include "MaterialSystem/MapComposition.hpp"
#include "MaterialSystem/Material.hpp"

#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Bitmap/Bitmap.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "FileSys/FileManImpl.hpp"

#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace
{
    namespace fs = std::filesystem;

    // The fields are int because BitmapT::GetPixel writes to int references. The stream operator
    // below lets a failed comparison print its colours.
    struct RgbaT { int r, g, b, a; };
    bool operator==(const RgbaT& x, const RgbaT& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
    std::ostream& operator<<(std::ostream& os, const RgbaT& c) { return os << c.r << "," << c.g << "," << c.b << "," << c.a; }

    // Small images saved as bmp files below a mounted directory, and a console that keeps the warnings.
    class MapCompositionBitmapTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The directory has to exist before Save is called, as the files are written directly
            // to disk and not through the file manager.
            fs::create_directories(Dir / "Textures");
            FileMan.Mount(zn::FileSys::FILESYS_LOCAL_DIR, Dir.string() + "/", "", "");
            zn::FileSys::FileManager = &FileMan;
            zn::Console = &Output;
        }

        void TearDown() override
        {
            // The globals point at members of this fixture, which is destroyed after each test, so
            // they must be put back first.
            zn::Console = OldConsole;
            zn::FileSys::FileManager = nullptr;
        }

        // Saves a SizeX x SizeY image of the given pixels (alpha is not stored in bmp files).
        void Save(const char* Name, uint32_t SizeX, uint32_t SizeY, const std::vector<RgbaT>& Pixels)
        {
            BitmapT B(SizeX, SizeY);
            // Pixels are given row by row: with SizeX 3, index 4 is x = 1, y = 1. The vector needs
            // at least SizeX * SizeY entries.
            for (uint32_t i = 0; i < SizeX * SizeY; i++)
                B.SetPixel(i % SizeX, i / SizeX, Pixels[i].r, Pixels[i].g, Pixels[i].b, 255);
            // A failed ASSERT leaves only this helper; the calling test is marked as failed but
            // runs on.
            ASSERT_TRUE(B.SaveToDisk((Dir / "Textures" / Name).string().c_str()));
        }

        static std::unique_ptr<BitmapT> Build(const std::string& Text)
        {
            TextParserT TP(Text.c_str(), "({[]}),", false, 0);
            // GetBitmap hands over a new bitmap, so it outlives the temporary composition. The
            // "Textures/" prefix matches the directory that Save writes to.
            return std::unique_ptr<BitmapT>(MapCompositionT(TP, "Textures/", false, 0).GetBitmap());
        }

        static std::vector<RgbaT> Pixels(const BitmapT& B)
        {
            std::vector<RgbaT> v;
            // Same row by row order as Save takes, so a saved list can be compared directly.
            for (uint32_t y = 0; y < B.SizeY; y++)
                for (uint32_t x = 0; x < B.SizeX; x++)
                {
                    RgbaT c;
                    B.GetPixel(x, y, c.r, c.g, c.b, c.a);
                    v.push_back(c);
                }
            return v;
        }

        // The order matters: Dir is initialised from Temp, and as members go in reverse, the file
        // manager is destroyed before the directory object.
        zn::TempDirT                 Temp{"zn_mapcomp"};
        fs::path                     Dir = Temp.Path();
        zn::FileSys::FileManImplT    FileMan;
        zn::ConsoleStringBufferT     Output;
        // Read when the fixture is constructed, before SetUp replaces the global.
        zn::ConsoleI*                OldConsole = zn::Console;
    };
}

TEST_F(MapCompositionBitmapTest, EveryOperationOnSmallImages)
{
    const RgbaT Blue { 0, 0, 255, 255 };
    Save("a.bmp",    2, 1, { { 100, 200, 10, 255 }, { 255, 0, 255, 255 } });
    Save("one.bmp",  1, 1, { { 100, 100, 100, 255 } });
    // Factors for mul, where 255 stands for one: 100 * 51 / 255 = 20, and 200 * 200 / 255 = 156.86
    // becomes 156.
    Save("m.bmp",    2, 1, { { 51, 200, 255, 255 }, { 0, 51, 255, 255 } });
    // As a normal this is (1, -1, 1). Renormalized to length one the components are about 0.577,
    // so 1.577 / 2 * 255 gives 201 and 0.423 / 2 * 255 gives 53.
    Save("n1.bmp",   1, 1, { { 255, 0, 255, 255 } });
    Save("n2.bmp",   1, 1, { { 0, 255, 255, 255 } });
    // Red is the same everywhere while green and blue vary. The flat normal (127, 127, 255)
    // expected from hm2nm shows that only red is taken as height.
    Save("flat.bmp", 2, 2, { { 80, 1, 2, 255 }, { 80, 3, 4, 255 }, { 80, 5, 6, 255 }, { 80, 7, 8, 255 } });
    // A height step of one gives a normal leaning 45 degrees: (1 - 0.707) / 2 * 255 = 37 and (1 +
    // 0.707) / 2 * 255 = 217. The second pixel leans the other way because the image wraps round
    // at its edge.
    Save("ramp.bmp", 2, 1, { { 0, 0, 0, 255 }, { 255, 0, 0, 255 } });
    // The blue pixel at the top right touches two others, (30, 60, 90) and (10, 0, 1), whose mean
    // is (20, 30, 45) after rounding down. Diagonal neighbours count: the bottom left pixel gets
    // its colour from the top middle one.
    Save("key.bmp",  3, 2, { Blue, { 30, 60, 90, 255 }, Blue, Blue, Blue, { 10, 0, 1, 255 } });
    // With no neighbour to take a colour from, the result is black and transparent.
    Save("allkey.bmp", 1, 1, { Blue });

    struct CaseT { const char* Text; uint32_t SizeX, SizeY; std::vector<RgbaT> Expected; };
    const CaseT Cases[] =
    {
        { "a.bmp",                2, 1, { { 100, 200, 10, 255 }, { 255, 0, 255, 255 } } },
        // the second image is resampled to the size of the first, sums clamp at 255
        { "add(a.bmp, one.bmp)",  2, 1, { { 200, 255, 110, 255 }, { 255, 100, 255, 255 } } },
        { "add(one.bmp, a.bmp)",  1, 1, { { 255, 200, 232, 255 } } },   // the two pixels averaged first
        { "mul(a.bmp, m.bmp)",    2, 1, { { 20, 156, 10, 255 }, { 0, 0, 255, 255 } } },
        { "combineNMs(n1.bmp, n2.bmp)", 1, 1, { { 127, 127, 255, 255 } } },
        { "hm2nm(flat.bmp, 5)",   2, 2, { { 127, 127, 255, 255 }, { 127, 127, 255, 255 },
                                          { 127, 127, 255, 255 }, { 127, 127, 255, 255 } } },
        { "hm2nm(ramp.bmp, 1)",   2, 1, { { 37, 127, 217, 255 }, { 217, 127, 217, 255 } } },
        { "flipNMyAxis(a.bmp)",   2, 1, { { 100, 55, 10, 255 }, { 255, 255, 255, 255 } } },
        { "renormalize(n1.bmp)",  1, 1, { { 201, 53, 201, 255 } } },
        // pure blue becomes transparent with the mean colour of its other neighbours
        { "blue2alpha(key.bmp)",  3, 2, { { 30, 60, 90, 0 }, { 30, 60, 90, 255 }, { 20, 30, 45, 0 },
                                          { 30, 60, 90, 0 }, { 20, 30, 45, 0 }, { 10, 0, 1, 255 } } },
        { "blue2alpha(allkey.bmp)", 1, 1, { { 0, 0, 0, 0 } } },
    };

    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Text);
        const std::unique_ptr<BitmapT> B = Build(c.Text);
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->SizeX, c.SizeX);
        EXPECT_EQ(B->SizeY, c.SizeY);
        EXPECT_EQ(Pixels(*B), c.Expected);
    }
    // None of the compositions above may print a warning.
    EXPECT_EQ(Output.GetBuffer(), "");
}

TEST_F(MapCompositionBitmapTest, AddResamplesTheSecondImageUp)
{
    Save("big.bmp", 4, 4, std::vector<RgbaT>(16, { 10, 10, 10, 255 }));
    // The four values differ, so a sum tells which small pixel was used: 10 + 2 at the top right,
    // 10 + 4 at the bottom right.
    Save("small.bmp", 2, 2, { { 1, 0, 0, 255 }, { 2, 0, 0, 255 }, { 3, 0, 0, 255 }, { 4, 0, 0, 255 } });

    const std::unique_ptr<BitmapT> B = Build("add(big.bmp, small.bmp)");
    ASSERT_EQ(B->SizeX, 4u);
    ASSERT_EQ(B->SizeY, 4u);
    const std::vector<RgbaT> p = Pixels(*B);
    EXPECT_EQ(p[0].r, 11);    // each small pixel covers a 2 x 2 block
    EXPECT_EQ(p[3].r, 12);
    EXPECT_EQ(p[15].r, 14);
}

TEST_F(MapCompositionBitmapTest, MissingFilesGiveThePlaceholderWithAWarning)
{
    const BitmapT Placeholder = BitmapT::GetBuiltInFileNotFoundBitmap();

    EXPECT_EQ(Pixels(*Build("missing.png")), Pixels(Placeholder));

    // Operations work on the placeholder like on any other image.
    const std::unique_ptr<BitmapT> Flipped = Build("flipNMyAxis(missing.png)");
    // The placeholder is 128 x 16, and the flip keeps the size while changing the pixels.
    EXPECT_EQ(Flipped->SizeX, 128u);
    EXPECT_EQ(Flipped->SizeY, 16u);
    EXPECT_NE(Pixels(*Flipped), Pixels(Placeholder));
    // Two builds of the same missing file give two warnings: the message is repeated, not
    // suppressed after the first.
    EXPECT_EQ(Output.GetBuffer(), "Warning: Could not load the bitmap at \"Textures/missing.png\".\n"
                                  "Warning: Could not load the bitmap at \"Textures/missing.png\".\n");

    // An empty composition, parsed or made in code, also gives the placeholder.
    EXPECT_EQ(Pixels(*Build("")), Pixels(Placeholder));
    EXPECT_EQ(Pixels(*std::unique_ptr<BitmapT>(MapCompositionT().GetBitmap())), Pixels(Placeholder));
}

TEST_F(MapCompositionBitmapTest, CompositionsStopAtTheirBudgetOfPixels)
{
    // One flat 2048 x 2048 image, summed over a tree of 64 leaves: more than twice the pixels of
    // the largest image file there is. It stops early with a warning and the placeholder.
    BitmapT Flat(2048, 2048);
    for (unsigned long i = 0; i < Flat.Data.Size(); i++) Flat.Data[i] = 0xFF404040u;
    // Saved once and read through the file manager by the compositions below.
    ASSERT_TRUE(Flat.SaveToDisk((Dir / "Textures" / "flat.bmp").string().c_str()));

    std::string Tree = "flat.bmp";
    // Each round doubles the leaves, so six rounds give 64. At 2048 * 2048 = 4194304 pixels a
    // leaf, that is 268435456 pixels against a budget of 67108864, which equals 16 such images.
    for (int Level = 0; Level < 6; Level++) Tree = "add(" + Tree + ", " + Tree + ")";

    const std::unique_ptr<BitmapT> Result = Build(Tree);
    EXPECT_EQ(Pixels(*Result), Pixels(BitmapT::GetBuiltInFileNotFoundBitmap()));
    // The message quotes the composition, which is long here, so only its beginning and its end
    // are searched for.
    EXPECT_NE(Output.GetBuffer().find("Warning: The map composition \"add(add("), std::string::npos) << Output.GetBuffer();
    EXPECT_NE(Output.GetBuffer().find("\" makes more than 67108864 pixels of images: the placeholder image stands in for it.\n"),
              std::string::npos);

    // A composition within the budget is built as before.
    const std::unique_ptr<BitmapT> Small = Build("add(flat.bmp, flat.bmp)");
    EXPECT_EQ(Small->SizeX, 2048u);
    int r, g, b, a;
    Small->GetPixel(7, 9, r, g, b, a);
    // 0x40 + 0x40, which proves that the sum was really built and is not the placeholder.
    EXPECT_EQ(r, 0x80);
}

TEST_F(MapCompositionBitmapTest, MaterialPixelSizeComesFromTheDiffuseOrTheCubeMap)
{
    Save("d.bmp", 2, 1, { { 1, 1, 1, 255 }, { 2, 2, 2, 255 } });
    // The size 3 x 2 differs from the diffuse map's 2 x 1 and from the placeholder's 128 x 16, so
    // the result tells which image was measured.
    Save("sky_px.bmp", 3, 2, std::vector<RgbaT>(6, { 9, 9, 9, 255 }));

    struct CaseT { const char* Body; uint32_t SizeX, SizeY; };
    // The diffuse map wins when both are given, the cube map serves when there is none, and
    // otherwise the placeholder's size is expected.
    const CaseT Cases[] =
    {
        { "{ diffusemap d.bmp cubeMap sky#.bmp }", 2, 1 },
        { "{ cubeMap sky#.bmp }",                  3, 2 },   // the "_px" face
        { "{ cubeMap \"s,ky#.bmp\" }",           128, 16 },  // does not read back: measured as missing
        { "{ diffusemap nothere.bmp }",            128, 16 },
        { "{ }",                                   128, 16 },
    };

    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Body);
        TextParserT TP(c.Body, "({[]}),", false, 0);
        MaterialT m("m", "Textures/", TP, ArrayT<TableT*>());
        // Height is asked for first, which shows that it does not depend on an earlier
        // GetPixelSizeX.
        EXPECT_EQ(m.GetPixelSizeY(), c.SizeY);
        EXPECT_EQ(m.GetPixelSizeX(), c.SizeX);
        EXPECT_EQ(m.PixelSizeX, c.SizeX);   // cached
    }
}
