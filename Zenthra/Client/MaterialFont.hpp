#ifndef ZN_CLIENT_MATERIAL_FONT_HPP
#define ZN_CLIENT_MATERIAL_FONT_HPP

#include <cstdint>
#include <string>

namespace MatSys { class RenderMaterialT; }

namespace zn
{
    // A fixed-advance font drawn from one material whose texture holds a 16 x 16 grid of glyphs
    // (character c in column c AND 15, row c >> 4): 16 x 16 pixels per character, 10 pixels of
    // advance, no kerning, no line breaks, at most 255 characters per text. Positions are window
    // pixels from the top left. It owns its render material.
    class MaterialFontT
    {
    public:
        static constexpr int MaxChars = 255;

        explicit MaterialFontT(const std::string& MaterialName);
        ~MaterialFontT();

        MaterialFontT(const MaterialFontT&) = delete;
        MaterialFontT& operator=(const MaterialFontT&) = delete;

        // Between these, AccPrint draws in window pixels; they save and restore the matrices.
        void AccPrintBegin();
        void AccPrintEnd();

        // Color is 0xRRGGBB. Texts from outside are passed as the argument of "%s".
        void AccPrint(int PosX, int PosY, uint32_t Color, const char* Format, ...) __attribute__((format(printf, 5, 6)));
        void Print(int PosX, int PosY, uint32_t Color, const char* Format, ...) __attribute__((format(printf, 5, 6)));

    private:
        void DrawText(int PosX, int PosY, uint32_t Color, const char* Text);

        MatSys::RenderMaterialT* RenderMat;
    };
}

#endif
