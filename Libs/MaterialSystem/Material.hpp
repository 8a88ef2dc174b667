#ifndef ZN_MATSYS_MATERIAL_HPP
#define ZN_MATSYS_MATERIAL_HPP

#include "Expression.hpp"
#include "MapComposition.hpp"

#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <string>
#include <string_view>

class TableT;
class TextParserT;

// One material exactly as its block in a material script defines it. Plain data: the renderer
// receives pointers to it and reads the fields directly, so their order and types are fixed.
// The material manager owns every material; nothing changes one after parsing except the
// pixel-size cache, which is filled on first use.
class MaterialT
{
public:
    enum PolygonModeT { Filled = 0, Wireframe, Points };

    enum BlendFactorT
    {
        None = 0, Zero, One, DstColor, SrcColor, OneMinusDstColor, OneMinusSrcColor,
        DstAlpha, SrcAlpha, OneMinusDstAlpha, OneMinusSrcAlpha
    };

    // The collision classes; contents and clip masks are sets of these bits.
    enum ClipFlagsT : uint32_t
    {
        Clip_Players     = 0x0001,
        Clip_Monsters    = 0x0002,
        Clip_Moveables   = 0x0004,
        Clip_IK          = 0x0008,
        Clip_Projectiles = 0x0010,
        Clip_Sight       = 0x0020,
        Clip_BspPortals  = 0x0040,
        Clip_Radiance    = 0x0080,
        Clip_Trigger     = 0x0100,
        Clip_AllBlocking = 0x00FF,   // every class but trigger
        Clip_Nothing     = 0
    };

    enum SurfaceTypeT { ST_None = 0, ST_Stone, ST_Metal, ST_Sand, ST_Wood, ST_Liquid, ST_Glass, ST_Plastic };

    // Indices into AmbientMask and LightMask.
    enum MaskIndexT { Mask_Red = 0, Mask_Green, Mask_Blue, Mask_Alpha, Mask_Depth };

    // Reads the block after the name token; BaseDir goes to every map composition and
    // ListOfTables to every expression. Throws TextParserT::ParseError on every syntax error.
    MaterialT(const std::string& MaterialName, const std::string& BaseDir, TextParserT& TP,
              const ArrayT<TableT*>& ListOfTables);

    // Width and height of the material's main image: the diffuse map, or else the "_px" face
    // of the cube map. Built once and cached.
    uint32_t GetPixelSizeX();
    uint32_t GetPixelSizeY();

    std::string             Name;
    std::string             AmbientShader;
    std::string             LightShader;

    MapCompositionT         DiffuseMap;
    MapCompositionT         NormalMap;
    MapCompositionT         SpecularMap;
    MapCompositionT         LumaMap;
    MapCompositionT         LightMap;
    MapCompositionT         SHLMap;
    MapCompositionT         CubeMap;
    MapCompositionT         CubeMap2;

    ArrayT<ExpressionT>     ShaderParamExprs;
    ArrayT<MapCompositionT> ShaderParamMapCs;

    bool                    NoDraw      = false;
    bool                    TwoSided    = false;
    float                   DepthOffset = 0.0f;
    int                     PolygonMode = Filled;

    ExpressionT             AlphaTest { -1.0f };
    int                     BlendSrc  = None;
    int                     BlendDst  = None;

    ExpressionT             Red   { 1.0f };
    ExpressionT             Green { 1.0f };
    ExpressionT             Blue  { 1.0f };
    ExpressionT             Alpha { 1.0f };

    bool                    AmbientMask[5] = { true, true, true, true, true };
    bool                    UseMeshColors  = false;
    bool                    NoDynLight     = false;
    bool                    NoShadows      = false;
    bool                    LightMask[5]   = { true, true, true, true, true };

    uint32_t                ClipFlags   = Clip_AllBlocking;
    int                     SurfaceType = ST_None;

    MapCompositionT         EditorImage;
    float                   RadiantExitance[3] = { 0.0f, 0.0f, 0.0f };
    MapCompositionT         RadiantExitanceImage;
    float                   RadiantExitanceImageScale = 1.0f;
    float                   SunlightIrradiance[3] = { 0.0f, 0.0f, 0.0f };
    float                   SunlightDirection[3]  = { 0.0f, 0.0f, 0.0f };
    bool                    AlphaModulatesRadiosityLight = false;

    uint32_t                PixelSizeX = 0;   // cache; 0 means not yet known
    uint32_t                PixelSizeY = 0;

private:
    void ParseEntry(std::string_view Keyword, TextParserT& TP, const std::string& BaseDir,
                    const ArrayT<TableT*>& ListOfTables);
    void CachePixelSize();
};

#endif
