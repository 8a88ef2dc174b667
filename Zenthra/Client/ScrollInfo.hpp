#ifndef ZN_CLIENT_SCROLL_INFO_HPP
#define ZN_CLIENT_SCROLL_INFO_HPP

#include <cstdint>
#include <string>

class ConVarT;

namespace zn
{
    class MaterialFontT;

    // How long (cl_MsgShowTime) each chat and info line stays on the screen.
    extern ConVarT cl_MsgShowTime;

    // A few lines of text on the screen, the oldest at the top: a new line beyond the capacity
    // pushes the oldest one out, and the oldest one also goes when its time is up. Lines hold at
    // most 255 characters.
    class ScrollInfoT
    {
    public:
        static constexpr uint8_t MaxLines = 8;

        ScrollInfoT();

        // Texts from outside are passed as the argument of "%s".
        void Print(const char* Format, ...) __attribute__((format(printf, 2, 3)));
        void AdvanceTime(float FrameTime);
        void Draw(MaterialFontT& Font, int X, int Y) const;

        uint8_t            GetNrOfLines() const { return NrOfLines; }
        const std::string& GetLine(uint8_t i) const { return Lines[(FirstLine + i) % MaxLines]; }   // 0: the oldest

    private:
        uint8_t     FirstLine = 0;
        uint8_t     NrOfLines = 0;
        float       TimeLeft;
        std::string Lines[MaxLines];
    };
}

#endif
