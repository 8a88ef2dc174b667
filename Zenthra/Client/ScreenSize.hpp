#ifndef ZN_CLIENT_SCREEN_SIZE_HPP
#define ZN_CLIENT_SCREEN_SIZE_HPP

#include "Core/Math3D/Matrix.hpp"

namespace zn
{
    // The window's size in pixels, and the projection that maps them with the origin at the top
    // left (depth -1 to 1), which the head-up texts and graphs draw in.
    struct ScreenSizeT
    {
        float Width;
        float Height;

        static ScreenSizeT OfWindow();
        MatrixT            GetPixelProjection() const;
    };
}

#endif
