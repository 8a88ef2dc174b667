// Preparing the meshes of a ModelMd5T once after loading: the bind pose box, geometric
// duplicates, triangle neighbours, texture-space polarity and the splitting at polarity seams.
#include "Models/ModelMd5.hpp"

#include "Models/Md5Math.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <vector>

namespace
{
    using MeshT = ModelMd5T::MeshT;

    // Beyond these a model is refused: the duplicate lists or the neighbour search of its meshes
    // together would take memory or time far beyond any real model (every vertex at one place,
    // one vertex in every triangle, or many meshes of that kind).
    constexpr uint64_t MaxGeoDupEntries   = uint64_t(1) << 21;
    constexpr uint64_t MaxNeighbourChecks = uint64_t(1) << 26;

    bool HasNaN(const MeshT& Mesh, const ModelMd5T::VertexT& V)
    {
        for (int i = 0; i < V.NumWeights; i++)
        {
            const ModelMd5T::WeightT& W = Mesh.Weights[V.FirstWeightIdx + i];
            if (std::isnan(W.Weight) || std::isnan(W.Pos[0]) || std::isnan(W.Pos[1]) || std::isnan(W.Pos[2])) return true;
        }
        return false;
    }

    // An order on vertices whose equal classes are exactly those of AreGeoDups: by the number of
    // weights, then (without NaN) by the weights' contents; a vertex whose weights hold a NaN
    // equals only those with the same first weight. So the classes can be found by sorting in
    // place of comparing every pair.
    class GeoOrderT
    {
    public:
        GeoOrderT(const MeshT& Mesh_, const std::vector<bool>& NaN_) : Mesh(Mesh_), NaN(NaN_) {}

        bool operator()(uint32_t a, uint32_t b) const { return Compare(a, b) < 0; }

        int Compare(uint32_t a, uint32_t b) const
        {
            const ModelMd5T::VertexT& A = Mesh.Vertices[a];
            const ModelMd5T::VertexT& B = Mesh.Vertices[b];

            if (A.NumWeights != B.NumWeights) return A.NumWeights < B.NumWeights ? -1 : 1;
            if (A.NumWeights == 0) return 0;
            if (NaN[a] != NaN[b]) return NaN[a] ? 1 : -1;
            if (NaN[a] || A.FirstWeightIdx == B.FirstWeightIdx)
                return A.FirstWeightIdx == B.FirstWeightIdx ? 0 : A.FirstWeightIdx < B.FirstWeightIdx ? -1 : 1;

            for (int i = 0; i < A.NumWeights; i++)
            {
                const ModelMd5T::WeightT& WA = Mesh.Weights[A.FirstWeightIdx + i];
                const ModelMd5T::WeightT& WB = Mesh.Weights[B.FirstWeightIdx + i];

                if (WA.JointIdx != WB.JointIdx) return WA.JointIdx < WB.JointIdx ? -1 : 1;
                if (const int c = CompareFloat(WA.Weight, WB.Weight)) return c;
                for (int k = 0; k < 3; k++)
                    if (const int c = CompareFloat(WA.Pos[k], WB.Pos[k])) return c;
            }
            return 0;
        }

    private:
        static int CompareFloat(float a, float b) { return a < b ? -1 : b < a ? 1 : 0; }

        const MeshT&             Mesh;
        const std::vector<bool>& NaN;
    };

    // The triangles that use each vertex, each triangle once per vertex, in triangle order.
    struct VertexTrianglesT
    {
        std::vector<uint32_t> Start;       // per vertex, plus one at the end
        std::vector<uint32_t> Triangles;

        explicit VertexTrianglesT(const MeshT& Mesh)
            : Start(Mesh.Vertices.Size() + 1, 0)
        {
            ForEachUse(Mesh, [this](uint32_t v, uint32_t) { Start[v + 1]++; });
            std::partial_sum(Start.begin(), Start.end(), Start.begin());

            Triangles.resize(Start.back());
            std::vector<uint32_t> Fill(Start.begin(), Start.end() - 1);
            ForEachUse(Mesh, [this, &Fill](uint32_t v, uint32_t t) { Triangles[Fill[v]++] = t; });
        }

        std::size_t Count(uint32_t v) const { return Start[v + 1] - Start[v]; }

        template<class FuncT> void ForEach(uint32_t v, FuncT Func) const
        {
            for (uint32_t i = Start[v]; i < Start[v + 1]; i++) Func(Triangles[i]);
        }

    private:
        template<class FuncT> static void ForEachUse(const MeshT& Mesh, FuncT Func)
        {
            for (uint32_t t = 0; t < Mesh.Triangles.Size(); t++)
            {
                const int* V = Mesh.Triangles[t].VertexIdx;
                for (int c = 0; c < 3; c++)
                    if ((c < 1 || V[c] != V[0]) && (c < 2 || V[c] != V[1])) Func(uint32_t(V[c]), t);
            }
        }
    };

    // Fills every vertex's GeoDups and returns the class number of each vertex; false when the
    // lists would grow beyond what is left of the model's limit (EntriesLeft, which they pay).
    bool FindGeoDups(MeshT& Mesh, std::vector<uint32_t>& Class, uint64_t& EntriesLeft)
    {
        const uint32_t NumVerts = uint32_t(Mesh.Vertices.Size());

        std::vector<bool> NaN(NumVerts);
        for (uint32_t v = 0; v < NumVerts; v++) NaN[v] = HasNaN(Mesh, Mesh.Vertices[v]);

        const GeoOrderT       Order(Mesh, NaN);
        std::vector<uint32_t> Sorted(NumVerts);
        std::iota(Sorted.begin(), Sorted.end(), 0);
        std::stable_sort(Sorted.begin(), Sorted.end(), Order);   // stable: each class stays ascending

        // The classes as [begin, end) ranges of Sorted.
        std::vector<std::pair<uint32_t, uint32_t>> Classes;
        uint64_t                                   Entries = 0;
        for (uint32_t b = 0; b < NumVerts; )
        {
            uint32_t e = b + 1;
            while (e < NumVerts && Order.Compare(Sorted[b], Sorted[e]) == 0) e++;
            Classes.emplace_back(b, e);
            Entries += uint64_t(e - b) * (e - b - 1);
            b = e;
        }
        if (Entries > EntriesLeft) return false;
        EntriesLeft -= Entries;

        Class.assign(NumVerts, 0);
        for (uint32_t c = 0; c < Classes.size(); c++)
        {
            const auto [b, e] = Classes[c];
            for (uint32_t i = b; i < e; i++)
            {
                ArrayT<unsigned long>& Dups = Mesh.Vertices[Sorted[i]].GeoDups;
                Class[Sorted[i]] = c;
                Dups.Overwrite();
                for (uint32_t j = b; j < e; j++)
                    if (j != i) Dups.PushBack(Sorted[j]);
            }
        }
        return true;
    }

    // The first edge k of F (corner k to k + 1) that runs from the class of B to the class of A.
    int FindReverseEdge(const ModelMd5T::TriangleT& F, uint32_t ClassA, uint32_t ClassB, const std::vector<uint32_t>& Class)
    {
        for (int k = 0; k < 3; k++)
            if (Class[F.VertexIdx[(k + 1) % 3]] == ClassA && Class[F.VertexIdx[k]] == ClassB) return k;
        return -1;
    }

    void FindNeighbours(MeshT& Mesh, const VertexTrianglesT& Uses, const std::vector<uint32_t>& Class)
    {
        for (uint32_t t = 0; t < Mesh.Triangles.Size(); t++)
            for (int i = 0; i < 3; i++)
            {
                ModelMd5T::TriangleT& T  = Mesh.Triangles[t];
                const uint32_t        A  = uint32_t(T.VertexIdx[i]);
                const uint32_t        CA = Class[A];
                const uint32_t        CB = Class[T.VertexIdx[(i + 1) % 3]];

                const auto Examine = [&](uint32_t f)
                {
                    if (f == t) return;
                    ModelMd5T::TriangleT& F = Mesh.Triangles[f];
                    const int             k = FindReverseEdge(F, CA, CB, Class);
                    if (k < 0) return;

                    if (T.NeighbIdx[i] == -1) { T.NeighbIdx[i] = int(f); return; }
                    if (T.NeighbIdx[i] == -2) { F.NeighbIdx[k] = -2; return; }

                    // A third triangle on this edge: all of them are marked.
                    ModelMd5T::TriangleT& G = Mesh.Triangles[T.NeighbIdx[i]];
                    const int             g = FindReverseEdge(G, CA, CB, Class);
                    if (g >= 0) G.NeighbIdx[g] = -2;
                    F.NeighbIdx[k] = -2;
                    T.NeighbIdx[i] = -2;
                };

                Uses.ForEach(A, Examine);
                const ArrayT<unsigned long>& Dups = Mesh.Vertices[A].GeoDups;
                for (unsigned long d = 0; d < Dups.Size(); d++) Uses.ForEach(uint32_t(Dups[d]), Examine);
            }
    }

    // How many triangles the neighbour search looks at: for every corner, the triangles of all
    // the corner's duplicates.
    uint64_t CountNeighbourChecks(const MeshT& Mesh, const VertexTrianglesT& Uses, const std::vector<uint32_t>& Class)
    {
        std::vector<uint64_t> ClassUses(Mesh.Vertices.Size(), 0);
        for (uint32_t v = 0; v < Mesh.Vertices.Size(); v++) ClassUses[Class[v]] += Uses.Count(v);

        uint64_t Checks = 0;
        for (uint32_t v = 0; v < Mesh.Vertices.Size(); v++) Checks += Uses.Count(v) * ClassUses[Class[v]];
        return Checks;
    }

    // A copy of every vertex that triangles of both polarities use, taken by the negative ones.
    void SplitAtPolaritySeams(MeshT& Mesh, const VertexTrianglesT& Uses)
    {
        const uint32_t NumTris = uint32_t(Mesh.Triangles.Size());

        for (uint32_t t = 0; t < NumTris; t++)
            for (int c = 0; c < 3; c++)
            {
                const uint32_t Old = uint32_t(Mesh.Triangles[t].VertexIdx[c]);
                if (Mesh.Vertices[Old].Polarity == Mesh.Triangles[t].Polarity) continue;

                // Only original vertices disagree, and each at most once: afterwards the old one is
                // used by positive triangles only and the new one by negative ones.
                const uint32_t New = uint32_t(Mesh.Vertices.Size());
                Mesh.Vertices.PushBack(Mesh.Vertices[Old]);
                Mesh.Vertices[Old].Polarity = true;
                Mesh.Vertices[New].Polarity = false;

                Uses.ForEach(Old, [&](uint32_t u)
                {
                    ModelMd5T::TriangleT& U = Mesh.Triangles[u];
                    if (U.Polarity) return;
                    for (int k = 0; k < 3; k++)
                        if (U.VertexIdx[k] == int(Old)) U.VertexIdx[k] = int(New);
                });

                ArrayT<unsigned long> Dups;
                const ArrayT<unsigned long>& OldDups = Mesh.Vertices[Old].GeoDups;
                unsigned long d = 0;
                for (; d < OldDups.Size() && OldDups[d] < Old; d++) Dups.PushBack(OldDups[d]);
                Dups.PushBack(Old);
                for (; d < OldDups.Size(); d++) Dups.PushBack(OldDups[d]);

                for (d = 0; d < Dups.Size(); d++) Mesh.Vertices[Dups[d]].GeoDups.PushBack(New);
                Mesh.Vertices[New].GeoDups = Dups;
            }
    }
}

bool ModelMd5T::MeshT::AreGeoDups(unsigned long i, unsigned long j) const
{
    if (i == j) return true;

    const VertexT& A = Vertices[i];
    const VertexT& B = Vertices[j];

    if (A.NumWeights != B.NumWeights) return false;
    if (A.FirstWeightIdx == B.FirstWeightIdx || A.NumWeights == 0) return true;

    for (int w = 0; w < A.NumWeights; w++)
    {
        const WeightT& WA = Weights[A.FirstWeightIdx + w];
        const WeightT& WB = Weights[B.FirstWeightIdx + w];

        if (WA.JointIdx != WB.JointIdx || WA.Weight != WB.Weight) return false;
        if (WA.Pos[0] != WB.Pos[0] || WA.Pos[1] != WB.Pos[1] || WA.Pos[2] != WB.Pos[2]) return false;
    }
    return true;
}

void ModelMd5T::InitMeshes()
{
    using namespace zn::Models::Md5;

    ArrayT<MatrixT> BindMatrices;
    for (unsigned long j = 0; j < Joints.Size(); j++)
    {
        const JointT& J = Joints[j];
        BindMatrices.PushBack(GetJointMatrix(J.Pos, J.Qtr[0], J.Qtr[1], J.Qtr[2], GetQuaternionW(J.Qtr)));
    }

    bool IsFirst = true;
    for (unsigned long m = 0; m < Meshes.Size(); m++)
        for (unsigned long v = 0; v < Meshes[m].Vertices.Size(); v++)
        {
            float P[3];
            SkinVertex(Meshes[m].Vertices[v], Meshes[m].Weights, BindMatrices, P);

            for (int a = 0; a < 3; a++)
            {
                if (IsFirst || P[a] < BasePoseBB[a])     BasePoseBB[a]     = P[a];
                if (IsFirst || P[a] > BasePoseBB[a + 3]) BasePoseBB[a + 3] = P[a];
            }
            IsFirst = false;
        }

    uint64_t DupEntriesLeft  = MaxGeoDupEntries;     // for all meshes together
    uint64_t NeighbChecksLeft = MaxNeighbourChecks;
    for (unsigned long m = 0; m < Meshes.Size(); m++)
    {
        MeshT&                Mesh = Meshes[m];
        std::vector<uint32_t> Class;

        if (Mesh.Vertices.Size() >= UINT32_MAX / 2) throw LoadError();

        const bool DupsFit = FindGeoDups(Mesh, Class, DupEntriesLeft);

        for (unsigned long t = 0; t < Mesh.Triangles.Size(); t++)
        {
            TriangleT&     Tri = Mesh.Triangles[t];
            const VertexT& V0  = Mesh.Vertices[Tri.VertexIdx[0]];
            const VertexT& V1  = Mesh.Vertices[Tri.VertexIdx[1]];
            const VertexT& V2  = Mesh.Vertices[Tri.VertexIdx[2]];

            const float uv01[2] = { V1.u - V0.u, V1.v - V0.v };
            const float uv02[2] = { V2.u - V0.u, V2.v - V0.v };
            Tri.Polarity = (uv02[1] * uv01[0] - uv02[0] * uv01[1]) > 0.0f;
        }

        const VertexTrianglesT Uses(Mesh);

        const uint64_t Checks = DupsFit ? CountNeighbourChecks(Mesh, Uses, Class) : 0;
        if (!DupsFit || Checks > NeighbChecksLeft)
        {
            std::printf("md5 model \"%s\": mesh %lu has too many vertices at one place to be prepared "
                        "(its meshes together exceed %llu duplicates or %llu neighbour checks).\n", FileName.c_str(), m,
                        (unsigned long long)MaxGeoDupEntries, (unsigned long long)MaxNeighbourChecks);
            throw LoadError();
        }
        NeighbChecksLeft -= Checks;

        FindNeighbours(Mesh, Uses, Class);

        for (unsigned long t = 0; t < Mesh.Triangles.Size(); t++)
            for (int c = 0; c < 3; c++) Mesh.Vertices[Mesh.Triangles[t].VertexIdx[c]].Polarity = Mesh.Triangles[t].Polarity;

        SplitAtPolaritySeams(Mesh, Uses);
    }
}
