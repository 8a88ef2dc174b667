/*
 * Checks the choice of depth sizes and the text that explains an unusable pixel format. Each
 * mismatch case starts from a format that passes, spoils it and compares the message; an empty
 * message means that the format is acceptable.
 */
#include "Window/PixelFormat.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Depth lies above the minimum of 16, stencil exactly on its minimum of 8.
    PixelFormatT Good()
    {
        PixelFormatT Format;
        Format.DrawToWindow = Format.OpenGL = Format.DoubleBuffer = Format.Rgba = Format.MainPlane = true;
        Format.DepthBits = 24;
        Format.StencilBits = 8;
        return Format;
    }
}

TEST(PixelFormat, DepthsAreTriedFromTheAskedOneDown)
{
    // The asked depth comes first, followed by the smaller sizes down to 16, the least that
    // PixelFormatMismatch accepts.
    EXPECT_EQ(DepthBitsToTry(32), (std::vector<unsigned>{ 32, 24, 16 }));
    EXPECT_EQ(DepthBitsToTry(24), (std::vector<unsigned>{ 24, 16 }));
    EXPECT_EQ(DepthBitsToTry(16), (std::vector<unsigned>{ 16 }));
}

TEST(PixelFormat, TheFirstMismatchIsReported)
{
    EXPECT_EQ(PixelFormatMismatch(Good()), "");

    PixelFormatT Least = Good();
    Least.DepthBits = 16;
    EXPECT_EQ(PixelFormatMismatch(Least), "") << "16 depth bits are enough";

    // Several cases also break a property that is checked later, such as 0 depth bits beside the
    // missing window support. They fail if the checks change order, since only the first mismatch
    // may appear. The trailing blanks belong to the expected text.
    const struct { const char* Name; void (*Spoil)(PixelFormatT&); const char* Line; } Cases[] = {
        { "window", [](PixelFormatT& F) { F.DrawToWindow = false; F.DepthBits = 0; }, "PFD_DRAW_TO_WINDOW is not supported.                 " },
        { "OpenGL", [](PixelFormatT& F) { F.OpenGL = false; F.Rgba = false; }, "OpenGL is not supported.                             " },
        { "double buffer", [](PixelFormatT& F) { F.DoubleBuffer = false; }, "Double-buffering is not supported.                   " },
        { "RGBA", [](PixelFormatT& F) { F.Rgba = false; F.StencilBits = 0; }, "Pixel type RGBA is not supported.                    " },
        { "depth", [](PixelFormatT& F) { F.DepthBits = 15; F.StencilBits = 0; }, "Only 15 depth bits found (at least 16 are required). " },
        { "stencil", [](PixelFormatT& F) { F.StencilBits = 4; F.MainPlane = false; }, "Only 4 stencil bits found (at least 8 are required)." },
        { "plane", [](PixelFormatT& F) { F.MainPlane = false; }, "Layer type PFD_MAIN_PLANE is not supported.          " },
    };

    const std::string Prefix = "Selected pixel format mismatches:\n";
    const std::string HintStart = "\n\nThis is probably a problem with your video card (or its driver).\n"
                                  "Please make sure you have the latest drivers installed.\n"
                                  "If it still doesn't work, please let me know.\n";
    for (const auto& Case : Cases)
    {
        // A fresh copy for each case keeps one case's damage out of the next.
        PixelFormatT Format = Good();
        Case.Spoil(Format);
        const std::string Text = PixelFormatMismatch(Format);
        // Only the start of the message is compared exactly; whatever follows the hint's opening
        // just has to end with a newline.
        EXPECT_EQ(Text.substr(0, Prefix.size() + std::strlen(Case.Line) + HintStart.size()), Prefix + Case.Line + HintStart) << Case.Name;
        EXPECT_EQ(Text.back(), '\n') << Case.Name;
    }
}
