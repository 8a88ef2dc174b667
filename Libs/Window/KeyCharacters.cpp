/*
 * Turns key presses and SDL text into character codes and recognises the closing shortcut. Control
 * codes come from key presses alone and printable ones from text alone, so the two functions never
 * yield the same code.
 */
#include "KeyCharacters.hpp"

namespace
{
    bool AltWithoutCtrl(uint16_t Modifiers)
    {
        return (Modifiers & KMOD_ALT) && !(Modifiers & KMOD_CTRL);
    }

    // The length of the UTF-8 sequence that starts with Lead, or 0 for a byte no sequence starts with.
    unsigned SequenceLength(unsigned char Lead)
    {
        if (Lead < 0x80) return 1;
        // 0xC0 and 0xC1 could only start overlong forms; 0xF5 and up would pass 0x10FFFF.
        if (Lead >= 0xC2 && Lead < 0xE0) return 2;
        if (Lead >= 0xE0 && Lead < 0xF0) return 3;
        if (Lead >= 0xF0 && Lead < 0xF5) return 4;
        return 0;
    }
}

int ControlCharacterFromKey(SDL_Keycode Key, uint16_t Modifiers)
{
    if (AltWithoutCtrl(Modifiers)) return 0;

    switch (Key)
    {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB:       return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:  return 13;
        case SDLK_ESCAPE:    return 27;
        default: break;
    }

    // Ctrl+C gives 3 and Ctrl+Alt+C gives 0, though Ctrl+Alt+Tab has already returned 9.
    const bool CtrlOnly = (Modifiers & KMOD_CTRL) && !(Modifiers & KMOD_ALT);
    if (CtrlOnly && Key >= SDLK_a && Key <= SDLK_z) return int(Key - SDLK_a) + 1;
    return 0;
}

std::vector<int> CharactersFromText(std::string_view Utf8)
{
    std::vector<int> Characters;

    for (std::size_t Pos = 0; Pos < Utf8.size();)
    {
        const unsigned char Lead = static_cast<unsigned char>(Utf8[Pos]);
        const unsigned Length = SequenceLength(Lead);

        // Checked first, so that the loop below cannot read past the end of a cut-off sequence.
        if (Length == 0 || Pos + Length > Utf8.size())
        {
            Pos++;
            continue;
        }

        // The mask strips the length bits: C3 A9 starts as 3, then 3 << 6 | 0x29 gives 0xE9.
        unsigned CodePoint = Length == 1 ? Lead : Lead & (0x7Fu >> Length);
        bool Valid = true;
        for (unsigned i = 1; i < Length; i++)
        {
            const unsigned char Next = static_cast<unsigned char>(Utf8[Pos + i]);
            if ((Next & 0xC0) != 0x80) { Valid = false; break; }
            CodePoint = (CodePoint << 6) | (Next & 0x3Fu);
        }
        // Indexed by Length: E0 80 80 decodes to 0, below 0x800, and is refused.
        constexpr unsigned Smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (!Valid || CodePoint < Smallest[Length])   // overlong forms are not valid either
        {
            // Only the lead is skipped: in C3 41 the 41 is still read as A.
            Pos++;
            continue;
        }
        Pos += Length;

        const bool Control = CodePoint < 0x20 || (CodePoint >= 0x7F && CodePoint < 0xA0);
        if (!Control && CodePoint <= 0xFF) Characters.push_back(int(CodePoint));
    }
    return Characters;
}

bool IsCloseShortcut(SDL_Keycode Key, uint16_t Modifiers)
{
    return Key == SDLK_F4 && AltWithoutCtrl(Modifiers);
}
