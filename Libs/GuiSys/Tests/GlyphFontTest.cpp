/*
 * Checks how a font made of three pixel sizes is loaded, measured and drawn. The tests write a
 * small font to disk, load it with a test renderer in place, and compare widths, quads and
 * material counts with numbers worked out by hand. Others damage the description of the 24 pixel
 * size and expect the whole font to fail with a warning, leaving no render material behind. The
 * last one loads the real Arial font and checks only its proportions.
 */
#include "GuiSys/GlyphFont.hpp"
#include "GuiSys/Tests/GuiTestEnv.hpp"
#include "GuiSys/Tests/TestFont.hpp"

#define ZN_REPLACE_OPERATOR_NEW
#include "Core/Testing/AllocationLimit.hpp"
#include "Core/Testing/TempDir.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "MaterialSystem/Material.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zn::GuiSys;
using namespace zn::GuiSys::Testing;

TEST(GlyphFont, ScaleChoosesTheSize)
{
    // Env comes first so that it is destroyed last: the font gives its render materials back to
    // the renderer in it.
    GuiTestEnvT     Env;
    const TestFontT Files;
    const GlyphFontT Font(Files.Name());

    // The factor scale * 48 / size turns pixels of the chosen size into screen units; the
    // ascenders 1, 10 and 100 tell which size was chosen, all line spacings are 20 pixels.
    const struct { float Scale, FileAscender, Factor; } Cases[] = {
        { 0.3f,  1.0f,   0.3f * 4.0f },    // 12 pixels
        { 0.31f, 10.0f,  0.31f * 2.0f },   // 24 pixels
        { 0.6f,  10.0f,  0.6f * 2.0f },
        { 0.61f, 100.0f, 0.61f },          // 48 pixels
        { 2.0f,  100.0f, 2.0f },
    };
    // A size serves up to 1.25 times its own height: scale 0.3 stands for 14.4 pixels and still
    // takes 12, 0.31 for 14.88 and takes 24. There the factor is 0.62, the ascender 6.2 and the
    // line spacing 12.4.
    for (const auto& c : Cases)
    {
        EXPECT_FLOAT_EQ(Font.GetAscender(c.Scale), c.FileAscender * c.Factor) << "scale " << c.Scale;
        EXPECT_FLOAT_EQ(Font.GetLineSpacing(c.Scale), 20.0f * c.Factor) << "scale " << c.Scale;
    }
    EXPECT_EQ(Font.GetName(), Files.Name());
}

TEST(GlyphFont, WidthAddsAdvancesAndKerning)
{
    GuiTestEnvT      Env;
    const TestFontT  Files;
    const GlyphFontT Font(Files.Name());

    // "AV" is 17 wide because the pair pulls the "V" 2 to the left. The "x" has no glyph of its
    // own and takes glyph 0, which is 5 wide.
    const struct { const char* Text; float Width; } Cases[] = {
        { "",    0.0f },
        { "A",   10.0f },
        { "AV",  10.0f - 2.0f + 9.0f },
        { "VA",  9.0f + 10.0f },          // no pair for this order
        { "xV",  5.0f + 9.0f },           // after glyph 0 nothing kerns
        { "AAV", 10.0f + 10.0f - 2.0f + 9.0f },
    };
    for (const auto& c : Cases)
    {
        EXPECT_FLOAT_EQ(Font.GetWidth(c.Text, 1.0f), c.Width) << '"' << c.Text << '"';
        // Scale 0.5 picks the 24 pixel size, whose factor is 0.5 * 48 / 24 = 1, so the numbers are
        // those of scale 1.
        EXPECT_FLOAT_EQ(Font.GetWidth(c.Text, 0.5f), c.Width) << '"' << c.Text << "\" at 24 pixels";
    }
    // The literal is in two pieces because a hex escape would take the "A" as another digit. As a
    // signed char 0xFF is negative, so it must not index the character map as it is.
    EXPECT_FLOAT_EQ(Font.GetWidth(std::string("\xFF" "A", 2), 2.0f), 2.0f * (5.0f + 10.0f));   // any byte has a glyph
}

TEST(GlyphFont, PrintDrawsOneQuadPerGlyph)
{
    GuiTestEnvT      Env;
    const TestFontT  Files;
    const GlyphFontT Font(Files.Name());

    Font.Print(10.0f, 100.0f, 1.0f, 0x7F00FF00, "%c%s", 'A', "V");

    // The pointer shows the renderer's current colour, so the checks after the second Print() read
    // the new one through it.
    const float* Ambient = Env.Renderer.GetAmbientLightColor();
    EXPECT_EQ(Ambient[0], 0.0f);   // green, whatever the alpha byte
    EXPECT_EQ(Ambient[1], 1.0f);
    EXPECT_EQ(Ambient[2], 0.0f);

    ASSERT_EQ(Env.Renderer.Draws.size(), 2u);
    const MaterialT* Page = Env.MatMan.GetMaterial("Test/Page");
    ASSERT_NE(Page, nullptr);

    // 'A' at pen 10; 'V' at pen 10 + 10 - 2.
    const struct { double x0, y0, x1, y1; float s1, t1, s2, t2; } Quads[] = {
        { 11.0, 90.0, 19.0, 100.0, 0.1f, 0.2f, 0.3f, 0.4f },
        { 20.0, 88.0, 26.0, 100.0, 0.5f, 0.6f, 0.7f, 0.8f },
    };
    // The left edge of a quad is the pen plus the glyph's own offset: 10 + 1 for the "A", 18 + 2
    // for the "V". Both stand on the baseline at y = 100 and reach up to smaller y values.
    for (unsigned i = 0; i < 2; i++)
    {
        const MatSys::RecordedDrawT& Draw = Env.Renderer.Draws[i];
        const auto&                  Q    = Quads[i];
        SCOPED_TRACE(i);

        EXPECT_EQ(Draw.Mesh.Type, MatSys::MeshT::Quads);
        EXPECT_EQ(Draw.Material, Page);
        ASSERT_EQ(Draw.Mesh.Vertices.Size(), 4u);

        // The vertices run from the top left corner to the top right, bottom right and bottom
        // left; the texture coordinates must follow the same order or the glyph is drawn mirrored
        // or twisted.
        const double Corners[4][2] = { { Q.x0, Q.y0 }, { Q.x1, Q.y0 }, { Q.x1, Q.y1 }, { Q.x0, Q.y1 } };
        const float  Coords[4][2]  = { { Q.s1, Q.t1 }, { Q.s2, Q.t1 }, { Q.s2, Q.t2 }, { Q.s1, Q.t2 } };
        for (unsigned v = 0; v < 4; v++)
        {
            EXPECT_DOUBLE_EQ(Draw.Mesh.Vertices[v].Origin[0], Corners[v][0]) << "vertex " << v;
            EXPECT_DOUBLE_EQ(Draw.Mesh.Vertices[v].Origin[1], Corners[v][1]) << "vertex " << v;
            EXPECT_FLOAT_EQ(Draw.Mesh.Vertices[v].TextureCoord[0], Coords[v][0]) << "vertex " << v;
            EXPECT_FLOAT_EQ(Draw.Mesh.Vertices[v].TextureCoord[1], Coords[v][1]) << "vertex " << v;
        }
    }

    // At scale 0.25 the 12-pixel glyphs are drawn with the factor 1.
    Env.Renderer.Draws.clear();
    Font.Print(0.0f, 50.0f, 0.25f, 0xFF102030, "A");
    ASSERT_EQ(Env.Renderer.Draws.size(), 1u);
    // Vertex 2 is the bottom right corner and vertex 0 the top left one, so together they fix the
    // place and size of the quad.
    EXPECT_DOUBLE_EQ(Env.Renderer.Draws[0].Mesh.Vertices[2].Origin[0], 1.0 + 8.0);
    EXPECT_DOUBLE_EQ(Env.Renderer.Draws[0].Mesh.Vertices[0].Origin[1], 50.0 - 10.0);
    // Red comes from bits 16 to 23 of the colour and blue from the lowest byte, each divided by
    // 255.
    EXPECT_FLOAT_EQ(Ambient[0], float(0x10) / 255.0f);
    EXPECT_FLOAT_EQ(Ambient[2], float(0x30) / 255.0f);
}

TEST(GlyphFont, PrintCutsTheTextAt255Characters)
{
    GuiTestEnvT      Env;
    const TestFontT  Files;
    const GlyphFontT Font(Files.Name());

    Font.Print(0.0f, 0.0f, 1.0f, 0, "%s", std::string(300, 'A').c_str());
    EXPECT_EQ(Env.Renderer.Draws.size(), 255u);

    Env.Renderer.Draws.clear();
    // A null format draws nothing instead of being handed to the formatting.
    Font.Print(0.0f, 0.0f, 1.0f, 0, nullptr);
    EXPECT_TRUE(Env.Renderer.Draws.empty());
}

TEST(GlyphFont, RenderMaterialsAreFreedWithTheFont)
{
    GuiTestEnvT Env;
    {
        // The inner block ends the font while Env lives on, so that the count can still be read
        // afterwards.
        const TestFontT  Files;
        const GlyphFontT Font(Files.Name());
        EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), 3u);   // one page per size
    }
    EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), 0u);
}

TEST(GlyphFont, BrokenSizeFailsTheWholeFont)
{
    const std::string Good = MakeFontDescr(10.0f);
    // Each text replaces the 24 pixel description only; the other two sizes stay good, so the
    // failure of one size has to undo the rest.
    const struct { const char* Case; std::string Text; } Cases[] = {
        { "missing file",            "" },   // an empty text: the file is removed
        { "no global record",        Good.substr(Good.find(' ')) },
        { "material index too big",  MakeFontDescr(10.0f, std::string(TestGlyphs) + "glyph 1 0 0 1 1 1 1 0 0 1 1\n") },
        { "negative material index", MakeFontDescr(10.0f, std::string(TestGlyphs) + "glyph 1 0 0 1 1 1 -1 0 0 1 1\n") },
        { "glyph record cut short",  MakeFontDescr(10.0f, std::string(TestGlyphs) + "glyph 1 0 0", "") },
        { "kerning of no glyph",     MakeFontDescr(10.0f, TestGlyphs, "k 1 3 1.0\n") },
        { "kerning cut short",       MakeFontDescr(10.0f, TestGlyphs, "k 1 2\n") },
        { "unknown record",          MakeFontDescr(10.0f, TestGlyphs, "kern 1 2 1.0\n") },
        { "character of no glyph",   MakeFontDescr(10.0f, TestGlyphs, "", 3) },
        { "character map cut short", "global 1 2 3\n0 0 0\n" },
    };
    for (const auto& c : Cases)
    {
        SCOPED_TRACE(c.Case);
        GuiTestEnvT     Env;
        const TestFontT Files;
        const std::string Path = Files.Dir / "FontDescr_24.zfont";

        if (c.Text.empty()) std::filesystem::remove(Path);
        else WriteFile(Path, c.Text);

        // The destructor of a font whose constructor throws does not run, so the constructor's own
        // unwinding has to free what was loaded before.
        EXPECT_THROW(GlyphFontT Font(Files.Name()), TextParserT::ParseError);
        // rfind with position 0 tests whether the output starts with the text; the byte offset
        // that follows is left open.
        EXPECT_EQ(Env.GetOutput().rfind("Warning: Could not parse " + Path + " near byte ", 0), 0u) << Env.GetOutput();
        EXPECT_EQ(Env.GetOutput().back(), '\n');
        EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), 0u);   // nothing of the 12 or 24 pixel sizes is left
    }
}

TEST(GlyphFont, SizeThatRunsOutOfMemoryFailsTheWholeFont)
{
    GuiTestEnvT     Env;
    const TestFontT Files;
    const std::string Path = Files.Dir / "FontDescr_24.zfont";

    // Kerning records that make the text of this size far larger than that of the others.
    std::string Kerning;
    // A record has 9 characters, which makes 45000 bytes of kerning and a limit of 22500 below.
    for (int i = 0; i < 5000; i++) Kerning += "k 1 2 -2\n";
    WriteFile(Path, MakeFontDescr(10.0f, TestGlyphs, Kerning));

    {
        // The block lifts the limit again before the checks, which allocate strings themselves.
        // The lack of memory has to arrive as a ParseError like any other bad size.
        const zn::AllocationLimitT Limit(Kerning.size() / 2);
        EXPECT_THROW(GlyphFontT Font(Files.Name()), TextParserT::ParseError);
    }
    EXPECT_NE(Env.GetOutput().find("Warning: Could not parse " + Path + ": it needs more memory than there is.\n"),
              std::string::npos) << Env.GetOutput();
    EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), 0u);
}

TEST(GlyphFont, ShippedFontHasAllThreeSizes)
{
    GuiTestEnvT      Env;
    const GlyphFontT Font(ZN_SOURCE_DIR "/Zenthra/Fonts/Arial");

    EXPECT_EQ(Env.GetOutput(), "");
    ASSERT_EQ(Env.Renderer.RegisteredMaterials.size(), 3u);
    for (const MaterialT* Material : Env.Renderer.RegisteredMaterials) ASSERT_NE(Material, nullptr);
    // The pages are registered from the smallest size to the largest, so index 0 is the 12 pixel
    // page and index 2 the 48 pixel one.
    EXPECT_EQ(Env.Renderer.RegisteredMaterials[0]->Name, "Fonts/Arial/Glyphs12_0");
    EXPECT_EQ(Env.Renderer.RegisteredMaterials[2]->Name, "Fonts/Arial/Glyphs48_0");

    // The three sizes are renderings of one face: a text is about as wide at each of them.
    const std::string Text  = "The quick brown fox jumps over the lazy dog. 0123456789";
    const float       Width = Font.GetWidth(Text, 1.0f);
    EXPECT_GT(Width, 1000.0f);
    // Dividing by the scale brings the 12 and 24 pixel widths back to scale 1. The 6 percent leave
    // room for the rounding of advances to whole pixels at small sizes.
    for (const float Scale : { 0.25f, 0.5f })
        EXPECT_NEAR(Font.GetWidth(Text, Scale) / Scale, Width, 0.06f * Width) << "scale " << Scale;

    // Pairs such as "AV" kern, and a line is taller than the ascender.
    EXPECT_LT(Font.GetWidth("AV", 1.0f), Font.GetWidth("A", 1.0f) + Font.GetWidth("V", 1.0f));
    EXPECT_GT(Font.GetLineSpacing(1.0f), Font.GetAscender(1.0f));

    Font.Print(0.0f, 40.0f, 1.0f, 0xFFFFFFFF, "Hi!");
    ASSERT_EQ(Env.Renderer.Draws.size(), 3u);
    EXPECT_EQ(Env.Renderer.Draws[0].Material->Name, "Fonts/Arial/Glyphs48_0");
}
