/*
 * Defines the settings with their values before any load.
 */
#include "Globals.hpp"

namespace zn::SceneGraph
{
    float    LightMapPatchSize       = 200.0f;
    uint8_t  SHLBands                = 0;
    float    SHLPatchSize            = 200.0f;
    uint32_t SHLRepresentativesCount = 0;
}
