#ifndef ZN_SCENEGRAPH_NODEPLACEMENT_HPP
#define ZN_SCENEGRAPH_NODEPLACEMENT_HPP

#include "Core/Math3D/Vector3.hpp"

namespace MatSys { class RendererI; }

namespace zn::SceneGraph
{
    // Where a placed asset (model, tree) stands in the world: saves the renderer's model-to-world
    // matrix, then moves it to Origin, turns it by Angles (degrees: about z, then y, then x) and
    // scales it. The caller draws the asset and then pops the matrix.
    void PushPlacement(MatSys::RendererI& Renderer, const Vector3T<float>& Origin, const Vector3T<float>& Angles, float Scale);
}

#endif
