/*
 * Reads a texture description such as "add(a.png, b.png), wrapS clamp" into a tree of operations
 * over image files, and writes such a tree back as text. The first token chooses the kind of a
 * node; the parsing constructor and Parse() call each other for the operands, and only the
 * outermost call goes on to the sampling options. A node owns its children, while its base
 * directory points into a pool shared by all compositions. Assignments build the new value aside
 * and exchange it through Swap(), so a copy that fails leaves the target as it was.
 */
#include "MapComposition.hpp"
#include "ScriptWords.hpp"

#include "Console/Console.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/NumberPrefix.hpp"

#include <deque>
#include <utility>

namespace
{
    // Scripts are outside input: a nesting deeper than any material needs is a syntax error
    // rather than a stack overflow.
    constexpr unsigned MaxRecursionCount = 64;

    // One string per distinct base directory, shared by all compositions and kept until the
    // program ends (a deque never moves its elements).
    const std::string* GetPooledBaseDir(const std::string& BaseDir)
    {
        static std::deque<std::string> Pool;

        // The linear search grows with the number of distinct directories, not with the number of
        // compositions.
        for (const std::string& s : Pool)
            if (s == BaseDir) return &s;

        Pool.push_back(BaseDir);
        return &Pool.back();
    }

    // An option value that is not listed is a syntax error.
    int LookUpWord(std::string_view Word, std::initializer_list<MatSysScript::WordCodeT> Codes)
    {
        // The optional keeps "not listed" apart from code 0, which is a real value here: Nearest
        // and Repeat are both 0.
        const std::optional<int> Code = MatSysScript::FindWordCode(Word, Codes);
        if (!Code) throw TextParserT::ParseError();
        return *Code;
    }
}

// This is the neutral state the other constructors build on: the parsing one fills it in, and the
// move constructor leaves it behind in the object it has emptied. The null children let the
// destructor run at any point after it.
MapCompositionT::MapCompositionT(int MinFilter_, int MagFilter_, int WrapS_, int WrapT_,
                                 bool NoScaleDown_, bool NoCompression_)
    : Type(Empty),
      MinFilter(MinFilter_),
      MagFilter(MagFilter_),
      WrapS(WrapS_),
      WrapT(WrapT_),
      NoScaleDown(NoScaleDown_),
      NoCompression(NoCompression_),
      BaseDir(nullptr),
      HeightScale(1.0f),
      Child1(nullptr),
      Child2(nullptr)
{
}

MapCompositionT::MapCompositionT(TextParserT& TP, const std::string& BaseDir_, bool NoCompression_,
                                 unsigned RecursionCount)
    : MapCompositionT(Linear_MipMap_Linear, Linear, Repeat, Repeat, false, NoCompression_)
{
    // The delegated constructor has finished, so the destructor releases the children if
    // parsing throws.
    BaseDir = GetPooledBaseDir(BaseDir_);
    // BaseDir must be set by now, because nested compositions are built from *BaseDir.
    Parse(TP, RecursionCount);
}

void MapCompositionT::Parse(TextParserT& TP, unsigned RecursionCount)
{
    // The outermost composition has count 0, so counts 0 to 64 pass and 65 throws.
    if (RecursionCount > MaxRecursionCount) throw TextParserT::ParseError();
    // With no input left the composition stays Empty and keeps its default options.
    if (TP.IsAtEOF()) return;

    auto SubComposition = [&]()
    {
        // Options are read last, so the children get the NoCompression that the constructor was
        // given. An option after the outermost composition changes that node alone.
        return new MapCompositionT(TP, *BaseDir, NoCompression, RecursionCount + 1);
    };

    std::string Token = TP.GetNextToken();
    // Word looks into the characters of Token, so it must not be read once Token has been moved
    // into FileName.
    const std::string_view Word = Token;   // compares lengths before characters

    if (Word == "add" || Word == "mul" || Word == "combineNMs")
    {
        Type = Word == "add" ? Add : Word == "mul" ? Mul : CombineNMs;
        TP.AssertAndSkipToken("(");
        Child1 = SubComposition();
        TP.AssertAndSkipToken(",");
        Child2 = SubComposition();
        TP.AssertAndSkipToken(")");
    }
    else if (Word == "hm2nm")
    {
        Type = HM2NM;
        TP.AssertAndSkipToken("(");
        Child1 = SubComposition();
        TP.AssertAndSkipToken(",");
        // The scale is a plain number, not a composition: "hm2nm(h.png, 4)" sets HeightScale to 4
        // and leaves Child2 null.
        HeightScale = zn::ReadFloatPrefix(TP.GetNextToken());
        TP.AssertAndSkipToken(")");
    }
    else if (Word == "flipNMyAxis" || Word == "renormalize" || Word == "blue2alpha")
    {
        Type = Word == "flipNMyAxis" ? FlipNMyAxis : Word == "renormalize" ? Renormalize : Blue2Alpha;
        TP.AssertAndSkipToken("(");
        Child1 = SubComposition();
        TP.AssertAndSkipToken(")");
    }
    else if (!Token.empty())
    {
        Type     = Map;
        FileName = std::move(Token);
    }

    // In "add(a.png, b.png)" the comma after a.png separates the operands. A nested composition
    // that looked for options would swallow that comma and throw on "b.png" as an unknown option.
    if (RecursionCount == 0) ParseOptions(TP);
}

void MapCompositionT::ParseOptions(TextParserT& TP)
{
    // Options apply in script order, so after "noCompression, useCompression" the last one counts
    // and NoCompression is false.
    while (!TP.IsAtEOF())
    {
        std::string Token = TP.GetNextToken();
        if (Token != std::string_view(","))
        {
            // Without a comma the token belongs to whatever follows the composition, such as the
            // next keyword of the material, so it goes back for the caller to read.
            TP.PutBack(std::move(Token));
            return;
        }

        const std::string      OptionToken = TP.GetNextToken();
        const std::string_view Option      = OptionToken;

        if (Option == "minFilter")
        {
            MinFilter = LookUpWord(TP.GetNextToken(), {
                { "nearest", Nearest }, { "point", Nearest },
                { "linear", Linear }, { "bilinear", Linear },
                { "nearest_mipmap_nearest", Nearest_MipMap_Nearest },
                { "nearest_mipmap_linear", Nearest_MipMap_Linear },
                { "linear_mipmap_nearest", Linear_MipMap_Nearest },
                { "linear_mipmap_linear", Linear_MipMap_Linear }, { "trilinear", Linear_MipMap_Linear } });
        }
        else if (Option == "magFilter")
        {
            // The mipmap filters are missing from this list, which makes "magFilter trilinear" a
            // syntax error.
            MagFilter = LookUpWord(TP.GetNextToken(), {
                { "nearest", Nearest }, { "point", Nearest }, { "linear", Linear }, { "bilinear", Linear } });
        }
        else if (Option == "wrapS" || Option == "wrapT")
        {
            const int Wrap = LookUpWord(TP.GetNextToken(), {
                { "repeat", Repeat }, { "clamp", Clamp }, { "clampToEdge", ClampToEdge } });
            (Option == "wrapS" ? WrapS : WrapT) = Wrap;
        }
        else if (Option == "noScaleDown")    NoScaleDown   = true;
        else if (Option == "noCompression")  NoCompression = true;
        else if (Option == "useCompression") NoCompression = false;
        else throw TextParserT::ParseError();
    }
}

// Copying the BaseDir pointer is enough, since pooled strings live until the program ends. The
// children start as null and are copied in the body, where a failure can be caught: no destructor
// runs for an object whose only constructor throws, so the catch block has to release the first
// child.
MapCompositionT::MapCompositionT(const MapCompositionT& Other)
    : Type(Other.Type),
      MinFilter(Other.MinFilter),
      MagFilter(Other.MagFilter),
      WrapS(Other.WrapS),
      WrapT(Other.WrapT),
      NoScaleDown(Other.NoScaleDown),
      NoCompression(Other.NoCompression),
      FileName(Other.FileName),
      BaseDir(Other.BaseDir),
      HeightScale(Other.HeightScale),
      Child1(nullptr),
      Child2(nullptr)
{
    try
    {
        if (Other.Child1) Child1 = new MapCompositionT(*Other.Child1);
        if (Other.Child2) Child2 = new MapCompositionT(*Other.Child2);
    }
    catch (...)
    {
        Release();
        throw;
    }
}

MapCompositionT& MapCompositionT::operator=(const MapCompositionT& Other)
{
    if (&Other == this) return *this;

    // Copy first, so that a failed copy (or an Other that lives inside this tree) stays intact.
    MapCompositionT Copy(Other);
    // Copy now holds the old tree and deletes it when it goes out of scope.
    Swap(Copy);
    return *this;
}

MapCompositionT::MapCompositionT(MapCompositionT&& Other) noexcept
    : MapCompositionT()
{
    // Other receives the neutral state in exchange: Empty, no children, default options.
    Swap(Other);
}

MapCompositionT& MapCompositionT::operator=(MapCompositionT&& Other) noexcept
{
    // Taken first: an Other inside this tree is emptied before the old tree goes with Taken.
    MapCompositionT Taken(std::move(Other));
    // Moving an object onto itself works as well: its content goes into Taken and comes back with
    // this swap.
    Swap(Taken);
    return *this;
}

// Both assignments and the move constructor rely on this list being complete. A field added to the
// class has to be added here and in the copy constructor, or it is lost on the way.
void MapCompositionT::Swap(MapCompositionT& Other) noexcept
{
    std::swap(Type,          Other.Type);
    std::swap(MinFilter,     Other.MinFilter);
    std::swap(MagFilter,     Other.MagFilter);
    std::swap(WrapS,         Other.WrapS);
    std::swap(WrapT,         Other.WrapT);
    std::swap(NoScaleDown,   Other.NoScaleDown);
    std::swap(NoCompression, Other.NoCompression);
    FileName.swap(Other.FileName);
    std::swap(BaseDir,       Other.BaseDir);
    std::swap(HeightScale,   Other.HeightScale);
    std::swap(Child1,        Other.Child1);
    std::swap(Child2,        Other.Child2);
}

MapCompositionT::~MapCompositionT()
{
    Release();
}

void MapCompositionT::Release()
{
    delete Child1; Child1 = nullptr;
    delete Child2; Child2 = nullptr;
}

// Operations expect the children that Parse() gives them. The result is more than a display text:
// MaterialT::CachePixelSize() parses it again, so it has to keep to the syntax that Parse()
// accepts.
std::string MapCompositionT::GetString() const
{
    switch (Type)
    {
        case Map:         return FileName;
        case Add:         return "add(" + Child1->GetString() + ", " + Child2->GetString() + ")";
        case Mul:         return "mul(" + Child1->GetString() + ", " + Child2->GetString() + ")";
        case CombineNMs:  return "combineNMs(" + Child1->GetString() + ", " + Child2->GetString() + ")";
        // "%f" writes six decimals, so a scale of 4 comes out as "hm2nm(h.png, 4.000000)".
        case HM2NM:       return "hm2nm(" + Child1->GetString() + ", " + FormatString("%f", HeightScale) + ")";
        case FlipNMyAxis: return "flipNMyAxis(" + Child1->GetString() + ")";
        case Renormalize: return "renormalize(" + Child1->GetString() + ")";
        case Blue2Alpha:  return "blue2alpha(" + Child1->GetString() + ")";
        default:          return "";
    }
}
