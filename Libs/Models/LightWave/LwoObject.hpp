#ifndef ZN_MODELS_LIGHTWAVE_LWO_OBJECT_HPP
#define ZN_MODELS_LIGHTWAVE_LWO_OBJECT_HPP

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The records of a LightWave object file ("LWO2" or the older "LWOB"), as read by LoadLwoObject.
// An object owns everything below it; records that refer to each other (a polygon to its
// surface, a vertex-map reference to its map) hold plain pointers into the same object.
// Strings that the file leaves empty (a lone NUL) are empty here.

// The four characters of a chunk or sub-chunk identifier as one big-endian number.
constexpr uint32_t LwoId(const char (&Name)[5])
{
    return uint32_t(uint8_t(Name[0])) << 24 | uint32_t(uint8_t(Name[1])) << 16 | uint32_t(uint8_t(Name[2])) << 8 | uint32_t(uint8_t(Name[3]));
}

struct LwoVMapT;
struct LwoSurfaceT;
struct LwoTextureT;

struct LwoEParamT   // a value with the index of the envelope that animates it (0 for none)
{
    float Val    = 0.0f;
    int   EIndex = 0;
};

struct LwoVParamT   // a vector with its envelope index
{
    float Val[3] = {0.0f, 0.0f, 0.0f};
    int   EIndex = 0;
};

using LwoTextureListT = std::vector<std::unique_ptr<LwoTextureT>>;   // sorted by ordinal

struct LwoTParamT   // a surface property: value, envelope and the textures that modulate it
{
    float           Val    = 0.0f;
    int             EIndex = 0;
    LwoTextureListT Tex;
};

struct LwoCParamT   // the surface colour with envelope and textures
{
    float           Rgb[3] = {0.78431f, 0.78431f, 0.78431f};
    int             EIndex = 0;
    LwoTextureListT Tex;
};

struct LwoPluginT   // a plug-in reference: image and pixel filters, envelope channel modifiers
{
    std::string          Name;
    int                  Flags = 0;
    std::vector<uint8_t> Data;
};

struct LwoVMapRefT   // an entry of a vertex map that belongs to a point or a polygon vertex
{
    const LwoVMapT* VMap  = nullptr;
    int             Index = 0;   // the entry in VMap
};

struct LwoPointT
{
    float                    Pos[3] = {0.0f, 0.0f, 0.0f};
    std::vector<int>         Pols;    // the polygons that use the point, in polygon order
    std::vector<LwoVMapRefT> VMaps;   // entries of the per-point maps
};

struct LwoPolVertT
{
    int                      Index     = 0;   // point index in the layer, point offset included
    float                    Normal[3] = {0.0f, 0.0f, 0.0f};
    std::vector<LwoVMapRefT> VMaps;   // entries of the per-polygon maps
};

struct LwoPolygonT
{
    int                      SurfaceTag  = 0;         // the tag index as read
    const LwoSurfaceT*       Surface     = nullptr;   // resolved from SurfaceTag; NULL when the object has no tags
    int                      Part        = 0;
    int                      SmoothGroup = 0;
    int                      Flags       = 0;   // the top 6 bits of the vertex count word
    uint32_t                 Type        = 0;   // e.g. LwoId("FACE")
    float                    Normal[3]   = {0.0f, 0.0f, 0.0f};
    std::vector<LwoPolVertT> Vertices;
};

struct LwoVMapT
{
    std::string        Name;
    uint32_t           Type    = 0;   // e.g. LwoId("TXUV")
    int                Dim     = 0;
    bool               PerPoly = false;   // read from a "VMAD" chunk
    std::vector<int>   VIndex;            // point index per entry, as written
    std::vector<int>   PIndex;            // polygon index per entry (per-polygon maps only)
    std::vector<float> Val;               // Dim values per entry

    int          Count() const { return int(VIndex.size()); }
    const float* Value(int Entry) const { return Val.data() + std::size_t(Entry) * std::size_t(Dim); }
};

struct LwoLayerT
{
    int                                    Index  = 0;
    int                                    Flags  = 0;
    float                                  Pivot[3] = {0.0f, 0.0f, 0.0f};
    std::string                            Name;
    int                                    Parent = 0;
    float                                  BBox[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};   // min x, y, z, max x, y, z
    std::vector<LwoPointT>                 Points;
    int                                    PointOffset   = 0;   // the count before the last "PNTS" chunk
    std::vector<LwoPolygonT>               Polygons;
    int                                    PolygonOffset = 0;   // the count before the last "POLS" chunk
    std::vector<std::unique_ptr<LwoVMapT>> VMaps;
};

struct LwoTMapT   // how a texture is placed
{
    LwoVParamT  Center;
    LwoVParamT  Size{{1.0f, 1.0f, 1.0f}, 0};
    LwoVParamT  Rotate;
    LwoVParamT  Falloff;
    int         FallType = 0;
    std::string RefObject;
    int         CoordSys = 0;
};

struct LwoImageMapT   // the parameters of an "IMAP" texture
{
    int         CIndex     = 0;   // the image clip
    int         Projection = 0;
    std::string VMapName;
    int         Axis       = 0;
    int         WrapW      = 1;
    int         WrapH      = 1;
    LwoEParamT  WrapWAmt{1.0f, 0};
    LwoEParamT  WrapHAmt{1.0f, 0};
    int         AasFlags   = 0;
    float       AaStrength = 0.0f;
    int         PixBlend   = 0;
    LwoEParamT  Stck;
    LwoEParamT  Amplitude{1.0f, 0};
};

struct LwoProceduralT   // the parameters of a "PROC" texture
{
    int                  Axis     = 0;
    float                Value[3] = {0.0f, 0.0f, 0.0f};
    std::string          Name;
    std::vector<uint8_t> Data;
};

struct LwoGradKeyT
{
    float Value   = 0.0f;
    float Rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct LwoGradientT   // the parameters of a "GRAD" texture
{
    std::string              ParamName;
    std::string              ItemName;
    float                    Start  = 0.0f;
    float                    End    = 1.0f;
    int                      Repeat = 0;
    std::vector<LwoGradKeyT> Keys;
    std::vector<int>         IKeys;
};

struct LwoTextureT
{
    std::string    Ordinal;
    uint32_t       Type     = 0;   // "IMAP", "PROC" or "GRAD"
    uint32_t       Channel  = 0;
    int            Enabled  = 1;
    int            Negative = 0;
    int            OpacType = 0;
    LwoEParamT     Opacity{1.0f, 0};
    int            Axis     = 0;
    LwoTMapT       TMap;
    LwoImageMapT   Imap;
    LwoProceduralT Proc;
    LwoGradientT   Grad;
};

struct LwoShaderT
{
    std::string          Ordinal;
    int                  Enabled = 1;
    std::string          Name;
    std::vector<uint8_t> Data;
};

struct LwoSurfaceT
{
    std::string Name;
    std::string SrcName;
    LwoCParamT  Color;
    LwoTParamT  Luminosity;
    LwoTParamT  Diffuse{1.0f, 0, {}};
    LwoTParamT  Specularity;
    LwoTParamT  Glossiness{0.4f, 0, {}};
    LwoTParamT  Reflection;
    LwoTParamT  Transparency;
    LwoTParamT  Translucency;
    LwoTParamT  Bump{1.0f, 0, {}};
    LwoTParamT  Eta{1.0f, 0, {}};
    int         ReflOptions = 0;
    int         TranOptions = 0;
    int         ReflImage   = 0;   // clip index
    int         TranImage   = 0;   // clip index of the refraction image
    float       SeamAngle   = 0.0f;
    float       Smooth      = 0.0f;   // smoothing angle in radians
    int         SideFlags   = 1;
    float       Alpha       = 0.0f;
    int         AlphaMode   = 0;
    LwoEParamT  ColourHighlights;
    LwoEParamT  ColourFilter;
    LwoEParamT  AddTrans;
    LwoEParamT  DiffSharpness;
    LwoEParamT  GlowIntensity;
    int         LineEnabled = 0;
    int         LineFlags   = 0;
    LwoEParamT  LineSize;
    std::vector<std::unique_ptr<LwoShaderT>> Shaders;   // sorted by ordinal
};

struct LwoClipT
{
    int      Index = 0;
    uint32_t Type  = 0;   // "STIL", "ISEQ", "ANIM", "XREF" or "STCC"

    struct { std::string Name; } Still;
    struct { int Digits = 0, Flags = 0, Offset = 0, Start = 0, End = 0; std::string Prefix, Suffix; } Seq;
    struct { std::string Name, Server; std::vector<uint8_t> Data; } Anim;
    struct { int Index = 0; std::string String; } XRef;
    struct { int Lo = 0, Hi = 0; std::string Name; } Cycle;

    float      Start     = 0.0f;
    float      Duration  = 0.0f;
    float      FrameRate = 0.0f;
    LwoEParamT Contrast{1.0f, 0};
    LwoEParamT Brightness{1.0f, 0};
    LwoEParamT Saturation{1.0f, 0};
    LwoEParamT Hue;
    LwoEParamT Gamma{1.0f, 0};
    int        Negative = 0;
    std::vector<LwoPluginT> IFilters;
    std::vector<LwoPluginT> PFilters;
};

struct LwoKeyT
{
    float    Time       = 0.0f;
    float    Value      = 0.0f;
    uint32_t Shape      = 0;
    float    Tension    = 0.0f;
    float    Continuity = 0.0f;
    float    Bias       = 0.0f;
    float    Param[4]   = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct LwoEnvelopeT
{
    int         Index = 0;
    int         Type  = 0;
    std::string Name;
    int         PreBehaviour  = 0;
    int         PostBehaviour = 0;
    std::vector<std::unique_ptr<LwoKeyT>> Keys;   // sorted by time
    std::vector<LwoPluginT>               Channels;
};

struct LwoObjectT
{
    std::vector<std::unique_ptr<LwoLayerT>>    Layers;
    std::vector<std::unique_ptr<LwoEnvelopeT>> Envelopes;
    std::vector<std::unique_ptr<LwoClipT>>     Clips;
    std::vector<std::unique_ptr<LwoSurfaceT>>  Surfaces;
    std::vector<std::string>                   Tags;
    int                                        TagsOffset = 0;   // the count before the last tag chunk

    int NumLayers() const    { return int(Layers.size()); }
    int NumEnvelopes() const { return int(Envelopes.size()); }
    int NumClips() const     { return int(Clips.size()); }
    int NumSurfaces() const  { return int(Surfaces.size()); }
};

// Reads the LightWave object file FileName (opened by its path on the local disk) with all its
// derived data (boxes, normals, point-to-polygon lists, resolved surfaces, vertex-map references).
// Returns NULL on any failure; then, if they are not NULL, FailID receives the chunk being read and
// FailPos the file position where reading stopped (12 for a complete header of another kind of
// file; neither for a missing file or a header shorter than 12 bytes).
LwoObjectT* LoadLwoObject(const char* FileName, unsigned* FailID, int* FailPos);

// The same for a file that is already in memory.
LwoObjectT* LoadLwoObjectFromMemory(const uint8_t* Data, std::size_t Size, unsigned* FailID, int* FailPos);

// Frees an object of LoadLwoObject with everything it holds. NULL is allowed.
void FreeLwoObject(LwoObjectT* Object);

struct LwoObjectDeleterT
{
    void operator()(LwoObjectT* Object) const { FreeLwoObject(Object); }
};

using LwoObjectPtrT = std::unique_ptr<LwoObjectT, LwoObjectDeleterT>;

#endif
