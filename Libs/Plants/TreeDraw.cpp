/*
 * Draws a grown tree by walking its branches twice, first for the bark and then for the leaves.
 * The camera is brought into tree space once per call, and its distance from the tree's origin
 * then decides for the whole tree which branches are too thin and how many leaves remain. Leaves
 * are first collected as indices, optionally reordered far to near, and then drawn one by one as
 * quads spanned by the camera's axes. Static meshes and arrays are refilled on each use, so their
 * contents mean nothing between calls.
 */
#include "Tree.hpp"

#include "MaterialSystem/Mesh.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <algorithm>
#include <cmath>

using MatSys::MeshT;
using MatSys::Renderer;
using MatSys::RendererI;

namespace
{
    // What the tree looks like from the camera, in tree space.
    struct ViewT
    {
        // ViewDir is the camera's z axis and points away from what the camera sees, hence the
        // minus sign where depths are computed.
        Vector3fT Right, Up, ViewDir, Cam;
        float     Dist = 0;
    };

    ViewT GetView()
    {
        // The inverse maps camera space to tree space: its first three columns are the camera's
        // axes there, the fourth is the camera's position.
        const MatrixT M = Renderer->GetModelViewMatrix().GetInverse();
        const auto Column = [&M](int c) { return Vector3fT(M.m[0][c], M.m[1][c], M.m[2][c]); };

        ViewT View;
        // With unit axes, leaf corners stay in tree units, so leaves grow and shrink with the
        // branches under a scaling matrix.
        View.Right   = Column(0).GetNormalizedOrZero(0);
        View.Up      = Column(1).GetNormalizedOrZero(0);
        View.ViewDir = Column(2).GetNormalizedOrZero(0);
        View.Cam     = Column(3);
        View.Dist    = View.Cam.GetLength();
        return View;
    }

    MeshT::VertexT MakeVertex(const Vector3fT& v, float u, float t)
    {
        MeshT::VertexT Vertex;
        Vertex.Origin[0] = v.x;  Vertex.Origin[1] = v.y;  Vertex.Origin[2] = v.z;  Vertex.Origin[3] = 1.0;
        // Branches keep this zero color; DrawLeaf overwrites all four components.
        std::fill(std::begin(Vertex.Color), std::end(Vertex.Color), 0.0f);
        Vertex.TextureCoord[0] = u;
        Vertex.TextureCoord[1] = t;
        return Vertex;
    }

    // Draws the segments of Branch down to the first one too thin to see, then, if any was drawn,
    // its children.
    void DrawBranch(const TreeT& Tree, const TreeT::BranchT& Branch, float Dist)
    {
        static MeshT Strip(MeshT::TriangleStrip);

        bool Drawn = false;
        for (unsigned long s = 0; s < Branch.Segments.Size(); s++)
        {
            const TreeT::SegmentT& Segment = Branch.Segments[s];
            // At distance 10, segments with a start radius below 0.01 are skipped, together with
            // all that follow in this branch. At distance 0 the quotient is infinite or not a
            // number, the comparison fails and the segment is drawn.
            if (Segment.StartRadius / Dist < 0.001f) break;
            if (Segment.NrOfVertices == 0) continue;   // a level without cross-sections

            Strip.Vertices.Overwrite();
            for (unsigned v = Segment.FirstVertex; v < Segment.FirstVertex + Segment.NrOfVertices; v++)
            {
                const Vector3fT Coord(Tree.GlobalAbsCoordTable[3 * v], Tree.GlobalAbsCoordTable[3 * v + 1], Tree.GlobalAbsCoordTable[3 * v + 2]);
                Strip.Vertices.PushBack(MakeVertex(Coord, Tree.TexCoords[2 * v], Tree.TexCoords[2 * v + 1]));
            }
            Renderer->RenderMesh(Strip);
            Drawn = true;
        }

        // Testing Drawn, not the segment a child grew from, keeps all children once the first part
        // of the branch is visible.
        if (!Drawn) return;
        for (unsigned long c = 0; c < Branch.Children.Size(); c++) DrawBranch(Tree, Branch.Children[c], Dist);
    }

    // How many of a branch's n leaves are drawn at distance Dist: all near, one far away.
    unsigned long GetLeafCount(unsigned long n, float Dist)
    {
        if (n == 0 || Dist <= 40) return n;
        if (!(Dist <= 200)) return 1;   // also when the view gives no distance at all
        // Falls linearly from n at 40 to none at 200, where the lower bound of one takes over. For
        // n = 10 and Dist = 120 it gives 10 * (1 - 80 / 160) = 5.
        const float k = std::floor(float(n) * (1 - (Dist - 40) / 160));
        return std::min(n, std::max(1ul, static_cast<unsigned long>(k)));
    }

    // The last leaves of every branch, a branch's own before its children's.
    void CollectLeaves(const TreeT::BranchT& Branch, float Dist, ArrayT<unsigned long>& Collected)
    {
        const unsigned long n = Branch.LeafIndices.Size();
        // Indices were added from the base of the branch outwards, so the leaves nearest its tip
        // survive: n = 10 with a count of 5 draws entries 5 to 9.
        for (unsigned long i = n - GetLeafCount(n, Dist); i < n; i++) Collected.PushBack(Branch.LeafIndices[i]);
        for (unsigned long c = 0; c < Branch.Children.Size(); c++) CollectLeaves(Branch.Children[c], Dist, Collected);
    }

    // Orders the collected leaves far to near with one bucket per leaf; each bucket is a list
    // to whose head its leaves are added.
    void SortBackToFront(const TreeT& Tree, const ViewT& View, ArrayT<unsigned long>& Collected)
    {
        static ArrayT<float> Depths;
        static ArrayT<long>  BucketHeads;
        static ArrayT<long>  NextInBucket;

        const unsigned long n = Collected.Size();
        if (n == 0) return;

        Depths.Overwrite();
        float dMin = 0, dMax = 0;
        for (unsigned long j = 0; j < n; j++)
        {
            const float*    o = Tree.Leaves[Collected[j]].Origin;
            // Depth along the viewing direction, not distance from the camera; leaves behind the
            // camera get negative values.
            const float     d = -dot(View.ViewDir, Vector3fT(o[0], o[1], o[2]) - View.Cam);
            Depths.PushBack(d);
            if (j == 0 || d < dMin) dMin = d;
            if (j == 0 || d > dMax) dMax = d;
        }

        BucketHeads.Overwrite();
        NextInBucket.Overwrite();
        for (unsigned long j = 0; j < n; j++) { BucketHeads.PushBack(-1); NextInBucket.PushBack(-1); }

        for (unsigned long j = 0; j < n; j++)
        {
            // For n = 5 and depths from 2 to 10, a depth of 6 gives 4 / 8 * 4 = 2 and so bucket 2,
            // while the farthest leaf lands in bucket 0.
            const float   Scaled = float(n - 1) / (dMax - dMin) * (Depths[j] - dMin);
            // Equal depths, and depths that are no numbers, all go into the last bucket.
            const float   Rank   = dMax > dMin && Scaled >= 0 ? std::min(std::floor(Scaled), float(n - 1)) : 0.0f;
            const unsigned long Bucket = n - 1 - static_cast<unsigned long>(Rank);

            // Leaves sharing a bucket are not compared with each other; they come out in reverse
            // order of collection. The order is thus approximate, but takes only linear time.
            NextInBucket[j]     = BucketHeads[Bucket];
            BucketHeads[Bucket] = long(j);
        }

        static ArrayT<unsigned long> Sorted;
        Sorted.Overwrite();
        for (unsigned long b = 0; b < n; b++)
            for (long j = BucketHeads[b]; j >= 0; j = NextInBucket[j]) Sorted.PushBack(Collected[j]);

        // Copied back only now, since the bucket lists refer to positions in the unsorted
        // Collected.
        Collected.Overwrite();
        for (unsigned long j = 0; j < n; j++) Collected.PushBack(Sorted[j]);
    }

    void DrawLeaf(const TreeT::LeafT& Leaf, const ViewT& View)
    {
        static MeshT Fan(MeshT::TriangleFan);
        // Matches the corner order of MakeLeaf: the first two entries belong to the upper edge,
        // the last two to the lower.
        static const float TexCoords[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };

        if (Leaf.RenderMat == nullptr) return;
        Renderer->SetCurrentMaterial(Leaf.RenderMat);

        const Vector3fT Origin(Leaf.Origin[0], Leaf.Origin[1], Leaf.Origin[2]);
        Fan.Vertices.Overwrite();
        for (int k = 0; k < 4; k++)
        {
            MeshT::VertexT v = MakeVertex(Origin + View.Right * Leaf.Corners[k][0] + View.Up * Leaf.Corners[k][1], TexCoords[k][0], TexCoords[k][1]);
            std::copy(std::begin(Leaf.Color), std::end(Leaf.Color), v.Color);
            // A leaf stores three color components, so the fourth would otherwise keep the zero
            // from MakeVertex.
            v.Color[3] = 1.0f;
            Fan.Vertices.PushBack(v);
        }
        Renderer->RenderMesh(Fan);
    }
}

void TreeT::Draw() const
{
    if (BarkRenderMat == nullptr || Renderer == nullptr) return;

    // Set once for all branches. They must come before the leaves, each of which sets a material
    // of its own.
    Renderer->SetCurrentMaterial(BarkRenderMat);
    // Paired with the PopMatrix at the end, so there must be no return in between.
    Renderer->PushMatrix(RendererI::ModelToWorld);

    const ViewT View = GetView();
    DrawBranch(*this, Trunk, View.Dist);

    if (DrawLeaves)
    {
        static ArrayT<unsigned long> Collected;
        Collected.Overwrite();
        CollectLeaves(Trunk, View.Dist, Collected);
        if (SortLeaves) SortBackToFront(*this, View, Collected);

        for (unsigned long j = 0; j < Collected.Size(); j++) DrawLeaf(Leaves[Collected[j]], View);
    }

    Renderer->PopMatrix(RendererI::ModelToWorld);
}
