/*
 * Reads the body of one material, from "{" to "}", into its fields, and measures the pixel size of
 * its image on demand. The constructor takes one keyword at a time and passes it to ParseEntry(),
 * which must read exactly the tokens that belong to it, so that the next token is a keyword again.
 * Maps, flags and expressions are found through tables of member pointers, other keywords have a
 * branch of their own, and an unknown one is a syntax error. The first call of either size getter
 * builds the image, and the size is then kept in the material.
 */
#include "Material.hpp"
#include "ScriptWords.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/NumberPrefix.hpp"

#include <memory>

namespace
{
    using MatSysScript::FindWordCode;

    // An unlisted word quietly means None here, whereas ClipClassBits() treats one as a syntax
    // error.
    int BlendFactorCode(std::string_view Word)
    {
        return FindWordCode(Word, {
            { "none", MaterialT::None }, { "zero", MaterialT::Zero }, { "one", MaterialT::One },
            { "dst_color", MaterialT::DstColor }, { "src_color", MaterialT::SrcColor },
            { "one_minus_dst_color", MaterialT::OneMinusDstColor },
            { "one_minus_src_color", MaterialT::OneMinusSrcColor },
            { "dst_alpha", MaterialT::DstAlpha }, { "src_alpha", MaterialT::SrcAlpha },
            { "one_minus_dst_alpha", MaterialT::OneMinusDstAlpha },
            { "one_minus_src_alpha", MaterialT::OneMinusSrcAlpha } }).value_or(MaterialT::None);
    }

    uint32_t ClipClassBits(std::string_view Word)
    {
        const std::optional<int> Bits = FindWordCode(Word, {
            { "players", MaterialT::Clip_Players }, { "monsters", MaterialT::Clip_Monsters },
            { "moveables", MaterialT::Clip_Moveables }, { "ik", MaterialT::Clip_IK },
            { "projectiles", MaterialT::Clip_Projectiles }, { "sight", MaterialT::Clip_Sight },
            { "bspPortals", MaterialT::Clip_BspPortals }, { "radiance", MaterialT::Clip_Radiance },
            { "trigger", MaterialT::Clip_Trigger }, { "all", MaterialT::Clip_AllBlocking },
            { "nothing", MaterialT::Clip_Nothing } });

        if (!Bits) throw TextParserT::ParseError();
        return uint32_t(*Bits);
    }

    // Each of the letters r, g, b, a, d in Word clears its mask entry; other letters are ignored.
    void ClearMaskEntries(const std::string& Word, bool Mask[5])
    {
        // The position of a letter is the index of its mask entry, so "ad" clears entries 3 and 4.
        // Entries are only ever cleared, so a second mask line adds to the first.
        static const char Letters[5] = { 'r', 'g', 'b', 'a', 'd' };

        for (const char c : Word)
            for (int i = 0; i < 5; i++)
                if (c == Letters[i]) Mask[i] = false;
    }

    float ReadNumber(TextParserT& TP)
    {
        return zn::ReadFloatPrefix(TP.GetNextToken());
    }

    void ReadParenthesizedTriple(TextParserT& TP, float Triple[3])
    {
        // The numbers stand without commas: "(0.5 0 1)" gives 0.5, 0 and 1.
        TP.AssertAndSkipToken("(");
        for (int i = 0; i < 3; i++) Triple[i] = ReadNumber(TP);
        TP.AssertAndSkipToken(")");
    }
}

MaterialT::MaterialT(const std::string& MaterialName, const std::string& BaseDir, TextParserT& TP,
                     const ArrayT<TableT*>& ListOfTables)
    : Name(MaterialName)
{
    // The caller has already read the name of the material, so the brace must be the next token.
    TP.AssertAndSkipToken("{");

    // Only "}" or an exception ends this loop. After an exception the language destroys the
    // members built so far, so no half-read material remains.
    while (true)
    {
        const std::string Keyword = TP.GetNextToken();
        if (Keyword == std::string_view("}")) break;
        ParseEntry(Keyword, TP, BaseDir, ListOfTables);
    }
}

void MaterialT::ParseEntry(std::string_view Keyword, TextParserT& TP, const std::string& BaseDir,
                           const ArrayT<TableT*>& ListOfTables)
{
    // A member pointer names a field without an object, so one static table serves all materials
    // and this->* picks the field in the current one.
    struct MapKeywordT { std::string_view Keyword; MapCompositionT MaterialT::* Field; };
    static const MapKeywordT MapKeywords[] =
    {
        { "diffusemap",  &MaterialT::DiffuseMap  }, { "normalmap", &MaterialT::NormalMap },
        { "specularmap", &MaterialT::SpecularMap }, { "lumamap",   &MaterialT::LumaMap   },
        { "lightmap",    &MaterialT::LightMap    }, { "shlmap",    &MaterialT::SHLMap    },
        { "cubeMap",     &MaterialT::CubeMap     }, { "cubeMap2",  &MaterialT::CubeMap2  },
        { "meta_editorImage", &MaterialT::EditorImage },
    };

    // The comparison is case-sensitive: "cubeMap" is a keyword, "cubemap" is not. A repeated
    // keyword replaces the earlier map as a whole, options included.
    for (const MapKeywordT& mk : MapKeywords)
        if (Keyword == mk.Keyword)
        {
            // Normal maps are not compressed unless the script says so.
            this->*mk.Field = MapCompositionT(TP, BaseDir, mk.Field == &MaterialT::NormalMap);
            return;
        }

    struct FlagKeywordT { std::string_view Keyword; bool MaterialT::* Field; };
    static const FlagKeywordT FlagKeywords[] =
    {
        { "noDraw",     &MaterialT::NoDraw     }, { "twoSided",      &MaterialT::TwoSided      },
        { "noDynLight", &MaterialT::NoDynLight }, { "noShadows",     &MaterialT::NoShadows     },
        { "useMeshColors", &MaterialT::UseMeshColors },
        { "meta_alphaModulatesRadiosityLight", &MaterialT::AlphaModulatesRadiosityLight },
    };

    for (const FlagKeywordT& fk : FlagKeywords)
        if (Keyword == fk.Keyword)
        {
            // A flag has no value, so no further token is read; a script can switch it on but not
            // off again.
            this->*fk.Field = true;
            return;
        }

    struct ExprKeywordT { std::string_view Keyword; ExpressionT MaterialT::* Field; };
    static const ExprKeywordT ExprKeywords[] =
    {
        { "alphaTest", &MaterialT::AlphaTest },
        { "red",  &MaterialT::Red  }, { "green", &MaterialT::Green },
        { "blue", &MaterialT::Blue }, { "alpha", &MaterialT::Alpha },
    };

    for (const ExprKeywordT& ek : ExprKeywords)
        if (Keyword == ek.Keyword)
        {
            // The expression is parsed completely before it is assigned, so a syntax error leaves
            // the field untouched.
            this->*ek.Field = ExpressionT(TP, ListOfTables);
            return;
        }

    // Entries of shaderParamExpr and shaderParamMapC are appended, so their order in the script is
    // their order in the arrays, while a repeated AmbientShader replaces the former name.
    if (Keyword == "AmbientShader") AmbientShader = TP.GetNextToken();
    else if (Keyword == "LightShader") LightShader = TP.GetNextToken();
    else if (Keyword == "shaderParamExpr") ShaderParamExprs.PushBack(ExpressionT(TP, ListOfTables));
    else if (Keyword == "shaderParamMapC") ShaderParamMapCs.PushBack(MapCompositionT(TP, BaseDir, false));
    else if (Keyword == "depthOffset") DepthOffset = ReadNumber(TP);
    else if (Keyword == "polygonMode")
    {
        const std::optional<int> Mode = FindWordCode(TP.GetNextToken(),
            { { "filled", Filled }, { "wireframe", Wireframe }, { "points", Points } });
        if (!Mode) throw TextParserT::ParseError();
        PolygonMode = *Mode;
    }
    else if (Keyword == "blendFunc")
    {
        // The source factor comes first in the script. Two separate statements fix the order in
        // which the tokens are read, which the arguments of a single call would not.
        BlendSrc = BlendFactorCode(TP.GetNextToken());
        BlendDst = BlendFactorCode(TP.GetNextToken());
    }
    else if (Keyword == "rgb" || Keyword == "rgba")
    {
        // The tokens can be read only once, so the expression is parsed once and then copied. Each
        // field gets a tree of its own, as every ExpressionT deletes its children.
        const ExpressionT Expr(TP, ListOfTables);
        Red   = Expr;
        Green = Expr;
        Blue  = Expr;
        if (Keyword == "rgba") Alpha = Expr;
    }
    else if (Keyword == "ambientMask") ClearMaskEntries(TP.GetNextToken(), AmbientMask);
    else if (Keyword == "lightMask")   ClearMaskEntries(TP.GetNextToken(), LightMask);
    else if (Keyword == "clip")
    {
        // The first class replaces the flags set before and the others are added to it, so "clip
        // players, projectiles" gives Clip_Players | Clip_Projectiles, and a second clip line
        // starts afresh.
        ClipFlags = ClipClassBits(TP.GetNextToken());
        // Peeking leaves any token but a comma in place, since it is the next keyword or the
        // closing brace.
        while (!TP.IsAtEOF() && TP.PeekNextToken() == ",")
        {
            TP.GetNextToken();
            ClipFlags |= ClipClassBits(TP.GetNextToken());
        }
    }
    else if (Keyword == "surfaceType")
    {
        // An unlisted surface falls back to ST_None instead of stopping the script.
        SurfaceType = FindWordCode(TP.GetNextToken(), {
            { "none", ST_None }, { "stone", ST_Stone }, { "metal", ST_Metal }, { "sand", ST_Sand },
            { "wood", ST_Wood }, { "liquid", ST_Liquid }, { "glass", ST_Glass },
            { "plastic", ST_Plastic } }).value_or(ST_None);
    }
    else if (Keyword == "meta_radiantExitance")
    {
        float Rgbi[4];
        for (float& v : Rgbi) v = ReadNumber(TP);
        // The fourth number scales the first three: "1 0.5 0.25 100" gives 100, 50 and 25.
        for (int i = 0; i < 3; i++) RadiantExitance[i] = Rgbi[i] * Rgbi[3];
    }
    else if (Keyword == "meta_radiantExitance_byImage")
    {
        RadiantExitanceImage      = MapCompositionT(TP, BaseDir, false);
        // The scale follows the map without a comma, as in "Lamp.png 500".
        // MapCompositionT::ParseOptions() therefore puts "500" back, and it is read here.
        RadiantExitanceImageScale = ReadNumber(TP);
    }
    else if (Keyword == "meta_sunlight")
    {
        ReadParenthesizedTriple(TP, SunlightIrradiance);
        ReadParenthesizedTriple(TP, SunlightDirection);
    }
    else throw TextParserT::ParseError();
}

void MaterialT::CachePixelSize()
{
    std::unique_ptr<BitmapT> Bitmap;

    // The diffuse map decides the size; the cube map is measured only when there is none.
    if (DiffuseMap.Type != MapCompositionT::Empty)
    {
        Bitmap.reset(DiffuseMap.GetBitmap());
    }
    else
    {
        // Cube maps name their six faces with a "#" that stands for "_px", "_nx" and so on.
        std::string FaceName = CubeMap.GetString();
        // The search goes on behind the three inserted characters: in "Sky#.png" the "#" is at 3,
        // the name becomes "Sky_px.png" and the next search starts at 6. Working on the text form
        // reaches every file name in the tree, and parsing it again gives a composition for that
        // one face.
        for (std::size_t Pos = FaceName.find('#'); Pos != std::string::npos; Pos = FaceName.find('#', Pos + 3))
            FaceName.replace(Pos, 1, "_px");

        try
        {
            TextParserT TP(FaceName.c_str(), MatSysScript::Delimiters, false, 0);
            Bitmap.reset(MapCompositionT(TP, CubeMap.GetBaseDir(), false, 0).GetBitmap());
        }
        catch (const TextParserT::ParseError&)
        {
            // A quoted file name with delimiters in it does not read back; measure it like a
            // file that cannot be loaded.
            Bitmap.reset(MapCompositionT().GetBitmap());
        }
    }

    // GetBitmap() never returns null, as a placeholder image takes the place of one that cannot be
    // built, so the size can be read without a check.
    PixelSizeX = uint32_t(Bitmap->SizeX);
    PixelSizeY = uint32_t(Bitmap->SizeY);
}

uint32_t MaterialT::GetPixelSizeX()
{
    // A width of 0 stands for "not measured yet".
    if (PixelSizeX == 0) CachePixelSize();
    return PixelSizeX;
}

uint32_t MaterialT::GetPixelSizeY()
{
    // This tests the width as well, because CachePixelSize() sets both sizes together: after
    // GetPixelSizeX() has measured the image, the height is there without building it again.
    if (PixelSizeX == 0) CachePixelSize();
    return PixelSizeY;
}
