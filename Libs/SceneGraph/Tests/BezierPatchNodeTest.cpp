/*
 * Exercises Bezier patch nodes through their whole life: records, render meshes, drawing, default
 * lightmaps and the exchange with the radiosity tools. The fixture supplies a recording renderer,
 * three materials and lightmap sheets, and builds small patches whose results can be worked out by
 * hand. GoogleTest constructs the fixture anew for each test, so sheets and recorded draws start
 * fresh. Tests that go through a record read it into a second lightmap manager, which keeps the
 * placements of writer and reader apart.
 */
#include "SceneGraph/BezierPatchNode.hpp"
#include "SceneGraph/LightMapMan.hpp"

#include "NodeRecords.hpp"
#include "SceneGraphTestSupport.hpp"
#include "StreamBytes.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "Core/Math3D/Errors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>

using namespace zn::SceneGraph;
using namespace zn::SceneGraph::Testing;

namespace
{
    // Works on the bit pattern, so that expected records match to the last bit instead of within a
    // tolerance.
    std::string FloatBytes(float f) { return UInt32Bytes(std::bit_cast<uint32_t>(f)); }

    // 3 x 3 control grids over 0 .. Size in x and y: flat at z = 0, or bulging up in the middle
    // (a bump in both directions, so that no row or column is flat).
    class BezierPatchNodeTest : public testing::Test
    {
    protected:
        BezierPatchNodeTest()
        {
            // This variable lives outside the fixture and some tests change it, so each test has
            // to start by setting it again.
            LightMapPatchSize = 200.0f;
            // Lit is opaque with a lightmap, Glass has a lightmap but blends, and Plain has no
            // lightmap. The tests switch between them to change one property at a time.
            Lit   = Client.Materials.Add("Curves/Lit", "diffusemap Pipe.png lightmap $lightmap");
            Glass = Client.Materials.Add("Curves/Glass", "lightmap $lightmap blendFunc src_alpha one_minus_src_alpha");
            Plain = Client.Materials.Add("Curves/Plain", "diffusemap Pipe.png");
        }

        std::unique_ptr<BezierPatchNodeT> MakePatch(float Size, float Bulge, int32_t SubdivsHorz = 4, int32_t SubdivsVert = 2)
        {
            auto Patch = std::make_unique<BezierPatchNodeT>(LMM);
            Patch->SizeX       = 3;
            Patch->SizeY       = 3;
            Patch->SubdivsHorz = SubdivsHorz;
            Patch->SubdivsVert = SubdivsVert;
            Patch->Material    = Lit;
            for (int j = 0; j < 3; j++)
                for (int i = 0; i < 3; i++)
                {
                    // The middle point gets the bulge twice, once for its column and once for its
                    // row: Bulge = 300 puts it at z = 600 and the middles of the edges at 300.
                    const float z = (i == 1 ? Bulge : 0.0f) + (j == 1 ? Bulge : 0.0f);
                    Patch->ControlPointsXYZ.PushBack(Vector3T<float>(Size * float(i) / 2, Size * float(j) / 2, z));
                    Patch->ControlPointsUV.PushBack(Vector3T<float>(float(i) / 2, float(j) / 2, 0));
                }
            return Patch;
        }

        // Gives the patch a SizeS x SizeT lightmap with patterned texels.
        void GiveLightMap(BezierPatchNodeT& Patch, unsigned short SizeS, unsigned short SizeT)
        {
            unsigned long Nr, S, T;
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(LMM.Allocate(SizeS, SizeT, Nr, S, T));
            Patch.LightMapInfo = { static_cast<unsigned short>(Nr), static_cast<unsigned short>(S), static_cast<unsigned short>(T), SizeS, SizeT };
            for (unsigned t = 0; t < SizeT; t++)
                for (unsigned s = 0; s < SizeS; s++)
                {
                    // Each texel's values depend on its s and t, so texels that are swapped,
                    // shifted or read by columns show up when records are compared.
                    LMM.Bitmaps[Nr]->SetPixel(S + s, T + t, int(s * 10), int(t * 10), 7);
                    LMM.BitmapsDir[Nr]->SetPixel(S + s, T + t, 1, int(s), int(t), 200);
                }
        }

        // The record of a 3 x 3 patch with Material and a SizeS x SizeT lightmap, for readers.
        std::string Record(const std::string& Material, uint32_t SizeX = 3, uint32_t SizeY = 3, uint16_t SizeS = 2, uint16_t SizeT = 2)
        {
            // Both subdivision counts are -1, which asks for adaptive subdivision. The 0 before
            // the material name is its index in the string pool, here the first entry.
            std::string R = Str0("BP") + UInt32Bytes(SizeX) + UInt32Bytes(SizeY) + UInt32Bytes(uint32_t(-1)) + UInt32Bytes(uint32_t(-1)) +
                            UInt32Bytes(0) + Str0(Material);
            // A point is six floats, position and then texture coordinates. Only index 4, the
            // middle of a 3 x 3 grid, is raised. With SizeX = 0 the loop body never runs, so there
            // is no division by zero.
            for (uint32_t i = 0; i < SizeX * SizeY; i++)
                R += FloatBytes(float(i % SizeX) * 100) + FloatBytes(float(i / SizeX) * 100) + FloatBytes(i == 4 ? 80.0f : 0.0f) +
                     FloatBytes(0) + FloatBytes(0) + FloatBytes(0);
            // A texel takes 7 bytes, 3 of colour and 4 of direction. The sizes go in low byte
            // first.
            R += Bytes({ SizeS & 0xFF, SizeS >> 8, SizeT & 0xFF, SizeT >> 8 }) + std::string(std::size_t(SizeS) * SizeT * 7, '\x40');
            return R;
        }

        // Declared before LMM and therefore constructed first and destroyed last, so that the
        // client outlives the lightmap sheets.
        ClientScopeT Client;
        LightMapManT LMM;
        MaterialT*   Lit   = nullptr;
        MaterialT*   Glass = nullptr;
        MaterialT*   Plain = nullptr;
    };
}

TEST_F(BezierPatchNodeTest, RecordsReadBackAsWritten)
{
    auto Patch = MakePatch(1000, 300);
    GiveLightMap(*Patch, 5, 3);
    const std::string Bytes = WriteNode(*Patch);

    // Type, sizes, subdivisions, the pooled material name, then the first control point.
    const std::string Head = Str0("BP") + UInt32Bytes(3) + UInt32Bytes(3) + UInt32Bytes(4) + UInt32Bytes(2) + UInt32Bytes(0) +
                             Str0("Curves/Lit") + FloatBytes(0) + FloatBytes(0) + FloatBytes(0) + FloatBytes(0) + FloatBytes(0) + FloatBytes(0);
    EXPECT_EQ(Bytes.substr(0, Head.size()), Head);
    // Head already contains the first control point. The other 8 take 24 bytes each, the lightmap
    // size 4, and the 5 x 3 texels 7 bytes each: 192 + 4 + 105 = 301 more bytes.
    EXPECT_EQ(Bytes.size(), Head.size() + 8 * 24 + 4 + 15 * 7);

    LightMapManT      ReadLMM;
    const ReadRecordT R    = ReadRecord(Bytes, ReadScopeT{ .LMM = &ReadLMM });
    const auto*       Read = dynamic_cast<const BezierPatchNodeT*>(R.Node.get());
    ASSERT_TRUE(Read);

    EXPECT_EQ(Read->Material, Lit);
    // The byte count above leaves no room for this value in the record, so it must come from the
    // loading side.
    EXPECT_EQ(Read->MaxError, 400.0f);
    EXPECT_EQ(Read->SubdivsHorz, 4);
    ASSERT_EQ(Read->ControlPointsXYZ.Size(), 9u);
    for (unsigned long i = 0; i < 9; i++)
    {
        EXPECT_EQ(Read->ControlPointsXYZ[i], Patch->ControlPointsXYZ[i]);
        EXPECT_EQ(Read->ControlPointsUV[i], Patch->ControlPointsUV[i]);
    }
    EXPECT_EQ(Read->LightMapInfo.SizeS, 5);
    EXPECT_EQ(Read->LightMapInfo.SizeT, 3);
    // The height is that of the middle control point, 300 for its column plus 300 for its row.
    EXPECT_EQ(Read->GetBounds().Max, Vector3T<double>(1000, 1000, 600));
    // Nothing here asks for the meshes, so reading alone must have built them: one strip for each
    // of the 4 horizontal subdivisions.
    EXPECT_EQ(Read->Meshes.Size(), 4u);
    // Writing the loaded node again must give identical bytes, which also covers the texels that
    // went through the new sheets.
    EXPECT_EQ(WriteNode(*Read), Bytes);
}

TEST_F(BezierPatchNodeTest, BadRecordsFailToLoad)
{
    LightMapManT     ReadLMM;
    const ReadScopeT Scope{ .LMM = &ReadLMM };
    ExpectEveryCutFails(Record("Curves/Lit"), Scope);

    struct CaseT { const char* Name; std::string Bytes; const char* Output; };
    // These records are complete but cannot be used. They give no node and print a message,
    // whereas damaged records throw. The 257 x 1 lightmap comes with all its texels, so it passes
    // the check for missing data and fails only when it is to be placed in a sheet 256 texels
    // wide.
    const CaseT NullCases[] =
    {
        { "unknown material",       Record("Curves/Missing"),             "Material Curves/Missing not found!\n" },
        { "lightmap beyond a sheet", Record("Curves/Lit", 3, 3, 257, 1),  "Could not allocate LightMap.\n" },
    };
    for (const CaseT& C : NullCases)
    {
        SCOPED_TRACE(C.Name);
        const ReadRecordT R = ReadRecord(C.Bytes, Scope);
        EXPECT_FALSE(R.Node);
        EXPECT_EQ(R.Output, C.Output);
    }
    EXPECT_FALSE(ReadRecord(Record("Curves/Lit")).Node);   // no lightmap manager

    // Grids that cannot be subdivided, and more control points than the record holds.
    EXPECT_THROW(ReadRecord(Record("Curves/Lit", 2, 2), Scope), LoadErrorT);
    EXPECT_THROW(ReadRecord(Record("Curves/Lit", 3, 1), Scope), LoadErrorT);
    EXPECT_THROW(ReadRecord(Record("Curves/Lit", 3, 3).substr(0, 28) + UInt32Bytes(0xFFFFFFFF), Scope), LoadErrorT);

    // Grids that would become finer than any render mesh may be, refused before they are made.
    EXPECT_THROW(ReadRecord(WriteNode(*MakePatch(1000, 1e30f, -1, -1)), Scope), LoadErrorT);
    // Together with the next line this brackets the limit for fixed subdivisions: 1000 x 1000 is
    // refused and 200 x 200 still loads.
    EXPECT_THROW(ReadRecord(WriteNode(*MakePatch(1000, 30, 1000, 1000)), Scope), LoadErrorT);
    EXPECT_TRUE(ReadRecord(WriteNode(*MakePatch(1000, 30, 200, 200)), Scope).Node);

    // An empty grid is no surface at all, but no error either.
    const ReadRecordT Empty = ReadRecord(Record("Curves/Lit", 0, 5, 0, 0), Scope);
    ASSERT_TRUE(Empty.Node);
    EXPECT_EQ(static_cast<const BezierPatchNodeT*>(Empty.Node.get())->Meshes.Size(), 0u);
}

TEST_F(BezierPatchNodeTest, RenderMeshIsOneStripPerColumnOfQuads)
{
    auto Patch = MakePatch(1000, 300, 4, 2);
    // The position is made up and never allocated: building the meshes needs only the numbers, not
    // the texels.
    Patch->LightMapInfo = { 0, 10, 20, 5, 3 };
    Patch->UpdateMeshes();

    // 5 x 3 render vertices: 4 strips of 2 x 3 vertices, taking columns i and i + 1 row by row.
    ASSERT_EQ(Patch->Meshes.Size(), 4u);
    for (unsigned long i = 0; i < 4; i++)
    {
        const MatSys::MeshT& Strip = Patch->Meshes[i];
        EXPECT_EQ(Strip.Type, MatSys::MeshT::TriangleStrip);
        EXPECT_EQ(Strip.Winding, MatSys::MeshT::CW);
        ASSERT_EQ(Strip.Vertices.Size(), 6u);
        // Four subdivisions over 1000 units put the columns 250 apart. Vertices 0 and 1 are the
        // two ends of the strip's first row, and vertex 2 starts the second row at y = 1000 / 2.
        EXPECT_NEAR(Strip.Vertices[0].Origin[0], 250.0 * double(i), 1e-3);
        EXPECT_NEAR(Strip.Vertices[1].Origin[0], 250.0 * double(i + 1), 1e-3);
        EXPECT_NEAR(Strip.Vertices[2].Origin[1], 500.0, 1e-3);
        // The normals must point up, to the side from which the bulge is seen.
        EXPECT_GT(Strip.Vertices[2].Normal[2], 0.5f);
    }

    // The corners sample the centres of the lightmap's corner texels: 5 x 3 texels at (10, 20).
    const auto& First = Patch->Meshes[0].Vertices[0];
    const auto& Last  = Patch->Meshes[3].Vertices[5];
    // Half a texel is added to reach the centre: 10 + 0.5 for the first column and 10 + 4 + 0.5
    // for the last, divided by the sheet size of 256. Sampling on a texel's border instead would
    // blend in neighbouring lightmaps.
    EXPECT_FLOAT_EQ(First.LightMapCoord[0], 10.5f / 256);
    EXPECT_FLOAT_EQ(First.LightMapCoord[1], 20.5f / 256);
    EXPECT_FLOAT_EQ(Last.LightMapCoord[0], 14.5f / 256);
    EXPECT_FLOAT_EQ(Last.LightMapCoord[1], 22.5f / 256);
    EXPECT_EQ(Last.SHLMapCoord[0], Last.LightMapCoord[0]);
    EXPECT_EQ(Last.SHLMapCoord[1], Last.LightMapCoord[1]);
}

TEST_F(BezierPatchNodeTest, AnyCountBelowOneSubdividesAdaptively)
{
    const auto Vertices = [&](int32_t Horz, int32_t Vert) {
        // The patch is large and strongly curved, so that adaptive subdivision cannot happen to
        // give the same mesh as the fixed 4 x 2.
        auto Patch = MakePatch(10000, 3000, Horz, Vert);
        Patch->UpdateMeshes();
        return std::make_pair(Patch->Meshes.Size(), Patch->Meshes[0].Vertices.Size());
    };

    const auto Adaptive = Vertices(-1, -1);
    EXPECT_NE(Adaptive, Vertices(4, 2));
    // One count below 1 is enough to make both directions adaptive; the valid count of the other
    // direction is then ignored.
    EXPECT_EQ(Vertices(4, 0), Adaptive);
    EXPECT_EQ(Vertices(0, 2), Adaptive);
}

TEST_F(BezierPatchNodeTest, DrawsItsMeshesWithTheLightMapSheet)
{
    auto Patch = MakePatch(1000, 300);
    GiveLightMap(*Patch, 5, 3);
    Patch->UpdateMeshes();
    // SetSurfaceMaterial() binds a sheet only once its texture exists, so the textures have to be
    // made before the first draw.
    LMM.InitTextures(1.0f, 0, 0, 0);
    EXPECT_TRUE(Patch->DrawsOpaque());

    Patch->DrawAmbientPass(Vector3T<double>());
    ASSERT_EQ(Client.Renderer.Draws.size(), 4u);
    for (const MatSys::RecordedDrawT& Draw : Client.Renderer.Draws)
    {
        EXPECT_EQ(Draw.Material, Lit);
        EXPECT_EQ(Draw.LightMap, LMM.Textures[0]);
        EXPECT_EQ(Draw.LightDirMap, LMM.TexturesDir[0]);
    }

    // The light pass draws the same meshes with the material alone.
    Client.Renderer.Draws.clear();
    // The ambient pass has left its sheet bound. Unbinding it here makes the check below
    // meaningful: a lightmap in the recorded draw could only have been bound by the light pass
    // itself.
    Client.Renderer.SetLightMapTexture(nullptr);
    Patch->DrawLightPass(Vector3T<double>(), Vector3T<double>());
    ASSERT_EQ(Client.Renderer.Draws.size(), 4u);
    EXPECT_EQ(Client.Renderer.Draws[0].LightMap, nullptr);

    Client.Renderer.Draws.clear();
    Patch->DrawTranslucentPass(Vector3T<double>());
    ASSERT_EQ(Client.Renderer.Draws.size(), 4u);
    EXPECT_EQ(Client.Renderer.Draws[0].LightMap, LMM.Textures[0]);

    // Patches cast no stencil shadows; blended materials draw in the translucent pass.
    Client.Renderer.Draws.clear();
    Patch->DrawShadowVolumes(Vector3T<double>(0, 0, 1000), 5000.0f);
    EXPECT_TRUE(Client.Renderer.Draws.empty());
    Patch->Material = Glass;
    EXPECT_FALSE(Patch->DrawsOpaque());
}

TEST_F(BezierPatchNodeTest, DefaultLightMapHasOneWhiteTexelPerLightMapMeshVertex)
{
    // A flat 1000 x 1000 patch: edges of at most 400 make 5 x 5 lightmap mesh vertices.
    auto Patch = MakePatch(1000, 0);
    // Edges are halved until they are short enough: 1000 and 500 exceed 400, 250 does not. That
    // leaves 4 edges and 5 vertices in each direction.
    Patch->AllocDefaultLightMap();
    const LightMapInfoT& Info = Patch->LightMapInfo;
    ASSERT_EQ(Info.SizeS, 5);
    ASSERT_EQ(Info.SizeT, 5);

    for (unsigned t = 0; t < 5; t++)
        for (unsigned s = 0; s < 5; s++)
        {
            int r, g, b, a;
            LMM.Bitmaps[Info.LightMapNr]->GetPixel(Info.PosS + s, Info.PosT + t, r, g, b);
            // No channel exceeds 255, so the sum reaches 765 only when all three are full.
            EXPECT_EQ(r + g + b, 3 * 255);
            LMM.BitmapsDir[Info.LightMapNr]->GetPixel(Info.PosS + s, Info.PosT + t, r, g, b, a);
            EXPECT_EQ(std::vector<int>({ r, g, b, a }), std::vector<int>({ 128, 128, 255, 255 }));
        }

    // Without a lightmap in the material there is none.
    Patch->Material = Plain;
    Patch->AllocDefaultLightMap();
    // The patch still had its 5 x 5 lightmap from above, so the sizes must be reset and not merely
    // left alone.
    EXPECT_EQ(Patch->LightMapInfo.SizeS, 0);
    EXPECT_EQ(Patch->LightMapInfo.SizeT, 0);
}

TEST_F(BezierPatchNodeTest, LightMapMeshBeyondASheetIsRetriedCoarser)
{
    // A strip 50000 units long: edges of at most 200 need 257 columns, edges of 400 129.
    LightMapPatchSize = 100.0f;
    auto Patch = MakePatch(50000, 0);
    // With no extent in y only the length needs splitting, and the width of the mesh alone decides
    // whether it fits.
    for (unsigned long i = 0; i < 9; i++) Patch->ControlPointsXYZ[i].y = 0.0f;

    BezierPatchT<float> Mesh;
    testing::internal::CaptureStdout();
    Patch->BuildLightMapMesh(Mesh, false);
    const std::string Output = testing::internal::GetCapturedStdout();

    // 50000 / 200 is 250, which halving rounds up to 256 edges and 257 vertices, one more than a
    // sheet has texels. After doubling the limit, 125 rounds up to 128 edges, which fit.
    EXPECT_EQ(Mesh.Width, 129u);
    char Expected[128];
    std::snprintf(Expected, sizeof(Expected), "Patch %p: lightmap exceeds limits. I'll double the error metrics, then try again.\n",
                  static_cast<const void*>(Patch.get()));
    EXPECT_EQ(Output, Expected);

    // One that never fits gives up after ten tries, nine of them retries.
    LightMapPatchSize = 0.1f;
    testing::internal::CaptureStdout();
    Patch->BuildLightMapMesh(Mesh, false);
    const std::string GaveUp = testing::internal::GetCapturedStdout();
    // Edges start at 0.2 units and reach 102.4 after nine doublings. 50000 units then still need
    // 512 edges, so the tenth try fails too: nine retry messages and the final one.
    EXPECT_EQ(std::count(GaveUp.begin(), GaveUp.end(), '\n'), 10);
    EXPECT_TRUE(GaveUp.ends_with(": Failed to assign initial lightmap.\n"));
}

TEST_F(BezierPatchNodeTest, RadiosityPatchesLieOnTheSurface)
{
    auto Patch = MakePatch(1000, 0);
    Patch->AllocDefaultLightMap();
    ASSERT_EQ(Patch->LightMapInfo.SizeS, 5);

    for (const bool Radiance : { false, true })
    {
        SCOPED_TRACE(Radiance ? "traced onto the surface" : "on the mesh");
        // The clip flag selects how sample points are found. With Clip_Radiance they come from a
        // trace against the surface, otherwise straight from the mesh vertices.
        Lit->ClipFlags = Radiance ? MaterialT::Clip_Radiance : MaterialT::Clip_Players;

        ArrayT<PatchMeshT>               PatchMeshes;
        ArrayT<ArrayT<Vector3T<double>>> SampleCoords;
        Patch->BuildRadiosityPatches(PatchMeshes, SampleCoords);
        ASSERT_EQ(PatchMeshes.Size(), 1u);
        ASSERT_EQ(SampleCoords.Size(), 25u);

        const PatchMeshT& PM = PatchMeshes[0];
        EXPECT_EQ(PM.Width, 5u);
        EXPECT_EQ(PM.Height, 5u);
        EXPECT_FALSE(PM.WrapsHorz);
        EXPECT_EQ(PM.Node, Patch.get());
        EXPECT_EQ(PM.Material, Lit);

        // A traced sample is lifted 20 units above the hit, which is 1/32 in front of the surface.
        const double Lift = Radiance ? 20.0 + 1.0 / 32.0 : 0.0;

        // An inner patch stays on its vertex; a corner moves 2 units towards the middle.
        const PatchT& Inner = PM.Patches[1 + 1 * 5];
        // Patches are stored row by row, so 1 + 1 * 5 is the vertex in column 1 of row 1, one step
        // of 250 units from both edges.
        EXPECT_NEAR(Inner.Coord.x, 250.0, 1e-3);
        EXPECT_NEAR(Inner.Coord.y, 250.0, 1e-3);
        EXPECT_NEAR(Inner.Coord.z, Lift, 1e-3);
        EXPECT_NEAR(Inner.Normal.z, 1.0, 1e-6);
        EXPECT_NEAR(Inner.LightDir.z, 0.02, 1e-9);
        EXPECT_TRUE(Inner.InsideFace);
        // An inner vertex stands for one full cell of the 250-unit grid.
        EXPECT_NEAR(Inner.Area, 250.0 * 250.0, 1.0);

        const PatchT& Corner = PM.Patches[0];
        // The 2 units are measured along the diagonal, which leaves 2 / sqrt(2) = sqrt(2) on each
        // axis.
        EXPECT_NEAR(Corner.Coord.x, std::sqrt(2.0), 1e-3);
        EXPECT_NEAR(Corner.Coord.y, std::sqrt(2.0), 1e-3);
        EXPECT_NEAR(Corner.Coord.z, Lift, 1e-3);

        // Index 6 is the same patch as Inner: the sample lists run parallel to the patches, here
        // with a single sample each.
        ASSERT_EQ(SampleCoords[6].Size(), 1u);
        EXPECT_EQ(SampleCoords[6][0], Inner.Coord);
    }
}

TEST_F(BezierPatchNodeTest, StoredPatchesBecomeTexels)
{
    auto Patch = MakePatch(1000, 0);
    Patch->AllocDefaultLightMap();

    ArrayT<PatchMeshT>               PatchMeshes;
    ArrayT<ArrayT<Vector3T<double>>> SampleCoords;
    Patch->BuildRadiosityPatches(PatchMeshes, SampleCoords);
    ASSERT_EQ(PatchMeshes.Size(), 1u);

    PatchMeshT& PM = PatchMeshes[0];
    // The channels cover the three cases of the conversion: 10.5 + 0.49 is cut to 10, 200.51 is
    // rounded up to 201, and 300 is clamped to 255.
    PM.Patches[0].Colour   = Vector3T<double>(10.5, 200.51, 300);   // light from straight above
    PM.Patches[1].LightDir = Vector3T<double>(1, 0, 0);             // grazing light, turned up to 80 degrees
    Patch->StoreRadiosityPatches(PM);

    const LightMapInfoT& Info = Patch->LightMapInfo;
    int r, g, b, a;
    LMM.Bitmaps[Info.LightMapNr]->GetPixel(Info.PosS, Info.PosT, r, g, b);
    EXPECT_EQ(std::vector<int>({ r, g, b }), std::vector<int>({ 10, 201, 255 }));

    LMM.BitmapsDir[Info.LightMapNr]->GetPixel(Info.PosS, Info.PosT, r, g, b, a);
    // A direction of z = 1 maps to 255 in blue, and a cosine of 1 gives the full alpha.
    EXPECT_EQ(b, 255);
    EXPECT_EQ(a, 255);

    LMM.BitmapsDir[Info.LightMapNr]->GetPixel(Info.PosS + 1, Info.PosT, r, g, b, a);
    // The angle is 80 degrees in radians. Its cosine of about 0.1736 times 255 is 44.28, cut to
    // 44. Left at 90 degrees, the light would have given the minimum alpha of 1.
    EXPECT_EQ(a, int(255 * std::cos(1.3962634017777777)));
}
