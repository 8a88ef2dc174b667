/*
 * Parses map compositions from text and checks the resulting trees, their options, their written
 * form and how they copy and move. Parse() runs a string through a TextParserT and returns the
 * composition by value; the tests then read its fields, walk Child1 and Child2 and compare
 * GetString(). Equal strings mean equal trees here, while comparing pointers tells shared or
 * handed-over storage from fresh copies. Bad text is expected to end in TextParserT::ParseError.
 */
#include "MaterialSystem/MapComposition.hpp"

#include "Core/TextParser/TextParser.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace
{
    // The parser is gone when this returns, so tokens left behind the composition go unnoticed; a
    // test that cares about them sets up its own TextParserT.
    MapCompositionT Parse(const std::string& Text, const std::string& BaseDir = "Games/Test/", bool NoCompression = false)
    {
        // These characters are tokens of their own even without white space around them, which is
        // why "add(a.png,b.png)" splits correctly.
        TextParserT TP(Text.c_str(), "({[]}),", false, 0);
        return MapCompositionT(TP, BaseDir, NoCompression, 0);
    }
}

TEST(MapCompositionT, TextFormRoundTrips)
{
    // String is the normal form of Text, not a copy: a space follows the comma and the number of
    // hm2nm has six decimals. So "2" comes back as "2.000000", and "x", which is no number, as
    // "0.000000".
    struct CaseT { const char* Text; int Type; const char* String; };
    const CaseT Cases[] =
    {
        { "",                                    MapCompositionT::Empty,       "" },
        { "Textures/a.png",                      MapCompositionT::Map,         "Textures/a.png" },
        { "add(a.png,b.png)",                    MapCompositionT::Add,         "add(a.png, b.png)" },
        { "mul(a.png, add(b.png, c.png))",       MapCompositionT::Mul,         "mul(a.png, add(b.png, c.png))" },
        { "combineNMs(n1.png, n2.png)",          MapCompositionT::CombineNMs,  "combineNMs(n1.png, n2.png)" },
        { "hm2nm(h.png, 2)",                     MapCompositionT::HM2NM,       "hm2nm(h.png, 2.000000)" },
        { "hm2nm(h.png, x)",                     MapCompositionT::HM2NM,       "hm2nm(h.png, 0.000000)" },
        { "flipNMyAxis(n.png)",                  MapCompositionT::FlipNMyAxis, "flipNMyAxis(n.png)" },
        { "renormalize(n.png)",                  MapCompositionT::Renormalize, "renormalize(n.png)" },
        { "blue2alpha(k.png)",                   MapCompositionT::Blue2Alpha,  "blue2alpha(k.png)" },
        { "$lightmap",                           MapCompositionT::Map,         "$lightmap" },
    };

    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Text);
        const MapCompositionT m = Parse(c.Text);
        EXPECT_EQ(m.Type, c.Type);
        EXPECT_EQ(m.GetString(), c.String);

        // The text form reads back as the same tree.
        EXPECT_EQ(Parse(m.GetString()).GetString(), c.String);
    }
}

TEST(MapCompositionT, OptionsApplyToTheOutermostComposition)
{
    const MapCompositionT m = Parse("add(a.png, b.png), minFilter nearest, magFilter point, wrapS clamp, "
                                    "wrapT clampToEdge, noScaleDown, noCompression");
    EXPECT_EQ(m.MinFilter, MapCompositionT::Nearest);
    // "point" is a second word for the same filter value as "nearest".
    EXPECT_EQ(m.MagFilter, MapCompositionT::Nearest);
    EXPECT_EQ(m.WrapS, MapCompositionT::Clamp);
    EXPECT_EQ(m.WrapT, MapCompositionT::ClampToEdge);
    EXPECT_TRUE(m.NoScaleDown);
    EXPECT_TRUE(m.NoCompression);
    // The options came after the closing parenthesis, so they are not passed down and the child
    // keeps its default.
    EXPECT_EQ(m.Child1->MinFilter, MapCompositionT::Linear_MipMap_Linear);

    const MapCompositionT Defaults = Parse("a.png");
    EXPECT_EQ(Defaults.MinFilter, MapCompositionT::Linear_MipMap_Linear);
    EXPECT_EQ(Defaults.MagFilter, MapCompositionT::Linear);
    EXPECT_EQ(Defaults.WrapS, MapCompositionT::Repeat);
    EXPECT_FALSE(Defaults.NoScaleDown);

    // The argument is just the starting value: useCompression in the text clears it, and without
    // an option it stays as given.
    EXPECT_FALSE(Parse("n.png, useCompression", "", true).NoCompression);
    EXPECT_TRUE(Parse("n.png", "", true).NoCompression);
    EXPECT_EQ(Parse("a.png, minFilter trilinear").MinFilter, MapCompositionT::Linear_MipMap_Linear);

    // The token after the composition that is no "," is left for the caller.
    TextParserT TP("a.png next", "({[]}),", false, 0);
    // Finding out whether options follow means looking at the next token. If that token were used
    // up, whoever reads on, such as a material looking for its next keyword, would miss it.
    MapCompositionT Left(TP, "", false, 0);
    EXPECT_EQ(TP.GetNextToken(), "next");
}

TEST(MapCompositionT, RejectsBadSyntaxAndOptions)
{
    // linear_mipmap_linear is a value of MinFilter but is refused for magFilter, so the two
    // options can't share one list of words.
    const char* const Cases[] =
    {
        "add(a.png b.png)", "add(a.png, b.png", "hm2nm(h.png)", "blue2alpha k.png",
        "a.png, minFilter sharp", "a.png, magFilter linear_mipmap_linear", "a.png, wrapS mirror",
        "a.png, shiny",
        "add(a.png, minFilter nearest)",   // inside the parentheses "minFilter" is a file name
    };

    for (const char* Text : Cases)
    {
        SCOPED_TRACE(Text);
        EXPECT_THROW(Parse(Text), TextParserT::ParseError);
    }

    // With one recursive call per level, this many levels could exhaust the stack and take the
    // whole test program down, instead of giving an error that can be caught.
    std::string Deep;
    for (int i = 0; i < 100000; i++) Deep += "renormalize(";
    EXPECT_THROW(Parse(Deep), TextParserT::ParseError);
}

TEST(MapCompositionT, SharesPooledBaseDirectoriesAndCopiesDeeply)
{
    const MapCompositionT a = Parse("add(a.png, b.png)", "Games/One/");
    const MapCompositionT b = Parse("c.png", "Games/One/");
    const MapCompositionT c = Parse("c.png", "Games/Two/");

    // BaseDir is a pointer, so these compare addresses: equal directory names lead to the same
    // string, across separate parses and down into the children.
    EXPECT_EQ(a.BaseDir, b.BaseDir);
    EXPECT_EQ(a.Child1->BaseDir, a.BaseDir);
    EXPECT_NE(a.BaseDir, c.BaseDir);
    EXPECT_EQ(c.GetBaseDir(), "Games/Two/");
    EXPECT_EQ(MapCompositionT().GetBaseDir(), "");
    // A default-constructed object has no directory string at all, and GetBaseDir() has to cope
    // with the null pointer.
    EXPECT_EQ(MapCompositionT().BaseDir, nullptr);

    MapCompositionT Copy(a);
    EXPECT_NE(Copy.Child1, a.Child1);
    EXPECT_EQ(Copy.GetString(), a.GetString());

    // In both assignments the source is part of the target. Copying from Child2 must be finished
    // before the old children are freed, or "b.png" would be read from released memory.
    Copy = Copy;
    EXPECT_EQ(Copy.GetString(), "add(a.png, b.png)");
    Copy = *Copy.Child2;
    EXPECT_EQ(Copy.GetString(), "b.png");
    EXPECT_EQ(Copy.Child1, nullptr);
}

TEST(MapCompositionT, MovesHandOverTheTreeAndKeepTheOptions)
{
    MapCompositionT From = Parse("mul(add(a.png, b.png), c.png), wrapS clamp, noScaleDown", "Games/One/");
    // Noted before the move, because From loses its pointers and the test must show that the very
    // same nodes arrive in Moved.
    const MapCompositionT* const Children[] = {From.Child1, From.Child2};

    MapCompositionT Moved(std::move(From));
    EXPECT_EQ(Moved.Child1, Children[0]);
    EXPECT_EQ(Moved.Child2, Children[1]);
    // The source has to let go of its children, so that the subtree is left with one owner.
    EXPECT_EQ(From.Child1, nullptr);
    EXPECT_EQ(Moved.GetString(), "mul(add(a.png, b.png), c.png)");
    EXPECT_EQ(Moved.WrapS, MapCompositionT::Clamp);
    EXPECT_TRUE(Moved.NoScaleDown);
    EXPECT_EQ(Moved.GetBaseDir(), "Games/One/");

    // A field that is assigned a parsed composition, and a tree assigned one of its own parts.
    MapCompositionT Field = Parse("old.png");
    Field = Parse("new.png, noCompression");
    EXPECT_EQ(Field.GetString(), "new.png");
    EXPECT_TRUE(Field.NoCompression);

    // The source is a node owned by the target. Its contents must be taken out before the old tree
    // is released, and the "c.png" branch goes away with that tree.
    Moved = std::move(*Moved.Child1);
    EXPECT_EQ(Moved.GetString(), "add(a.png, b.png)");
    EXPECT_EQ(Moved.Child1->GetString(), "a.png");
    EXPECT_EQ(Moved.WrapS, MapCompositionT::Repeat);   // options belong to the outermost one only

    // A self-move has to leave the value intact; clearing the source after the transfer would
    // empty the object.
    Moved = std::move(Moved);
    EXPECT_EQ(Moved.GetString(), "add(a.png, b.png)");
}
