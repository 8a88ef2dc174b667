#ifndef ZN_GUISYS_GLYPHFONT_HPP
#define ZN_GUISYS_GLYPHFONT_HPP

#include "GuiSys/GlyphFontSize.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace zn::GuiSys
{
    // A font face in three pixel sizes (12, 24, 48), each read from "FontDescr_<size>.zfont" in
    // the font's directory, with the glyph materials of the directory's material scripts. Text is
    // measured and printed in virtual screen units: at scale 1.0 the 48-pixel glyphs are drawn at
    // their own size; smaller scales draw from the smaller glyph sets. The font owns its sizes;
    // the materials stay with the material manager.
    class GlyphFontT
    {
    public:
        // Registers the directory's materials with the global material manager and the sizes'
        // materials with the global renderer. Throws TextParserT::ParseError (after a console
        // warning) when one of the sizes cannot be loaded.
        explicit GlyphFontT(const std::string& FontName);
        ~GlyphFontT();

        GlyphFontT(const GlyphFontT&) = delete;
        GlyphFontT& operator=(const GlyphFontT&) = delete;

        const std::string& GetName() const { return Name; }

        float GetAscender(float Scale) const;
        float GetLineSpacing(float Scale) const;
        float GetWidth(const std::string& Text, float Scale) const;

        // Whether the character code has a glyph of its own in every size (codes outside 0 to
        // 255, and those drawn as the missing glyph 0, have none).
        bool HasGlyph(int CharCode) const;

        // Prints at most 255 characters of the formatted text with its baseline at PosY, in the
        // colour 0xAARRGGBB (the alpha byte is not used), one quad per glyph through the global
        // renderer. Nothing is drawn without a renderer or a format.
        void Print(float PosX, float PosY, float Scale, uint32_t Color, const char* Format, ...) const
            __attribute__((format(printf, 6, 7)));

        static constexpr float ReferenceSize = 48.0f;

    private:
        const GlyphFontSizeT& GetSize(float Scale) const;
        static float GetFactor(const GlyphFontSizeT& Size, float Scale) { return Scale * ReferenceSize / Size.SizeInPixels; }

        const std::string               Name;   // the font's directory, e.g. "Fonts/Arial"
        std::unique_ptr<GlyphFontSizeT> Sizes[3];
    };
}

#endif
