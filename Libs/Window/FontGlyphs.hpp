#ifndef ZN_WINDOW_FONT_GLYPHS_HPP
#define ZN_WINDOW_FONT_GLYPHS_HPP

#include <SDL2/SDL_video.h>

// Builds bitmap glyphs of the characters 0 to 255 in a bold font of Height pixels into 256 new
// display lists of the current OpenGL context, and returns the first, or 0. A face that the
// display lacks is replaced by the nearest it has, as a font mapper would.
unsigned BuildFontGlyphs(SDL_Window* Window, int Height, const char* FaceName);

#endif
