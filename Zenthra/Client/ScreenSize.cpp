/*
 * Takes the window's size, 0 by 0 without a window, and makes the top-left pixel projection from
 * it.
 */
#include "ScreenSize.hpp"

#include "Window/SingleOpenGLWindow.hpp"

zn::ScreenSizeT zn::ScreenSizeT::OfWindow()
{
    if (!SingleOpenGLWindow) return { 0.0f, 0.0f };
    return { float(SingleOpenGLWindow->GetWidth()), float(SingleOpenGLWindow->GetHeight()) };
}

MatrixT zn::ScreenSizeT::GetPixelProjection() const
{
    return MatrixT::GetProjOrthoMatrix(0.0f, Width, Height, 0.0f, -1.0f, 1.0f);
}
