#ifndef ZN_CLIPSYS_TRACE_MATH_HPP
#define ZN_CLIPSYS_TRACE_MATH_HPP

#include "CollisionModelStatic.hpp"
#include "TraceHit.hpp"

#include "Core/Math3D/Plane3.hpp"
#include "Core/Templates/Array.hpp"

#include <limits>
#include <utility>

// The arithmetic that every trace of the static collision model shares, in one place so that the
// general walk and the packed ray walk compute the very same bits.
namespace zn::ClipSys::TraceMath
{
    constexpr double StopShort   = 1.0 / 32.0;   // how far before a surface a trace stops
    constexpr double PolyEpsilon = 0.1;          // plane tolerance of polygons

    // How far a trace's swept box is widened: far more than the 0.01 by which a hit may lie off
    // a plane, plus any rounding, so that the box rejects only elements that cannot be hit.
    constexpr double SweptBoxMargin = 1.0;

    // The plane through A, B, C as Plane3T builds it, without throwing: false for collinear points.
    inline bool GetPlane(const Vector3T<double>& A, const Vector3T<double>& B, const Vector3T<double>& C, Plane3T<double>& Plane)
    {
        const Vector3T<double> N = cross(C - A, B - A);
        const double Length = N.GetLength();
        if (!(Length > PolyEpsilon)) return false;

        Plane.Normal = N / Length;
        Plane.Dist   = dot(Plane.Normal, A);
        return true;
    }

    // The line through P and Q and the side of one line against another: the sign tells on
    // which side of an edge a ray passes.
    struct LineT
    {
        double c[6];
    };

    inline LineT GetLine(const Vector3T<double>& P, const Vector3T<double>& Q)
    {
        return LineT{ { P.x * Q.y - Q.x * P.y, P.x * Q.z - Q.x * P.z, P.x - Q.x, P.y * Q.z - Q.y * P.z, P.z - Q.z, Q.y - P.y } };
    }

    inline double GetSide(const LineT& r, const LineT& e)
    {
        return r.c[0] * e.c[4] + r.c[1] * e.c[5] + r.c[2] * e.c[3] + r.c[3] * e.c[2] + r.c[4] * e.c[0] + r.c[5] * e.c[1];
    }

    // The half-line from Origin along Dir, for testing many boxes against it.
    struct HalfLineT
    {
        HalfLineT(const Vector3T<double>& Origin_, const Vector3T<double>& Dir_) : Origin(Origin_), Dir(Dir_)
        {
            for (int a = 0; a < 3; a++) InvDir[a] = Dir[a] == 0 ? 0.0 : 1.0 / Dir[a];
        }

        // Whether it passes through Box (anything with Min[a] and Max[a]) grown by the margin
        // (true for NaN coordinates, which decide nothing). The margin dwarfs the rounding of the
        // reciprocals, and a larger box never meets it less.
        template<class BoxT> bool Meets(const BoxT& Box) const
        {
            double Enter = 0.0, Leave = std::numeric_limits<double>::infinity();
            for (int a = 0; a < 3; a++)
            {
                const double Lo = double(Box.Min[a]) - SweptBoxMargin, Hi = double(Box.Max[a]) + SweptBoxMargin;
                if (Dir[a] == 0)
                {
                    if (Origin[a] < Lo || Origin[a] > Hi) return false;
                    continue;
                }
                double t1 = (Lo - Origin[a]) * InvDir[a], t2 = (Hi - Origin[a]) * InvDir[a];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > Enter) Enter = t1;
                if (t2 < Leave) Leave = t2;
                if (Enter > Leave) return false;
            }
            return true;
        }

        Vector3T<double> Origin, Dir;
        double           InvDir[3];
    };

    // Whether the brush has six axis-aligned sides; if so, they bound the box (Brush.AxialBox,
    // found on first use) outside which no trace can touch it, moved out by the trace solid.
    bool GetAxialBox(const CollisionModelStaticT::BrushT& Brush);

    // Runs Test on each element of the list that the query has not visited yet and marks it;
    // false as soon as the trace cannot go any further.
    template<class ElemT, class TestT> bool TestUnvisited(const ArrayT<const ElemT*>& List, unsigned long Query, const TraceHitT& Result, TestT Test)
    {
        for (unsigned long i = 0; i < List.Size(); i++)
        {
            const ElemT& Elem = *List[i];
            if (Elem.CheckCount == Query) continue;
            Elem.CheckCount = Query;
            Test(Elem);
            if (Result.Fraction == 0) return false;
        }
        return true;
    }
}

#endif
