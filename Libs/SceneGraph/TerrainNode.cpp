/*
 * Carries a terrain node from its record to the screen. Read() fills the fields, looks up the
 * terrain by index and then calls InitRendering(), which turns the raw lightmap bytes into a
 * texture and registers the material. Each ambient pass derives a view from the renderer's current
 * matrices, lets the terrain compute a triangle strip for it, and draws that strip with both
 * resources. Serialize() writes the fields in the order in which Read() takes them, so the two
 * must change together.
 */
#include "TerrainNode.hpp"

#include "LoadError.hpp"
#include "Stream.hpp"

#include "MaterialSystem/MapComposition.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Mesh.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "MaterialSystem/TextureMap.hpp"
#include "Terrain/Terrain.hpp"

#include <cmath>
#include <memory>
#include <vector>

namespace zn::SceneGraph
{
    namespace
    {
        // The level of detail of the terrain for the engine's fixed field of view.
        void SetDetail(TerrainT::ViewInfoT& View)
        {
            // The tangent is widened by 4:3 to get the horizontal angle, about 1.456 radians. That
            // makes k about 0.00569, nu about 176 and nu_min about 117.
            const float FovX = 2.0f * std::atan(4.0f / 3.0f * std::tan(0.5890486240386963f));
            const float k    = FovX / 256.0f;

            View.nu     = k > 0.0f ? 1.0f / k : 999999.0f;
            View.nu_min = 2.0f / 3.0f * View.nu;
            View.nu_max = View.nu;
            View.cull   = true;
        }

        // The planes of the view frustum (left, right, bottom, top, near) from the renderer's
        // projection and model-view matrices, in the terrain's form: p is inside when
        // Dist - Normal . p >= 0.
        void SetFrustum(const MatSys::RendererI& Renderer, TerrainT::ViewInfoT& View)
        {
            // The product maps terrain coordinates straight to clip space, so planes taken from
            // its rows are already in terrain coordinates.
            const MatrixT M = Renderer.GetMatrix(MatSys::RendererI::Projection) * Renderer.GetModelViewMatrix();

            for (int i = 0; i < 5; i++)
            {
                // Rows 0, 0, 1, 1, 2 serve the five planes, with the sign alternating. For i = 0
                // the clip condition x + w >= 0 is stored negated as P = -Row0 - Row3, so that the
                // normal points out of the frustum and inside points give P . p <= 0.
                const float  s   = (i % 2 == 0) ? -1.0f : 1.0f;
                const float* Row = M.m[i / 2];
                const float  P[4] = { s * Row[0] - M.m[3][0], s * Row[1] - M.m[3][1], s * Row[2] - M.m[3][2], s * Row[3] - M.m[3][3] };

                const Vector3T<float> Normal(P[0], P[1], P[2]);
                const float           Length = Normal.GetLength();

                // A degenerate matrix gives no plane; an empty one keeps everything inside.
                View.planes[i] = Length > 0.0f ? Plane3T<float>(Normal / Length, -P[3] / Length) : Plane3T<float>(Vector3T<float>(), 0.0f);
            }
        }

        // How the terrain's lightmap is sampled: smooth, mipmapped, not repeated at the edges.
        MapCompositionT GetLightMapComposition()
        {
            return MapCompositionT(MapCompositionT::Linear_MipMap_Linear, MapCompositionT::Linear,
                                   MapCompositionT::ClampToEdge, MapCompositionT::ClampToEdge, false, false);
        }
    }

    TerrainNodeT::TerrainNodeT()
    {
        // Terrain is still null here, so this call returns at the guard. Read() calls it again
        // once the fields are filled.
        InitRendering();
    }

    TerrainNodeT::~TerrainNodeT()
    {
        ReleaseRendering();
    }

    TerrainNodeT* TerrainNodeT::Read(const NodeReadContextT& Context)
    {
        std::istream& InFile = Context.InFile;

        // Holds the node until the end, so that each throw below frees it.
        auto Node = std::make_unique<TerrainNodeT>();

        Node->BB.Min       = ReadRawVector3d(InFile);
        Node->BB.Max       = ReadRawVector3d(InFile);
        Node->TerrainIndex = ReadUInt32(InFile);
        Node->MaterialName = ReadCString(InFile);

        // ReadCount() has checked the count against the remaining bytes before the array grows, so
        // a corrupt count cannot cause a huge allocation.
        const uint32_t NumTexelBytes = ReadCount(InFile, 1);
        Node->LightMap.PushBackEmptyExact(NumTexelBytes);
        // An empty array has no element 0 whose address could be taken.
        if (NumTexelBytes > 0) InFile.read(&Node->LightMap[0], NumTexelBytes);

        const uint32_t NumExtraValues = ReadCount(InFile, 4);
        Node->ExtraValues.PushBackEmptyExact(NumExtraValues);
        for (uint32_t i = 0; i < NumExtraValues; i++) Node->ExtraValues[i] = ReadUInt32(InFile);

        // A failed stream stays failed, so one test here covers the reads since the last count.
        if (!InFile) throw LoadErrorT("The world file ends inside a terrain record.");

        if (!Context.Terrains || Node->TerrainIndex >= Context.Terrains->Size())
            throw LoadErrorT("A terrain node refers to a terrain that its world or entity does not have.");

        // The pointer is borrowed from the context's array. It must be set before InitRendering(),
        // which does nothing without it.
        Node->Terrain = (*Context.Terrains)[Node->TerrainIndex];
        Node->InitRendering();
        return Node.release();
    }

    void TerrainNodeT::Serialize(std::ostream& OutFile, SerializationPoolT& /*Pool*/) const
    {
        WriteCString(OutFile, "Terrain");

        WriteRawVector3d(OutFile, BB.Min);
        WriteRawVector3d(OutFile, BB.Max);
        WriteUInt32(OutFile, TerrainIndex);
        WriteCString(OutFile, MaterialName);

        WriteUInt32(OutFile, uint32_t(LightMap.Size()));
        if (LightMap.Size() > 0) OutFile.write(&LightMap[0], std::streamsize(LightMap.Size()));

        WriteUInt32(OutFile, uint32_t(ExtraValues.Size()));
        for (unsigned long i = 0; i < ExtraValues.Size(); i++) WriteUInt32(OutFile, ExtraValues[i]);
    }

    unsigned TerrainNodeT::GetLightMapSide() const
    {
        // Three bytes make a texel: 49152 bytes are 16384 texels, a side of 128. Adding 0.5 rounds
        // to the nearest side, so an inexact square root cannot lose a whole row.
        return unsigned(std::sqrt(double(LightMap.Size()) / 3.0) + 0.5);
    }

    void TerrainNodeT::ReleaseRendering()
    {
        // The renderer and the texture manager are tested separately, as either may be absent when
        // a node is destroyed. Clearing both pointers afterwards keeps a later call from giving
        // the same resources back twice.
        if (MatSys::Renderer) MatSys::Renderer->FreeMaterial(RenderMaterial);
        if (MatSys::TextureMapManager) MatSys::TextureMapManager->ReleaseTextureMap(LightMapTexture);
        RenderMaterial  = nullptr;
        LightMapTexture = nullptr;
    }

    void TerrainNodeT::InitRendering()
    {
        // Three bytes are the least that give a side of 1, so the texture never has a side of 0.
        // Returning before the release also leaves existing resources alone.
        if (!MatSys::Renderer || !MatSys::TextureMapManager || !Terrain || LightMap.Size() <= 2) return;

        ReleaseRendering();

        // The side is rounded, so a byte count that is no square of texels can fall short of it:
        // the texture reads side x side texels, and the missing ones are black.
        const unsigned    Side = GetLightMapSide();
        // The copy is fitted to the side without touching LightMap, which Serialize() must write
        // back unchanged. 10 bytes give side 2 and grow to 12, while 6 bytes give side 1 and are
        // cut to 3.
        std::vector<char> Texels(&LightMap[0], &LightMap[0] + LightMap.Size());
        Texels.resize(std::size_t(Side) * Side * 3, 0);

        LightMapTexture = MatSys::TextureMapManager->MakeTextureMap(Texels.data(), Side, Side, 3, true, GetLightMapComposition());
        RenderMaterial  = MatSys::Renderer->RegisterMaterial(MaterialManager ? MaterialManager->GetMaterial(MaterialName) : nullptr);
    }

    void TerrainNodeT::DrawAmbientPass(const Vector3T<double>& ViewerPos) const
    {
        MatSys::RendererI* const Renderer = MatSys::Renderer;
        if (!Renderer || !Terrain) return;

        TerrainT::ViewInfoT View;
        SetDetail(View);
        View.viewer = Vector3T<float>(ViewerPos);
        SetFrustum(*Renderer, View);

        // The lightmap spans the terrain's box: s = (x - Min.x) / width, t = (Max.y - y) / depth.
        const double Width = BB.Max.x - BB.Min.x;
        const double Depth = BB.Max.y - BB.Min.y;
        // Parameters 4 to 7 are the coefficients of x, y, z and 1 for s, and 8 to 11 those for t.
        // With x from -100 to 300, the point x = 0 gets s = 0 / 400 + 100 / 400 = 0.25. The
        // negative factor for y makes t run from 0 at Max.y to 1 at Min.y.
        Renderer->SetFloatParam(4, float(1.0 / Width));
        Renderer->SetFloatParam(5, 0.0f);
        Renderer->SetFloatParam(6, 0.0f);
        Renderer->SetFloatParam(7, float(-BB.Min.x / Width));
        Renderer->SetFloatParam(8, 0.0f);
        Renderer->SetFloatParam(9, float(-1.0 / Depth));
        Renderer->SetFloatParam(10, 0.0f);
        Renderer->SetFloatParam(11, float(BB.Max.y / Depth));

        Renderer->SetCurrentMaterial(RenderMaterial);
        Renderer->SetLightMapTexture(LightMapTexture);
        // A terrain has no direction texels. Without this, the direction sheet of a surface drawn
        // before would stay bound.
        Renderer->SetLightDirMapTexture(nullptr);

        // Refilled every frame; the buffer keeps its capacity.
        static MatSys::MeshT Strip(MatSys::MeshT::TriangleStrip, MatSys::MeshT::CW);

        const ArrayT<Vector3T<float>>& Points = Terrain->ComputeStrip(View);
        // The strip is static and thus shared by all terrain nodes, so its contents hold only for
        // the draw call below.
        Strip.Vertices.Overwrite();
        Strip.Vertices.PushBackEmpty(Points.Size());
        for (unsigned long i = 0; i < Points.Size(); i++)
        {
            MatSys::MeshT::VertexT& Vertex = Strip.Vertices[i];
            // Gives the members that are not set below their default values, whatever the reused
            // element held before.
            Vertex = MatSys::MeshT::VertexT();
            Vertex.Origin[0] = Points[i].x;
            Vertex.Origin[1] = Points[i].y;
            Vertex.Origin[2] = Points[i].z;
            Vertex.Origin[3] = 1.0;
        }
        Renderer->RenderMesh(Strip);
    }
}
