/*
 * Cuts a grid of solid and empty cells into a BSP tree with faces, portals and a visibility table.
 * Split divides the grid recursively until each part is all solid or all empty, and AddLeaf notes
 * which cells went to which leaf. Faces and portals are found by looking at the cells just outside
 * a leaf, so they can be made only when all leaves exist. BuildPVS is a separate step on the
 * finished tree: it traces lines between points at the portals and sets bits in the table that
 * Build has sized and cleared. GetInnerLeaves serves callers that place further objects into the
 * tree.
 */
#include "BspBuilder.hpp"

#include "BoxRoomBuilder.hpp"

#include "SceneGraph/FaceNode.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace zn::WorldBuilder
{
    using namespace SceneGraph;

    namespace
    {
        constexpr double TextureRepeat = 1000.0;   // world units per texture repeat
        constexpr double SampleInset   = 1.0;      // PVS sample points keep this far from leaf sides

        using CellT = CellGridT::CellT;

        // A box of cells, half open on each axis: Hi - Lo is the number of cells, and two
        // adjoining ranges share the number at their border. The same numbers also name the planes
        // between cells, so Grid.GetBox(Lo, Hi) gives the box in world units.
        struct RangeT
        {
            CellT Lo, Hi;   // Hi exclusive
        };

        // Counts over boxes of cells in constant time: prefix sums of a 0/1 value per cell.
        class CellSumsT
        {
        public:
            // The table has one more entry per axis than the grid; entry 0 stays zero, so sums at
            // the border need no special case. N must be declared before Sums, as its values size
            // the vector.
            template<class FuncT> CellSumsT(const CellGridT& Grid, FuncT Value)
                : N{ Grid.Count(0), Grid.Count(1), Grid.Count(2) }, Sums(std::size_t(N[0] + 1) * (N[1] + 1) * (N[2] + 1), 0)
            {
                CellT c;
                // Each entry is the cell's own value plus the sums of the boxes before it, with
                // overlaps taken off again. Those boxes must be complete already, hence the rising
                // order on all three axes.
                for (c[2] = 0; c[2] < N[2]; c[2]++)
                    for (c[1] = 0; c[1] < N[1]; c[1]++)
                        for (c[0] = 0; c[0] < N[0]; c[0]++)
                            At(c[0] + 1, c[1] + 1, c[2] + 1) = (Value(c) ? 1 : 0) + At(c[0], c[1] + 1, c[2] + 1) + At(c[0] + 1, c[1], c[2] + 1) +
                                At(c[0] + 1, c[1] + 1, c[2]) - At(c[0], c[1], c[2] + 1) - At(c[0], c[1] + 1, c[2]) - At(c[0] + 1, c[1], c[2]) +
                                At(c[0], c[1], c[2]);
            }

            // Takes the wanted box out of eight prefix sums. On one axis: the values 1, 0, 1, 1
            // have the sums 0, 1, 1, 2, 3, and the cells 1 .. 3 (Lo = 1, Hi = 4) hold 3 - 1 = 2.
            long Sum(const RangeT& R) const
            {
                const CellT& L = R.Lo; const CellT& H = R.Hi;
                return Get(H[0], H[1], H[2]) - Get(L[0], H[1], H[2]) - Get(H[0], L[1], H[2]) - Get(H[0], H[1], L[2]) +
                       Get(L[0], L[1], H[2]) + Get(L[0], H[1], L[2]) + Get(H[0], L[1], L[2]) - Get(L[0], L[1], L[2]);
            }

        private:
            long& At(int x, int y, int z) { return Sums[(std::size_t(z) * (N[1] + 1) + y) * (N[0] + 1) + x]; }
            long  Get(int x, int y, int z) const { return Sums[(std::size_t(z) * (N[1] + 1) + y) * (N[0] + 1) + x]; }

            CellT             N;
            std::vector<long> Sums;
        };

        // The first factor is a long, so the whole product is computed as one.
        long Volume(const RangeT& R) { return long(R.Hi[0] - R.Lo[0]) * (R.Hi[1] - R.Lo[1]) * (R.Hi[2] - R.Lo[2]); }

        // Axis is the one the face stands across; the texture runs along the other two. On walls V
        // points down (-z), which keeps textures upright, and floors and ceilings (Axis 2) are
        // mapped along x and y.
        FaceNodeT::TexInfoT MakeTexInfo(int Axis)
        {
            FaceNodeT::TexInfoT Tex;
            const float S = float(TextureRepeat);
            switch (Axis)
            {
                case 0:  Tex.U = Vector3T<float>(0, S, 0); Tex.V = Vector3T<float>(0, 0, -S); break;
                case 1:  Tex.U = Vector3T<float>(S, 0, 0); Tex.V = Vector3T<float>(0, 0, -S); break;
                default: Tex.U = Vector3T<float>(S, 0, 0); Tex.V = Vector3T<float>(0, -S, 0); break;
            }
            return Tex;
        }

        // A rectangle in the plane Axis = At, spanning Lo .. Hi on the other two axes, with the
        // given normal, its vertices clockwise seen from the side the normal points to.
        Polygon3T<double> MakeRectangle(int Axis, double At, const Vector3T<double>& Lo, const Vector3T<double>& Hi, double NormalSign)
        {
            // The two other axes in cyclic order: for Axis = 1 they are 2 and 0. Lo and Hi are not
            // read on Axis itself.
            const int A = (Axis + 1) % 3, B = (Axis + 2) % 3;
            Vector3T<double> Normal;
            Normal[Axis] = NormalSign;

            Polygon3T<double> Poly;
            // The distance carries the sign of the normal: at x = 500 facing down the axis, the
            // normal is (-1, 0, 0) and the distance -500.
            Poly.Plane = Plane3T<double>(Normal, NormalSign * At);
            const double UV[4][2] = { { Lo[A], Lo[B] }, { Hi[A], Lo[B] }, { Hi[A], Hi[B] }, { Lo[A], Hi[B] } };
            for (const auto& uv : UV)
            {
                Vector3T<double> V;
                V[Axis] = At;
                V[A]    = uv[0];
                V[B]    = uv[1];
                Poly.Vertices.PushBack(V);
            }

            // The corner order above fits only one of the two facings. The plane through the first
            // three vertices shows which one it is, and if it disagrees with Normal, reversing the
            // list turns the winding over without changing the rectangle.
            const Plane3T<double> Check(Poly.Vertices[0], Poly.Vertices[1], Poly.Vertices[2], 0.1);
            if (dot(Check.Normal, Normal) < 0.0) std::reverse(&Poly.Vertices[0], &Poly.Vertices[0] + Poly.Vertices.Size());
            return Poly;
        }

        // Holds the work of one build. The grid and both lightmap managers are kept by reference
        // and must outlive it; the tree is handed out at the end, so one object builds one tree.
        class TreeBuilderT
        {
        public:
            TreeBuilderT(const CellGridT& Grid_, LightMapManT& LMM_, SHLMapManT& SMM_)
                : Grid(Grid_), LMM(LMM_), SMM(SMM_), EmptySums(Grid, [&](const CellT& c) { return Grid.IsEmpty(c); }),
                  LeafOfCell(std::size_t(Grid.Count(0)) * Grid.Count(1) * Grid.Count(2), 0)
            {
                // ChangeSums[a] counts the cells that differ from their neighbour one step lower
                // on axis a. The change belongs to the plane at the cell's lower side; cells at
                // index 0 have no such neighbour and count as unchanged.
                for (int a = 0; a < 3; a++)
                    ChangeSums.emplace_back(Grid, [&, a](const CellT& c)
                    {
                        CellT p = c;
                        p[a]--;
                        return p[a] >= 0 && Grid.IsEmpty(p) != Grid.IsEmpty(c);
                    });
            }

            std::unique_ptr<BspTreeNodeT> Build()
            {
                Tree = std::make_unique<BspTreeNodeT>();
                const RangeT All{ { 0, 0, 0 }, { Grid.Count(0), Grid.Count(1), Grid.Count(2) } };
                bool IsLeaf = false;
                // Split enters each node before its children, so the root is node 0 and its number
                // need not be kept.
                const unsigned long Root = Split(All, IsLeaf);
                // When the whole grid is of one kind, the root itself would be a leaf and there
                // would be no node to start from.
                if (IsLeaf) throw BuildErrorT("The world has no walls.");
                (void)Root;

                // Only now does LeafOfCell hold the right number for every cell, which AddPortals
                // depends on. Solid leaves get neither faces nor portals.
                for (unsigned long l = 0; l < Tree->Leaves.Size(); l++)
                    if (Tree->Leaves[l].IsInnerLeaf)
                    {
                        AddFaces(l);
                        AddPortals(l);
                    }

                // Leaf 0 exists, since a root that is a node has leaves on both sides.
                Tree->BB = Tree->Leaves[0].BB;
                for (unsigned long l = 1; l < Tree->Leaves.Size(); l++) Tree->BB.Insert(Tree->Leaves[l].BB);
                // One bit for each ordered pair of leaves, rounded up to words of 32 bits: 6
                // leaves need 36 bits and so (36 + 31) / 32 = 2 words.
                Tree->PVS.PushBackEmptyExact((Tree->Leaves.Size() * Tree->Leaves.Size() + 31) / 32);
                for (unsigned long i = 0; i < Tree->PVS.Size(); i++) Tree->PVS[i] = 0;
                // Leaves the member Tree empty, so Build cannot be called a second time.
                return std::move(Tree);
            }

        private:
            // The child number of the subtree of range R (a leaf number when IsLeaf is set).
            unsigned long Split(const RangeT& R, bool& IsLeaf)
            {
                // No empty cells means wholly solid, as many as the volume means wholly open; both
                // end the recursion. A single cell is always one or the other, so a range that
                // goes on has at least two cells and thus a plane to cut at.
                const long Empties = EmptySums.Sum(R);
                if (Empties == 0 || Empties == Volume(R))
                {
                    IsLeaf = true;
                    return AddLeaf(R, Empties > 0);
                }

                // The plane where the most cells change between solid and empty, the one nearest
                // the middle among equals.
                int Axis = -1, At = 0;
                // Starting at -1 lets the first plane win even with no changes, so Axis is always
                // set after the loops.
                long Best = -1, BestOff = 0;
                // Planes strictly inside the range only, so both halves hold cells and the
                // recursion must end.
                for (int a = 0; a < 3; a++)
                    for (int p = R.Lo[a] + 1; p < R.Hi[a]; p++)
                    {
                        // The one layer of cells above plane p; its changes are exactly those
                        // across that plane.
                        RangeT Slice = R;
                        Slice.Lo[a] = p;
                        Slice.Hi[a] = p + 1;
                        const long Changes = ChangeSums[a].Sum(Slice);
                        // Twice the distance from the middle, which avoids halves: for Lo = 0 and
                        // Hi = 5, the planes 2 and 3 both give 1, and the one found first stays.
                        const long Off     = std::labs(2 * p - R.Lo[a] - R.Hi[a]);
                        if (Changes > Best || (Changes == Best && Off < BestOff)) { Best = Changes; BestOff = Off; Axis = a; At = p; }
                    }

                // The number is fixed before the recursion, which adds nodes of its own behind
                // this one.
                const unsigned long NodeNr = Tree->Nodes.Size();
                BspTreeNodeT::NodeT Node;
                Vector3T<double> Normal;
                Normal[Axis] = 1.0;
                // The normal points up the axis, so the front child is the half with the higher
                // coordinates, from At onwards.
                Node.Plane = Plane3T<double>(Normal, Grid.Coords[Axis][At]);
                Tree->Nodes.PushBack(Node);

                RangeT Front = R, Back = R;
                Front.Lo[Axis] = At;
                Back.Hi[Axis]  = At;
                bool FrontIsLeaf = false, BackIsLeaf = false;
                const unsigned long FrontChild = Split(Front, FrontIsLeaf);
                const unsigned long BackChild  = Split(Back, BackIsLeaf);

                // Written by index once both calls have returned: the array may have moved while
                // it grew, so a reference taken earlier would no longer hold.
                Tree->Nodes[NodeNr].FrontChild  = FrontChild;
                Tree->Nodes[NodeNr].FrontIsLeaf = FrontIsLeaf;
                Tree->Nodes[NodeNr].BackChild   = BackChild;
                Tree->Nodes[NodeNr].BackIsLeaf  = BackIsLeaf;
                IsLeaf = false;
                return NodeNr;
            }

            // Leaves and Ranges grow together, so a leaf number is valid for both. Each cell falls
            // into exactly one leaf, as the ranges split without overlap.
            unsigned long AddLeaf(const RangeT& R, bool IsInner)
            {
                const unsigned long LeafNr = Tree->Leaves.Size();
                BspTreeNodeT::LeafT Leaf;
                Leaf.BB          = Grid.GetBox(R.Lo, R.Hi);
                Leaf.IsInnerLeaf = IsInner;
                Tree->Leaves.PushBack(Leaf);
                Ranges.push_back(R);

                CellT c;
                for (c[2] = R.Lo[2]; c[2] < R.Hi[2]; c[2]++)
                    for (c[1] = R.Lo[1]; c[1] < R.Hi[1]; c[1]++)
                        for (c[0] = R.Lo[0]; c[0] < R.Hi[0]; c[0]++)
                            LeafOfCell[CellIndex(c)] = LeafNr;
                return LeafNr;
            }

            std::size_t CellIndex(const CellT& c) const { return (std::size_t(c[2]) * Grid.Count(1) + c[1]) * Grid.Count(0) + c[0]; }

            // Returns the number of an equal vertex if there is one, so neighbouring faces share
            // their corners. Exact comparison is enough, because corners on the same grid planes
            // get the same coordinates.
            unsigned long GetDrawVertex(const Vector3T<double>& V)
            {
                const auto Key = std::make_tuple(V.x, V.y, V.z);
                const auto It  = DrawVertexNrs.find(Key);
                if (It != DrawVertexNrs.end()) return It->second;
                Tree->GlobalDrawVertices.PushBack(V);
                return DrawVertexNrs[Key] = Tree->GlobalDrawVertices.Size() - 1;
            }

            // The cells just outside side Side of leaf LeafNr, as a grid over the two other axes.
            template<class FuncT> void ForOutsideLayer(unsigned long LeafNr, int Side, FuncT Func) const
            {
                // Sides are numbered 0 .. 5: Side / 2 is the axis, an even number the lower side
                // and an odd one the upper. Side 3 is the upper side on y, whose layer starts at
                // Hi[1], as Hi is exclusive.
                const RangeT& R    = Ranges[LeafNr];
                const int     Axis = Side / 2, A = (Axis + 1) % 3, B = (Axis + 2) % 3;
                CellT c;
                c[Axis] = Side % 2 == 0 ? R.Lo[Axis] - 1 : R.Hi[Axis];
                // A leaf at the edge of the grid has no cells beyond that side, and Func is then
                // not called at all.
                if (c[Axis] < 0 || c[Axis] >= Grid.Count(Axis)) return;
                for (c[B] = R.Lo[B]; c[B] < R.Hi[B]; c[B]++)
                    for (c[A] = R.Lo[A]; c[A] < R.Hi[A]; c[A]++) Func(c);
            }

            void AddFaces(unsigned long LeafNr)
            {
                const RangeT& R = Ranges[LeafNr];
                for (int Side = 0; Side < 6; Side++)
                {
                    const int Axis = Side / 2, A = (Axis + 1) % 3, B = (Axis + 2) % 3;
                    const int W = R.Hi[A] - R.Lo[A], H = R.Hi[B] - R.Lo[B];
                    // The side of the leaf as a W x H map of materials. Null marks a place that
                    // needs no face: the cell beyond is open, or an earlier rectangle has covered
                    // it.
                    std::vector<MaterialT*> Mats(std::size_t(W) * H, nullptr);

                    ForOutsideLayer(LeafNr, Side, [&](const CellT& c)
                    {
                        // The wall's side that faces the leaf is the other way round.
                        if (!Grid.IsEmpty(c)) Mats[std::size_t(c[B] - R.Lo[B]) * W + (c[A] - R.Lo[A])] = Grid.GetWallMaterial(c, Side ^ 1);
                    });

                    // Greedy rectangles of one material: widest first, then as high as they stay whole.
                    for (int v = 0; v < H; v++)
                        for (int u = 0; u < W; u++)
                        {
                            // With the rows A A B and A A A, the first rectangle covers the 2 x 2
                            // block of A, then B stands alone, and the last A is a third one.
                            MaterialT* M = Mats[std::size_t(v) * W + u];
                            if (!M) continue;
                            int u1 = u + 1;
                            while (u1 < W && Mats[std::size_t(v) * W + u1] == M) u1++;
                            int v1 = v + 1;
                            // A further row is taken only if its whole stretch from u to u1 has
                            // the same material, otherwise the shape would no longer be a
                            // rectangle.
                            for (; v1 < H; v1++)
                            {
                                bool Whole = true;
                                for (int x = u; x < u1 && Whole; x++) Whole = Mats[std::size_t(v1) * W + x] == M;
                                if (!Whole) break;
                            }
                            // Cleared so that the cells get no second face when the loops reach
                            // them.
                            for (int y = v; y < v1; y++)
                                for (int x = u; x < u1; x++) Mats[std::size_t(y) * W + x] = nullptr;

                            // On Axis the box keeps the full extent of the leaf, from which
                            // AddFace takes the plane of the side.
                            CellT Lo = R.Lo, Hi = R.Hi;
                            Lo[A] = R.Lo[A] + u;  Hi[A] = R.Lo[A] + u1;
                            Lo[B] = R.Lo[B] + v;  Hi[B] = R.Lo[B] + v1;
                            AddFace(LeafNr, Side, Grid.GetBox(Lo, Hi), M);
                        }
                }
            }

            void AddFace(unsigned long LeafNr, int Side, const BoundingBox3T<double>& Box, MaterialT* Material)
            {
                if (!Material) throw BuildErrorT("A wall of the world has no material.");
                const int    Axis = Side / 2;
                const double At   = Side % 2 == 0 ? Box.Min[Axis] : Box.Max[Axis];

                auto Face = std::make_unique<FaceNodeT>(LMM, SMM);
                Face->Polygon  = MakeRectangle(Axis, At, Box.Min, Box.Max, Side % 2 == 0 ? 1.0 : -1.0);   // facing into the leaf
                Face->Material = Material;
                Face->TexInfo  = MakeTexInfo(Axis);
                Face->BB       = BoundingBox3T<double>(Face->Polygon.Vertices);
                for (unsigned long v = 0; v < Face->Polygon.Vertices.Size(); v++)
                    Face->DrawIndices.PushBack(GetDrawVertex(Face->Polygon.Vertices[v]));

                // The leaf stores the index the face gets on the next line, so the two must stay
                // in this order.
                Tree->Leaves[LeafNr].FaceChildrenSet.PushBack(Tree->FaceChildren.Size());
                Tree->FaceChildren.PushBack(Face.release());
            }

            // Each leaf makes the portals for its own sides, so two open leaves that touch get one
            // each, with opposite normals.
            void AddPortals(unsigned long LeafNr)
            {
                for (int Side = 0; Side < 6; Side++)
                {
                    std::vector<unsigned long> Neighbours;
                    ForOutsideLayer(LeafNr, Side, [&](const CellT& c)
                    {
                        if (!Grid.IsEmpty(c)) return;
                        const unsigned long n = LeafOfCell[CellIndex(c)];
                        // A neighbour usually covers many cells of the layer but must give only
                        // one portal per side.
                        if (std::find(Neighbours.begin(), Neighbours.end(), n) == Neighbours.end()) Neighbours.push_back(n);
                    });

                    for (const unsigned long n : Neighbours)
                    {
                        // The two boxes touch in a rectangle on the side's plane; the portal faces the neighbour.
                        const BoundingBox3T<double>& Mine  = Tree->Leaves[LeafNr].BB;
                        const BoundingBox3T<double>& Other = Tree->Leaves[n].BB;
                        Vector3T<double> Lo, Hi;
                        for (int a = 0; a < 3; a++)
                        {
                            // The overlap of the two boxes. If mine spans 0 .. 50 and the other 20
                            // .. 80 on y, the portal runs from 20 to 50. On Axis both boxes meet
                            // at one plane, a value MakeRectangle does not read.
                            Lo[a] = std::max(Mine.Min[a], Other.Min[a]);
                            Hi[a] = std::min(Mine.Max[a], Other.Max[a]);
                        }
                        const int Axis = Side / 2;
                        Tree->Leaves[LeafNr].PortalSet.PushBack(
                            MakeRectangle(Axis, Side % 2 == 0 ? Mine.Min[Axis] : Mine.Max[Axis], Lo, Hi, Side % 2 == 0 ? -1.0 : 1.0));
                    }
                }
            }

            const CellGridT&           Grid;
            LightMapManT&              LMM;
            SHLMapManT&                SMM;
            CellSumsT                  EmptySums;
            std::vector<CellSumsT>     ChangeSums;
            // Indexed by CellIndex; filled with 0 at first and meaningful only after Split has
            // finished.
            std::vector<unsigned long> LeafOfCell;
            std::vector<RangeT>        Ranges;   // per leaf
            std::map<std::tuple<double, double, double>, unsigned long> DrawVertexNrs;
            std::unique_ptr<BspTreeNodeT> Tree;
        };

        // Points of the portals of a leaf, moved a little into the leaf, from which the PVS looks.
        std::vector<Vector3T<double>> GetSamplePoints(const BspTreeNodeT::LeafT& Leaf)
        {
            std::vector<Vector3T<double>> Points;
            for (unsigned long p = 0; p < Leaf.PortalSet.Size(); p++)
            {
                const BoundingBox3T<double> Box(Leaf.PortalSet[p].Vertices);
                // Portal normals point out of the leaf, so the opposite direction leads inside.
                // Without this step the points would lie on the border between two leaves.
                const Vector3T<double>      Into = -Leaf.PortalSet[p].Plane.Normal * SampleInset;
                for (int i = 0; i < 3; i++)
                    for (int j = 0; j < 3; j++)
                    {
                        Vector3T<double> P;
                        // Counts the axes on which the portal has some width: the first is stepped
                        // by i, the second by j. An axis narrower than two insets, such as the one
                        // across the portal, gives its middle instead.
                        int k = 0;
                        for (int a = 0; a < 3; a++)
                        {
                            const double Lo = Box.Min[a], Hi = Box.Max[a];
                            if (Hi - Lo < SampleInset * 2) { P[a] = (Lo + Hi) / 2; continue; }
                            const int f = k++ == 0 ? i : j;
                            // The three places are near both ends and in the middle: for 0 .. 100
                            // they are 1, 50 and 99.
                            P[a] = Lo + SampleInset + (Hi - Lo - 2 * SampleInset) * f / 2.0;
                        }
                        Points.push_back(P + Into);
                    }
            }
            return Points;
        }
    }

    std::unique_ptr<BspTreeNodeT> BuildBspTree(const CellGridT& Grid, LightMapManT& LMM, SHLMapManT& SMM)
    {
        return TreeBuilderT(Grid, LMM, SMM).Build();
    }

    // Only sets bits, so the table must have been sized and cleared before, as Build does.
    // Visibility is sampled: two leaves count as seeing each other if any one line between their
    // sample points is free.
    void BuildPVS(BspTreeNodeT& Tree)
    {
        const unsigned long N = Tree.Leaves.Size();
        const auto Set = [&](unsigned long From, unsigned long To)
        {
            // One row of N bits per viewing leaf. With N = 10, leaf 4 seeing leaf 7 is bit 47,
            // which is bit 15 of word 1.
            const unsigned long k = To + From * N;
            Tree.PVS[k / 32] |= 1ul << (k % 32);
        };

        std::vector<std::vector<Vector3T<double>>> Samples(N);
        // Solid leaves keep an empty list. An open leaf without portals has no points either and
        // therefore sees only itself.
        for (unsigned long l = 0; l < N; l++)
            if (Tree.Leaves[l].IsInnerLeaf) Samples[l] = GetSamplePoints(Tree.Leaves[l]);

        for (unsigned long i = 0; i < N; i++)
        {
            if (!Tree.Leaves[i].IsInnerLeaf) continue;
            Set(i, i);
            // Sight works both ways, so each pair is traced once and entered twice.
            for (unsigned long j = i + 1; j < N; j++)
            {
                if (!Tree.Leaves[j].IsInnerLeaf) continue;

                bool Sees = false;
                // Both loops end at the first free line. The ray is the full vector between the
                // two points, so a result of 1 means that nothing was hit before the end.
                for (std::size_t a = 0; a < Samples[i].size() && !Sees; a++)
                    for (std::size_t b = 0; b < Samples[j].size() && !Sees; b++)
                        Sees = Tree.TraceLine(Samples[i][a], Samples[j][b] - Samples[i][a], 0.0, 1.0) >= 1.0;

                if (Sees) { Set(i, j); Set(j, i); }
            }
        }
    }

    // The open leaves that Box touches, each listed once, whatever repeats WhatLeaves returns. The
    // result is empty when the box lies wholly in solid space, which the caller has to handle.
    ArrayT<unsigned long> GetInnerLeaves(const BspTreeNodeT& Tree, const BoundingBox3T<double>& Box)
    {
        ArrayT<unsigned long> All, Inner;
        Tree.WhatLeaves(All, Box);
        for (unsigned long i = 0; i < All.Size(); i++)
            {
                const unsigned long l = All[i];
                if (!Tree.Leaves[l].IsInnerLeaf) continue;
                bool Listed = false;
                for (unsigned long k = 0; k < Inner.Size(); k++) Listed = Listed || Inner[k] == l;
                if (!Listed) Inner.PushBack(l);
            }
        return Inner;
    }
}
