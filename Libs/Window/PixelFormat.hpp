#ifndef ZN_WINDOW_PIXEL_FORMAT_HPP
#define ZN_WINDOW_PIXEL_FORMAT_HPP

#include <string>
#include <vector>

// What the window got of the pixel format it asked for, as read back from the OpenGL context.
struct PixelFormatT
{
    bool DrawToWindow = false;
    bool OpenGL = false;
    bool DoubleBuffer = false;
    bool Rgba = false;
    unsigned DepthBits = 0;
    unsigned StencilBits = 0;
    bool MainPlane = false;
};

// The depth buffer sizes to try in turn: the one asked for, then 24 and 16 bits where smaller.
std::vector<unsigned> DepthBitsToTry(unsigned Asked);

// The message for the first property of Format that the engine cannot work with, with the hint
// for the user around it; empty when the format is good.
std::string PixelFormatMismatch(const PixelFormatT& Format);

#endif
