#ifndef ZN_SCENEGRAPH_FACENODE_HPP
#define ZN_SCENEGRAPH_FACENODE_HPP

#include "GenericNode.hpp"
#include "NodeFactory.hpp"
#include "SheetTexels.hpp"

#include "Core/Math3D/Polygon3.hpp"
#include "MaterialSystem/Mesh.hpp"

class MaterialT;
namespace MatSys { class RenderMaterialT; }

namespace zn::SceneGraph
{
    class LightMapManT;
    class SHLMapManT;

    // One convex polygon of the static world with its material, texture axes, lightmap and SHL
    // map (texels kept in the world's sheets) and its render mesh. It draws itself in the
    // ambient, shadow and light passes and answers the lightmap colour near a point. It owns its
    // renderer material; the material, the managers and the tree's draw vertices are not its own.
    class FaceNodeT : public GenericNodeT
    {
    public:
        // The texture axes: a point P has the texture coordinates
        // (P . U / |U|^2 + OffsetU, P . V / |V|^2 + OffsetV).
        struct TexInfoT
        {
            Vector3T<float> U;
            Vector3T<float> V;
            float           OffsetU = 0.0f;
            float           OffsetV = 0.0f;
        };

        FaceNodeT(LightMapManT& LMM, SHLMapManT& SMM);
        ~FaceNodeT() override;

        FaceNodeT(const FaceNodeT&) = delete;
        FaceNodeT& operator=(const FaceNodeT&) = delete;

        // The body of a "Face" record. NULL after printing why; stream errors throw LoadErrorT.
        static FaceNodeT* Read(const NodeReadContextT& Context);

        void Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const override;

        const BoundingBox3T<double>& GetBounds() const override { return BB; }
        bool DrawsOpaque() const override;

        void DrawAmbientPass(const Vector3T<double>& ViewerPos) const override;
        void DrawShadowVolumes(const Vector3T<double>& LightPos, float LightRadius) const override;
        void DrawLightPass(const Vector3T<double>& ViewerPos, const Vector3T<double>& LightPos) const override;
        void DrawTranslucentPass(const Vector3T<double>& ViewerPos) const override;

        void AllocDefaultLightMap() override;
        void BuildRadiosityPatches(ArrayT<PatchMeshT>& PatchMeshes, ArrayT<ArrayT<Vector3T<double>>>& SampleCoords) override;
        void StoreRadiosityPatches(const PatchMeshT& PatchMesh) override;

        // Builds the render mesh from the holding tree's vertices, the box and the renderer
        // material. Called once before the first draw; draw indices beyond the vertices are left out.
        void InitDrawing(const ArrayT<Vector3T<double>>& GlobalDrawVertices);

        // The material's lightmap is "$lightmap".
        bool UsesLightMap() const;

        // The lightmap colour (0 .. 1) of the texel nearest to Point, for points at most 0.5 in
        // front of the face (any distance behind it) and at most 0.1 outside its edges.
        bool GetLightMapColourNear(const Vector3T<double>& Point, float Colour[3]) const;

        Polygon3T<double>      Polygon;
        MaterialT*             Material = nullptr;
        TexInfoT               TexInfo;
        LightMapInfoT          LightMapInfo;
        SHLMapInfoT            SHLMapInfo;
        LightMapManT*          LightMapMan;
        SHLMapManT*            SHLMapMan;
        BoundingBox3T<double>  BB;
        ArrayT<unsigned long>  DrawIndices;   // into the holding tree's draw vertices
        MatSys::MeshT          Mesh;
        MatSys::RenderMaterialT* RenderMaterial = nullptr;

    private:
        void DrawWithLightMap() const;
    };
}

#endif
