#ifndef ZN_CORE_MATH3D_TRACERESULT_HPP
#define ZN_CORE_MATH3D_TRACERESULT_HPP

#include "Core/Math3D/Vector3.hpp"

// The outcome of a sweep: how far along the move the box got (the caller starts with the largest
// fraction it cares about, usually 1), whether it started inside, and the normal of what it hit.
// Traces only ever lower Fraction, so one record collects the nearest hit of several traces.
struct TraceResultT
{
    explicit TraceResultT(double Fraction_ = 1.0) : Fraction(Fraction_) {}

    double    Fraction;
    bool      StartSolid = false;
    Vector3dT ImpactNormal;
};

#endif
