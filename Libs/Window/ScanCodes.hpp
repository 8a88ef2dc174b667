#ifndef ZN_WINDOW_SCAN_CODES_HPP
#define ZN_WINDOW_SCAN_CODES_HPP

#include <SDL2/SDL_scancode.h>

// The PC scan code (set 1, plus 0x80 for an extended key) that the engine knows a key by, for
// an SDL scan code; 0 for a key that has none. Every code is below 256.
int PcScanCodeFromSdl(SDL_Scancode Code);

#endif
