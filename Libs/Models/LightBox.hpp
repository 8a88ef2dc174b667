#ifndef ZN_MODELS_LIGHT_BOX_HPP
#define ZN_MODELS_LIGHT_BOX_HPP

#include "Core/Math3D/BoundingBox3.hpp"

namespace zn::Models
{
    // The box around the renderer's current light: its position plus and minus its radius.
    // The renderer must be installed.
    BoundingBox3T<float> GetLightBox();

    // Whether a box of min x, y, z then max x, y, z overlaps that of the current light.
    bool LightReaches(const float BB[6]);
}

#endif
