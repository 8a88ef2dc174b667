/*
 * Builds everything a terrain derives from its heights. Both constructors end in Init, which loads
 * a heightmap if one is named, then computes positions, errors and radii, strip samples and
 * finally the min/max quadtree. Each stage reads what earlier ones left in Vertices, so their
 * order is fixed. The z of a vertex is a normalised height until ComputePositions replaces it with
 * the world height, which therefore must happen once per filling of the array.
 */
#include "Terrain/Terrain.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "Terrain/HeightMap.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

using zn::TerrainHeightMaps::GetSideExponent;

TerrainT::TerrainT()
{
    const Vector3T<float> Scale(1, 1, 1);
    Init("", nullptr, &Scale, true);
}

TerrainT::TerrainT(const unsigned short* Heights, unsigned long SideLength_, const BoundingBox3T<float>& Box_)
{
    const uint32_t n = GetSideExponent(SideLength_);
    // Tested on the full unsigned long, before the side is narrowed to 32 bits below.
    if (n == 0 || SideLength_ > MaxSideLength) throw InitError();

    SideLength = uint32_t(SideLength_);
    // Two levels per doubling of the side: 1025 = 2^10 + 1 gives 20.
    NumLevels  = 2 * n;

    const uint64_t Count = uint64_t(SideLength) * SideLength;
    try
    {
        Vertices.PushBackEmptyExact(Count);
    }
    catch (const std::bad_alloc&)
    {
        throw InitError();   // more samples than an array can hold
    }
    // Heights must hold Count values; 65535 maps to 1.0, the top of the box.
    for (uint64_t k = 0; k < Count; k++) Vertices[k] = VertexT{0, 0, float(Heights[k]) / 65535.0f, 0, 0};

    // The null name makes Init skip loading and keep the heights just stored.
    Init(nullptr, &Box_, nullptr, false);
}

void TerrainT::LoadHeightMap(const char* HeightMapName)
{
    uint32_t SizeX = 0;
    uint32_t SizeY = 0;
    zn::TerrainHeightMaps::Load(HeightMapName, Vertices, SizeX, SizeY);

    if (SizeX != SizeY || SizeX < 3 || SizeX > MaxSideLength) throw BitmapT::LoadErrorT();

    // Finds the smallest n whose side reaches SizeX. 1025 stops at n = 10; 1000 does too, but then
    // differs from the side of 1025 and is refused below.
    uint32_t n = 1;
    while ((uint32_t(1) << n) + 1 < SizeX) n++;

    NumLevels  = 2 * n;
    SideLength = (uint32_t(1) << n) + 1;
    if (SizeX != SideLength) throw BitmapT::LoadErrorT();
}

void TerrainT::Init(const char* HeightMapName, const BoundingBox3T<float>* InitBox, const Vector3T<float>* Scale, bool FailSafe)
{
    // Without a box, ComputePositions dereferences Scale, so one of the two is required. The box
    // wins when both are given.
    if (InitBox == nullptr && Scale == nullptr) throw InitError();

    if (HeightMapName != nullptr)
    {
        try
        {
            LoadHeightMap(HeightMapName);
        }
        catch (const BitmapT::LoadErrorT&)
        {
            if (!FailSafe) throw InitError();
            // A reader may fail after filling part of the grid, so levels, side and vertices are
            // all replaced together: n = 1 gives 2 levels and a side of 3, hence 9 vertices.
            NumLevels  = 2;
            SideLength = 3;
            Vertices.Clear();
            for (int k = 0; k < 9; k++) Vertices.PushBack(VertexT{0, 0, 0, 0, 0});
        }
    }

    ComputePositions(InitBox, Scale);
    ComputeErrorsAndRadii();

    // The five base vertices are always part of the strip.
    const unsigned long s = SideLength - 1;
    const unsigned long h = s / 2;
    for (VertexT* V : {&At(0, 0), &At(s, 0), &At(0, s), &At(s, s), &At(h, h)})
    {
        // Done after the errors are computed, because that pass writes finite values to the centre
        // vertex.
        V->Error  = std::numeric_limits<float>::infinity();
        V->Radius = std::numeric_limits<float>::infinity();
    }

    try
    {
        BuildStripSamples();
    }
    catch (const std::bad_alloc&)
    {
        throw InitError();
    }

    const uint64_t Cells = uint64_t(s) * s;
    Tree.Clear();
    // Room for a full quadtree with leaves of one cell or at depth 7, whichever comes first. A 3 x
    // 3 grid has 4 cells and (16 - 1) / 3 = 5 nodes; large grids stop at 21845.
    Tree.PushBackEmptyExact((std::min<uint64_t>(4 * Cells, 65536) - 1) / 3);
    Tree.Overwrite();
    // BuildNode appends the descendants but leaves its own node to the caller, so the root is the
    // last entry of Tree.
    Tree.PushBack(BuildNode(0, uint32_t(Cells - 1), 0));
}

void TerrainT::ComputePositions(const BoundingBox3T<float>* InitBox, const Vector3T<float>* Scale)
{
    const unsigned long S    = SideLength;
    const float         Last = float(S - 1);
    const long          Half = long(S - 1) / 2;

    for (unsigned long i = 0; i < S; i++)
        for (unsigned long j = 0; j < S; j++)
        {
            VertexT&    V = At(j, i);
            const float h = V.z;

            if (InitBox != nullptr)
            {
                // The given box is kept as it is, not tightened to the heights that occur.
                if (i == 0 && j == 0) Box = *InitBox;
                V.x = Box.Min.x + (Box.Max.x - Box.Min.x) * float(j) / Last;
                V.y = Box.Min.y + (Box.Max.y - Box.Min.y) * float(i) / Last;
                V.z = Box.Min.z + (Box.Max.z - Box.Min.z) * h;
            }
            else
            {
                // Centres the grid on the origin: a side of 1025 has Half = 512, so columns run
                // from -512 to 512 times the scale.
                V.x = float(long(j) - Half) * Scale->x;
                V.y = float(long(i) - Half) * Scale->y;
                V.z = Scale->z * h;

                const Vector3T<float> P(V.x, V.y, V.z);
                // The box starts as the first vertex and grows with each further one.
                if (i == 0 && j == 0) Box = BoundingBox3T<float>(P);
                else                  Box.Insert(P);
            }
        }

    // The positions that the strip gives each column and row, worked out once instead of with
    // two divisions for every vertex that the refinement tests.
    StripX.Overwrite();
    StripY.Overwrite();
    for (unsigned long k = 0; k < S; k++)
    {
        StripX.PushBack(Box.Min.x + (Box.Max.x - Box.Min.x) * float(k) / Last);
        StripY.PushBack(Box.Min.y + (Box.Max.y - Box.Min.y) * float(k) / Last);
    }
}

// The vertex splits the edge between V0 and V1, with (dx, dy) as half that edge. Its own error is
// its vertical distance from the edge's middle: ends at 10 and 20 and a vertex at 18 give 3. With
// children, error and radius grow to cover theirs, so the children must be final already.
void TerrainT::UpdateVertex(unsigned long Col, unsigned long Row, int dx, int dy, bool WithChildren)
{
    VertexT&       V  = At(Col, Row);
    const VertexT& V0 = At(Col - dx, Row - dy);
    const VertexT& V1 = At(Col + dx, Row + dy);

    V.Error  = std::fabs(V.z - (V0.z + V1.z) * 0.5f);
    V.Radius = 0;
    if (!WithChildren) return;

    // Offset of the first child; the loop turns it by 90 degrees for the other three. For an edge
    // along y with dy = 4 it is (-2, 2), the centre of a finer square; for a diagonal (4, 4) it is
    // (0, 4), an edge midpoint. An edge with dy = 1 would give (0, 0), the vertex itself.
    const int h  = (dx + dy) / 2;
    int       ox = dx - h;
    int       oy = h;

    for (int k = 0; k < 4; k++)
    {
        const long c = long(Col) + ox;
        const long r = long(Row) + oy;

        // Vertices on the border have children on the inner side only.
        if (c >= 0 && c <= long(SideLength) - 1 && r >= 0 && r <= long(SideLength) - 1)
        {
            const VertexT& Child = At(c, r);
            const float    ddx   = V.x - Child.x;
            const float    ddy   = V.y - Child.y;
            const float    ddz   = V.z - Child.z;

            // Taking the maximum keeps a vertex's error from falling below that of a child. The
            // radius reaches around the child's whole sphere: distance 5 and child radius 2 need
            // 7.
            V.Error  = std::max(V.Error, Child.Error);
            V.Radius = std::max(V.Radius, std::sqrt(ddx * ddx + ddy * ddy + ddz * ddz) + Child.Radius);
        }

        const int t = ox;
        ox = -oy;
        oy = t;
    }
}

void TerrainT::ComputeErrorsAndRadii()
{
    const unsigned long S = SideLength;

    // Runs from the finest spacing to the coarsest, as children must be finished first. Edge
    // midpoints read the square centres of the previous pass, square centres read the edge
    // midpoints of the same pass, so the two loops cannot be swapped.
    for (unsigned long a = 1; a <= (S - 1) / 2; a *= 2)
    {
        const unsigned long b = 2 * a;
        const int           A = int(a);

        // Edge midpoints; the finest level has no children.
        for (unsigned long f = a; f < S - 1; f += b)
            for (unsigned long s = 0; s <= S - 1; s += b)
            {
                UpdateVertex(s, f, 0, A, a > 1);
                UpdateVertex(f, s, A, 0, a > 1);
            }

        // Square centres, their diagonals alternating like a checkerboard: the sign flips from
        // centre to centre along a row, and a row starts with the sign the row before ended on.
        int k = A;
        for (unsigned long f = a; f < S - 1; f += b)
        {
            for (unsigned long g = a; g < S - 1; g += b)
            {
                UpdateVertex(g, f, A, k, true);
                k = -k;
            }
            k = -k;
        }
    }
}

TerrainT::TreeNodeT TerrainT::BuildNode(uint32_t First, uint32_t Last, int Depth)
{
    // Cells are numbered by row with one fewer per row than vertices, so C, not SideLength, splits
    // an index into column and row.
    const uint32_t C    = SideLength - 1;
    const uint32_t Col0 = First % C, Row0 = First / C;
    const uint32_t Col1 = Last % C,  Row1 = Last / C;

    TreeNodeT Node;

    // Blocks are square with power-of-two sides, so halving ends at one cell or at depth 7; a side
    // of 1025 gives leaves of 8 x 8 cells.
    if (Depth == 7 || First == Last)
    {
        Node.Child[0] = Node.Child[1] = Node.Child[2] = Node.Child[3] = -1;
        Node.MinZ = std::numeric_limits<float>::max();
        Node.MaxZ = -std::numeric_limits<float>::max();

        // The + 1 takes in the far vertices of the last cells, so neighbouring leaves share their
        // border vertices.
        for (uint32_t r = Row0; r <= Row1 + 1; r++)
            for (uint32_t c = Col0; c <= Col1 + 1; c++)
            {
                Node.MinZ = std::min(Node.MinZ, At(c, r).z);
                Node.MaxZ = std::max(Node.MaxZ, At(c, r).z);
            }

        Node.FirstCell = First;
        Node.LastCell  = Last;
        return Node;
    }

    const uint32_t HalfX = (Col1 - Col0 + 1) / 2;
    const uint32_t HalfY = (Row1 - Row0 + 1) / 2;
    const auto     Cell  = [C](uint32_t Col, uint32_t Row) { return Col + Row * C; };

    // The order must match the one documented for TreeNodeT::Child. With C = 4 the root's blocks
    // span cells 0 to 5, 8 to 13, 2 to 7 and 10 to 15.
    const uint32_t Blocks[4][2] =
    {
        { Cell(Col0,         Row0),         Cell(Col0 + HalfX - 1, Row0 + HalfY - 1) },
        { Cell(Col0,         Row0 + HalfY), Cell(Col0 + HalfX - 1, Row1)             },
        { Cell(Col0 + HalfX, Row0),         Cell(Col1,             Row0 + HalfY - 1) },
        { Cell(Col0 + HalfX, Row0 + HalfY), Cell(Col1,             Row1)             },
    };

    Node.MinZ = std::numeric_limits<float>::max();
    Node.MaxZ = -std::numeric_limits<float>::max();

    for (int q = 0; q < 4; q++)
    {
        const TreeNodeT Child = BuildNode(Blocks[q][0], Blocks[q][1], Depth + 1);
        Tree.PushBack(Child);

        // The child was appended after its own descendants, so the last index is its own.
        Node.Child[q] = int32_t(Tree.Size() - 1);
        Node.MinZ     = std::min(Node.MinZ, Child.MinZ);
        Node.MaxZ     = std::max(Node.MaxZ, Child.MaxZ);
    }

    Node.FirstCell = 0;
    Node.LastCell  = 0;
    return Node;
}
