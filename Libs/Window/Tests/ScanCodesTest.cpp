/*
 * Checks the mapping from SDL scan codes to PC scan codes in two ways. A table pins the codes of
 * chosen keys, and a sweep over the whole SDL range then shows that each result stays within 0 to
 * 255 and that no two keys collide, apart from one deliberate pair. A result of 0 means that the
 * key has no PC code.
 */
#include "Window/ScanCodes.hpp"

#include <gtest/gtest.h>

// The codes the engine's own code tests for: the GUIs' editing and cursor keys, the client's
// and the viewer's keys.
TEST(ScanCodes, KeysMapToPcScanCodes)
{
    // Extended keys carry their base code plus 0x80, which keeps them apart from their twins:
    // Return is 0x1C and Keypad Enter 0x9C, Keypad 7 is 71 and Home 71 + 128 = 199. Pause and Num
    // Lock differ in the same way, 0x45 against 0xC5. The last entry is one past SDL's highest
    // scan code and must give 0 too.
    const struct { const char* Name; SDL_Scancode Sdl; int Pc; } Cases[] = {
        { "Escape", SDL_SCANCODE_ESCAPE, 1 },
        { "1", SDL_SCANCODE_1, 2 },
        { "0", SDL_SCANCODE_0, 11 },
        { "Backspace", SDL_SCANCODE_BACKSPACE, 14 },
        { "Tab", SDL_SCANCODE_TAB, 15 },
        { "Q", SDL_SCANCODE_Q, 16 },
        { "O", SDL_SCANCODE_O, 24 },
        { "P", SDL_SCANCODE_P, 25 },
        { "Return", SDL_SCANCODE_RETURN, 28 },
        { "Left Ctrl", SDL_SCANCODE_LCTRL, 29 },
        { "A", SDL_SCANCODE_A, 30 },
        { "L", SDL_SCANCODE_L, 38 },
        { "Left Shift", SDL_SCANCODE_LSHIFT, 42 },
        { "Z", SDL_SCANCODE_Z, 44 },
        { "Right Shift", SDL_SCANCODE_RSHIFT, 54 },
        { "Left Alt", SDL_SCANCODE_LALT, 56 },
        { "Space", SDL_SCANCODE_SPACE, 57 },
        { "F1", SDL_SCANCODE_F1, 59 },
        { "F4", SDL_SCANCODE_F4, 62 },
        { "F5", SDL_SCANCODE_F5, 63 },
        { "Pause", SDL_SCANCODE_PAUSE, 0x45 },
        { "Keypad 7", SDL_SCANCODE_KP_7, 71 },
        { "Keypad minus", SDL_SCANCODE_KP_MINUS, 74 },
        { "Keypad plus", SDL_SCANCODE_KP_PLUS, 78 },
        { "Keypad 0", SDL_SCANCODE_KP_0, 82 },
        { "F12", SDL_SCANCODE_F12, 88 },
        { "Keypad Enter", SDL_SCANCODE_KP_ENTER, 0x9C },
        { "Right Ctrl", SDL_SCANCODE_RCTRL, 0x9D },
        { "Keypad divide", SDL_SCANCODE_KP_DIVIDE, 0xB5 },
        { "Right Alt", SDL_SCANCODE_RALT, 0xB8 },
        { "Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, 0xC5 },
        { "Home", SDL_SCANCODE_HOME, 199 },
        { "Up", SDL_SCANCODE_UP, 200 },
        { "Page Up", SDL_SCANCODE_PAGEUP, 201 },
        { "Left", SDL_SCANCODE_LEFT, 203 },
        { "Right", SDL_SCANCODE_RIGHT, 205 },
        { "End", SDL_SCANCODE_END, 207 },
        { "Down", SDL_SCANCODE_DOWN, 208 },
        { "Page Down", SDL_SCANCODE_PAGEDOWN, 209 },
        { "Insert", SDL_SCANCODE_INSERT, 210 },
        { "Delete", SDL_SCANCODE_DELETE, 211 },
        { "Left GUI", SDL_SCANCODE_LGUI, 0xDB },
        { "unknown", SDL_SCANCODE_UNKNOWN, 0 },
        { "no PC key", SDL_SCANCODE_KP_HEXADECIMAL, 0 },
        { "out of range", SDL_Scancode(SDL_NUM_SCANCODES), 0 },
    };

    for (const auto& Case : Cases) EXPECT_EQ(PcScanCodeFromSdl(Case.Sdl), Case.Pc) << Case.Name;
}

// Every code fits the 256-entry key state, and no two keys that the engine tells apart share one.
TEST(ScanCodes, CodesFitTheKeyStateAndAreDistinct)
{
    // Holds the SDL scan code last seen for each PC code. 0 can mean "free" because
    // SDL_SCANCODE_UNKNOWN, the SDL code 0, has no PC code and is never stored.
    int Owner[256] = {};
    for (int Sdl = 0; Sdl < SDL_NUM_SCANCODES; Sdl++)
    {
        const int Pc = PcScanCodeFromSdl(SDL_Scancode(Sdl));
        // These two are fatal assertions because Pc indexes Owner below.
        ASSERT_GE(Pc, 0);
        ASSERT_LT(Pc, 256);
        // Many SDL codes map to 0, which would otherwise count as collisions.
        if (Pc == 0) continue;

        // The backslash key sits in one of two places depending on the keyboard.
        const bool Backslash = Sdl == SDL_SCANCODE_NONUSHASH && Owner[Pc] == SDL_SCANCODE_BACKSLASH;
        // The exception relies on the ascending loop: SDL numbers the backslash 49 and the non-US
        // hash 50, so the backslash is already the owner.
        EXPECT_TRUE(Owner[Pc] == 0 || Backslash) << "SDL scan codes " << Owner[Pc] << " and " << Sdl << " share " << Pc;
        Owner[Pc] = Sdl;
    }
}
