/*
 * Turns the current renderer's light position and radius into an axis-aligned box, read afresh on
 * every call, and tests a caller's box against it for overlap.
 */
#include "Models/LightBox.hpp"

#include "MaterialSystem/Renderer.hpp"

BoundingBox3T<float> zn::Models::GetLightBox()
{
    const float* L = MatSys::Renderer->GetLightPosition();
    const float  r = MatSys::Renderer->GetLightRadius();
    return BoundingBox3T<float>(Vector3T<float>(L[0] - r, L[1] - r, L[2] - r), Vector3T<float>(L[0] + r, L[1] + r, L[2] + r));
}

bool zn::Models::LightReaches(const float BB[6])
{
    return GetLightBox().Intersects(BoundingBox3T<float>(Vector3T<float>(BB[0], BB[1], BB[2]), Vector3T<float>(BB[3], BB[4], BB[5])));
}
