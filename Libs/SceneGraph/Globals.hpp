#ifndef ZN_SCENEGRAPH_GLOBALS_HPP
#define ZN_SCENEGRAPH_GLOBALS_HPP

#include <cstdint>

// The lightmap and SHL settings of the world file read last: every world file sets them before
// its nodes are read, and the nodes of every loaded world use them. Process-wide, so one world
// must be read completely before the next load starts.
namespace zn::SceneGraph
{
    extern float    LightMapPatchSize;         // world units per lightmap texel
    extern uint8_t  SHLBands;                  // each SHL texel has SHLBands squared coefficients
    extern float    SHLPatchSize;              // world units per SHL texel
    extern uint32_t SHLRepresentativesCount;   // 0: texels hold coefficients, else indices of representatives
}

#endif
