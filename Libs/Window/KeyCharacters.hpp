#ifndef ZN_WINDOW_KEY_CHARACTERS_HPP
#define ZN_WINDOW_KEY_CHARACTERS_HPP

#include <SDL2/SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

// The control character that a key press gives besides its key event (8 Backspace, 9 Tab,
// 13 Return and keypad Enter, 27 Escape, Ctrl+A..Z as 1..26), or 0. SDL's text input never
// carries these. With Alt held (and not Ctrl) a key gives no character.
int ControlCharacterFromKey(SDL_Keycode Key, uint16_t Modifiers);

// The character codes of a piece of SDL text input (UTF-8), one per character. The fonts hold
// glyphs 0 to 255 only, so characters beyond Latin-1 are dropped, as are control characters
// (those come from ControlCharacterFromKey) and anything that is not valid UTF-8.
std::vector<int> CharactersFromText(std::string_view Utf8);

// Whether a key press closes the window, as Alt+F4 does where a window manager would handle it.
bool IsCloseShortcut(SDL_Keycode Key, uint16_t Modifiers);

#endif
