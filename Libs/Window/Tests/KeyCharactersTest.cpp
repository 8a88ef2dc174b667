/*
 * Pins how key input is split into two sources of characters. ControlCharacterFromKey answers for
 * key presses and gives 0 where no control character results, while CharactersFromText decodes the
 * UTF-8 of text input and drops control characters. Keeping the two apart means that a key such as
 * Tab or Return yields its character once, not twice.
 */
#include "Window/KeyCharacters.hpp"

#include <gtest/gtest.h>

TEST(KeyCharacters, ControlCharactersThatKeyPressesGive)
{
    // Ctrl with a letter gives the letter's place in the alphabet, C = 3 and Z = 26. Alt
    // suppresses the character, even together with Ctrl, because AltGr may arrive as that pair.
    const struct { const char* Name; SDL_Keycode Key; uint16_t Mods; int Character; } Cases[] = {
        { "Backspace", SDLK_BACKSPACE, KMOD_NONE, 8 },
        { "Tab", SDLK_TAB, KMOD_NONE, 9 },
        { "Shift+Tab", SDLK_TAB, KMOD_LSHIFT, 9 },
        { "Return", SDLK_RETURN, KMOD_NONE, 13 },
        { "Keypad Enter", SDLK_KP_ENTER, KMOD_NUM, 13 },
        { "Escape", SDLK_ESCAPE, KMOD_NONE, 27 },
        { "Ctrl+A", SDLK_a, KMOD_LCTRL, 1 },
        { "Ctrl+Shift+C", SDLK_c, KMOD_RCTRL | KMOD_LSHIFT, 3 },
        { "Ctrl+Z", SDLK_z, KMOD_RCTRL, 26 },
        { "Ctrl+Backspace", SDLK_BACKSPACE, KMOD_LCTRL, 8 },
        { "plain letter (comes as text)", SDLK_a, KMOD_NONE, 0 },
        { "Caps Lock letter", SDLK_a, KMOD_CAPS, 0 },
        { "Ctrl+digit", SDLK_1, KMOD_LCTRL, 0 },
        { "Ctrl+Alt+A (AltGr)", SDLK_a, KMOD_LCTRL | KMOD_RALT, 0 },
        { "Alt+Return", SDLK_RETURN, KMOD_LALT, 0 },
        { "Alt+Escape", SDLK_ESCAPE, KMOD_LALT, 0 },
        { "arrow", SDLK_LEFT, KMOD_NONE, 0 },
        { "F1", SDLK_F1, KMOD_NONE, 0 },
    };

    for (const auto& Case : Cases) EXPECT_EQ(ControlCharacterFromKey(Case.Key, Case.Mods), Case.Character) << Case.Name;
}

TEST(KeyCharacters, TextInputGivesLatin1Characters)
{
    // C3 A9 decodes to (3 << 6) | 0x29 = 0xE9. Both overlong forms would decode to 0x41, 'A', and
    // must not pass as that letter. Some literals are split because a following a or b would be
    // read as part of the hex escape.
    const struct { const char* Name; std::string_view Text; std::vector<int> Characters; } Cases[] = {
        { "ASCII", "aZ ~", { 'a', 'Z', ' ', '~' } },
        { "two-byte Latin-1", "\xC3\xA9\xC3\xBF", { 0xE9, 0xFF } },   // e acute, y diaeresis
        { "non-breaking space", "\xC2\xA0", { 0xA0 } },
        { "beyond Latin-1 is dropped", "a\xE2\x82\xAC" "b", { 'a', 'b' } },   // euro sign
        { "four-byte is dropped", "\xF0\x9F\x98\x80", {} },
        { "control characters are dropped", "\t\r\x7F\xC2\x85", {} },
        { "stray continuation byte", "\x80" "a", { 'a' } },
        { "truncated sequence", "a\xC3", { 'a' } },
        { "bad continuation", "\xC3" "a", { 'a' } },
        { "overlong form", "\xC1\x81\xE0\x81\x81", {} },
        { "empty", "", {} },
    };

    for (const auto& Case : Cases) EXPECT_EQ(CharactersFromText(Case.Text), Case.Characters) << Case.Name;
}

TEST(KeyCharacters, AltF4ClosesTheWindow)
{
    EXPECT_TRUE(IsCloseShortcut(SDLK_F4, KMOD_LALT));
    EXPECT_TRUE(IsCloseShortcut(SDLK_F4, KMOD_RALT | KMOD_SHIFT));
    EXPECT_FALSE(IsCloseShortcut(SDLK_F4, KMOD_NONE));
    // Ctrl held along with Alt rules the shortcut out, whereas Shift does not.
    EXPECT_FALSE(IsCloseShortcut(SDLK_F4, KMOD_LALT | KMOD_LCTRL));
    EXPECT_FALSE(IsCloseShortcut(SDLK_F3, KMOD_LALT));
}
