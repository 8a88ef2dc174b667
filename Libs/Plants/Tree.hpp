#ifndef ZN_PLANTS_TREE_HPP
#define ZN_PLANTS_TREE_HPP

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Math3D/Matrix.hpp"
#include "Core/Templates/Array.hpp"

class PlantDescriptionT;
namespace MatSys { class RenderMaterialT; }

// A tree grown once from a plant description and a seed, then drawn every frame: branches as
// chains of ring segments (one triangle strip each), leaves as quads that face the camera, with
// fewer leaves and no thin branches at a distance. Growing reseeds the global random generator,
// so that the same description and seed always give the same tree. The render materials belong
// to the description, which must outlive the tree. Not re-entrant: drawing uses shared meshes.
class TreeT
{
public:
    struct SegmentT
    {
        MatrixT  Matrix;              // the segment's frame after its bend
        float    StartRadius = 0;
        unsigned FirstVertex = 0;     // in GlobalAbsCoordTable, counted in vertices
        unsigned NrOfVertices = 0;    // 2 x the cross-section resolution + 2
    };

    struct BranchT
    {
        float                 Length = 0;
        float                 StartAngle = 0;   // degrees
        float                 Radius = 0;
        ArrayT<SegmentT>      Segments;
        ArrayT<BranchT>       Children;
        ArrayT<unsigned long> LeafIndices;      // into Leaves
    };

    struct LeafT
    {
        float                    Origin[3] = {};
        float                    Corners[4][2] = {};   // along the camera's right and up axes
        float                    Color[3] = {};
        MatSys::RenderMaterialT* RenderMat = nullptr;
    };

    float                            Size = 0;
    BranchT                          Trunk;
    MatSys::RenderMaterialT*         BarkRenderMat = nullptr;
    ArrayT<MatSys::RenderMaterialT*> LeafRenderMats;
    ArrayT<float>                    GlobalAbsCoordTable;   // x, y, z of every branch vertex
    ArrayT<float>                    TexCoords;             // u, v of every branch vertex
    ArrayT<LeafT>                    Leaves;
    BoundingBox3T<float>             BB;                    // of the branches (leaves not included)
    bool                             DrawLeaves = false;
    bool                             SortLeaves = false;

    // An empty placeholder, to be assigned over.
    TreeT() = default;

    // Grows the tree with RandomSeed (not the description's own seed). A NULL description gives
    // an empty tree; descriptions that would grow without bound are cut off at fixed limits.
    TreeT(const PlantDescriptionT* Desc, unsigned long RandomSeed);

    // Draws at the renderer's current model-to-world matrix; nothing without a bark material.
    void Draw() const;

    // What growing never exceeds (only descriptions made to hurt get there).
    static constexpr unsigned long MaxBranchLevels   = 32;
    static constexpr unsigned long MaxVertices       = 1ul << 20;
    static constexpr unsigned long MaxChildPositions = 1ul << 17;   // each a branch, a leaf or nothing
};

#endif
