/*
 * Loads one font description file into lookup tables and answers kerning queries from them. The
 * constructor hands the work to Read, which fills the tables in file order: global values,
 * character table, materials, glyphs, kerning pairs. Later parts refer to earlier ones by
 * position, so the order of the loops is the file format. Errors travel as ParseError: Read
 * reports and rethrows them, and the constructor frees what was registered so far.
 */
#include "GuiSys/GlyphFontSize.hpp"

#include "Console/Console.hpp"
#include "Core/Util/OutOfMemory.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"

using namespace zn::GuiSys;

namespace
{
    // An index read from the file that must name one of Count entries.
    int ReadIndex(TextParserT& TP, unsigned long Count)
    {
        // With three entries 0 to 2 pass, while -1 and 3 throw. With no entries every index
        // throws, so a glyph needs at least one material before it.
        const int Index = TP.GetNextTokenAsInt();
        if (Index < 0 || static_cast<unsigned long>(Index) >= Count) throw TextParserT::ParseError();
        return Index;
    }
}

GlyphFontSizeT::GlyphFontSizeT(const std::string& FileName, float SizeInPixels_, MaterialManagerI* MatMan,
                               MatSys::RendererI* Renderer_)
    : SizeInPixels(SizeInPixels_), Renderer(Renderer_)
{
    try
    {
        // A file that needs more memory than there is fails the font like a broken one.
        zn::CatchOutOfMemory([&] { Read(FileName, MatMan); }, [&]() -> void
        {
            zn::Console->Warning("Could not parse " + FileName + ": it needs more memory than there is.\n");
            throw TextParserT::ParseError();
        });
    }
    catch (const TextParserT::ParseError&)
    {
        FreeRenderMaterials();   // the destructor does not run for an object that was never made
        throw;
    }
}

GlyphFontSizeT::~GlyphFontSizeT()
{
    FreeRenderMaterials();
}

// Needs the render materials and the renderer they were registered with, so that renderer must
// outlive this object. Without a renderer the list holds only null entries and is just emptied.
void GlyphFontSizeT::FreeRenderMaterials()
{
    if (Renderer)
        for (unsigned long i = 0; i < RenderMaterials.Size(); i++) Renderer->FreeMaterial(RenderMaterials[i]);

    RenderMaterials.Clear();
}

float GlyphFontSizeT::GetKerning(int Prev, int Next) const
{
    if (Prev == 0) return 0.0f;

    const std::map<int, float>& Pairs = Kerning[Prev];
    // Uses find because most pairs need no entry: a missing one means 0, and the const map could
    // not be given a new one by operator[].
    const auto It = Pairs.find(Next);
    return It == Pairs.end() ? 0.0f : It->second;
}

void GlyphFontSizeT::Read(const std::string& FileName, MaterialManagerI* MatMan)
{
    // Declared outside the try block so that the handler below can still ask it for the read
    // position.
    TextParserT TP(FileName.c_str(), "", true, '\0');

    try
    {
        TP.AssertAndSkipToken("global");
        Ascender    = TP.GetNextTokenAsFloat();
        Descender   = TP.GetNextTokenAsFloat();
        LineSpacing = TP.GetNextTokenAsFloat();

        // These numbers cannot be checked yet, as the glyphs they name come later in the file; the
        // loop at the end does it.
        for (int& GlyphNr : CharToGlyph) GlyphNr = TP.GetNextTokenAsInt();

        while (!TP.IsAtEOF() && TP.PeekNextToken() == "matname")
        {
            TP.GetNextToken();
            MaterialT* const Material = MatMan ? MatMan->GetMaterial(TP.GetNextToken()) : nullptr;

            // Both lists grow by one entry for each "matname", even a null one, so that the
            // material numbers in the glyph lines stay right and can be checked without a
            // renderer.
            Materials.PushBack(Material);
            RenderMaterials.PushBack(Renderer ? Renderer->RegisterMaterial(Material) : nullptr);
        }

        while (!TP.IsAtEOF() && TP.PeekNextToken() == "glyph")
        {
            TP.GetNextToken();
            TP.GetNextToken();   // the character the glyph was made for, for people reading the file

            GlyphInfoT Glyph;
            Glyph.BearingX  = TP.GetNextTokenAsFloat();
            Glyph.BearingY  = TP.GetNextTokenAsFloat();
            Glyph.AdvanceX  = TP.GetNextTokenAsFloat();
            Glyph.Width     = TP.GetNextTokenAsInt();
            Glyph.Height    = TP.GetNextTokenAsInt();
            Glyph.RenderMat = RenderMaterials[ReadIndex(TP, RenderMaterials.Size())];
            Glyph.s1        = TP.GetNextTokenAsFloat();
            Glyph.t1        = TP.GetNextTokenAsFloat();
            Glyph.s2        = TP.GetNextTokenAsFloat();
            Glyph.t2        = TP.GetNextTokenAsFloat();
            Glyphs.PushBack(Glyph);
        }

        // Makes one empty map per glyph before the pairs are read, so that every First that passes
        // the check below has its map.
        Kerning.PushBackEmptyExact(Glyphs.Size());
        // Runs to the end of the file, so after the glyphs nothing but "k" entries is accepted.
        while (!TP.IsAtEOF())
        {
            TP.AssertAndSkipToken("k");
            const int First  = ReadIndex(TP, Glyphs.Size());
            const int Second = ReadIndex(TP, Glyphs.Size());
            // A pair that occurs twice keeps its last value. A pair whose first glyph is 0 is
            // stored, but GetKerning returns 0 before it looks there.
            Kerning[First][Second] = TP.GetNextTokenAsFloat();
        }

        // Text may hold any byte, so each one must lead to a glyph that exists.
        for (const int GlyphNr : CharToGlyph)
            if (GlyphNr < 0 || static_cast<unsigned long>(GlyphNr) >= Glyphs.Size()) throw TextParserT::ParseError();
    }
    catch (const TextParserT::ParseError&)
    {
        zn::Console->Warning("Could not parse " + FileName + FormatString(" near byte %lu.\n", static_cast<unsigned long>(TP.GetReadPosByte())));
        throw;
    }
}
