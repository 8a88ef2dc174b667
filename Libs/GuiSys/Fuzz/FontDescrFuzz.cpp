// Reads arbitrary bytes as a font description and looks up every character, glyph and kerning
// pair that a text could reach.
#include "GuiSys/GlyphFontSize.hpp"

#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Testing/TempDir.hpp"
#include "Core/TextParser/TextParser.hpp"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const zn::TempDirT Dir("zn_fontdescr_fuzz");
    static const std::string  Path = Dir / "FontDescr_12.zfont";

    std::ofstream(Path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data), std::streamsize(Size));

    zn::ConsoleStringBufferT Output;   // the warnings of broken files
    zn::ConsoleI* const      OldConsole = zn::Console;
    zn::Console = &Output;

    try
    {
        const zn::GuiSys::GlyphFontSizeT FontSize(Path, 12.0f, nullptr, nullptr);
        float Sum = 0.0f;

        for (int c = 0; c < 256; c++)
        {
            const int GlyphNr = FontSize.GetGlyphNr(static_cast<char>(c));
            Sum += FontSize.GetGlyph(GlyphNr).AdvanceX;
            for (int d = 0; d < 256; d++) Sum += FontSize.GetKerning(GlyphNr, FontSize.GetGlyphNr(static_cast<char>(d)));
        }
        static_cast<void>(Sum);
    }
    catch (const TextParserT::ParseError&)
    {
    }

    zn::Console = OldConsole;
    return 0;
}
