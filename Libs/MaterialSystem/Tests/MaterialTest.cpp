/*
 * Constructs MaterialT objects from script text and checks the defaults, the effect of the
 * keywords and the text that is refused. Parse() adds the braces around a body, builds the
 * material and makes sure that the parser has reached the end. The keyword test is driven by a
 * table that pairs a body with a function checking the finished material. Lookup tables are passed
 * to the constructor by the caller, so no material manager is needed.
 */
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/Table.hpp"

#include "Core/TextParser/TextParser.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    // Text and parser exist only during this call, so the returned material must not refer to
    // either of them. If the constructor throws, the exception passes through to the caller, which
    // SyntaxErrorsThrow relies on.
    std::unique_ptr<MaterialT> Parse(const std::string& Body, const ArrayT<TableT*>& Tables = ArrayT<TableT*>())
    {
        const std::string Text = "{ " + Body + " }";
        TextParserT TP(Text.c_str(), "({[]}),", false, 0);
        auto m = std::make_unique<MaterialT>("Test/Mat", "Games/Test/", TP, Tables);
        // Tokens left over after the closing brace show up here, for instance when a body closes
        // the block too early. The check is not fatal, so the material is returned anyway.
        EXPECT_TRUE(TP.IsAtEOF()) << Body;
        return m;
    }

    // AllTrue() and AllFalse() are not opposites: a mask with mixed entries fails both.
    bool AllTrue(const bool Mask[5])  { for (int i = 0; i < 5; i++) if (!Mask[i]) return false; return true; }
    bool AllFalse(const bool Mask[5]) { for (int i = 0; i < 5; i++) if (Mask[i]) return false; return true; }

    bool IsDefaultMap(const MapCompositionT& m)
    {
        // Plain numbers are used on purpose of the comparison: they pin the values behind the
        // enumerators, not just their names. The null BaseDir sets an untouched map apart from one
        // that was parsed with a directory.
        return m.Type == MapCompositionT::Empty && m.MinFilter == 5 && m.MagFilter == 1 && m.WrapS == 0 &&
               m.WrapT == 0 && !m.NoScaleDown && !m.NoCompression && m.BaseDir == nullptr;
    }

    // The type is part of the check, because a number need not be in FloatValue: the
    // "shaderParamExpr 3" below is read back from IntValue. The values are compared exactly, which
    // works as both sides are the same decimal rounded to float.
    bool IsFloat(const ExpressionT& e, float v) { return e.Type == ExpressionT::FloatNumber && e.FloatValue == v; }
}

TEST(MaterialT, EmptyBlockHasEveryDefault)
{
    const auto m = Parse("");
    EXPECT_EQ(m->Name, "Test/Mat");
    EXPECT_EQ(m->AmbientShader, "");
    EXPECT_EQ(m->LightShader, "");
    // All ten maps go through the same check, so a map that is added to the class should be added
    // to this list as well.
    for (const MapCompositionT* Map : { &m->DiffuseMap, &m->NormalMap, &m->SpecularMap, &m->LumaMap, &m->LightMap,
                                        &m->SHLMap, &m->CubeMap, &m->CubeMap2, &m->EditorImage, &m->RadiantExitanceImage })
        EXPECT_TRUE(IsDefaultMap(*Map));
    EXPECT_EQ(m->ShaderParamExprs.Size(), 0u);
    EXPECT_EQ(m->ShaderParamMapCs.Size(), 0u);
    EXPECT_FALSE(m->NoDraw);
    EXPECT_FALSE(m->TwoSided);
    EXPECT_EQ(m->DepthOffset, 0.0f);
    EXPECT_EQ(m->PolygonMode, MaterialT::Filled);
    EXPECT_TRUE(IsFloat(m->AlphaTest, -1.0f));
    EXPECT_EQ(m->BlendSrc, MaterialT::None);
    EXPECT_EQ(m->BlendDst, MaterialT::None);
    EXPECT_TRUE(IsFloat(m->Red, 1.0f) && IsFloat(m->Green, 1.0f) && IsFloat(m->Blue, 1.0f) && IsFloat(m->Alpha, 1.0f));
    // All channels are on by default; the mask keywords can then switch some off.
    EXPECT_TRUE(AllTrue(m->AmbientMask));
    EXPECT_TRUE(AllTrue(m->LightMask));
    EXPECT_FALSE(m->UseMeshColors || m->NoDynLight || m->NoShadows || m->AlphaModulatesRadiosityLight);
    // The default has the eight low bits set. That equals "clip all" and leaves out trigger, which
    // has the value 0x100.
    EXPECT_EQ(m->ClipFlags, 0xFFu);
    EXPECT_EQ(m->SurfaceType, MaterialT::ST_None);
    EXPECT_EQ(m->RadiantExitanceImageScale, 1.0f);
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(m->RadiantExitance[i] == 0.0f && m->SunlightIrradiance[i] == 0.0f && m->SunlightDirection[i] == 0.0f);
    EXPECT_EQ(m->PixelSizeX, 0u);
    EXPECT_EQ(m->PixelSizeY, 0u);
}

TEST(MaterialT, EveryKeywordSetsItsField)
{
    using CheckT = std::function<void(const MaterialT&)>;
    // The checks are functions because the keywords set fields of different types, and some set
    // several at once. Body is also used to name the failing case.
    struct CaseT { const char* Body; CheckT Check; };

    // The mask keywords clear entries: "lightMask gd" leaves r, b and a true, and letters other
    // than rgbad are ignored. "clip" starts at zero and combines its list: players and monsters
    // give 0x3, while "all" gives 0xFF and trigger adds 0x100, hence 0x1FF. The list goes on only
    // after a comma, so in "clip sight noDraw" the last word is a keyword of its own.
    const CaseT Cases[] =
    {
        { "diffusemap d.png",   [](const MaterialT& m) { EXPECT_EQ(m.DiffuseMap.GetString(), "d.png");
                                                         EXPECT_EQ(m.DiffuseMap.GetBaseDir(), "Games/Test/");
                                                         EXPECT_FALSE(m.DiffuseMap.NoCompression); } },
        { "normalmap n.png",    [](const MaterialT& m) { EXPECT_EQ(m.NormalMap.GetString(), "n.png");
                                                         // Normal maps start out with NoCompression set,
                                                         // unlike the diffuse map above. The next case shows
                                                         // that useCompression clears it.
                                                         EXPECT_TRUE(m.NormalMap.NoCompression); } },
        { "normalmap n.png, useCompression", [](const MaterialT& m) { EXPECT_FALSE(m.NormalMap.NoCompression); } },
        { "specularmap s.png",  [](const MaterialT& m) { EXPECT_EQ(m.SpecularMap.GetString(), "s.png"); } },
        { "lumamap l.png",      [](const MaterialT& m) { EXPECT_EQ(m.LumaMap.GetString(), "l.png"); } },
        { "lightmap $lightmap", [](const MaterialT& m) { EXPECT_EQ(m.LightMap.GetString(), "$lightmap"); } },
        { "shlmap $shlmap",     [](const MaterialT& m) { EXPECT_EQ(m.SHLMap.GetString(), "$shlmap"); } },
        { "cubeMap sky#.png, wrapS clamp", [](const MaterialT& m) { EXPECT_EQ(m.CubeMap.GetString(), "sky#.png");
                                                                    // The comma makes wrapS an option of the map.
                                                                    // Without it, the word would be left for the
                                                                    // material to read as a keyword.
                                                                    EXPECT_EQ(m.CubeMap.WrapS, 1); } },
        { "cubeMap2 env#.png",  [](const MaterialT& m) { EXPECT_EQ(m.CubeMap2.GetString(), "env#.png"); } },
        { "AmbientShader A_Diff LightShader L_Diff",
                                [](const MaterialT& m) { EXPECT_EQ(m.AmbientShader, "A_Diff"); EXPECT_EQ(m.LightShader, "L_Diff"); } },
        { "shaderParamExpr time shaderParamExpr 3",
                                [](const MaterialT& m) { ASSERT_EQ(m.ShaderParamExprs.Size(), 2u);
                                                         // Repeating this keyword appends another entry, in
                                                         // the order of the script, whereas a second
                                                         // diffusemap replaces the first, as the last case
                                                         // shows.
                                                         EXPECT_EQ(m.ShaderParamExprs[0].Type, ExpressionT::SymbolTime);
                                                         EXPECT_EQ(m.ShaderParamExprs[1].IntValue, 3); } },
        { "shaderParamMapC a.png shaderParamMapC b.png",
                                [](const MaterialT& m) { ASSERT_EQ(m.ShaderParamMapCs.Size(), 2u);
                                                         EXPECT_EQ(m.ShaderParamMapCs[1].GetString(), "b.png");
                                                         // Maps for shader parameters start without
                                                         // NoCompression, like diffuse maps and not like
                                                         // normal maps.
                                                         EXPECT_FALSE(m.ShaderParamMapCs[0].NoCompression); } },
        { "noDraw twoSided noDynLight noShadows useMeshColors meta_alphaModulatesRadiosityLight",
                                [](const MaterialT& m) { EXPECT_TRUE(m.NoDraw && m.TwoSided && m.NoDynLight && m.NoShadows &&
                                                                     m.UseMeshColors && m.AlphaModulatesRadiosityLight); } },
        { "depthOffset -1.5",   [](const MaterialT& m) { EXPECT_EQ(m.DepthOffset, -1.5f); } },
        { "polygonMode wireframe", [](const MaterialT& m) { EXPECT_EQ(m.PolygonMode, MaterialT::Wireframe); } },
        { "polygonMode points", [](const MaterialT& m) { EXPECT_EQ(m.PolygonMode, MaterialT::Points); } },
        { "alphaTest 0.5",      [](const MaterialT& m) { EXPECT_TRUE(IsFloat(m.AlphaTest, 0.5f)); } },
        { "blendFunc src_alpha one_minus_src_alpha",
                                [](const MaterialT& m) { EXPECT_EQ(m.BlendSrc, 8); EXPECT_EQ(m.BlendDst, 10); } },
        { "blendFunc dst_color zero", [](const MaterialT& m) { EXPECT_EQ(m.BlendSrc, 3); EXPECT_EQ(m.BlendDst, 1); } },
        { "blendFunc fancy nicer", [](const MaterialT& m) { EXPECT_EQ(m.BlendSrc, 0); EXPECT_EQ(m.BlendDst, 0); } },
        { "red 0.1 green 0.2 blue 0.3 alpha 0.4",
                                [](const MaterialT& m) { EXPECT_TRUE(IsFloat(m.Red, 0.1f) && IsFloat(m.Green, 0.2f) &&
                                                                     IsFloat(m.Blue, 0.3f) && IsFloat(m.Alpha, 0.4f)); } },
        { "rgb 0.5 alpha time", [](const MaterialT& m) { EXPECT_TRUE(IsFloat(m.Red, 0.5f) && IsFloat(m.Green, 0.5f) &&
                                                                     IsFloat(m.Blue, 0.5f));
                                                         // rgb doesn't touch alpha, which has its own
                                                         // expression here. In the next case rgba comes after
                                                         // alpha and replaces its 0.2 too, so the later
                                                         // keyword wins.
                                                         EXPECT_EQ(m.Alpha.Type, ExpressionT::SymbolTime); } },
        { "alpha 0.2 rgba add(1, 2)",
                                [](const MaterialT& m) { for (const ExpressionT* e : { &m.Red, &m.Green, &m.Blue, &m.Alpha })
                                                         { EXPECT_EQ(e->Type, ExpressionT::Add); EXPECT_EQ(e->Child2->IntValue, 2); } } },
        { "ambientMask rgbad",  [](const MaterialT& m) { EXPECT_TRUE(AllFalse(m.AmbientMask)); EXPECT_TRUE(AllTrue(m.LightMask)); } },
        { "ambientMask xyz",    [](const MaterialT& m) { EXPECT_TRUE(AllTrue(m.AmbientMask)); } },
        { "lightMask gd",       [](const MaterialT& m) { EXPECT_TRUE(m.LightMask[0] && !m.LightMask[1] && m.LightMask[2] &&
                                                                     m.LightMask[3] && !m.LightMask[4]); } },
        { "clip players, monsters", [](const MaterialT& m) { EXPECT_EQ(m.ClipFlags, 0x3u); } },
        { "clip nothing",       [](const MaterialT& m) { EXPECT_EQ(m.ClipFlags, 0u); } },
        { "clip all, trigger",  [](const MaterialT& m) { EXPECT_EQ(m.ClipFlags, 0x1FFu); } },
        { "clip moveables, ik, projectiles, sight, bspPortals, radiance",
                                [](const MaterialT& m) { EXPECT_EQ(m.ClipFlags, 0xFCu); } },
        { "clip sight noDraw",  [](const MaterialT& m) { EXPECT_EQ(m.ClipFlags, 0x20u); EXPECT_TRUE(m.NoDraw); } },
        { "surfaceType glass",  [](const MaterialT& m) { EXPECT_EQ(m.SurfaceType, MaterialT::ST_Glass); } },
        { "surfaceType plastic", [](const MaterialT& m) { EXPECT_EQ(m.SurfaceType, 7); } },
        { "surfaceType lava",   [](const MaterialT& m) { EXPECT_EQ(m.SurfaceType, 0); } },
        { "meta_editorImage e.png", [](const MaterialT& m) { EXPECT_EQ(m.EditorImage.GetString(), "e.png"); } },
        { "meta_radiantExitance 1 0.5 0 2",
                                [](const MaterialT& m) { EXPECT_EQ(m.RadiantExitance[0], 2.0f); EXPECT_EQ(m.RadiantExitance[1], 1.0f);
                                                         // The fourth number is a factor that is multiplied
                                                         // into the other three: 1, 0.5 and 0 times 2 are
                                                         // stored as 2, 1 and 0.
                                                         EXPECT_EQ(m.RadiantExitance[2], 0.0f); } },
        { "meta_radiantExitance_byImage glow.png 4",
                                [](const MaterialT& m) { EXPECT_EQ(m.RadiantExitanceImage.GetString(), "glow.png");
                                                         // No comma stands between the map and the 4, so the
                                                         // number is not taken for a map option but left for
                                                         // the scale.
                                                         EXPECT_EQ(m.RadiantExitanceImageScale, 4.0f); } },
        { "meta_sunlight (1 2 3) (4 5 6)",
                                [](const MaterialT& m) { EXPECT_EQ(m.SunlightIrradiance[2], 3.0f); EXPECT_EQ(m.SunlightDirection[0], 4.0f);
                                                         // The first triple is the irradiance, the second the
                                                         // direction. The direction is stored as written and
                                                         // not scaled to unit length: 4 and 6 come back
                                                         // unchanged.
                                                         EXPECT_EQ(m.SunlightDirection[2], 6.0f); } },
        { "diffusemap a.png diffusemap b.png", [](const MaterialT& m) { EXPECT_EQ(m.DiffuseMap.GetString(), "b.png"); } },
    };

    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Body);
        // The temporary pointer returned by Parse() lives until the end of this statement, so the
        // reference is valid inside the check but must not be kept.
        c.Check(*Parse(c.Body));
    }
}

TEST(MaterialT, SyntaxErrorsThrow)
{
    // Keywords are compared with regard to case, so "Diffusemap" is unknown. Unknown values are
    // not all treated alike: polygonMode and clip throw, while blendFunc and surfaceType fall back
    // to 0 in the test above.
    const char* const Cases[] =
    {
        "unknownKeyword", "Diffusemap a.png", "polygonMode lines", "clip players, walls", "clip ghosts",
        "meta_sunlight 1 2 3) (4 5 6)", "meta_sunlight (1 2 3) (4 5 6", "alphaTest add(1",
    };
    for (const char* Body : Cases)
    {
        SCOPED_TRACE(Body);
        EXPECT_THROW(Parse(Body), TextParserT::ParseError);
    }

    // Parse() would add the missing braces, so these texts go to the constructor directly.
    for (const char* Text : { "", "diffusemap a.png }", "{ noDraw" })   // no "{", no "}"
    {
        SCOPED_TRACE(Text);
        TextParserT TP(Text, "({[]}),", false, 0);
        EXPECT_THROW(MaterialT("m", "", TP, ArrayT<TableT*>()), TextParserT::ParseError);
    }
}

TEST(MaterialT, ExpressionsSeeTheTablesHandedIn)
{
    // The tables remain with the caller. Wave is a local object, so neither the array nor the
    // material may delete it.
    TableT Wave;
    // The name is what ties the table to the script: the expression "wave[time]" is matched
    // against it.
    Wave.Name = "wave";
    ArrayT<TableT*> Tables;
    Tables.PushBack(&Wave);

    // The same body is parsed with and without the table, so the outcome depends on the array
    // alone.
    EXPECT_EQ(Parse("red wave[time]", Tables)->Red.Type, ExpressionT::TableLookup);
    EXPECT_THROW(Parse("red wave[time]"), TextParserT::ParseError);   // "wave" is 0.0, then "[" is no keyword
}
