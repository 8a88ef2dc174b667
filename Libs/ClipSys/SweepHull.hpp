#ifndef ZN_CLIPSYS_SWEEP_HULL_HPP
#define ZN_CLIPSYS_SWEEP_HULL_HPP

#include "Core/Math3D/Plane3.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>

namespace zn::ClipSys
{
    // A convex solid that a trace sweeps without rotating, built by the caller: its corners
    // relative to the point that moves, its face planes (normals out) and its edges. The game
    // module fills it, so the fields are fixed. Missing planes or edges only make the sweep coarser.
    class SweepHullT
    {
    public:
        struct EdgeT
        {
            uint32_t A = 0;   // indices into Vertices
            uint32_t B = 0;
        };

        ArrayT<Vector3T<double>> Vertices;
        ArrayT<Plane3T<double>>  Planes;
        ArrayT<EdgeT>            Edges;
    };
}

#endif
