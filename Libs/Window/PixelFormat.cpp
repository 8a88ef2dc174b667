/*
 * Supplies the depth sizes for opening a window and judges the format that came back. The window
 * code tries the sizes from DepthBitsToTry until a context is made, then hands the attributes it
 * read back to PixelFormatMismatch.
 */
#include "PixelFormat.hpp"

#include "Console/Console.hpp"

std::vector<unsigned> DepthBitsToTry(unsigned Asked)
{
    std::vector<unsigned> Depths{ Asked };
    // Comparing with the last entry keeps the list strictly falling: 32 gives 32, 24, 16, while 24
    // gives 24, 16 and 16 gives just itself.
    for (const unsigned Fallback : { 24u, 16u })
        if (Fallback < Depths.back()) Depths.push_back(Fallback);
    return Depths;
}

std::string PixelFormatMismatch(const PixelFormatT& Format)
{
    const char* Prefix = "Selected pixel format mismatches:\n";
    const char* Hint = "\n\nThis is probably a problem with your video card (or its driver).\n"
                       "Please make sure you have the latest drivers installed.\n"
                       "If it still doesn't work, please let me know.\n"
                       "Please report this message to the makers of this program, word for word.\n";

    // The first failed test returns, so 0 depth bits and 0 stencil bits together yield only the
    // depth message.
    if (!Format.DrawToWindow)
        return FormatString("%sPFD_DRAW_TO_WINDOW is not supported.                 %s", Prefix, Hint);
    if (!Format.OpenGL)
        return FormatString("%sOpenGL is not supported.                             %s", Prefix, Hint);
    if (!Format.DoubleBuffer)
        return FormatString("%sDouble-buffering is not supported.                   %s", Prefix, Hint);
    if (!Format.Rgba)
        return FormatString("%sPixel type RGBA is not supported.                    %s", Prefix, Hint);
    if (Format.DepthBits < 16)
        return FormatString("%sOnly %u depth bits found (at least 16 are required). %s", Prefix, Format.DepthBits, Hint);
    if (Format.StencilBits < 8)
        return FormatString("%sOnly %u stencil bits found (at least 8 are required).%s", Prefix, Format.StencilBits, Hint);
    if (!Format.MainPlane)
        return FormatString("%sLayer type PFD_MAIN_PLANE is not supported.          %s", Prefix, Hint);
    return std::string();
}
