#ifndef ZN_SCENEGRAPH_PATCHMESH_HPP
#define ZN_SCENEGRAPH_PATCHMESH_HPP

#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>

class MaterialT;

namespace zn::SceneGraph
{
    class GenericNodeT;

    // One radiosity patch: the light of one lightmap texel of a surface. Plain data that only
    // the outside lightmap and radiosity tools fill and read.
    struct PatchT
    {
        Vector3T<double> ToolVector;    // zero; the tools' own use
        Vector3T<double> Colour;        // red, green, blue in 0 .. 255
        Vector3T<double> LightDir;      // direction of the incoming light, not normalised
        Vector3T<double> Coord;         // the patch's centre
        Vector3T<double> Normal;
        double           Area = 0.0;
        bool             InsideFace = false;
    };

    // The patch grid of one surface, Width x Height patches row by row. Node and Material point
    // at what the grid was made from; the grid owns neither.
    struct PatchMeshT
    {
        uint32_t           Width = 0;
        uint32_t           Height = 0;
        ArrayT<PatchT>     Patches;
        bool               WrapsHorz = false;
        bool               WrapsVert = false;
        const GenericNodeT* Node = nullptr;
        const MaterialT*   Material = nullptr;
    };
}

#endif
