// View-dependent refinement of the grid into one generalised triangle strip, in a single pass
// over the active vertices. Children are tested in their parent's call, so the one-sided cases
// run as a loop or a single recursion; the frustum test is hierarchical by plane mask. What the
// tests read of the grid lies in the order they read it (StripSamples), so that they do not wait
// on far rows of the grid, and the strip is written through plain pointers.
#include "Terrain/Terrain.hpp"
#include "Terrain/TerrainBaseMesh.hpp"

#include <bit>
#include <cmath>

using namespace zn::TerrainBaseMesh;

namespace
{
    // The strip of every terrain, kept between frames for its capacity.
    ArrayT<Vector3T<float>>& Strip()
    {
        static ArrayT<Vector3T<float>> Vertices;
        return Vertices;
    }

    // The strip is written through plain pointers into the whole capacity of its array and only
    // given its count at the end; the array grows by doubling when the capacity runs out.
    Vector3T<float>* StripBegin = nullptr;
    Vector3T<float>* StripOut   = nullptr;
    Vector3T<float>* StripEnd   = nullptr;

    // Opens the whole buffer of the strip for writing, the first Used vertices kept.
    void OpenStrip(unsigned long Used)
    {
        ArrayT<Vector3T<float>>& S = Strip();
        S.Overwrite();
        S.PushBackEmpty(Used);
        S.PushBackEmpty(S.Capacity() - Used);
        StripBegin = S.Size() > 0 ? &S[0] : nullptr;
        StripOut   = StripBegin + Used;
        StripEnd   = StripBegin + S.Size();
    }

    [[gnu::noinline]] void GrowStrip()
    {
        const unsigned long Used = StripOut - StripBegin;
        ArrayT<Vector3T<float>>& S = Strip();
        S.Overwrite();
        S.PushBackEmpty(Used);
        S.PushBackEmpty(Used < 1024 ? 1024 : Used);   // doubles the capacity, keeping what is written
        OpenStrip(Used);
    }

    void CloseStrip()
    {
        const unsigned long Used = StripOut - StripBegin;
        Strip().Overwrite();
        Strip().PushBackEmpty(Used);
        StripBegin = StripOut = StripEnd = nullptr;
    }

    void Emit(float x, float y, float z)
    {
        if (StripOut == StripEnd) GrowStrip();
        *StripOut++ = Vector3T<float>(x, y, z);
    }

    void EmitIf(float x, float y, float z, bool Keep)
    {
        if (StripOut == StripEnd) GrowStrip();
        *StripOut = Vector3T<float>(x, y, z);
        StripOut += Keep;
    }

    // A copy of the strip's second-to-last vertex.
    void EmitSwap()
    {
        if (StripOut == StripEnd) GrowStrip();
        *StripOut = StripOut[-2];
        StripOut++;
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
    R.TrueZ  = V.z;
    return R;
}

// Inlined into the refinement steps, which call it for nearly every vertex they emit.
[[gnu::always_inline]] inline bool TerrainT::IsActive(RefineVertexT& R, const StripSampleT& Sample, float MorphZ, int& Mask) const
{
    R.x      = StripX[R.col];
    R.y      = StripY[R.row];
    R.z      = Sample.z;
    R.TrueZ  = Sample.z;
    R.Radius = Sample.Radius;
    R.Error  = Sample.Error;
    const Vector3T<float> Pos(R.x, R.y, R.z);

    // Only the planes still in the mask, lowest first.
    for (unsigned Planes = unsigned(Mask) & 31; Planes != 0; Planes &= Planes - 1)
    {
        const int   k      = std::countr_zero(Planes);
        const float s      = View->planes[k].Dist - dot(View->planes[k].Normal, Pos);
        const float Margin = R.Radius + FrustumMargin;

        if (s < -Margin) return false;           // the vertex and all its descendants are outside
        if (s >  Margin) Mask &= ~(1 << k);      // ... or all inside this plane
    }

    // The far test comes last, so that the caller can weigh both children before it branches.
    const Vector3T<float> d     = Pos - View->viewer;
    const float           d2    = dot(d, d);
    const float           dMax  = View->nu_max * R.Error + R.Radius;
    const float           dMax2 = dMax * dMax;
    const float           dMin  = View->nu_min * R.Error + R.Radius;
    const float           dMin2 = dMin * dMin;
    if (!(d2 < dMin2)) R.z = ((d2 - dMin2) * MorphZ + (dMax2 - d2) * R.z) / (dMax2 - dMin2);
    return !(d2 >= dMax2);   // also for a viewer of NaN, as always
}

// Tests child Child (0 on the P side, 1 on the Q side) of the triangle at Node: C, the midpoint
// of U and V. Below the last tested level there is nothing finer than the grid.
[[gnu::always_inline]] inline bool TerrainT::TestChild(RefineVertexT& C, const RefineVertexT& U, const RefineVertexT& V, StripNodeT Node, uint32_t Child, int& Mask) const
{
    const float MorphZ = (U.z + V.z) / 2;

    if (Node.Size > 1) return IsActive(C, StripSamples[2 * size_t(Node.Inner) + Child], MorphZ, Mask);
    if (Node.Size == 0) return false;

    // A vertex of the finest level: its error is its distance from the middle of its split edge,
    // exactly as the grid worked it out, and it has no radius.
    const float        z = StripFinestZ[2 * size_t(Node.Finest) + Child];
    const StripSampleT Sample{z, std::fabs(z - (U.TrueZ + V.TrueZ) * 0.5f), 0.0f};
    return IsActive(C, Sample, MorphZ, Mask);
}

[[gnu::always_inline]] inline void TerrainT::Append(const RefineVertexT& R)
{
    Emit(R.x, R.y, R.z);
}

// Appends R only where Keep is set, without a branch: it is written in any case and then kept
// or overwritten by the next vertex.
[[gnu::always_inline]] inline void TerrainT::AppendIf(const RefineVertexT& R, bool Keep)
{
    EmitIf(R.x, R.y, R.z, Keep);
}

[[gnu::always_inline]] inline void TerrainT::FirstOrSwap(const RefineVertexT& X)
{
    if (FirstSwapPending)
    {
        Append(X);
        FirstSwapPending = false;
        return;
    }
    EmitSwap();
}

void TerrainT::RefineBoth(const RefineVertexT& A, const RefineVertexT& B, const RefineVertexT& P, const RefineVertexT& Q, bool p, bool q, int Mask, StripNodeT Node)
{
    RefineVertexT C1    = Mid(P, A);
    RefineVertexT C2    = Mid(A, Q);
    int           Mask1 = Mask;
    const bool    a1    = TestChild(C1, P, A, Node, 0, Mask1);
    const bool    a2    = TestChild(C2, A, Q, Node, 1, Mask);

    // One jump on both outcomes: they are hard to foresee, and two branches would each miss.
    switch (int(a1) | int(a2) << 1)
    {
        case 3:
            RefineBoth(B, C1, P, A, !p, true, Mask1, Node.First());
            Append(A);
            // The first half ended with only its P side refined: the shared vertex between the
            // halves is not active, so only the Q side of the second half can refine.
            if (SingleSidePending)
            {
                Append(B);
                RefineChainQ(B, C2, Q, !q, Mask, Node.Second());
            }
            else
            {
                RefineBoth(B, C2, A, Q, true, !q, Mask, Node.Second());
            }
            SingleSidePending = false;
            break;

        case 1:
            SingleSidePending = true;
            RefineP(B, C1, P, !p, Mask1, Node.First());
            Append(A);
            AppendIf(B, !q);
            break;

        case 2:
            FirstOrSwap(p ? A : B);
            AppendIf(A, !p);
            Append(B);
            RefineChainQ(B, C2, Q, !q, Mask, Node.Second());
            break;

        default:
            FirstOrSwap(p ? A : B);
            Append(p ? B : A);
            AppendIf(A, p && q);
            break;
    }
}

void TerrainT::RefineP(const RefineVertexT& A, const RefineVertexT& B, const RefineVertexT& P, bool p, int Mask, StripNodeT Node)
{
    RefineVertexT C = Mid(P, A);
    if (TestChild(C, P, A, Node, 0, Mask))
    {
        RefineP(B, C, P, !p, Mask, Node.First());
        Append(A);
    }
    else
    {
        FirstOrSwap(p ? A : B);
        AppendIf(B, p);
        Append(A);
    }
}

void TerrainT::RefineChainQ(RefineVertexT A, RefineVertexT B, const RefineVertexT& Q, bool f, int Mask, StripNodeT Node)
{
    bool Active = true;
    while (Active)
    {
        Append(B);
        RefineVertexT C = Mid(A, Q);
        Active = TestChild(C, A, Q, Node, 1, Mask);
        A    = B;
        B    = C;
        Node = Node.Second();
        f    = !f;
    }

    // A plain swap, whatever FirstSwapPending says.
    if (!f) EmitSwap();
}

const ArrayT<Vector3T<float>>& TerrainT::ComputeStrip(const ViewInfoT& ViewInfo)
{
    OpenStrip(0);
    View             = &ViewInfo;
    FirstSwapPending = true;
    Level            = 1;

    // The 13 base vertices are always part of the strip and never geomorphed.
    RefineVertexT Base[NumBase];
    for (int k = 0; k < NumBase; k++)
    {
        int32_t Col, Row;
        BasePlace(BaseE(k), int32_t(SideLength - 1), Col, Row);
        Base[k] = MakeRefineVertex(Col, Row);
    }

    Append(Base[LowLow]);
    Append(Base[LowLow]);

    for (uint32_t t = 0; t < 8; t++)
    {
        const TopTriangleT& T = Top[t];
        SingleSidePending = false;
        RefineBoth(Base[T.A], Base[T.B], Base[T.P], Base[T.Q], T.p, T.q, AllPlanes, TopNode(t));
        Append(Base[T.Joint]);
    }

    CloseStrip();
    View = nullptr;
    return Strip();
}
