#ifndef ZN_MATSYS_MAP_COMPOSITION_HPP
#define ZN_MATSYS_MAP_COMPOSITION_HPP

#include <string>

class BitmapT;
class TextParserT;

// How one texture image is made (an image file, or an operation on the images of one or two
// sub-compositions) and how the texture is to be sampled. The renderer reads the fields
// directly, so their order is fixed. A composition owns its children; copies are deep. The base
// directory is a pooled string that lives until the program ends and is never owned.
class MapCompositionT
{
public:
    enum TypeT { Empty = 0, Map, Add, Mul, CombineNMs, HM2NM, FlipNMyAxis, Renormalize, Blue2Alpha };
    enum MinMagFiltersT { Nearest = 0, Linear, Nearest_MipMap_Nearest, Nearest_MipMap_Linear,
                          Linear_MipMap_Nearest, Linear_MipMap_Linear };
    enum WrapModesT { Repeat = 0, Clamp, ClampToEdge };

    // An Empty composition that only carries sampling options.
    MapCompositionT(int MinFilter_ = Linear_MipMap_Linear, int MagFilter_ = Linear,
                    int WrapS_ = Repeat, int WrapT_ = Repeat,
                    bool NoScaleDown_ = false, bool NoCompression_ = false);

    // Parses one composition; options are read for the outermost one (RecursionCount 0) only.
    // Throws TextParserT::ParseError on a syntax error.
    MapCompositionT(TextParserT& TP, const std::string& BaseDir_, bool NoCompression_ = false,
                    unsigned RecursionCount = 0);

    MapCompositionT(const MapCompositionT& Other);
    MapCompositionT& operator=(const MapCompositionT& Other);
    // A parsed composition moves into its field: the file name and the children change hands.
    MapCompositionT(MapCompositionT&& Other) noexcept;
    MapCompositionT& operator=(MapCompositionT&& Other) noexcept;
    ~MapCompositionT();

    // The text form of the tree without options, e.g. "add(a.png, b.png)"; "" for Empty.
    std::string GetString() const;

    std::string GetBaseDir() const { return BaseDir ? *BaseDir : std::string(); }

    // Builds the image; never NULL (a file that cannot be loaded gives the placeholder image
    // and a console warning). The new bitmap belongs to the caller.
    BitmapT* GetBitmap() const;

    int                Type;
    int                MinFilter;
    int                MagFilter;
    int                WrapS;
    int                WrapT;
    bool               NoScaleDown;
    bool               NoCompression;
    std::string        FileName;      // Map only, relative to the base directory
    const std::string* BaseDir;       // pooled; NULL for option-only compositions
    float              HeightScale;   // HM2NM only
    MapCompositionT*   Child1;        // owned
    MapCompositionT*   Child2;        // owned

private:
    void Parse(TextParserT& TP, unsigned RecursionCount);
    void ParseOptions(TextParserT& TP);
    void Release();
    void Swap(MapCompositionT& Other) noexcept;   // every field, children and all
};

#endif
