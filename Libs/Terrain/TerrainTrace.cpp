// Box traces through the terrain's min/max quadtree: a node is entered only when the box reaches
// its volume before the best hit so far; below the leaves each triangle is traced as a brush.
#include "Terrain/Terrain.hpp"

#include "Core/Math3D/Brush3.hpp"

#include <algorithm>
#include <cmath>

namespace
{
    const double HalfSqrt2 = std::sqrt(2.0) / 2.0;

    // Triangle brushes reach this far below their cell's lowest vertex, so that a box that
    // sank in a little is still found inside the terrain.
    constexpr double FloorDepth = 100.0;

    // Triangles are built with exact plane normals; only truly degenerate ones are refused.
    constexpr double PlaneEpsilon = 0.0;

    // A brush with room for Planes planes, so that refilling it never allocates.
    Brush3dT MakeScratchBrush(unsigned long Planes)
    {
        Brush3dT Brush;
        Brush.Planes.PushBackEmpty(Planes);
        return Brush;
    }

    // The module's scratch brushes, refilled for every test (traces are not re-entrant).
    Brush3dT& NodeBrush()
    {
        static Brush3dT Brush = MakeScratchBrush(6);
        return Brush;
    }

    Brush3dT& TriangleBrush()
    {
        static Brush3dT Brush = MakeScratchBrush(10);
        return Brush;
    }

    Vector3dT ToDouble(const TerrainT::VertexT& V) { return Vector3dT(V.x, V.y, V.z); }

    // The bevel along one axis: through the triangle edge whose outer side faces -s along that
    // axis (with clockwise vertices seen from above, the outer side of E1 -> E2 is (-dy, dx)).
    Plane3dT GetBevel(const Vector3dT (&Tri)[3], int Axis, double s)
    {
        for (int e = 0; e < 3; e++)
        {
            const Vector3dT& E1 = Tri[e];
            const Vector3dT& E2 = Tri[(e + 1) % 3];
            const double Outward = Axis == 0 ? -(E2.y - E1.y) : E2.x - E1.x;

            if (Outward * s < 0)
            {
                Vector3dT Offset;
                Offset[Axis] = 100.0 * s;
                return Plane3dT(E1, E2, E2 + Offset, PlaneEpsilon);
            }
        }
        throw DivisionByZeroE();   // only a degenerate triangle has no such edge
    }

    // Traces the box against the triangle Tri of the cell from Lo to Hi (x and y), whose
    // diagonal plane has the normal DiagNormal through DiagPoint.
    void TraceTriangle(const Vector3dT (&Tri)[3], const Vector3dT& Lo, const Vector3dT& Hi, double ZMin, double ZMax,
                       const Vector3dT& DiagNormal, const Vector3dT& DiagPoint, const BoundingBox3dT& TraceBox,
                       const Vector3dT& Origin, const Vector3dT& Dir, TraceResultT& Result)
    {
        Brush3dT& Brush = TriangleBrush();
        Brush.Planes.Overwrite();

        try
        {
            Brush.Planes.PushBack(Plane3dT(Vector3dT(-1, 0, 0), -Lo.x));
            Brush.Planes.PushBack(Plane3dT(Vector3dT( 1, 0, 0),  Hi.x));
            Brush.Planes.PushBack(Plane3dT(Vector3dT(0, -1, 0), -Lo.y));
            Brush.Planes.PushBack(Plane3dT(Vector3dT(0,  1, 0),  Hi.y));
            Brush.Planes.PushBack(Plane3dT(Vector3dT(0, 0, -1), FloorDepth - ZMin));
            Brush.Planes.PushBack(Plane3dT(Vector3dT(0, 0,  1), ZMax));
            Brush.Planes.PushBack(Plane3dT(DiagNormal, dot(DiagNormal, DiagPoint)));

            const Plane3dT Surface(Tri[0], Tri[1], Tri[2], PlaneEpsilon);
            Brush.Planes.PushBack(Surface);

            for (int Axis = 0; Axis < 2; Axis++)
            {
                const double n = Surface.Normal[Axis];
                if (n > 1e-8)  Brush.Planes.PushBack(GetBevel(Tri, Axis,  1.0));
                if (n < -1e-8) Brush.Planes.PushBack(GetBevel(Tri, Axis, -1.0));
            }
        }
        catch (const DivisionByZeroE&)
        {
            return;   // a degenerate triangle (e.g. at absurd coordinates) has no surface to hit
        }

        Brush.TraceBoundingBox(TraceBox, Origin, Dir, Result);
    }
}

void TerrainT::TraceBoundingBox(const BoundingBox3T<double>& TraceBox, const Vector3T<double>& Origin, const Vector3T<double>& Dir, TraceResultT& Result) const
{
    if (Tree.Size() == 0) return;

    TraceNode(uint32_t(Tree.Size() - 1), Box.Min.x, Box.Min.y, Box.Max.x, Box.Max.y, TraceBox, Origin, Dir, Result);
}

void TerrainT::TraceNode(uint32_t NodeNr, double x0, double y0, double x1, double y1, const BoundingBox3T<double>& TraceBox,
                         const Vector3T<double>& Origin, const Vector3T<double>& Dir, TraceResultT& Result) const
{
    const TreeNodeT& Node = Tree[NodeNr];

    if (Node.Child[0] != -1)
    {
        Brush3dT& Brush = NodeBrush();
        Brush.Planes[0] = Plane3dT(Vector3dT(-1, 0, 0), -x0);
        Brush.Planes[1] = Plane3dT(Vector3dT( 1, 0, 0),  x1);
        Brush.Planes[2] = Plane3dT(Vector3dT(0, -1, 0), -y0);
        Brush.Planes[3] = Plane3dT(Vector3dT(0,  1, 0),  y1);
        // The node's volume reaches as deep as the triangle brushes below it, or a box that
        // sank in below the surface would never be found in solid.
        Brush.Planes[4] = Plane3dT(Vector3dT(0, 0, -1), FloorDepth - double(Node.MinZ));
        Brush.Planes[5] = Plane3dT(Vector3dT(0, 0,  1),  double(Node.MaxZ));

        TraceResultT NodeResult = Result;
        Brush.TraceBoundingBox(TraceBox, Origin, Dir, NodeResult);
        if (!(Result.Fraction > NodeResult.Fraction)) return;

        const double xm = (x0 + x1) / 2;
        const double ym = (y0 + y1) / 2;

        TraceNode(uint32_t(Node.Child[0]), x0, y0, xm, ym, TraceBox, Origin, Dir, Result);
        TraceNode(uint32_t(Node.Child[1]), x0, ym, xm, y1, TraceBox, Origin, Dir, Result);
        TraceNode(uint32_t(Node.Child[2]), xm, y0, x1, ym, TraceBox, Origin, Dir, Result);
        TraceNode(uint32_t(Node.Child[3]), xm, ym, x1, y1, TraceBox, Origin, Dir, Result);
        return;
    }

    const uint32_t C = SideLength - 1;
    for (uint32_t r = Node.FirstCell / C; r <= Node.LastCell / C; r++)
        for (uint32_t c = Node.FirstCell % C; c <= Node.LastCell % C; c++)
            TraceCell(c, r, TraceBox, Origin, Dir, Result);
}

void TerrainT::TraceCell(unsigned long Col, unsigned long Row, const BoundingBox3T<double>& TraceBox,
                         const Vector3T<double>& Origin, const Vector3T<double>& Dir, TraceResultT& Result) const
{
    const Vector3dT t = ToDouble(GetVertex(Col,     Row));
    const Vector3dT w = ToDouble(GetVertex(Col,     Row + 1));
    const Vector3dT C = ToDouble(GetVertex(Col + 1, Row + 1));
    const Vector3dT q = ToDouble(GetVertex(Col + 1, Row));

    // A cell without area (a flat or inverted terrain box) has no surface.
    const double Width  = C.x - t.x;
    const double Height = C.y - t.y;
    if (!(Width > 0 && Height > 0)) return;

    const double ZMin = std::min({t.z, w.z, C.z, q.z});
    const double ZMax = std::max({t.z, w.z, C.z, q.z});

    // The diagonal's unit normal. Cells that are not square have no 45 degree diagonal.
    const double Length = std::hypot(Width, Height);
    const double Nx     = Width == Height ? HalfSqrt2 : Height / Length;
    const double Ny     = Width == Height ? HalfSqrt2 : Width / Length;

    if (Col % 2 == Row % 2)
    {
        // Split along t-C; the normals point away from each triangle.
        const Vector3dT Upper[3] = {t, w, C};
        const Vector3dT Lower[3] = {C, q, t};
        TraceTriangle(Upper, t, C, ZMin, ZMax, Vector3dT( Nx, -Ny, 0), t, TraceBox, Origin, Dir, Result);
        TraceTriangle(Lower, t, C, ZMin, ZMax, Vector3dT(-Nx,  Ny, 0), t, TraceBox, Origin, Dir, Result);
    }
    else
    {
        // Split along w-q.
        const Vector3dT Low[3]  = {t, w, q};
        const Vector3dT High[3] = {w, C, q};
        TraceTriangle(Low,  t, C, ZMin, ZMax, Vector3dT( Nx,  Ny, 0), w, TraceBox, Origin, Dir, Result);
        TraceTriangle(High, t, C, ZMin, ZMax, Vector3dT(-Nx, -Ny, 0), w, TraceBox, Origin, Dir, Result);
    }
}
