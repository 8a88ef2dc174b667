#ifndef ZN_TERRAIN_TERRAIN_HPP
#define ZN_TERRAIN_TERRAIN_HPP

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Math3D/Plane3.hpp"
#include "Core/Math3D/TraceResult.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <vector>

// A heightfield terrain: a square grid of (2^n + 1)^2 height samples spread over a box, with the
// per-vertex errors and radii that drive its refinement and a min/max quadtree for box traces.
// A plain value type that owns its arrays. Strips and traces share module-static scratch data,
// so neither is re-entrant.
class TerrainT
{
public:
    // The empty exception of a failed construction.
    class InitError {};

    struct VertexT
    {
        float x, y, z;   // world position; while loading, z holds the normalised height in [0, 1]
        float Error;     // largest vertical interpolation error of the vertex and its descendants
        float Radius;    // bounding sphere of the vertex and the spheres of its descendants
    };

    struct TreeNodeT
    {
        int32_t  Child[4];    // -1 in all four for a leaf; low/low, low-x/high-y, high-x/low-y, high/high
        float    MinZ;        // world z range of the vertices of the cells below the node
        float    MaxZ;
        uint32_t FirstCell;   // leaf: cell index of the block's low corner; 0 in inner nodes
        uint32_t LastCell;    // leaf: cell index of the block's high corner; 0 in inner nodes
    };

    // What a terrain needs of the view, filled by the caller.
    struct ViewInfoT
    {
        bool            cull;        // not read by the terrain
        float           nu;          // not read by the terrain
        float           nu_min;      // distance factor at which geomorphing ends (true height)
        float           nu_max;      // distance factor at which a vertex stops being used
        Vector3T<float> viewer;      // world units
        Plane3T<float>  planes[5];   // view frustum; p is inside plane k when planes[k].Dist - dot(Normal, p) >= 0
    };

    // The largest side of a grid, from heights or from a heightmap file: 2^15 + 1.
    static constexpr uint32_t MaxSideLength = 32769;

    // A flat 3 x 3 placeholder from -1 to 1 in x and y at height 0, meant to be assigned over.
    TerrainT();

    // SideLength^2 heights, row-major (row along y, column along x), 0..65535 mapped onto the
    // box's z range. A side that is not 2^n + 1 (n >= 1) or above MaxSideLength throws InitError.
    TerrainT(const unsigned short* Heights, unsigned long SideLength, const BoundingBox3T<float>& Box);

    // Loads the heights from a Terragen ".ter", PGM ".pgm" or bitmap file when HeightMapName is not
    // NULL, then builds positions, errors, radii and the quadtree. Box is used when given, else
    // Scale. A bad heightmap gives the flat 3 x 3 grid with FailSafe, else throws InitError.
    void Init(const char* HeightMapName, const BoundingBox3T<float>* Box, const Vector3T<float>* Scale, bool FailSafe);

    // Refines the grid for the view and returns one triangle strip (clockwise seen from +z) over
    // the whole terrain, geomorphed so that vertices blend in as the viewer approaches. The strip
    // is shared by all terrains: it stays valid until the next ComputeStrip of any terrain.
    const ArrayT<Vector3T<float>>& ComputeStrip(const ViewInfoT& View);

    // Sweeps TraceBox (relative to Origin) from Origin to Origin + Dir through the terrain and
    // lowers Result.Fraction where it hits a triangle; Result otherwise stays as it was.
    void TraceBoundingBox(const BoundingBox3T<double>& TraceBox, const Vector3T<double>& Origin, const Vector3T<double>& Dir, TraceResultT& Result) const;

    const BoundingBox3T<float>& GetBox() const { return Box; }
    unsigned long               GetSideLength() const { return SideLength; }
    unsigned long               GetNumLevels() const { return NumLevels; }
    const ArrayT<VertexT>&      GetVertices() const { return Vertices; }
    const ArrayT<TreeNodeT>&    GetTree() const { return Tree; }

    // The vertex of column Col and row Row.
    const VertexT& GetVertex(unsigned long Col, unsigned long Row) const { return Vertices[Col + Row * SideLength]; }


private:
    // A vertex under test during refinement: its grid place and its output position.
    struct RefineVertexT
    {
        int32_t col, row;
        float   x, y, z;   // z geomorphed
        float   Radius, Error;
        float   TrueZ;     // the grid's height, from which the finest vertices' errors follow
    };

    // What the refinement reads of a grid vertex, kept apart from the grid (see StripSamples).
    struct StripSampleT
    {
        float z, Error, Radius;
    };

    // Where the refinement stands in its tree of triangles: the number of triangles in the
    // subtree (0 below the last level whose children are tested, 1 on that level), and where
    // the pair of the triangle lies, in StripSamples above the last level, in StripFinestZ on it.
    struct StripNodeT
    {
        uint32_t Inner;    // pairs of inner triangles in the tree before this one
        uint32_t Finest;   // pairs of triangles of the last level before this one
        uint32_t Size;

        StripNodeT First() const { return StripNodeT{Inner + 1, Finest, Size >> 1}; }
        StripNodeT Second() const
        {
            const uint32_t Half = Size >> 1;   // the first child's subtree, skipped
            return StripNodeT{Inner + 1 + (Half >> 1), Finest + ((Half + 1) >> 1), Half};
        }
    };

    RefineVertexT MakeRefineVertex(int32_t Col, int32_t Row) const;
    bool          IsActive(RefineVertexT& R, const StripSampleT& Sample, float MorphZ, int& Mask) const;
    bool          TestChild(RefineVertexT& C, const RefineVertexT& U, const RefineVertexT& V, StripNodeT Node, uint32_t Child, int& Mask) const;
    void          RefineBoth(const RefineVertexT& A, const RefineVertexT& B, const RefineVertexT& P, const RefineVertexT& Q, bool p, bool q, int Mask, StripNodeT Node);
    void          RefineP(const RefineVertexT& A, const RefineVertexT& B, const RefineVertexT& P, bool p, int Mask, StripNodeT Node);
    void          RefineChainQ(RefineVertexT A, RefineVertexT B, const RefineVertexT& Q, bool f, int Mask, StripNodeT Node);
    void          Append(const RefineVertexT& R);
    void          AppendIf(const RefineVertexT& R, bool Keep);
    void          FirstOrSwap(const RefineVertexT& X);
    StripNodeT    TopNode(uint32_t t) const;
    void          BuildStripSamples();
    void          BuildStripSamples(int32_t ACol, int32_t ARow, int32_t PCol, int32_t PRow, int32_t QCol, int32_t QRow, StripNodeT Node);

    VertexT& At(unsigned long Col, unsigned long Row) { return Vertices[Col + Row * SideLength]; }

    void     LoadHeightMap(const char* HeightMapName);
    void     ComputePositions(const BoundingBox3T<float>* InitBox, const Vector3T<float>* Scale);
    void     ComputeErrorsAndRadii();
    void     UpdateVertex(unsigned long Col, unsigned long Row, int dx, int dy, bool WithChildren);
    TreeNodeT BuildNode(uint32_t First, uint32_t Last, int Depth);
    void     TraceNode(uint32_t NodeNr, double x0, double y0, double x1, double y1, const BoundingBox3T<double>& TraceBox,
                       const Vector3T<double>& Origin, const Vector3T<double>& Dir, TraceResultT& Result) const;
    void     TraceCell(unsigned long Col, unsigned long Row, const BoundingBox3T<double>& TraceBox,
                       const Vector3T<double>& Origin, const Vector3T<double>& Dir, TraceResultT& Result) const;

    ArrayT<VertexT>      Vertices;
    uint32_t             SideLength = 0;
    uint32_t             NumLevels  = 0;
    BoundingBox3T<float> Box;
    ArrayT<TreeNodeT>    Tree;
    ArrayT<float>        StripX;   // the strip's x of each column and y of each row, from Box
    ArrayT<float>        StripY;

    // The height, error and radius of every vertex that the refinement may test, laid out in
    // the order it tests them: one pair per triangle of its tree of triangles (the vertices that
    // split the triangle's two children), the triangles in depth-first order, the tree of each of
    // the eight base triangles after the other, so that the refinement reads forwards through
    // memory instead of jumping across the grid. The vertices of the finest level have no
    // radius, and their error follows from the heights of their split edge's ends, so their
    // pairs keep only the heights, apart from the others. Together about 0.8 times the size of
    // Vertices.
    std::vector<StripSampleT> StripSamples;
    std::vector<float>        StripFinestZ;
    uint32_t                  StripTopSize = 0;   // triangles in the tree of each base triangle

    // Refinement state of the strip builder.
    uint8_t TrueByte          = 1;
    uint8_t FalseByte         = 0;
    bool    SingleSidePending = false;
    bool    FirstSwapPending  = true;
    int32_t Level             = 0;   // at the start of a strip; below it, each step knows its depth from its StripNodeT
};

static_assert(sizeof(TerrainT::VertexT) == 20, "five floats per vertex");
static_assert(sizeof(TerrainT::TreeNodeT) == 32, "32 bytes per quadtree node");

#endif
