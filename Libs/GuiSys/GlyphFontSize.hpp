#ifndef ZN_GUISYS_GLYPHFONTSIZE_HPP
#define ZN_GUISYS_GLYPHFONTSIZE_HPP

#include "Core/Templates/Array.hpp"

#include <array>
#include <map>
#include <string>

class MaterialManagerI;
class MaterialT;
namespace MatSys { class RendererI; class RenderMaterialT; }

namespace zn::GuiSys
{
    // One glyph: where it sits relative to the pen and the baseline (pixels of its size), and the
    // rectangle of its texture page that it is drawn from.
    struct GlyphInfoT
    {
        float BearingX = 0.0f;
        float BearingY = 0.0f;
        float AdvanceX = 0.0f;
        int   Width    = 0;
        int   Height   = 0;
        MatSys::RenderMaterialT* RenderMat = nullptr;   // of the glyph's texture page, may be NULL
        float s1 = 0.0f, t1 = 0.0f, s2 = 0.0f, t2 = 0.0f;
    };

    // One pixel size of a glyph font, read from one font description file. It registers the
    // materials of its texture pages with the renderer it is given and frees them through that
    // renderer when it goes. Every index it holds was checked against what the file defines, so
    // any character can be looked up; a file that is broken in any way throws ParseError.
    class GlyphFontSizeT
    {
    public:
        // Warns on the console which byte of FileName it could not parse, then throws
        // TextParserT::ParseError. Without a renderer the glyphs have no render materials.
        GlyphFontSizeT(const std::string& FileName, float SizeInPixels, MaterialManagerI* MatMan,
                       MatSys::RendererI* Renderer);
        ~GlyphFontSizeT();

        GlyphFontSizeT(const GlyphFontSizeT&) = delete;
        GlyphFontSizeT& operator=(const GlyphFontSizeT&) = delete;

        const GlyphInfoT& GetGlyph(int GlyphNr) const { return Glyphs[GlyphNr]; }
        int GetGlyphNr(char c) const { return CharToGlyph[static_cast<unsigned char>(c)]; }

        // The extra advance when glyph Next follows glyph Prev; 0 after glyph 0, which never kerns.
        float GetKerning(int Prev, int Next) const;

        const float SizeInPixels;
        float       Ascender    = 0.0f;
        float       Descender   = 0.0f;
        float       LineSpacing = 0.0f;

    private:
        void Read(const std::string& FileName, MaterialManagerI* MatMan);
        void FreeRenderMaterials();

        MatSys::RendererI* const            Renderer;
        std::array<int, 256>                CharToGlyph{};
        ArrayT<GlyphInfoT>                  Glyphs;
        ArrayT<std::map<int, float>>        Kerning;   // one map per glyph, keyed by the next glyph
        ArrayT<MaterialT*>                  Materials;
        ArrayT<MatSys::RenderMaterialT*>    RenderMaterials;
    };
}

#endif
