// Drawing a ModelAseT: its ready meshes in material order, culled by the light's box, and
// stencil shadow volumes; its box, GUI plane and listing.
#include "Models/ModelAse.hpp"

#include "Models/LightBox.hpp"
#include "Models/ShadowVolume.hpp"

#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <cstdio>

namespace
{
    using Vec3 = Vector3T<double>;

    // An object without vertices has no initialised box and counts as unreached, so the
    // intersection test never sees such a box.
    bool LightReaches(const BoundingBox3T<double>& BB)
    {
        return BB.IsInited() && zn::Models::GetLightBox().Intersects(BoundingBox3T<float>(BB));
    }
}

const float* ModelAseT::GetSequenceBB(int /*SequenceNr*/, float /*FrameNr*/) const
{
    // One buffer serves all ase models: the values behind the returned pointer hold only until the
    // next call on any of them, so a caller that needs them longer must copy them.
    static float BB[6];

    BoundingBox3T<double> All;
    for (unsigned long g = 0; g < GeomObjects.Size(); g++)
        if (GeomObjects[g].BB.IsInited()) All.Insert(GeomObjects[g].BB);

    // With no initialised box among the objects, a box around a single point stands in, so that
    // Min and Max can be read below.
    if (!All.IsInited()) All = BoundingBox3T<double>(Vec3());
    for (int i = 0; i < 3; i++)
    {
        BB[i]     = float(All.Min[i]);
        BB[i + 3] = float(All.Max[i]);
    }
    return BB;
}

bool ModelAseT::GetGuiPlane(int, float, float, Vector3T<float>& GuiOrigin_, Vector3T<float>& GuiAxisX_, Vector3T<float>& GuiAxisY_) const
{
    if (GuiGeomObjectNr == -1) return false;
    GuiOrigin_ = GuiOrigin;
    GuiAxisX_  = GuiAxisX;
    GuiAxisY_  = GuiAxisY;
    return true;
}

void ModelAseT::Draw(int /*SequenceNr*/, float /*FrameNr*/, float /*LodDist*/, const ModelT* /*SuperModel*/) const
{
    MatSys::RendererI* const Renderer = MatSys::Renderer;
    if (!Renderer) return;

    // Other render passes draw nothing.
    switch (Renderer->GetCurrentRenderPass())
    {
        case MatSys::RendererI::Ambient:
        case MatSys::RendererI::Lighting:
        {
            // Ambient light does not depend on a light's position, so only the Lighting pass may
            // leave out objects beyond the light's box.
            const bool Culled = Renderer->GetCurrentRenderPass() == MatSys::RendererI::Lighting;
            for (unsigned long i = 0; i < GeomObjectsByMaterial.Size(); i++)
            {
                // Going through the sorted indices keeps objects of one material together.
                // MaterialIndex needs no check here because the constructor refused any that was
                // out of range.
                const GeomObjectT& GO = GeomObjects[GeomObjectsByMaterial[i]];
                if (Culled && !LightReaches(GO.BB)) continue;
                Renderer->SetCurrentMaterial(RenderMaterials[GO.MaterialIndex]);
                Renderer->RenderMesh(GO.Mesh);
            }
            break;
        }

        case MatSys::RendererI::StencilShadowVolumes:
            for (unsigned long g = 0; g < GeomObjects.Size(); g++)
            {
                const GeomObjectT& GO  = GeomObjects[g];
                const MaterialT*   Mat = Materials[GO.MaterialIndex];
                // Materials may hold null, and such an object casts no shadow. No material is set
                // in this pass, so file order will do.
                if (LightReaches(GO.BB) && Mat && !Mat->NoShadows) DrawShadowVolume(GO);
            }
            break;
    }
}

void ModelAseT::DrawShadowVolume(const GeomObjectT& GO) const
{
    // Shared by all ase models and reused: drawing allocates nothing once they have grown.
    static ArrayT<bool>  FacesLight;
    static MatSys::MeshT Silhouette(MatSys::MeshT::Quads);
    static MatSys::MeshT Caps(MatSys::MeshT::Triangles);

    // The position is combined with the vertices without any transform, so it has to be in model
    // space.
    const float* LP = MatSys::Renderer->GetLightPosition();
    const Vec3   L(LP[0], LP[1], LP[2]);
    // The modulo closes the triangle: edge 2 runs from corner 2 to corner 3, which is corner 0
    // again.
    const auto   Pos = [&](const TriangleT& Tri, int k) { return GO.Vertices[Tri.VertexIdx[k % 3]]; };

    // The flags must be refilled in triangle order, one for each triangle, since the callbacks
    // below use the same numbers t.
    FacesLight.Overwrite();
    for (unsigned long t = 0; t < GO.Triangles.Size(); t++)
        FacesLight.PushBack(dot(L - Pos(GO.Triangles[t], 0), GO.Triangles[t].Normal) < 0.0);

    zn::Models::BuildShadowVolume(FacesLight, L, [&](unsigned long t, int k) { return Pos(GO.Triangles[t], k); },
                                  [&GO](unsigned long t, int k) { return GO.Triangles[t].NeighbTriIdx[k]; }, Silhouette, Caps);
    // Both meshes are shared, so they are rendered before the call for another object can change
    // them.
    MatSys::Renderer->RenderMesh(Silhouette);
    MatSys::Renderer->RenderMesh(Caps);
}

void ModelAseT::Print() const
{
    std::printf("\nThis is an ase model. FileName: \"%s\"\n", FileName.c_str());
    std::printf("Materials:\n");
    for (unsigned long i = 0; i < MaterialNames.Size(); i++) std::printf("    %2lu %s\n", i, MaterialNames[i].c_str());
    std::printf("\n");
    std::printf("GeomObjects:\n");
    for (unsigned long g = 0; g < GeomObjects.Size(); g++) std::printf("    %2lu, using Mat %lu\n", g, GeomObjects[g].MaterialIndex);
    std::printf("\n");
    std::printf("GeomObject indices sorted by material index:\n");
    // This is the order in which the Ambient and Lighting passes draw the objects.
    for (unsigned long i = 0; i < GeomObjectsByMaterial.Size(); i++)
        std::printf("    GO index: %2lu    MatIndex: %2lu\n", GeomObjectsByMaterial[i], GeomObjects[GeomObjectsByMaterial[i]].MaterialIndex);
    std::printf("\n");
}
