#ifndef ZN_CLIPSYS_TRACE_HIT_HPP
#define ZN_CLIPSYS_TRACE_HIT_HPP

#include "Core/Math3D/Vector3.hpp"

class MaterialT;

namespace zn::ClipSys
{
    // The outcome of a collision trace; the game module reads it, so the fields are fixed. The
    // caller sets Fraction to the largest part of the move it cares about (usually 1); traces only
    // lower it, so one record collects the nearest hit of several traces. Material belongs to the
    // material manager; it is NULL for planes that no surface owns (bevels).
    struct TraceHitT
    {
        explicit TraceHitT(double Fraction_ = 1.0) : Fraction(Fraction_) {}

        double           Fraction;
        bool             StartSolid = false;   // set when the trace starts inside; never reset
        Vector3T<double> ImpactNormal;         // unit normal of the surface hit, facing the mover
        MaterialT*       Material = nullptr;
    };
}

#endif
