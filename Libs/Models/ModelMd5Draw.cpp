// Drawing a ModelMd5T: the pose of a sequence and frame, and the three render passes, stencil
// shadow volumes from the silhouette of the posed mesh included.
#include "Models/ModelMd5.hpp"

#include "Models/LightBox.hpp"
#include "Models/Md5Math.hpp"
#include "Models/ShadowVolume.hpp"

#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <cmath>
#include <numbers>

namespace
{
    using Vec3 = Vector3T<float>;

    Vec3 ToVec(const float v[3]) { return Vec3(v[0], v[1], v[2]); }
    void Store(const Vec3& v, float Out[3]) { Out[0] = v.x; Out[1] = v.y; Out[2] = v.z; }
    void Add(float Acc[3], const Vec3& v, float s) { Acc[0] += v.x * s; Acc[1] += v.y * s; Acc[2] += v.z * s; }

    Vec3  Cross(const Vec3& a, const Vec3& b) { return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
    float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    Vec3  Normalize(const Vec3& v) { return v.GetNormalizedOrZero(0.000001f); }

    float Angle(const Vec3& a, const Vec3& b)
    {
        // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
        // gives NaN, so both ends are answered directly. A vector too short to normalize becomes
        // zero, which makes the dot product 0 and the angle pi / 2.
        const float d = Dot(Normalize(a), Normalize(b));
        if (d >= 1.0f) return 0.0f;
        if (d <= -1.0f) return std::numbers::pi_v<float>;
        return std::acos(d);
    }

    void NormalizeInPlace(float v[3]) { Store(Normalize(ToVec(v)), v); }
}

// Expects Draw_Pos of every vertex in the mesh to hold the new pose. Each triangle adds its normal
// and tangents to its corners and their duplicates, and the sums are normalized at the end.
void ModelMd5T::ComputeTangentSpace(const MeshT& Mesh) const
{
    // The fields still hold the vectors of the previous pose, and the loop below only adds to
    // them.
    for (unsigned long v = 0; v < Mesh.Vertices.Size(); v++)
    {
        const VertexT& V = Mesh.Vertices[v];
        for (int c = 0; c < 3; c++) V.Draw_Normal[c] = V.Draw_Tangent[c] = V.Draw_BiNormal[c] = 0.0f;
    }

    for (unsigned long t = 0; t < Mesh.Triangles.Size(); t++)
    {
        const TriangleT& Tri = Mesh.Triangles[t];
        const VertexT*   V[3] = { &Mesh.Vertices[Tri.VertexIdx[0]], &Mesh.Vertices[Tri.VertexIdx[1]], &Mesh.Vertices[Tri.VertexIdx[2]] };
        const Vec3       P0 = ToVec(V[0]->Draw_Pos), P1 = ToVec(V[1]->Draw_Pos), P2 = ToVec(V[2]->Draw_Pos);
        const Vec3       E1 = P1 - P0, E2 = P2 - P0;

        // E2 comes first because front faces wind clockwise: corners (0,0,0), (1,0,0), (0,1,0)
        // give the normal (0,0,-1).
        const Vec3 Normal = Normalize(Cross(E2, E1));
        // DrawShadowVolumes reads this normal later to decide which side of the triangle the light
        // is on.
        Store(Normal, Tri.Draw_Normal);

        const Vec3  P[3] = { P0, P1, P2 };
        const float u[3] = { V[0]->u, V[1]->u, V[2]->u }, v[3] = { V[0]->v, V[1]->v, V[2]->v };
        Vec3        S, T;
        zn::Models::Md5::GetTriangleTangents(P, u, v, S, T);

        float A[3];
        A[0] = Angle(E1, E2);
        A[1] = Angle(P1 - P2, P1 - P0);
        // The angles of a triangle add up to pi, which saves a third acos. Weighting by the corner
        // angle keeps the result independent of how a flat face is cut: two triangles sharing a 90
        // degree corner as 45 + 45 count as much as one.
        A[2] = std::numbers::pi_v<float> - A[0] - A[1];

        for (int k = 0; k < 3; k++)
        {
            Add(V[k]->Draw_Normal, Normal, A[k]);
            Add(V[k]->Draw_Tangent, S, A[k]);
            Add(V[k]->Draw_BiNormal, T, A[k]);

            // The duplicates on the other side of a texture seam get the mirrored tangent.
            for (unsigned long d = 0; d < V[k]->GeoDups.Size(); d++)
            {
                const VertexT& D = Mesh.Vertices[V[k]->GeoDups[d]];
                Add(D.Draw_Normal, Normal, A[k]);
                Add(D.Draw_Tangent, S, D.Polarity != Tri.Polarity ? -A[k] : A[k]);
                Add(D.Draw_BiNormal, T, A[k]);
            }
        }
    }

    for (unsigned long v = 0; v < Mesh.Vertices.Size(); v++)
    {
        const VertexT& V = Mesh.Vertices[v];
        NormalizeInPlace(V.Draw_Normal);
        NormalizeInPlace(V.Draw_Tangent);
        NormalizeInPlace(V.Draw_BiNormal);
    }
}

void ModelMd5T::UpdateDrawVertices(int SequenceNr, float FrameNr) const
{
    ComputeJointMatrices(SequenceNr, FrameNr);

    for (unsigned long m = 0; m < Meshes.Size(); m++)
    {
        const MeshT& Mesh = Meshes[m];

        // Duplicates are skinned once, at the first of them, and copied.
        for (unsigned long j = 0; j < Mesh.Vertices.Size(); j++)
        {
            const VertexT& V = Mesh.Vertices[j];

            // GeoDups leaves out the vertex itself. In the group 2, 5, 9, vertex 2 lists 5 and 9
            // and is skinned, while 5 and 9 list 2 first and copy from it. The ascending loop
            // guarantees that vertex 2 is already done.
            if (V.GeoDups.Size() == 0 || j <= V.GeoDups[0])
            {
                zn::Models::Md5::SkinVertex(V, Mesh.Weights, JointMatrices, V.Draw_Pos);
            }
            else
            {
                const VertexT& First = Mesh.Vertices[V.GeoDups[0]];
                for (int c = 0; c < 3; c++) V.Draw_Pos[c] = First.Draw_Pos[c];
            }
        }

        // With a given tangent space the normals and tangents already in the Draw_ fields, those
        // of the triangles included, go on unchanged.
        if (!UseGivenTangentSpace) ComputeTangentSpace(Mesh);

        MatSys::MeshT& DrawMesh = DrawMeshes[m];
        for (unsigned long t = 0; t < Mesh.Triangles.Size(); t++)
            for (int k = 0; k < 3; k++)
            {
                const VertexT&          V  = Mesh.Vertices[Mesh.Triangles[t].VertexIdx[k]];
                // The draw mesh has no index list: each triangle owns three vertices in a row, so
                // corner 1 of triangle 4 is vertex 13. SizeDrawMeshes has made room for them.
                MatSys::MeshT::VertexT& DV = DrawMesh.Vertices[3 * t + k];

                for (int c = 0; c < 3; c++) DV.Origin[c] = V.Draw_Pos[c];
                DV.Origin[3]       = 1.0;
                DV.TextureCoord[0] = V.u;
                DV.TextureCoord[1] = V.v;
                for (int c = 0; c < 3; c++)
                {
                    DV.Normal[c]    = V.Draw_Normal[c];
                    DV.Tangent[c]   = V.Draw_Tangent[c];
                    DV.Bitangent[c] = V.Draw_BiNormal[c];
                }
            }
    }
}

void ModelMd5T::Draw(int SequenceNr, float FrameNr, float /*LodDist*/, const ModelT* /*SuperModel*/) const
{
    MatSys::RendererI* const Renderer = MatSys::Renderer;
    if (!Renderer) return;

    // Anything but a valid sequence and frame shows the bind pose. Frame numbers outside the
    // sequence (AdvanceFrameNr never gives them) are wrapped into it, so no frame beyond it is read.
    if (SequenceNr < 0 || SequenceNr >= int(Anims.Size()) || !Anims[SequenceNr].IsValid() || !std::isfinite(FrameNr))
    {
        SequenceNr = -1;
        FrameNr    = 0.0f;
    }
    else
    {
        const float NumFrames = float(Anims[SequenceNr].Frames.Size());
        if (FrameNr < 0.0f || FrameNr >= NumFrames)
        {
            // fmod keeps the sign: with 10 frames, 23.5 becomes 3.5 and -2.5 stays -2.5, which the
            // next line turns into 7.5.
            FrameNr = std::fmod(FrameNr, NumFrames);
            if (FrameNr < 0.0f) FrameNr += NumFrames;
            // A tiny negative number plus NumFrames can round to NumFrames itself, which would
            // index one frame too far.
            if (!(FrameNr >= 0.0f && FrameNr < NumFrames)) FrameNr = 0.0f;
        }
    }

    const MatSys::RendererI::RenderPassT Pass = Renderer->GetCurrentRenderPass();

    // This test comes before the pose is computed, so a model out of the light's reach costs no
    // skinning in these two passes. The ambient pass has no such test.
    if ((Pass == MatSys::RendererI::StencilShadowVolumes || Pass == MatSys::RendererI::Lighting) &&
        !zn::Models::LightReaches(GetSequenceBB(SequenceNr, FrameNr)))
        return;

    // The passes of one picture usually ask for the same sequence and frame and share one pose.
    // The initial sequence number -1234 cannot get past the checks above, so the first draw always
    // computes the pose.
    if (SequenceNr != CachedSequenceNr || FrameNr != CachedFrameNr)
    {
        CachedSequenceNr = SequenceNr;
        CachedFrameNr    = FrameNr;
        UpdateDrawVertices(SequenceNr, FrameNr);
    }

    switch (Pass)
    {
        case MatSys::RendererI::Ambient:
        case MatSys::RendererI::Lighting:
            for (unsigned long m = 0; m < Meshes.Size(); m++)
            {
                Renderer->SetCurrentMaterial(Meshes[m].RenderMaterial);
                Renderer->RenderMesh(DrawMeshes[m]);
            }
            break;

        case MatSys::RendererI::StencilShadowVolumes:
            DrawShadowVolumes();
            break;

        default:
            break;
    }
}

void ModelMd5T::DrawShadowVolumes() const
{
    // Shared by all md5 models and reused: drawing allocates nothing once they have grown.
    static ArrayT<bool>  FacesLight;
    static MatSys::MeshT Silhouette(MatSys::MeshT::Quads, MatSys::MeshT::CW);
    static MatSys::MeshT Caps(MatSys::MeshT::Triangles, MatSys::MeshT::CW);

    MatSys::RendererI* const Renderer = MatSys::Renderer;
    // Draw has already returned when there is no renderer. The light position is compared with
    // Draw_Pos below, so both must be in model space.
    const Vec3               L        = ToVec(Renderer->GetLightPosition());

    for (unsigned long m = 0; m < Meshes.Size(); m++)
    {
        const MeshT& Mesh = Meshes[m];
        if (!Mesh.Material || Mesh.Material->NoShadows) continue;

        FacesLight.Overwrite();
        for (unsigned long t = 0; t < Mesh.Triangles.Size(); t++)
        {
            const TriangleT& Tri = Mesh.Triangles[t];
            // A corner of the triangle serves as the point on its plane. A light exactly in that
            // plane, or a degenerate triangle with a zero normal, gives 0 and counts as facing
            // away. The entries are in triangle order because the callbacks below use the same
            // numbers.
            FacesLight.PushBack(Dot(ToVec(Tri.Draw_Normal), L - ToVec(Mesh.Vertices[Tri.VertexIdx[0]].Draw_Pos)) > 0.0f);
        }

        // The callbacks hand over the posed corners and the neighbour across each edge, with -1
        // and -2 passed on as they are for edges without a single neighbour.
        zn::Models::BuildShadowVolume(FacesLight, L,
            [&Mesh](unsigned long t, int k) { return ToVec(Mesh.Vertices[Mesh.Triangles[t].VertexIdx[k]].Draw_Pos); },
            [&Mesh](unsigned long t, int k) { return Mesh.Triangles[t].NeighbIdx[k]; },
            Silhouette, Caps);
        Renderer->RenderMesh(Silhouette);
        Renderer->RenderMesh(Caps);
    }
}
