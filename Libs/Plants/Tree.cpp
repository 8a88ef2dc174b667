/*
 * Grows a complete tree inside the constructor, as plain data for later drawing. The constructor
 * seeds the generator, draws the tree's size and starts a recursion at the trunk, in which a
 * branch passes a frame to its children and gets the finished child back. Vertices and leaves go
 * into flat tables shared by the whole tree, while segments and branches keep only indices into
 * them. Because each random draw shifts those after it, adding, dropping or reordering a draw
 * changes every tree grown from a given seed. The bounding box comes last, since it is taken from
 * the finished vertex table.
 */
#include "Tree.hpp"

#include "PlantDescription.hpp"

#include "Core/Util/MersenneTwister.hpp"
#include "Core/Util/OutOfMemory.hpp"
#include "MaterialSystem/Material.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
    using BranchLevelT = PlantDescriptionT::BranchLevelT;

    // The next generator output as a float in [0, 1], and as a signed one in [-1, 1].
    float Draw()       { return float(double(RandomGenerator.RandInt()) / 4294967295.0); }
    float SignedDraw() { return 2 * Draw() - 1; }

    // Treats (x, y, z) as a point, not a direction: the translation in the fourth column is added.
    Vector3fT Transform(const MatrixT& M, float x, float y, float z)
    {
        return Vector3fT(M.m[0][0] * x + M.m[0][1] * y + M.m[0][2] * z + M.m[0][3],
                         M.m[1][0] * x + M.m[1][1] * y + M.m[1][2] * z + M.m[1][3],
                         M.m[2][0] * x + M.m[2][1] * y + M.m[2][2] * z + M.m[2][3]);
    }

    // The cross-section of radius r in the x-z plane of frame P.
    ArrayT<Vector3fT> MakeRing(const MatrixT& P, float r, int C)
    {
        ArrayT<Vector3fT> Ring;
        for (int i = 0; i < C; i++)
        {
            // C = 4 gives 0, 90, 180 and 270 degrees. The full turn is left out here, as
            // AddSegmentVertices closes the ring itself.
            const float Phi = float(i) / float(C) * 2.0f * 3.141592654f;
            Ring.PushBack(Transform(P, std::cos(Phi) * r, 0, std::sin(Phi) * r));
        }
        return Ring;
    }

    // Grows the branches of one tree, depth first, in the order of draws that makes trees
    // reproducible. Counts the child positions so that no description grows beyond the limits.
    class GrowerT
    {
    public:
        GrowerT(const PlantDescriptionT& Desc_, TreeT& Tree_)
            : Desc(Desc_),
              Tree(Tree_),
              NrOfLevels(std::min(Desc_.BranchLevels.Size(), TreeT::MaxBranchLevels))
        {
        }

        // x is the position along the parent, 0 for the trunk, at which the level's profiles are
        // evaluated. F is the frame in which the branch starts. Level must be below NrOfLevels,
        // because it indexes BranchLevels unchecked.
        TreeT::BranchT BuildBranch(float x, unsigned long Level, const MatrixT& F);

    private:
        void MakeLeaf(TreeT::BranchT& Branch, const MatrixT& K, float e);
        void AddSegmentVertices(const ArrayT<Vector3fT>& StartRing, const ArrayT<Vector3fT>& EndRing, float a, float b);


        const PlantDescriptionT& Desc;
        TreeT&                   Tree;
        const unsigned long      NrOfLevels;
        // One count for the whole tree, as the same grower serves the entire recursion.
        unsigned long            ChildPositions = 0;
    };

    TreeT::BranchT GrowerT::BuildBranch(float x, unsigned long Level, const MatrixT& F)
    {
        const BranchLevelT& L = Desc.BranchLevels[Level];
        TreeT::BranchT      Branch;

        // Separate statements fix the order of the three draws, which a single expression would
        // leave to the compiler.
        const float s1 = SignedDraw();
        const float s2 = SignedDraw();
        const float s3 = SignedDraw();
        Branch.Length     = (L.LengthProfile.GetValue(x, L.Length0, L.Length1) + L.LengthV * s1) * Tree.Size;
        Branch.StartAngle = L.StartAngleProfile.GetValue(x, L.StartAngle0, L.StartAngle1) + L.StartAngleV * s2;
        Branch.Radius     = (L.RadiusProfile.GetValue(x, L.Radius0, L.Radius1) + L.RadiusV * s3) * Tree.Size;

        // A level with fewer than one cross-section has nothing to draw: it grows no segments (and
        // so no children), which would otherwise escape the vertex limit.
        const int   C      = std::max(L.CrossSectionsResolution, 0);
        const int   N      = C > 0 ? L.NrOfSegments : 0;
        // For N = 0 this yields no usable length, but then the loop that reads it doesn't run
        // either.
        const float SegLen = Branch.Length / float(N);
        MatrixT     P      = F;

        // No children at all, or positions from 0 in steps that spread NrOfChildren per tree size.
        const float Infinity = std::numeric_limits<float>::infinity();
        float       e        = L.NrOfChildren > 0 ? 0.0f : Infinity;
        // The tree size cancels out, so big and small trees get the same number of positions. With
        // Size 2, Length 10 and NrOfChildren 4, the step is 1 / (5 * 4) = 0.05, or 20 positions
        // along the branch.
        const float Step     = 1.0f / (Branch.Length / Tree.Size * L.NrOfChildren);

        ArrayT<Vector3fT> StartRing;
        float             StartRadius = 0;

        // A segment that would not fit the vertex limit ends the branch.
        const auto SegmentFits = [&]() { return Tree.GlobalAbsCoordTable.Size() / 3 + 2 * uint64_t(C) + 2 <= TreeT::MaxVertices; };

        for (int g = 0; g < N; g++)
        {
            if (!SegmentFits()) break;

            const float a = float(g) / float(N);
            const float b = float(g + 1) / float(N);

            // The rotation stays in P, so the bends of successive segments add up. The start angle
            // applies once, where the branch leaves its parent.
            P = P * MatrixT::GetRotateXMatrix(-(L.AngleProfile_Segments.GetValue(a, 180, -180) + (g == 0 ? Branch.StartAngle : 0)));
            TreeT::SegmentT Segment;
            Segment.Matrix = P;

            if (g == 0)
            {
                StartRadius = L.RadiusProfile_Segments.GetValue(0, Branch.Radius, 0);
                StartRing   = MakeRing(P, StartRadius, C);
            }

            // Handles the positions in [a, b) and leaves e at the first one beyond, where the next
            // segment carries on. With N = 4 and a step of 0.1, the first segment takes 0, 0.1 and
            // 0.2, the second starts at 0.3.
            while (e < b)
            {
                // Positions outside FirstChild to LastChild count as well, so that a tiny step
                // cannot keep this loop busy without producing anything.
                if (ChildPositions++ >= TreeT::MaxChildPositions) { e = Infinity; break; }

                if (L.FirstChild <= e && e <= L.LastChild)
                {
                    // P still stands at the start of the segment here, so the child is moved only
                    // by its distance from there: with Length 8, a = 0.5 and e = 0.625 that is 1
                    // unit. This is why P advances only after the loop.
                    const MatrixT K = P * MatrixT::GetRotateYMatrix(SignedDraw() * 180) *
                                      MatrixT::GetTranslateMatrix(Vector3fT(0, -(e - a) * Branch.Length, 0));

                    // The deepest level bears the leaves, so a description with a single level has
                    // them directly on the trunk.
                    if (Level + 1 < NrOfLevels) Branch.Children.PushBack(BuildBranch(e, Level + 1, K));
                    else MakeLeaf(Branch, K, e);
                }

                // A step too small to move e any further ends the children of this branch.
                const float Next = e + Step;
                e = Next > e ? Next : Infinity;
            }

            // The children grown from this segment may have used up what was left.
            if (!SegmentFits()) break;

            P = P * MatrixT::GetTranslateMatrix(Vector3fT(0, -SegLen, 0));
            const float             EndRadius = L.RadiusProfile_Segments.GetValue(b, Branch.Radius, 0);
            const ArrayT<Vector3fT> EndRing   = MakeRing(P, EndRadius, C);

            Segment.StartRadius  = StartRadius;
            // Must be read after the child loop: the children have appended their own vertices to
            // the same table in the meantime.
            Segment.FirstVertex  = unsigned(Tree.GlobalAbsCoordTable.Size() / 3);
            Segment.NrOfVertices = unsigned(2 * C + 2);
            AddSegmentVertices(StartRing, EndRing, a, b);
            Branch.Segments.PushBack(Segment);

            // Reusing the ring, instead of making a new one in the next bent frame, keeps the
            // branch free of gaps at its bends.
            StartRing   = EndRing;
            StartRadius = EndRadius;
        }
        return Branch;
    }

    // Alternates between both rings, as a triangle strip needs it. The rings must be of equal size
    // and not empty, which holds because a branch with C = 0 has no segments. C = 8 gives 18
    // vertices.
    void GrowerT::AddSegmentVertices(const ArrayT<Vector3fT>& StartRing, const ArrayT<Vector3fT>& EndRing, float a, float b)
    {
        const auto Add = [this](const Vector3fT& v, float u, float t)
        {
            Tree.GlobalAbsCoordTable.PushBack(v.x);
            Tree.GlobalAbsCoordTable.PushBack(v.y);
            Tree.GlobalAbsCoordTable.PushBack(v.z);
            Tree.TexCoords.PushBack(u);
            Tree.TexCoords.PushBack(t);
        };

        const unsigned long C = StartRing.Size();
        for (unsigned long i = 0; i < C; i++)
        {
            Add(StartRing[i], float(i) / float(C), a);
            Add(EndRing[i], float(i) / float(C), b);
        }
        // Repeats the first pair with u = 1. Going back to the vertices with u = 0 would squeeze
        // the whole texture, mirrored, into the last face.
        Add(StartRing[0], 1.0f, a);
        Add(EndRing[0], 1.0f, b);
    }

    void GrowerT::MakeLeaf(TreeT::BranchT& Branch, const MatrixT& K, float e)
    {
        // Computed ahead of the test below, so a leaf position uses up this draw even when there
        // are no leaf materials.
        const float     E      = (Desc.DistanceProfile.GetValue(e, Desc.Distance0, Desc.Distance1) + Desc.DistanceV * SignedDraw()) * Tree.Size;
        const Vector3fT Origin = Transform(K, 0, 0, E);

        if (Tree.LeafRenderMats.Size() == 0) return;

        TreeT::LeafT Leaf;
        const unsigned long i = RandomGenerator.RandInt(uint32_t(Tree.LeafRenderMats.Size() - 1));
        Leaf.RenderMat = Tree.LeafRenderMats[i];

        MaterialT* const Mat = i < Desc.LeafMats.Size() ? Desc.LeafMats[i] : nullptr;
        const float w = Mat != nullptr ? float(Mat->GetPixelSizeX()) : 1.0f;
        const float h = Mat != nullptr ? float(Mat->GetPixelSizeY()) : 1.0f;
        const float W = Desc.LeafSize * Desc.Size;
        // An image of 64 x 128 pixels and W = 2 give H = 4. W follows the description's Size,
        // without the random part that is in Tree.Size.
        const float H = w > 0 ? W * h / w : W;   // an image without pixels counts as square

        // In order around the quad, which both the triangle fan and the texture coordinates in
        // DrawLeaf depend on.
        const float Corners[4][2] = { { -W / 2, 0.45f * H }, { W / 2, 0.45f * H }, { W / 2, -0.55f * H }, { -W / 2, -0.55f * H } };
        // At most 30 degrees to either side, in radians.
        const float Theta = SignedDraw() * 0.5235988f;
        for (int k = 0; k < 4; k++)
        {
            const float cx = Corners[k][0], cy = Corners[k][1];
            Leaf.Corners[k][0] = std::cos(Theta) * cx - std::sin(Theta) * cy;
            Leaf.Corners[k][1] = std::cos(Theta) * cy + std::sin(Theta) * cx;
        }

        // Darkens leaves towards the base of the branch: 0.3 at e = 0, 0.65 at e = 0.5 and 1 at e
        // = 1.
        const float c = std::clamp(1 - (1 - e) * 0.7f, 0.0f, 1.0f);
        Leaf.Origin[0] = Origin.x;  Leaf.Origin[1] = Origin.y;  Leaf.Origin[2] = Origin.z;
        Leaf.Color[0]  = Leaf.Color[1] = Leaf.Color[2] = c;

        // The size before PushBack is the index that the new leaf is about to get.
        Branch.LeafIndices.PushBack(Tree.Leaves.Size());
        Tree.Leaves.PushBack(Leaf);
    }
}

TreeT::TreeT(const PlantDescriptionT* Desc, unsigned long RandomSeed)
    : DrawLeaves(true),
      SortLeaves(true)
{
    if (Desc != nullptr)
    {
        BarkRenderMat  = Desc->BarkRenderMat;
        LeafRenderMats = Desc->LeafRenderMats;

        RandomGenerator.Initialize(uint32_t(RandomSeed));
        RandomGenerator.Reload();

        Size = Desc->Size + Desc->SizeV * SignedDraw();

        if (Desc->BranchLevels.Size() > 0)
        {
            // A tree that needs more memory than there is stays empty, like one without branches.
            zn::CatchOutOfMemory([&]
            {
                GrowerT Grower(*Desc, *this);
                Trunk = Grower.BuildBranch(0, 0, MatrixT());
            },
            [&]
            {
                // Growing may have stopped anywhere, with the tables partly filled. They are
                // emptied along with the trunk so that no index is left pointing at missing data.
                Trunk = BranchT();
                GlobalAbsCoordTable.Clear();
                TexCoords.Clear();
                Leaves.Clear();
                std::printf("The tree of plant description '%s' needs more memory than there is: it stays empty.\n",
                            Desc->FileName.c_str());
            });
        }
    }

    // A tree without branch vertices is a point at its origin.
    BB = BoundingBox3T<float>(Vector3fT());
    if (GlobalAbsCoordTable.Size() >= 3)
    {
        // Starts from a real vertex, because a box begun at the origin would always include the
        // origin.
        BB = BoundingBox3T<float>(Vector3fT(GlobalAbsCoordTable[0], GlobalAbsCoordTable[1], GlobalAbsCoordTable[2]));
        for (unsigned long i = 3; i + 2 < GlobalAbsCoordTable.Size(); i += 3)
            BB.Insert(Vector3fT(GlobalAbsCoordTable[i], GlobalAbsCoordTable[i + 1], GlobalAbsCoordTable[i + 2]));
    }
}
