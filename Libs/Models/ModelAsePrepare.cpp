// Preparing a ModelAseT once after reading: smoothing groups, normals and tangent space,
// neighbours, materials, the draw meshes, the drawing order and the GUI plane.
#include "Models/ModelAse.hpp"

#include "Models/TriangleNeighbours.hpp"

#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
    using Vec3 = Vector3T<double>;


    // Lengths up to 1e-6 count as zero, so the caller's fallback comes back instead of a division
    // by almost nothing. A NaN length fails the comparison too and also yields the fallback.
    Vec3 NormalizedOr(const Vec3& v, const Vec3& Fallback)
    {
        const double l = length(v);
        return l > 1e-6 ? v / l : Fallback;
    }

    // Corner k of triangle t lands at index 3 * t + k. FindNeighbours reads its result back in the
    // same layout.
    std::vector<uint32_t> GetCorners(const ModelAseT::GeomObjectT& GO)
    {
        std::vector<uint32_t> Corners;
        Corners.reserve(GO.Triangles.Size() * 3);
        for (unsigned long t = 0; t < GO.Triangles.Size(); t++)
            for (const unsigned long v : GO.Triangles[t].VertexIdx) Corners.push_back(uint32_t(v));
        return Corners;
    }

    // Whether two ascending lists share an entry.
    bool ShareAny(const std::vector<unsigned long>& A, const std::vector<unsigned long>& B)
    {
        // The list with the smaller head advances, which finds a match only if both lists are
        // sorted. With {1, 4} and {2, 4}, A moves past 1, B moves past 2, and the two 4s meet.
        for (std::size_t i = 0, j = 0; i < A.size() && j < B.size(); )
        {
            if (A[i] == B[j]) return true;
            if (A[i] < B[j]) i++; else j++;
        }
        return false;
    }
}

// Gives each ungrouped triangle a number that no other triangle of the whole model uses. Next ends
// one above the largest group found: with groups 1 and 5 in the file, the first ungrouped triangle
// gets 6 and the second gets 7.
void ModelAseT::AssignSmoothingGroups()
{
    unsigned long Next = 0;
    for (unsigned long g = 0; g < GeomObjects.Size(); g++)
        for (unsigned long t = 0; t < GeomObjects[g].Triangles.Size(); t++)
        {
            const ArrayT<unsigned long>& Groups = GeomObjects[g].Triangles[t].SmoothGroups;
            for (unsigned long i = 0; i < Groups.Size(); i++) Next = std::max(Next, Groups[i] + 1);
        }

    // A triangle without a group smooths with no other.
    for (unsigned long g = 0; g < GeomObjects.Size(); g++)
        for (unsigned long t = 0; t < GeomObjects[g].Triangles.Size(); t++)
            if (GeomObjects[g].Triangles[t].SmoothGroups.Size() == 0) GeomObjects[g].Triangles[t].SmoothGroups.PushBack(Next++);
}

// Works in two passes: first one normal, tangent and bitangent per triangle, then for each corner
// the sum over the triangles at its vertex that share a smoothing group. The face vectors are
// normalized before they are summed, so a large triangle weighs no more than a small one.
void ModelAseT::ComputeTangentSpace(GeomObjectT& GO)
{
    std::vector<Vec3> Tangents(GO.Triangles.Size()), BiTangents(GO.Triangles.Size());

    for (unsigned long t = 0; t < GO.Triangles.Size(); t++)
    {
        TriangleT&  Tri = GO.Triangles[t];
        const Vec3& P0  = GO.Vertices[Tri.VertexIdx[0]];
        const Vec3  E1  = GO.Vertices[Tri.VertexIdx[1]] - P0;
        const Vec3  E2  = GO.Vertices[Tri.VertexIdx[2]] - P0;
        const Vec3& T0  = GO.TexCoords[Tri.TexCoordIdx[0]];
        const Vec3  D1  = GO.TexCoords[Tri.TexCoordIdx[1]] - T0;
        const Vec3  D2  = GO.TexCoords[Tri.TexCoordIdx[2]] - T0;
        // Only the direction of the tangents matters, so the sign of the texture-space determinant
        // replaces a division by it. With D1 = (1, 0) and D2 = (0, 1) it is 1 and the tangent is
        // E1. With D1 mirrored to (-1, 0) it is -1 and the tangent becomes -E1, still pointing
        // towards growing u.
        const double Sign = D1.x * D2.y - D2.x * D1.y > 0.0 ? 1.0 : -1.0;

        // A triangle collapsed to a line or point has a zero cross product and gets the +Z normal.
        // Likewise, texture coordinates that all coincide give the X and Y axes as tangents.
        Tri.Normal    = NormalizedOr(cross(E1, E2), Vec3(0, 0, 1));
        Tangents[t]   = NormalizedOr((E1 * D2.y - E2 * D1.y) * Sign, Vec3(1, 0, 0));
        BiTangents[t] = NormalizedOr((E2 * D1.x - E1 * D2.x) * Sign, Vec3(0, 1, 0));
    }

    const std::vector<uint32_t> Corners = GetCorners(GO);
    const zn::Models::VertexTrianglesT Uses(Corners, uint32_t(GO.Vertices.Size()));
    // The cost of the smoothing loop is counted before the loop runs. The budget is shared by the
    // objects of the model, so many moderately dense objects can exhaust it together. Comparing
    // before subtracting keeps the remainder from dropping below zero.
    const uint64_t Checks = Uses.CountCornerChecks(Corners);
    if (Checks > SmoothingChecksLeft)
    {
        std::printf("ase model error (%s): a GeomObject is too densely connected to smooth (its objects together exceed %llu checks).\n",
                    FileName.c_str(), (unsigned long long)MaxSmoothingChecksPerModel);
        throw LoadError();
    }
    SmoothingChecksLeft -= Checks;

    // ShareAny needs ascending lists, so sorted copies are made once here instead of for each
    // corner. The triangles' own lists keep their order.
    std::vector<std::vector<unsigned long>> Groups(GO.Triangles.Size());
    for (unsigned long t = 0; t < GO.Triangles.Size(); t++)
    {
        const ArrayT<unsigned long>& G = GO.Triangles[t].SmoothGroups;
        for (unsigned long i = 0; i < G.Size(); i++) Groups[t].push_back(G[i]);
        std::sort(Groups[t].begin(), Groups[t].end());
    }

    for (unsigned long t = 0; t < GO.Triangles.Size(); t++)
    {
        TriangleT& Tri = GO.Triangles[t];
        for (int k = 0; k < 3; k++)
        {
            Vec3 N, T, B;
            Uses.ForEach(uint32_t(Tri.VertexIdx[k]), [&](uint32_t o)
            {
                // Sharing is tested against triangle t only and is not passed on. If t has group
                // {1}, a neighbour {1, 2} is added, but a third triangle {2} is not, although it
                // smooths with the neighbour.
                if (!ShareAny(Groups[t], Groups[o])) return;
                N += GO.Triangles[o].Normal;
                T += Tangents[o];
                B += BiTangents[o];
            });
            // Opposite faces can cancel to a near-zero sum. The corner then keeps the vector of
            // its own triangle.
            Tri.VertexNormals[k]   = NormalizedOr(N, Tri.Normal);
            Tri.VertexTangents[k]  = NormalizedOr(T, Tangents[t]);
            Tri.VertexBiNormals[k] = NormalizedOr(B, BiTangents[t]);
        }
    }
}

// Triangles are matched by vertex index, so vertices at equal positions but with different indices
// are not joined here.
void ModelAseT::FindNeighbours(GeomObjectT& GO) const
{
    std::vector<int32_t> Neighbours;
    if (!zn::Models::FindTriangleNeighbours(GetCorners(GO), uint32_t(GO.Vertices.Size()), Neighbours))
    {
        std::printf("ase model error (%s): a GeomObject is too densely connected for shadows.\n", FileName.c_str());
        throw LoadError();
    }
    // The result holds three entries per triangle in triangle order, so triangle 2 owns entries 6
    // to 8.
    for (unsigned long t = 0; t < GO.Triangles.Size(); t++)
        for (int k = 0; k < 3; k++) GO.Triangles[t].NeighbTriIdx[k] = Neighbours[3 * t + k];
}

// Fills Materials and RenderMaterials in step with MaterialNames, so that one MaterialIndex is
// valid for all three arrays.
void ModelAseT::InitMaterials()
{
    // Only materials that an object refers to are looked up, so an unused name causes neither a
    // warning nor a registration. The indexing below is unchecked: MaterialIndex must already be
    // less than the number of names.
    std::vector<bool> Used(MaterialNames.Size(), false);
    for (unsigned long g = 0; g < GeomObjects.Size(); g++) Used[GeomObjects[g].MaterialIndex] = true;

    for (unsigned long i = 0; i < MaterialNames.Size(); i++)
    {
        MaterialT* Material = nullptr;
        if (Used[i])
        {
            Material = MaterialManager ? MaterialManager->GetMaterial(MaterialNames[i]) : nullptr;
            if (!Material) std::printf("\nWARNING: Material '%s' not found!\n", MaterialNames[i].c_str());
            else if (Material->LightMap.Type != MapCompositionT::Empty)
            {
                std::printf("\nWARNING: Model \"%s\" uses material \"%s\", which in turn has lightmaps defined.\n",
                            FileName.c_str(), MaterialNames[i].c_str());
                std::printf("It will work in the MeshInspector, but for other applications like Zenthra itself you should use a material without lightmaps.\n");
            }
        }
        // Null is stored for unused and missing materials as well, because skipping an entry would
        // shift the indices of those after it. Readers must therefore expect null.
        Materials.PushBack(Material);
        RenderMaterials.PushBack(Material && MatSys::Renderer ? MatSys::Renderer->RegisterMaterial(Material) : nullptr);
    }
}

void ModelAseT::FreeRenderMaterials()
{
    for (unsigned long i = 0; i < RenderMaterials.Size(); i++)
        if (RenderMaterials[i] && MatSys::Renderer) MatSys::Renderer->FreeMaterial(RenderMaterials[i]);
    // Clearing the array makes a repeated call harmless, as no pointer is left to free twice.
    RenderMaterials.Clear();
}

// Copies the corner vectors into the draw meshes, so ComputeTangentSpace must have run before.
// Vertices are appended without sharing, three per triangle, because corners at one vertex can
// differ in normal, tangents and texture coordinates.
void ModelAseT::BuildMeshes()
{
    for (unsigned long g = 0; g < GeomObjects.Size(); g++)
    {
        GeomObjectT& GO = GeomObjects[g];

        for (unsigned long t = 0; t < GO.Triangles.Size(); t++)
            for (int k = 0; k < 3; k++)
            {
                const TriangleT&       Tri = GO.Triangles[t];
                const Vec3&            P   = GO.Vertices[Tri.VertexIdx[k]];
                const Vec3&            TC  = GO.TexCoords[Tri.TexCoordIdx[k]];
                MatSys::MeshT::VertexT V;

                V.Origin[0] = P.x; V.Origin[1] = P.y; V.Origin[2] = P.z; V.Origin[3] = 1.0;
                V.TextureCoord[0] = float(TC.x);
                V.TextureCoord[1] = float(TC.y);
                for (int c = 0; c < 3; c++)
                {
                    V.Normal[c]    = float(Tri.VertexNormals[k][c]);
                    V.Tangent[c]   = float(Tri.VertexTangents[k][c]);
                    V.Bitangent[c] = float(Tri.VertexBiNormals[k][c]);
                }
                GO.Mesh.Vertices.PushBack(V);
            }

        // The box covers the object's whole vertex list, including vertices that no triangle uses.
        GO.BB = BoundingBox3T<double>(GO.Vertices);
    }
}

void ModelAseT::SortByMaterial()
{
    GeomObjectsByMaterial.Overwrite();

    // Both numbers must fit in 16 bits for the packed keys below. Beyond that the objects stay in
    // file order, which still lists each one once.
    if (GeomObjects.Size() > 65535 || MaterialNames.Size() > 65535)
    {
        std::printf("WARNING: Could not sort GeomObjects by their material index.\n");
        for (unsigned long g = 0; g < GeomObjects.Size(); g++) GeomObjectsByMaterial.PushBack(g);
        return;
    }

    // Each key holds the material index in its low 16 bits and the object above them.
    for (unsigned long g = 0; g < GeomObjects.Size(); g++) GeomObjectsByMaterial.PushBack(GeomObjects[g].MaterialIndex + 65536 * g);
    // Object 3 with material 5 has the key 196613: the mask gives 5 for sorting and the shift
    // gives back 3. The comparison ignores the object number, so it sets no order among objects of
    // the same material.
    GeomObjectsByMaterial.QuickSort([](unsigned long a, unsigned long b) { return (a & 0xFFFF) < (b & 0xFFFF); });
    for (unsigned long i = 0; i < GeomObjectsByMaterial.Size(); i++) GeomObjectsByMaterial[i] >>= 16;
}

// Needs the materials from InitMaterials and the corner tangents from ComputeTangentSpace. The
// first object that qualifies wins, and without one the GUI members stay as they were.
void ModelAseT::FindGuiPlane()
{
    for (unsigned long g = 0; g < GeomObjects.Size(); g++)
    {
        const GeomObjectT& GO  = GeomObjects[g];
        const MaterialT*   Mat = Materials[GO.MaterialIndex];
        // Objects without triangles are passed over because the plane is taken from triangle 0.
        if (GO.Triangles.Size() == 0 || !Mat || Mat->Name != "Textures/meta/EntityGUI") continue;

        const TriangleT& Tri = GO.Triangles[0];
        const Vec3       O   = GO.Vertices[Tri.VertexIdx[0]];
        const Vec3       T   = Tri.VertexTangents[0];
        const Vec3       B   = Tri.VertexBiNormals[0];

        // The box of the object's vertices in the plane's own (tangent, bitangent) coordinates.
        double MinX = dot(T, GO.Vertices[0] - O), MaxX = MinX;
        double MinY = dot(B, GO.Vertices[0] - O), MaxY = MinY;
        for (unsigned long v = 1; v < GO.Vertices.Size(); v++)
        {
            const double x = dot(T, GO.Vertices[v] - O), y = dot(B, GO.Vertices[v] - O);
            MinX = std::min(MinX, x); MaxX = std::max(MaxX, x);
            MinY = std::min(MinY, y); MaxY = std::max(MaxY, y);
        }

        // Moves from the reference corner to the low end of both ranges. With O at zero, T and B
        // along x and y, x from -2 to 6 and y from 0 to 3, Origin is (-2, 0, 0) and D is (8, 3,
        // 0).
        const Vec3 Origin = O + T * MinX + B * MinY;
        const Vec3 D      = (O + T * MaxX + B * MaxY) - Origin;

        GuiOrigin       = Vector3T<float>(Origin);
        // The axes carry the size of the plane and are not unit vectors: in the example above they
        // are (8, 0, 0) and (0, 3, 0).
        GuiAxisX        = Vector3T<float>(T * dot(T, D));
        GuiAxisY        = Vector3T<float>(B * dot(B, D));
        GuiGeomObjectNr = int(g);
        return;
    }
}
