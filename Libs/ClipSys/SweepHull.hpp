#ifndef ZN_CLIPSYS_SWEEP_HULL_HPP
#define ZN_CLIPSYS_SWEEP_HULL_HPP

#include "Core/Math3D/BoundingBox3.hpp"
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

        // A box as a hull: its eight corners, six face planes and twelve edges. Inline, so that a
        // game module builds its hulls without linking the collision system.
        static SweepHullT FromBox(const BoundingBox3T<double>& B)
        {
            SweepHullT Hull;
            for (int i = 0; i < 8; i++)
                Hull.Vertices.PushBack(Vector3T<double>(i & 1 ? B.Max.x : B.Min.x, i & 2 ? B.Max.y : B.Min.y, i & 4 ? B.Max.z : B.Min.z));

            Hull.Planes.PushBack(Plane3T<double>(Vector3T<double>(-1, 0, 0), -B.Min.x));
            Hull.Planes.PushBack(Plane3T<double>(Vector3T<double>(0, -1, 0), -B.Min.y));
            Hull.Planes.PushBack(Plane3T<double>(Vector3T<double>(0, 0, -1), -B.Min.z));
            Hull.Planes.PushBack(Plane3T<double>(Vector3T<double>(1, 0, 0), B.Max.x));
            Hull.Planes.PushBack(Plane3T<double>(Vector3T<double>(0, 1, 0), B.Max.y));
            Hull.Planes.PushBack(Plane3T<double>(Vector3T<double>(0, 0, 1), B.Max.z));

            for (uint32_t i = 0; i < 8; i++)
                for (uint32_t Bit = 1; Bit < 8; Bit <<= 1)
                    if ((i & Bit) == 0) Hull.Edges.PushBack(EdgeT{ i, i | Bit });
            return Hull;
        }

        ArrayT<Vector3T<double>> Vertices;
        ArrayT<Plane3T<double>>  Planes;
        ArrayT<EdgeT>            Edges;
    };
}

#endif
