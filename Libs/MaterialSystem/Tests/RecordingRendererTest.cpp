/*
 * Checks that the recording renderer keeps each mesh together with the pass, material and matrix
 * in force when it was drawn, and that later state changes leave earlier records alone. The other
 * tests pop the matrix and light stacks past their end, and compare the textures made with the
 * textures still held. Each test builds its own objects, so no state passes between them.
 */
#include "Core/Bitmap/Bitmap.hpp"
#include "MaterialSystem/MapComposition.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"

#include <gtest/gtest.h>

using namespace MatSys;

namespace
{
    // Stands for a material: the recording renderer only keeps the pointer.
    const MaterialT* FakeMaterial(int n) { return reinterpret_cast<const MaterialT*>(static_cast<std::uintptr_t>(0x1000 * n)); }

    // Only the x of vertex 0 is set from the argument. It serves as a tag that tells the recorded
    // draws apart.
    MeshT MakeTriangle(double x)
    {
        MeshT Mesh(MeshT::Triangles, MeshT::CCW);
        Mesh.Vertices.PushBackEmpty(3);
        Mesh.Vertices[0].Origin[0] = x;
        return Mesh;
    }
}

TEST(RecordingRenderer, KeepsEachDrawWithItsState)
{
    RecordingRendererT R;
    RenderMaterialT*   A = R.RegisterMaterial(FakeMaterial(1));
    RenderMaterialT*   B = R.RegisterMaterial(FakeMaterial(2));

    R.SetCurrentRenderPass(RendererI::Ambient);
    R.SetCurrentMaterial(A);
    R.Translate(RendererI::ModelToWorld, 10.0f, 0.0f, 0.0f);
    R.RenderMesh(MakeTriangle(1.0));

    R.LockCurrentMaterial(true);
    // The request for B is dropped, not kept for later: draw 1 still has A, and B must be set
    // again after unlocking. The lock does not hold back the render pass.
    R.SetCurrentMaterial(B);   // ignored while locked
    R.SetCurrentRenderPass(RendererI::Lighting);
    R.RenderMesh(MakeTriangle(2.0));
    R.LockCurrentMaterial(false);
    R.SetCurrentMaterial(B);
    // Replaces the matrix instead of adding to it, so the translation by 10 is gone and draw 2
    // sees 0 in m[0][3].
    R.SetMatrix(RendererI::ModelToWorld, MatrixT());
    R.RenderMesh(MakeTriangle(3.0));

    ASSERT_EQ(R.Draws.size(), 3u);
    EXPECT_EQ(R.Draws[0].Mesh.Vertices[0].Origin[0], 1.0);
    EXPECT_EQ(R.Draws[0].Mesh.Winding, MeshT::CCW);
    EXPECT_EQ(R.Draws[0].Pass, RendererI::Ambient);
    EXPECT_EQ(R.Draws[0].Material, FakeMaterial(1));
    EXPECT_EQ(R.Draws[0].ModelToWorld.m[0][3], 10.0f);
    EXPECT_EQ(R.Draws[1].Pass, RendererI::Lighting);
    EXPECT_EQ(R.Draws[1].RenderMaterial, A);
    EXPECT_EQ(R.Draws[2].Material, FakeMaterial(2));
    EXPECT_EQ(R.Draws[2].ModelToWorld.m[0][3], 0.0f);

    EXPECT_EQ(R.RegisteredMaterials, (std::vector<const MaterialT*>{ FakeMaterial(1), FakeMaterial(2) }));
    R.FreeMaterial(A);
    R.FreeMaterial(nullptr);
    EXPECT_EQ(R.GetLiveMaterialCount(), 1u);
}

TEST(RecordingRenderer, MatrixAndLightStacks)
{
    RecordingRendererT R;

    R.RotateZ(RendererI::ModelToWorld, 90.0f);   // the x axis turns into the y axis
    const MatrixT& M = R.GetMatrix(RendererI::ModelToWorld);
    EXPECT_NEAR(M.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(M.m[1][0], 1.0f, 1e-6f);

    R.PushMatrix(RendererI::ModelToWorld);
    // Without the matching pop, m[1][0] would stay at 2 instead of going back to the 1 of the
    // rotation.
    R.Scale(RendererI::ModelToWorld, 2.0f);
    R.Translate(RendererI::WorldToView, 0.0f, 0.0f, -5.0f);
    // The order of the factors matters: the model matrix applies first, then the view. The exact
    // comparison below relies on it.
    const MatrixT MV = R.GetMatrix(RendererI::WorldToView) * R.GetMatrix(RendererI::ModelToWorld);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) EXPECT_EQ(R.GetModelViewMatrix().m[i][j], MV.m[i][j]);
    R.PopMatrix(RendererI::ModelToWorld);
    EXPECT_NEAR(R.GetMatrix(RendererI::ModelToWorld).m[1][0], 1.0f, 1e-6f);
    R.PopMatrix(RendererI::ModelToWorld);   // nothing left to pop: ignored
    R.PopMatrix(RendererI::MatrixNameT(7)); // no such matrix: ignored
    EXPECT_EQ(R.GetMatrix(RendererI::MatrixNameT(7)).m[0][0], 1.0f);

    R.SetLightPosition(1.0f, 2.0f, 3.0f);
    R.SetLightRadius(400.0f);
    R.PushLightState();
    R.SetLightPosition(4.0f, 5.0f, 6.0f);
    R.SetLightRadius(100.0f);
    R.PopLightState();
    // One push, two pops: the first brings back (1, 2, 3) and 400, the second finds an empty stack
    // and must leave them as they are.
    R.PopLightState();
    EXPECT_EQ(R.GetLightPosition()[2], 3.0f);
    EXPECT_EQ(R.GetLightRadius(), 400.0f);
}

TEST(RecordingTextureMapManager, KeepsTheTexturesUntilReleased)
{
    RecordingTextureMapManagerT TM;
    const MapCompositionT       MapComp;
    BitmapT                     Bitmap(8, 4);
    const char                  Pixels[16 * 2 * 4] = {};

    TM.SetMaxTextureSize(128);
    const auto* A = static_cast<const RecordedTextureMapT*>(TM.MakeTextureMap(&Bitmap, false, MapComp));
    const auto* B = static_cast<const RecordedTextureMapT*>(TM.MakeTextureMap(Pixels, 16, 2, 4, false, MapComp));
    EXPECT_EQ(A->Width, 8u);
    EXPECT_EQ(A->Height, 4u);
    EXPECT_EQ(B->Width, 16u);
    EXPECT_EQ(TM.MaxTextureSize, 128u);

    TM.ReleaseTextureMap(const_cast<RecordedTextureMapT*>(A));
    TM.ReleaseTextureMap(nullptr);
    // MadeCount is a running total that a release does not lower, while the live count is 2 - 1 =
    // 1. Releasing NULL changes neither.
    EXPECT_EQ(TM.MadeCount, 2u);
    EXPECT_EQ(TM.GetLiveTextureCount(), 1u);
}
