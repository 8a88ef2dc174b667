#include "Core/Math3D/Brush3.hpp"

#include <algorithm>

template<class T> void Brush3T<T>::TraceBoundingBox(const BoundingBox3T<T>& BB, const Vector3T<T>& Origin, const Vector3T<T>& Dir, TraceResultT& Result) const
{
    // Per plane, how far the box corner that lies deepest behind the plane is from the moving
    // point, so that the box can be traced as a point against the planes moved outwards.
    static ArrayT<double> Offsets;
    Offsets.Overwrite();
    Offsets.PushBackEmpty(Planes.Size());

    for (unsigned long i = 0; i < Planes.Size(); i++)
    {
        const Vector3T<T>& N = Planes[i].Normal;
        const Vector3T<T> Corner(N.x < 0 ? BB.Max.x : BB.Min.x,
                                 N.y < 0 ? BB.Max.y : BB.Min.y,
                                 N.z < 0 ? BB.Max.z : BB.Min.z);
        Offsets[i] = double(dot(N, Corner));
    }

    const auto ExpandedDist = [&](unsigned long i, const Vector3T<T>& P)
    {
        return double(Planes[i].GetDistance(P)) + Offsets[i];
    };

    bool StartsInside = true;
    for (unsigned long i = 0; i < Planes.Size() && StartsInside; i++)
        if (!(ExpandedDist(i, Origin) < 0)) StartsInside = false;

    if (StartsInside)
    {
        Result.Fraction   = 0;
        Result.StartSolid = true;
        return;
    }

    for (unsigned long k = 0; k < Planes.Size(); k++)
    {
        const double c = double(dot(Planes[k].Normal, Dir));
        if (!(c < 0)) continue;     // moving along or away from the plane's front

        const double e = ExpandedDist(k, Origin);
        const double f = -e / c;
        if (!(f >= 0 && f <= Result.Fraction)) continue;

        const Vector3T<T> Hit = Origin + Dir * T(f);
        bool OnBrush = true;
        for (unsigned long i = 0; i < Planes.Size() && OnBrush; i++)
            if (i != k && ExpandedDist(i, Hit) > 0.01) OnBrush = false;
        if (!OnBrush) continue;

        Result.Fraction     = std::clamp((e - 0.03125) / -c, 0.0, Result.Fraction);
        Result.ImpactNormal = Vector3dT(Planes[k].Normal);
        return;
    }
}

template class Brush3T<double>;
