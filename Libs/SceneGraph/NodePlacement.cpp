/*
 * Composes an asset's move, turns and uniform scale onto the pushed model-to-world matrix; the
 * order of the calls is part of the result, since turns about different axes do not commute.
 */
#include "NodePlacement.hpp"

#include "MaterialSystem/Renderer.hpp"

namespace zn::SceneGraph
{
    void PushPlacement(MatSys::RendererI& Renderer, const Vector3T<float>& Origin, const Vector3T<float>& Angles, float Scale)
    {
        using MatSys::RendererI;

        Renderer.PushMatrix(RendererI::ModelToWorld);
        Renderer.Translate(RendererI::ModelToWorld, Origin.x, Origin.y, Origin.z);
        Renderer.RotateZ(RendererI::ModelToWorld, Angles.z);
        Renderer.RotateY(RendererI::ModelToWorld, Angles.y);
        Renderer.RotateX(RendererI::ModelToWorld, Angles.x);
        Renderer.Scale(RendererI::ModelToWorld, Scale);
    }
}
