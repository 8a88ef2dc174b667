// Drawing a ModelMdlT: light culling, skinning, tangent space, the textured triangle commands
// and stencil shadow volumes, and a studio model attached by bone names.
#include "Models/ModelMdl.hpp"

#include "Models/LightBox.hpp"
#include "Models/Md5Math.hpp"
#include "Models/ShadowVolume.hpp"
#include "Models/ModelProxy.hpp"

#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/Mesh.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <cmath>

using namespace zn::Models;

namespace
{
    using Vec3 = Vector3T<float>;

    // Uses the upper left 3x3 part of the matrix and leaves out its fourth column, because a
    // normal is a direction that must turn with its bone but not move with it.
    Vec3 Rotate(const MatrixT& M, const Vec3& v)
    {
        return Vec3(M.m[0][0] * v.x + M.m[0][1] * v.y + M.m[0][2] * v.z,
                    M.m[1][0] * v.x + M.m[1][1] * v.y + M.m[1][2] * v.z,
                    M.m[2][0] * v.x + M.m[2][1] * v.y + M.m[2][2] * v.z);
    }

    // v scaled to length Length, or Fallback when v is too short to have a direction.
    Vec3 Direction(const Vec3& v, float Length, const Vec3& Fallback)
    {
        // The limit applies to the squared length, so vectors up to 0.001 long take the fallback
        // instead of being divided by almost zero. A negative Length turns the result around,
        // which ComputeTangents uses for mirrored texture coordinates.
        const float l2 = dot(v, v);
        return l2 > 1e-6f ? v * (Length / std::sqrt(l2)) : Fallback;
    }

    void Store(const Vec3& v, float Out[3]) { Out[0] = v.x; Out[1] = v.y; Out[2] = v.z; }

    MatSys::MeshT::VertexT MakeVertex(const Vec3& P, double w)
    {
        MatSys::MeshT::VertexT V;
        V.Origin[0] = P.x; V.Origin[1] = P.y; V.Origin[2] = P.z; V.Origin[3] = w;
        return V;
    }

    // Looks through one proxy level and gives nullptr for a null pointer or another kind of model,
    // in which case Draw attaches nothing.
    const ModelMdlT* GetAttachedModel(const ModelT* SuperModel)
    {
        if (const ModelMdlT* Mdl = dynamic_cast<const ModelMdlT*>(SuperModel)) return Mdl;
        if (const ModelProxyT* Proxy = dynamic_cast<const ModelProxyT*>(SuperModel)) return dynamic_cast<const ModelMdlT*>(Proxy->GetModel());
        return nullptr;
    }
}

// Draws this model and then, in its pose, the attached one. An unknown sequence becomes 0; if the
// model has no sequences at all, SetupBones takes the bones' own values as the pose.
void ModelMdlT::Draw(int SequenceNr, float FrameNr, float /*LodDist*/, const ModelT* SuperModel) const
{
    if (!MatSys::Renderer) return;
    if (SequenceNr < 0 || SequenceNr >= int(Sequences.Size())) SequenceNr = 0;
    // A NaN would fail both range comparisons in SetupBones and reach the conversion to an
    // integer, which is undefined for it.
    if (!std::isfinite(FrameNr)) FrameNr = 0.0f;

    // When the light does not reach this model, the attached one is skipped as well, without a
    // test of its own box.
    if (!DrawOne(SequenceNr, FrameNr, nullptr)) return;

    if (const ModelMdlT* Attached = GetAttachedModel(SuperModel))
    {
        const ArrayT<MatrixT> Matrices = BoneMatrices;   // a copy: the attached model may be this one
        // The list only points at this model's bones and at the local copy, so it must not be kept
        // beyond the call below. Bones of the attached model without a namesake here take their
        // pose from its sequence 0, frame 0.
        const BoneListT       List     = { &Bones, &Matrices };
        Attached->DrawOne(0, 0.0f, &List);
    }
}

// Runs the stages in the order of their inputs: bone matrices, positions, then normals and
// tangents if the pass needs them. Returns false only when the light test skipped the model.
bool ModelMdlT::DrawOne(int SequenceNr, float FrameNr, const BoneListT* BoneList) const
{
    MatSys::RendererI* const             Renderer = MatSys::Renderer;
    const MatSys::RendererI::RenderPassT Pass     = Renderer->GetCurrentRenderPass();

    // Tested before any stage runs, so an unlit model costs no skinning. The ambient pass does not
    // depend on a light and is not tested.
    if ((Pass == MatSys::RendererI::StencilShadowVolumes || Pass == MatSys::RendererI::Lighting) &&
        !zn::Models::LightReaches(GetSequenceBB(SequenceNr, FrameNr)))
        return false;

    // With a bone list nothing is cached: the pose is another model's.
    const bool UseCache = !BoneList;
    // Runs Compute unless its result for this sequence and frame is still there, so that several
    // passes over one pose, such as ambient and then lighting, skin it once. The key is set after
    // Compute, when the arrays really hold that pose.
    const auto Stage = [&](CacheKeyT& Key, auto Compute)
    {
        if (UseCache && Key.Is(SequenceNr, FrameNr)) return;
        Compute();
        if (UseCache) Key.Set(SequenceNr, FrameNr);
        else Key = CacheKeyT();
    };

    // The stages write into the same arrays that the model's own poses use. Keys left from an
    // earlier draw would pass off the borrowed pose as the model's own, so all are reset, also
    // those of stages this pass does not reach.
    if (!UseCache) BonesKey = PositionsKey = NormalsKey = TangentsKey = CacheKeyT();
    SetupBones(SequenceNr, FrameNr, BoneList);
    Stage(PositionsKey, [this] { SkinPositions(); });

    switch (Pass)
    {
        case MatSys::RendererI::Ambient:
            DrawMeshes(false, false);
            break;

        case MatSys::RendererI::Lighting:
        {
            Stage(NormalsKey, [this] { RotateNormals(); });
            // The first material decides for the whole model whether tangents are computed and
            // stored.
            const bool WithTangents = Materials.Size() > 0 && Materials[0] && Materials[0]->NormalMap.Type != MapCompositionT::Empty;
            if (WithTangents) Stage(TangentsKey, [this] { ComputeTangents(); });
            DrawMeshes(true, WithTangents);
            break;
        }

        case MatSys::RendererI::StencilShadowVolumes:
            DrawShadowVolumes();
            break;
    }

    if (!UseCache) BonesKey = PositionsKey = NormalsKey = TangentsKey = CacheKeyT();
    return true;
}

// Each vertex hangs on exactly one bone, so one matrix does and no weights are needed. All body
// parts share one output array: if the first part has 100 vertices, the second has FirstVertex 100
// and its vertex 5 lands at 105.
void ModelMdlT::SkinPositions() const
{
    for (unsigned long p = 0; p < BodyParts.Size(); p++)
    {
        const BodyPartInfoT& Part = BodyParts[p];
        for (unsigned long v = 0; v < Part.Positions.Size(); v++)
        {
            float In[3] = { Part.Positions[v].x, Part.Positions[v].y, Part.Positions[v].z }, Out[3];
            zn::Models::Md5::Transform(BoneMatrices[Part.VertexBones[v]], In, Out);
            SkinnedPositions[Part.FirstVertex + v] = Vec3(Out[0], Out[1], Out[2]);
        }
    }
}

void ModelMdlT::RotateNormals() const
{
    for (unsigned long p = 0; p < BodyParts.Size(); p++)
    {
        const BodyPartInfoT& Part = BodyParts[p];
        for (unsigned long n = 0; n < Part.Normals.Size(); n++)
            RotatedNormals[Part.FirstNormal + n] = Rotate(BoneMatrices[Part.NormalBones[n]], Part.Normals[n]);
    }
}

// Reads SkinnedPositions, so it must run after SkinPositions for the same pose.
void ModelMdlT::ComputeTangents() const
{
    static ArrayT<Vec3> TriTangents, TriBiTangents;   // per triangle of one body part, reused

    for (unsigned long p = 0; p < BodyParts.Size(); p++)
    {
        const BodyPartInfoT& Part = BodyParts[p];
        // TrisOfNormal counts triangles from 0 within each body part, so these lists must start
        // anew for each part.
        TriTangents.Overwrite();
        TriBiTangents.Overwrite();

        for (unsigned long t = 0; t < Part.Triangles.Size(); t++)
        {
            const Mdl::CmdVertexT* V = Part.Triangles[t].Verts;
            const Vec3  P0 = SkinnedPositions[Part.FirstVertex + V[0].VertexIdx];
            const Vec3  E1 = SkinnedPositions[Part.FirstVertex + V[1].VertexIdx] - P0;
            const Vec3  E2 = SkinnedPositions[Part.FirstVertex + V[2].VertexIdx] - P0;
            const float ds1 = float(V[1].S - V[0].S), dt1 = float(V[1].T - V[0].T);
            const float ds2 = float(V[2].S - V[0].S), dt2 = float(V[2].T - V[0].T);
            // The sign of the determinant tells mirrored texture coordinates. With E1 = (1,0,0),
            // E2 = (0,1,0), ds1 = dt2 = 8 and ds2 = dt1 = 0 it is 64 and the tangent is (1,0,0);
            // with ds1 = -8 it is -64 and the tangent becomes (-1,0,0), the way S grows. S and T
            // can stay in texels, as only directions are kept.
            const float Sign = dt2 * ds1 - ds2 * dt1 > 0.0f ? 1.0f : -1.0f;

            TriTangents.PushBack(Direction(E1 * dt2 - E2 * dt1, Sign, Vec3(1, 0, 0)));
            TriBiTangents.PushBack(Direction(E2 * ds1 - E1 * ds2, Sign, Vec3(0, 1, 0)));
        }

        for (unsigned long n = 0; n < Part.TrisOfNormal.Size(); n++)
        {
            Vec3 T, B;
            for (unsigned long i = 0; i < Part.TrisOfNormal[n].Size(); i++)
            {
                T += TriTangents[Part.TrisOfNormal[n][i]];
                B += TriBiTangents[Part.TrisOfNormal[n][i]];
            }
            // A sum that nearly cancels out is stored as it is, not normalised.
            Tangents[Part.FirstNormal + n]   = Direction(T, 1.0f, T);
            BiTangents[Part.FirstNormal + n] = Direction(B, 1.0f, B);
        }
    }
}

void ModelMdlT::DrawMeshes(bool LightingPass, bool WithTangents) const
{
    static MatSys::MeshT Mesh;   // shared by all studio models and reused

    MatSys::RendererI* const Renderer = MatSys::Renderer;

    for (unsigned long p = 0; p < BodyParts.Size(); p++)
    {
        const BodyPartInfoT& Part = BodyParts[p];
        for (unsigned long m = 0; m < Part.Meshes.Size(); m++)
        {
            const MeshInfoT&      Info = Part.Meshes[m];
            const Mdl::TextureT&  Tex  = Textures[Info.TextureIdx];
            Renderer->SetCurrentMaterial(RenderMaterials[Info.TextureIdx]);

            for (unsigned long c = 0; c < Info.Commands.Size(); c++)
            {
                const CommandT& Cmd = Info.Commands[c];
                Mesh.Type = Cmd.IsFan ? MatSys::MeshT::TriangleFan : MatSys::MeshT::TriangleStrip;
                Mesh.Vertices.Overwrite();

                for (uint32_t i = 0; i < Cmd.NumVertices; i++)
                {
                    const Mdl::CmdVertexT& CV = Part.CmdVertices[Cmd.FirstVertex + i];
                    MatSys::MeshT::VertexT V  = MakeVertex(SkinnedPositions[Part.FirstVertex + CV.VertexIdx], 1.0);
                    // S and T are in texels: S = 64 on a texture 128 wide gives 0.5. CheckTextures
                    // refused sizes of zero or less, so this cannot divide by zero.
                    V.TextureCoord[0] = float(CV.S) / float(Tex.Width);
                    V.TextureCoord[1] = float(CV.T) / float(Tex.Height);

                    // The file's normal indices count within the body part, the arrays over the
                    // whole model.
                    const uint32_t n = Part.FirstNormal + uint32_t(CV.NormalIdx);
                    if (LightingPass) Store(RotatedNormals[n], V.Normal);
                    if (WithTangents)
                    {
                        Store(Tangents[n], V.Tangent);
                        Store(BiTangents[n], V.Bitangent);
                    }
                    Mesh.Vertices.PushBack(V);
                }
                Renderer->RenderMesh(Mesh);
            }
        }
    }
}

void ModelMdlT::DrawShadowVolumes() const
{
    // Shared by all studio models and reused: drawing allocates nothing once they have grown.
    static ArrayT<bool>  FacesLight;
    static MatSys::MeshT Silhouette(MatSys::MeshT::Quads);
    static MatSys::MeshT Caps(MatSys::MeshT::Triangles);

    MatSys::RendererI* const Renderer = MatSys::Renderer;
    const float*             LP       = Renderer->GetLightPosition();
    const Vec3               L(LP[0], LP[1], LP[2]);

    for (unsigned long p = 0; p < BodyParts.Size(); p++)
    {
        const BodyPartInfoT& Part = BodyParts[p];
        // The remainder lets corner 3 stand for corner 0, so the end of edge k can be asked for as
        // k + 1.
        const auto Pos = [&](const TriangleT& Tri, int k) { return SkinnedPositions[Part.FirstVertex + Tri.Verts[k % 3].VertexIdx]; };

        FacesLight.Overwrite();
        for (unsigned long t = 0; t < Part.Triangles.Size(); t++)
        {
            const TriangleT&  Tri = Part.Triangles[t];
            const MaterialT*  Mat = Materials[Tri.TextureIdx];
            const Vec3        P0  = Pos(Tri, 0);
            // One entry per triangle, also for those that cast no shadow, keeps the index equal to
            // the triangle's. True means that the corners run counter-clockwise as seen from the
            // light: for (0,0,0), (1,0,0), (0,1,0) and a light at (0,0,5) the cross product is
            // (0,0,-1) and the dot product -5. A triangle seen edge-on gives 0 and counts as
            // false.
            FacesLight.PushBack(Mat && !Mat->NoShadows && dot(L - P0, cross(Pos(Tri, 2) - P0, Pos(Tri, 1) - P0)) < 0.0f);
        }

        // Neighbour indices are local to the body part, so each part gets a volume of its own.
        BuildShadowVolume(FacesLight, L, [&](unsigned long t, int k) { return Pos(Part.Triangles[t], k); },
                          [&Part](unsigned long t, int k) { return Part.Triangles[t].NeighbIdx[k]; }, Silhouette, Caps);

        if (Silhouette.Vertices.Size() > 0) Renderer->RenderMesh(Silhouette);
        if (Caps.Vertices.Size() > 0) Renderer->RenderMesh(Caps);
    }
}
