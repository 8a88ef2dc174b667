#ifndef ZN_GUISYS_TESTS_TEST_FONT_HPP
#define ZN_GUISYS_TESTS_TEST_FONT_HPP

#include "Core/Testing/TempDir.hpp"

#include <fstream>
#include <string>

namespace zn::GuiSys::Testing
{
    // The glyph records of the test font: glyph 0 (the box, advance 5), 'A' (1, advance 10,
    // bearing 1, 10) and 'V' (2, advance 9).
    inline const char* const TestGlyphs =
        "glyph - 0 0 5 4 4 0 0.0 0.0 0.1 0.1\n"
        "glyph 65 1 10 10 8 10 0 0.1 0.2 0.3 0.4\n"
        "glyph 86 2 12 9 6 12 0 0.5 0.6 0.7 0.8\n";

    // "A" then "V" kerns by -2; the record after glyph 0 must never apply.
    inline const char* const TestKerning = "k 1 2 -2\nk 0 2 -100\n";

    // A font description whose ascender tells the sizes apart; its line spacing is 20.
    inline std::string MakeFontDescr(float Ascender, const std::string& Glyphs = TestGlyphs,
                                     const std::string& Kerning = TestKerning, int GlyphOfV = 2)
    {
        std::string s = "global " + std::to_string(Ascender) + " -3 20\n";
        for (int c = 0; c < 256; c++) s += c == 'A' ? "1 " : c == 'V' ? std::to_string(GlyphOfV) + " " : "0 ";
        return s + "\nmatname Test/Page\n" + Glyphs + Kerning;
    }

    inline void WriteFile(const std::string& Path, const std::string& Text)
    {
        std::ofstream(Path, std::ios::binary) << Text;
    }

    // A font directory with the page material "Test/Page" and the three sizes, whose ascenders
    // are 1, 10 and 100.
    struct TestFontT
    {
        zn::TempDirT Dir{"zn_glyphfont"};

        TestFontT()
        {
            WriteFile(Dir / "Page.zmat", "Test/Page\n{\n    diffusemap Page.png\n}\n");
            WriteFile(Dir / "FontDescr_12.zfont", MakeFontDescr(1.0f));
            WriteFile(Dir / "FontDescr_24.zfont", MakeFontDescr(10.0f));
            WriteFile(Dir / "FontDescr_48.zfont", MakeFontDescr(100.0f));
        }

        std::string Name() const { return Dir.Path().string(); }
    };
}

#endif
