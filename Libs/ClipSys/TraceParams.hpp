#ifndef ZN_CLIPSYS_TRACE_PARAMS_HPP
#define ZN_CLIPSYS_TRACE_PARAMS_HPP

#include "CollisionModelStatic.hpp"

namespace zn::ClipSys
{
    // What one trace hands down its walk of the split tree; it refers to the caller's solid.
    struct CollisionModelStaticT::TraceParamsT
    {
        bool                  IsRay;
        const SweepHullT&     Solid;      // empty for a ray
        BoundingBox3T<double> TraceBox;   // of the solid's vertices; the point (0, 0, 0) for a ray
        Vector3T<double>      Start;
        Vector3T<double>      Ray;
        uint32_t              ClipMask;
        unsigned long         Query;
        unsigned long         SolidNr;               // GetSolidNr; 0 for a ray
        BoundingBox3T<double> SweptBox;              // where elements can be hit at all (GetSweptBox)
        bool                  SolidHasAxialPlanes;   // so that the swept box also bounds polygon hulls
    };
}

#endif
