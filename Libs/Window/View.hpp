#ifndef ZN_WINDOW_VIEW_HPP
#define ZN_WINDOW_VIEW_HPP

#include <array>
#include <cstdint>
#include <vector>

// The viewport and projection that the window sets up for a client area of Width x Height: a
// height of 0 counts as 1; the projection has a vertical field of view of 67.5 degrees, a near
// plane at 100 and no far plane (column-major, as OpenGL takes it).
struct WindowViewT
{
    unsigned Width;
    unsigned Height;
    std::array<float, 16> Projection;
};

WindowViewT MakeWindowView(unsigned Width, unsigned Height);

// Exchanges the rows of a Width x Height image of one word per pixel, top for bottom.
void FlipRows(std::vector<uint32_t>& Pixels, unsigned Width, unsigned Height);

#endif
