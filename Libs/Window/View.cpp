/*
 * Computes the window's projection and turns OpenGL's bottom-up images over in place.
 */
#include "View.hpp"

#include <algorithm>
#include <cmath>

WindowViewT MakeWindowView(unsigned Width, unsigned Height)
{
    // Keeps the aspect ratio from dividing by zero.
    if (Height == 0) Height = 1;

    const float f = float(1.0 / std::tan(0.5890486225481251));   // half of 67.5 degrees
    const float Aspect = float(Width) / float(Height);

    // As the far plane goes to infinity, the depth terms tend to -1 and -2 * 100 = -200.
    return WindowViewT{ Width, Height,
                  { f / Aspect, 0, 0, 0,
                    0, f, 0, 0,
                    0, 0, -1, -1,
                    0, 0, -200, 0 } };
}

void FlipRows(std::vector<uint32_t>& Pixels, unsigned Width, unsigned Height)
{
    if (Pixels.size() < std::size_t(Width) * Height) return;

    // An odd height leaves the middle row in place.
    for (unsigned Row = 0; Row < Height / 2; Row++)
    {
        const auto Top = Pixels.begin() + std::ptrdiff_t(std::size_t(Row) * Width);
        const auto Bottom = Pixels.begin() + std::ptrdiff_t(std::size_t(Height - 1 - Row) * Width);
        std::swap_ranges(Top, Top + Width, Bottom);
    }
}
