#ifndef ZN_SCENEGRAPH_BEZIERPATCHNODE_HPP
#define ZN_SCENEGRAPH_BEZIERPATCHNODE_HPP

#include "GenericNode.hpp"
#include "NodeFactory.hpp"
#include "SheetTexels.hpp"

#include "Core/Math3D/BezierPatch.hpp"
#include "MaterialSystem/Mesh.hpp"

#include <cstdint>

class MaterialT;
namespace MatSys { class RenderMaterialT; }

namespace zn::SceneGraph
{
    class LightMapManT;

    // A curved surface of the static world: a grid of quadratic Bezier control points with
    // texture coordinates, a material and a lightmap in the world's sheets, with one lightmap texel
    // per vertex of its lightmap mesh. It draws its render meshes (one triangle strip per column
    // of quads) in the ambient, light and translucent passes and offers the radiosity hooks. It
    // owns its meshes and renderer material; the material and the lightmap manager are the world's.
    class BezierPatchNodeT : public GenericNodeT
    {
    public:
        // Render meshes never have more vertices than this: finer ones are refused.
        static constexpr unsigned long MaxRenderVertices = 256 * 256;

        explicit BezierPatchNodeT(LightMapManT& LMM, float MaxError_ = 400.0f);
        ~BezierPatchNodeT() override;

        BezierPatchNodeT(const BezierPatchNodeT&) = delete;
        BezierPatchNodeT& operator=(const BezierPatchNodeT&) = delete;

        // The body of a "BP" record. NULL after printing why; stream errors and a control grid
        // that cannot be subdivided throw LoadErrorT.
        static BezierPatchNodeT* Read(const NodeReadContextT& Context);

        void Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const override;

        const BoundingBox3T<double>& GetBounds() const override { return BB; }
        bool DrawsOpaque() const override;

        void DrawAmbientPass(const Vector3T<double>& ViewerPos) const override;
        void DrawLightPass(const Vector3T<double>& ViewerPos, const Vector3T<double>& LightPos) const override;
        void DrawTranslucentPass(const Vector3T<double>& ViewerPos) const override;

        void AllocDefaultLightMap() override;
        void BuildRadiosityPatches(ArrayT<PatchMeshT>& PatchMeshes, ArrayT<ArrayT<Vector3T<double>>>& SampleCoords) override;
        void StoreRadiosityPatches(const PatchMeshT& PatchMesh) override;

        // Rebuilds BB, the render meshes and the renderer material from the control points.
        // Throws InvalidOperationE (leaving no meshes) for a grid that cannot be subdivided or
        // gives more than MaxRenderVertices.
        void UpdateMeshes();

        // The vertices of all render meshes.
        uint64_t GetRenderVertexCount() const;

        // The lightmap mesh: subdivided like the render mesh, then with straight edges of at
        // most twice the lightmap patch size, coarser (with a message per retry) until it fits a
        // sheet. Throws InvalidOperationE for a grid that cannot be subdivided.
        void BuildLightMapMesh(BezierPatchT<float>& Mesh, bool ComputeTangentSpace) const;

        uint32_t                 SizeX = 0;          // control grid columns
        uint32_t                 SizeY = 0;          // control grid rows
        ArrayT<Vector3T<float>>  ControlPointsXYZ;   // SizeX x SizeY, row by row
        ArrayT<Vector3T<float>>  ControlPointsUV;    // texture coordinates; the first two components used
        int32_t                  SubdivsHorz = 0;    // below 1 in either: adaptive subdivision
        int32_t                  SubdivsVert = 0;
        float                    MaxError;           // curve error of the adaptive render mesh
        MaterialT*               Material = nullptr;
        LightMapInfoT            LightMapInfo;
        LightMapManT*            LightMapMan;
        BoundingBox3T<double>    BB;                 // of the control points
        ArrayT<MatSys::MeshT>    Meshes;
        MatSys::RenderMaterialT* RenderMaterial = nullptr;

    private:
        bool HasFixedSubdivs() const { return SubdivsHorz > 0 && SubdivsVert > 0; }
        void FreeMeshes();

        // Throws InvalidOperationE, before any vertex is made, for a grid that the subdivision
        // would make finer than MaxRenderVertices.
        void RefuseTooFineGrid() const;
    };
}

#endif
