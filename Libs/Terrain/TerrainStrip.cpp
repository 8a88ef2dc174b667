// View-dependent refinement of the grid into one generalised triangle strip, in a single pass
// over the active vertices. Children are tested in their parent's call, so the one-sided cases
// run as a loop or a single recursion; the frustum test is hierarchical by plane mask.
#include "Terrain/Terrain.hpp"

namespace
{
    // The strip of every terrain, kept between frames for its capacity.
    ArrayT<Vector3T<float>>& Strip()
    {
        static ArrayT<Vector3T<float>> Vertices;
        return Vertices;
    }

    // The view of the running ComputeStrip call.
    const TerrainT::ViewInfoT* View = nullptr;

    // How far beyond its sphere a vertex must lie outside a frustum plane to be dropped.
    constexpr float FrustumMargin = 450.0f;

    // The five frustum planes; bit 5 of a mask is never cleared, so a mask is never 0 by itself.
    constexpr int AllPlanes = 63;

    // The grid point halfway between U and V (only grid coordinates are filled in).
    template<class RecordT> RecordT Mid(const RecordT& U, const RecordT& V)
    {
        RecordT M{};
        M.col = (U.col + V.col) / 2;
        M.row = (U.row + V.row) / 2;
        return M;
    }
}

TerrainT::RefineVertexT TerrainT::MakeRefineVertex(int32_t Col, int32_t Row) const
{
    const VertexT& V = GetVertex(Col, Row);

    RefineVertexT R;
    R.col    = Col;
    R.row    = Row;
    R.x      = StripX[Col];
    R.y      = StripY[Row];
    R.z      = V.z;
    R.Radius = V.Radius;
    R.Error  = V.Error;
    return R;
}

bool TerrainT::IsActive(RefineVertexT& R, float MorphZ, int& Mask) const
{
    if (Level + 1 >= int32_t(NumLevels)) return false;   // nothing finer than the grid

    R = MakeRefineVertex(R.col, R.row);
    const Vector3T<float> Pos(R.x, R.y, R.z);

    if (Mask != 0)
    {
        for (int k = 0; k < 5; k++)
        {
            if ((Mask & (1 << k)) == 0) continue;

            const float s      = View->planes[k].Dist - dot(View->planes[k].Normal, Pos);
            const float Margin = R.Radius + FrustumMargin;

            if (s < -Margin) return false;           // the vertex and all its descendants are outside
            if (s >  Margin) Mask &= ~(1 << k);      // ... or all inside this plane
        }
    }

    const Vector3T<float> d    = Pos - View->viewer;
    const float           d2   = dot(d, d);
    const float           dMax = View->nu_max * R.Error + R.Radius;
    const float           dMax2 = dMax * dMax;
    if (d2 >= dMax2) return false;

    const float dMin  = View->nu_min * R.Error + R.Radius;
    const float dMin2 = dMin * dMin;
    if (!(d2 < dMin2)) R.z = ((d2 - dMin2) * MorphZ + (dMax2 - d2) * R.z) / (dMax2 - dMin2);
    return true;
}

void TerrainT::Append(const RefineVertexT& R)
{
    Strip().PushBack(Vector3T<float>(R.x, R.y, R.z));
}

void TerrainT::FirstOrSwap(const RefineVertexT& X)
{
    if (FirstSwapPending)
    {
        Append(X);
        FirstSwapPending = false;
        return;
    }

    ArrayT<Vector3T<float>>& S = Strip();
    S.PushBack(S[S.Size() - 2]);
}

void TerrainT::RefineBoth(const RefineVertexT& A, const RefineVertexT& B, const RefineVertexT& P, const RefineVertexT& Q, bool p, bool q, int Mask)
{
    Level++;

    RefineVertexT C1    = Mid(P, A);
    RefineVertexT C2    = Mid(A, Q);
    int           Mask1 = Mask;
    const bool    a1    = IsActive(C1, (P.z + A.z) / 2, Mask1);
    const bool    a2    = IsActive(C2, (A.z + Q.z) / 2, Mask);

    if (a1 && a2)
    {
        RefineBoth(B, C1, P, A, !p, true, Mask1);
        Append(A);
        // The first half ended with only its P side refined: the shared vertex between the
        // halves is not active, so only the Q side of the second half can refine.
        if (SingleSidePending)
        {
            Append(B);
            RefineChainQ(B, C2, Q, !q, Mask);
        }
        else
        {
            RefineBoth(B, C2, A, Q, true, !q, Mask);
        }
        SingleSidePending = false;
    }
    else if (a1)
    {
        SingleSidePending = true;
        RefineP(B, C1, P, !p, Mask1);
        Append(A);
        if (!q) Append(B);
    }
    else if (a2)
    {
        FirstOrSwap(p ? A : B);
        if (!p) Append(A);
        Append(B);
        RefineChainQ(B, C2, Q, !q, Mask);
    }
    else
    {
        FirstOrSwap(p ? A : B);
        if (p)
        {
            Append(B);
            if (q) Append(A);
        }
        else
        {
            Append(A);
        }
    }

    Level--;
}

void TerrainT::RefineP(const RefineVertexT& A, const RefineVertexT& B, const RefineVertexT& P, bool p, int Mask)
{
    Level++;

    RefineVertexT C = Mid(P, A);
    if (IsActive(C, (P.z + A.z) / 2, Mask))
    {
        RefineP(B, C, P, !p, Mask);
        Append(A);
    }
    else
    {
        FirstOrSwap(p ? A : B);
        if (p) Append(B);
        Append(A);
    }

    Level--;
}

void TerrainT::RefineChainQ(RefineVertexT A, RefineVertexT B, const RefineVertexT& Q, bool f, int Mask)
{
    const int32_t StartLevel = Level;
    bool          Active     = true;

    while (Active)
    {
        Level++;
        Append(B);
        RefineVertexT C = Mid(A, Q);
        Active = IsActive(C, (A.z + Q.z) / 2, Mask);
        A = B;
        B = C;
        f = !f;
    }

    // A plain swap, whatever FirstSwapPending says.
    if (!f)
    {
        ArrayT<Vector3T<float>>& S = Strip();
        S.PushBack(S[S.Size() - 2]);
    }

    Level = StartLevel;
}

const ArrayT<Vector3T<float>>& TerrainT::ComputeStrip(const ViewInfoT& ViewInfo)
{
    Strip().Overwrite();
    View             = &ViewInfo;
    FirstSwapPending = true;
    Level            = 1;

    const int32_t s = int32_t(SideLength - 1);
    const int32_t b = s / 2;
    const int32_t c = b / 2;
    const int32_t d = b + c;

    // The 13 base vertices are always part of the strip and never geomorphed.
    const RefineVertexT LowLow   = MakeRefineVertex(0, 0);
    const RefineVertexT HighLow  = MakeRefineVertex(s, 0);
    const RefineVertexT LowHigh  = MakeRefineVertex(0, s);
    const RefineVertexT HighHigh = MakeRefineVertex(s, s);
    const RefineVertexT Centre   = MakeRefineVertex(b, b);
    const RefineVertexT EdgeLowY  = MakeRefineVertex(b, 0);
    const RefineVertexT EdgeHighX = MakeRefineVertex(s, b);
    const RefineVertexT EdgeHighY = MakeRefineVertex(b, s);
    const RefineVertexT EdgeLowX  = MakeRefineVertex(0, b);
    const RefineVertexT QuadLL = MakeRefineVertex(c, c);
    const RefineVertexT QuadHL = MakeRefineVertex(d, c);
    const RefineVertexT QuadLH = MakeRefineVertex(c, d);
    const RefineVertexT QuadHH = MakeRefineVertex(d, d);

    struct TopTriangleT
    {
        const RefineVertexT& A;
        const RefineVertexT& B;
        const RefineVertexT& P;
        const RefineVertexT& Q;
        bool                 p, q;
        const RefineVertexT& Joint;
    };

    // The eight triangles of the base mesh, around the centre from the low-x edge.
    const TopTriangleT Top[8] =
    {
        {EdgeLowX,  QuadLL, LowLow,   Centre,   false, true,  Centre},
        {EdgeLowX,  QuadLH, Centre,   LowHigh,  true,  false, LowHigh},
        {EdgeHighY, QuadLH, LowHigh,  Centre,   false, true,  Centre},
        {EdgeHighY, QuadHH, Centre,   HighHigh, true,  false, HighHigh},
        {EdgeHighX, QuadHH, HighHigh, Centre,   false, true,  Centre},
        {EdgeHighX, QuadHL, Centre,   HighLow,  true,  false, HighLow},
        {EdgeLowY,  QuadHL, HighLow,  Centre,   false, true,  Centre},
        {EdgeLowY,  QuadLL, Centre,   LowLow,   true,  false, LowLow},
    };

    Append(LowLow);
    Append(LowLow);

    for (const TopTriangleT& T : Top)
    {
        SingleSidePending = false;
        RefineBoth(T.A, T.B, T.P, T.Q, T.p, T.q, AllPlanes);
        Append(T.Joint);
    }

    View = nullptr;
    return Strip();
}
