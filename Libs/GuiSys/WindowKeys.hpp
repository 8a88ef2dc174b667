#ifndef ZN_GUISYS_WINDOWKEYS_HPP
#define ZN_GUISYS_WINDOWKEYS_HPP

namespace zn::GuiSys::Keys
{
    // The scan codes of KeyboardEventT that window classes handle; the cursor block keys carry
    // the extended flag (+0x80).
    inline constexpr int Backspace = 14;
    inline constexpr int Home      = 199;
    inline constexpr int Up        = 200;
    inline constexpr int PageUp    = 201;
    inline constexpr int Left      = 203;
    inline constexpr int Right     = 205;
    inline constexpr int End       = 207;
    inline constexpr int Down      = 208;
    inline constexpr int PageDown  = 209;
    inline constexpr int Delete    = 211;
}

#endif
