/*
 * Builds one textured square with patterned texels and takes it through the work of a face node:
 * writing and reading its record, building its mesh, drawing, shadow volumes, colour lookup and
 * radiosity patches. The fixture sets the global patch size and band count before any sheet
 * exists. MakeFace then allocates places in the managers it is given, so sheet numbers and
 * positions depend on the order of calls within a test. Round trips read into fresh managers,
 * while the drawing tests call InitDrawing first and then look at the draws recorded by the
 * renderer in Client.
 */
#include "SceneGraph/FaceNode.hpp"
#include "SceneGraph/LightMapMan.hpp"
#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/NodeFactory.hpp"
#include "SceneGraph/SHLMapMan.hpp"
#include "SceneGraph/SerializationPool.hpp"
#include "SceneGraph/Stream.hpp"

#include "CapturedRead.hpp"
#include "SceneGraphTestSupport.hpp"
#include "StreamBytes.hpp"

#include "Core/Bitmap/Bitmap.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace zn::SceneGraph;
using namespace zn::SceneGraph::Testing;

namespace
{
    // A 100 x 100 square in the plane z = 0, seen from above, with 50 units per lightmap texel:
    // its lightmap is 4 x 4 texels (2 inside, a border of 1 on every side).
    class FaceNodeTest : public testing::Test
    {
    protected:
        FaceNodeTest()
        {
            // Both globals have to be set before MakeFace runs: SHL sheets take their size from
            // SHLBands when they are opened, and the expected lightmap coordinates and patch sizes
            // rest on the 50.
            LightMapPatchSize = 50.0f;
            SHLBands          = 2;
            Lit      = Client.Materials.Add("Walls/Lit", "diffusemap Textures/wall.png lightmap $lightmap");
            Glass    = Client.Materials.Add("Walls/Glass", "lightmap $lightmap blendFunc src_alpha one_minus_src_alpha");
        }

        // The square with a lightmap and an SHL map of the given sizes and patterned texels.
        std::unique_ptr<FaceNodeT> MakeFace(LightMapManT& LMM, SHLMapManT& SMM, unsigned short LmS = 4, unsigned short LmT = 4,
                                            unsigned short ShlS = 2, unsigned short ShlT = 1)
        {
            auto Face = std::make_unique<FaceNodeT>(LMM, SMM);
            Face->Polygon.Plane = Plane3T<double>(Vector3T<double>(0, 0, 1), 0.0);
            for (const auto& V : Square) Face->Polygon.Vertices.PushBack(V);
            Face->Material        = Lit;
            // The axis lengths 2 and 4 are deliberately not 1: a texture coordinate is the dot
            // product divided by the squared length, so a missing division shows up in the mesh
            // test.
            Face->TexInfo.U       = Vector3T<float>(2, 0, 0);
            Face->TexInfo.V       = Vector3T<float>(0, 4, 0);
            Face->TexInfo.OffsetU = 0.25f;
            Face->TexInfo.OffsetV = 0.5f;

            unsigned long Nr, S, T;
            EXPECT_TRUE(LMM.Allocate(LmS, LmT, Nr, S, T));
            // A request of width 0 made before any sheet exists yields the number ~0ul, which this
            // cast turns into 65535.
            Face->LightMapInfo = { static_cast<unsigned short>(Nr), static_cast<unsigned short>(S), static_cast<unsigned short>(T), LmS, LmT };
            // With a width or height of 0 the inner body never runs, so Bitmaps is not indexed
            // with a number that has no sheet.
            for (unsigned t = 0; t < LmT; t++)
                for (unsigned s = 0; s < LmS; s++)
                {
                    // Each texel encodes its own place: (3, 2) gets the colour (30, 20, 7) and the
                    // direction (1, 3, 2, 200), so a shifted or transposed read is noticed.
                    LMM.Bitmaps[Nr]->SetPixel(S + s, T + t, int(s * 10), int(t * 10), 7);
                    LMM.BitmapsDir[Nr]->SetPixel(S + s, T + t, 1, int(s), int(t), 200);
                }

            EXPECT_TRUE(SMM.Allocate(ShlS, ShlT, Nr, S, T));
            Face->SHLMapInfo = { static_cast<unsigned short>(Nr), static_cast<unsigned short>(S), static_cast<unsigned short>(T), ShlS, ShlT };
            if (Nr >= SMM.SHLMaps.Size()) Nr = 0;   // a request of width 0 may precede every sheet
            // The whole sheet is filled, not just the face's part. SHLRepresentativesCount decides
            // which of Coeffs and Indices has elements, so one of these two loops finds nothing to
            // do.
            for (unsigned long i = 0; Nr < SMM.SHLMaps.Size() && i < SMM.SHLMaps[Nr]->Coeffs.Size(); i++) SMM.SHLMaps[Nr]->Coeffs[i] = float(i % 7) + 0.5f;
            for (unsigned long i = 0; Nr < SMM.SHLMaps.Size() && i < SMM.SHLMaps[Nr]->Indices.Size(); i++) SMM.SHLMaps[Nr]->Indices[i] = static_cast<unsigned short>(i % 5);

            for (unsigned long i = 0; i < 4; i++) Face->DrawIndices.PushBack(i);
            return Face;
        }

        static std::string Written(const GenericNodeT& Node) { return WriteNode(Node); }

        const ArrayT<Vector3T<double>>& DrawVertices()
        {
            // The size check keeps a second call from appending the four corners again;
            // DrawsInEachPass calls this twice.
            if (Vertices.Size() == 0) for (const auto& V : Square) Vertices.PushBack(V);
            return Vertices;
        }

        // Clockwise when seen from above, the side the normal (0, 0, 1) points to; the mesh test
        // expects the matching winding CW.
        const std::vector<Vector3T<double>> Square = { { 0, 0, 0 }, { 0, 100, 0 }, { 100, 100, 0 }, { 100, 0, 0 } };
        ArrayT<Vector3T<double>> Vertices;
        // Declared before LMM and SMM and therefore destroyed after them, so the materials and the
        // renderer outlive both managers.
        ClientScopeT Client;
        MaterialT*   Lit   = nullptr;
        MaterialT*   Glass = nullptr;
        LightMapManT LMM;
        SHLMapManT   SMM;
    };
}

// Writes a face, reads it back and writes the result again. The byte comparison covers what the
// single field checks leave out, and the cases add empty maps and both SHL layouts.
TEST_F(FaceNodeTest, RecordsReadBackAsWritten)
{
    struct CaseT { const char* Name; uint32_t Representatives; unsigned short LmS, LmT, ShlS, ShlT; };
    const CaseT Cases[] =
    {
        { "coefficients",             0, 4, 4, 2, 1 },
        { "representative indices",   3, 4, 4, 2, 1 },
        { "no lightmap, no SHL map",  0, 0, 0, 0, 0 },
        { "lightmap without rows",    0, 5, 0, 0, 3 },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // Must precede MakeFace, because the sheets opened there hold either coefficients or
        // indices according to this count. The reader depends on the same value.
        SHLRepresentativesCount = C.Representatives;

        LightMapManT WriteLMM;
        SHLMapManT   WriteSMM;
        const auto   Face  = MakeFace(WriteLMM, WriteSMM, C.LmS, C.LmT, C.ShlS, C.ShlT);
        const std::string Bytes = Written(*Face);
        // The length 5 includes the terminating zero of the type name, which is part of the
        // record.
        EXPECT_EQ(Bytes.substr(0, 5), std::string("Face", 5));

        LightMapManT ReadLMM;
        SHLMapManT   ReadSMM;
        CapturedReadT R = ReadNodeRecordCaptured(Bytes, ReadLMM, ReadSMM);
        ASSERT_NE(R.Node, nullptr) << R.Output;
        const auto* Read = dynamic_cast<const FaceNodeT*>(R.Node.get());
        ASSERT_NE(Read, nullptr);

        EXPECT_EQ(Read->Polygon.Vertices.Size(), 4u);
        EXPECT_EQ(Read->Polygon.Vertices[2], Square[2]);
        EXPECT_EQ(Read->Polygon.Plane.Normal, Face->Polygon.Plane.Normal);
        EXPECT_EQ(Read->Material, Lit);
        EXPECT_EQ(Read->TexInfo.V, Face->TexInfo.V);
        EXPECT_EQ(Read->TexInfo.OffsetV, 0.5f);
        EXPECT_EQ(Read->LightMapInfo.SizeS, C.LmS);
        EXPECT_EQ(Read->SHLMapInfo.SizeT, C.ShlT);
        EXPECT_EQ(Read->DrawIndices.Size(), 4u);
        // The record stores the sizes of the lightmap but not its sheet or position, so the reader
        // can allocate a place of its own and still give back the same bytes.
        EXPECT_EQ(Written(*Read), Bytes);   // texels included: they come back from the new sheets

        if (C.LmS && C.LmT)
        {
            int r, g, b, a;
            // Texel (3, 2) of the face, counted from the place the reader allocated; MakeFace gave
            // it the direction (1, 3, 2, 200).
            ReadLMM.BitmapsDir[Read->LightMapInfo.LightMapNr]->GetPixel(Read->LightMapInfo.PosS + 3, Read->LightMapInfo.PosT + 2, r, g, b, a);
            EXPECT_EQ((std::vector<int>{ r, g, b, a }), (std::vector<int>{ 1, 3, 2, 200 }));
        }
        // A 5 x 0 lightmap has no texels either, yet its width is not 0, so the request still
        // opens a sheet.
        if (C.LmS == 0 || C.LmT == 0)
        {
            EXPECT_EQ(ReadLMM.Bitmaps.Size(), C.LmS == 0 ? 0u : 1u);   // width 0 opens no sheet
        }
    }
}

// These failures yield a null node and one printed line instead of an exception, unlike records
// that end too early. Each case changes a good record at one known offset.
TEST_F(FaceNodeTest, ReadFailuresSayWhy)
{
    const std::string Good = Written(*MakeFace(LMM, SMM));

    // Offsets of the fields in the square's record: type 5, normal 28, distance 8, count 4, four
    // vertices 4 + 24 + 3 x 28 (the first new, then new ones too), material index and name.
    const std::size_t MaterialAt = 5 + 28 + 8 + 4 + 4 * 28;
    // MaterialAt is 157. The index (4), the name with its zero (9 + 1), two axes of 4 + 12 bytes
    // and two offsets of 4 bytes bring this to 211. A change of the record layout must be followed
    // here.
    const std::size_t LightMapAt = MaterialAt + 4 + std::string("Walls/Lit").size() + 1 + 2 * 16 + 8;

    struct CaseT { const char* Name; std::string Bytes; const char* Output; };
    std::string UnknownMaterial = Good;
    // The new name has nine characters like the old one, so no later offset moves; the 4 skips the
    // material index.
    UnknownMaterial.replace(MaterialAt + 4, 9, "Walls/Odd");
    // Sizes are stored low byte first: { 1, 1 } is 1 + 256 = 257, one more than a sheet holds. As
    // no texels follow, the expected message also shows that the size is refused before texels are
    // read.
    std::string WideLightMap = Good.substr(0, LightMapAt) + Bytes({ 1, 1, 1, 0 });   // 257 x 1, no texels
    std::string TallLightMap = Good.substr(0, LightMapAt) + Bytes({ 1, 0, 1, 1 });   // 1 x 257
    // An empty lightmap has no texels, so the SHL map's sizes come directly after its four bytes.
    std::string TallSHLMap   = Good.substr(0, LightMapAt) + Bytes({ 0, 0, 0, 0 }) + Bytes({ 1, 0, 1, 1 });

    const CaseT Cases[] =
    {
        { "unknown material",     UnknownMaterial, "Material Walls/Odd not found!\n" },
        { "lightmap too wide",    WideLightMap,    "Could not allocate LightMap.\n" },
        { "lightmap too tall",    TallLightMap,    "Could not allocate LightMap.\n" },
        { "SHL map too tall",     TallSHLMap,      "Could not allocate SHLMap.\n" },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        LightMapManT ReadLMM;
        SHLMapManT   ReadSMM;
        const CapturedReadT R = ReadNodeRecordCaptured(C.Bytes, ReadLMM, ReadSMM);
        EXPECT_EQ(R.Node, nullptr);
        EXPECT_EQ(R.Output, C.Output);
    }
}

// Cuts the record at every length from just after the type name, 5 bytes, up to one byte less than
// the whole. The repeated captures work because ReadNodeRecordCaptured ends its capture before it
// passes the exception on.
TEST_F(FaceNodeTest, ARecordCutShortNeverReadsAFace)
{
    const std::string Good = Written(*MakeFace(LMM, SMM));
    for (std::size_t Length = 5; Length < Good.size(); Length++)
    {
        SCOPED_TRACE(Length);
        LightMapManT ReadLMM;
        SHLMapManT   ReadSMM;
        EXPECT_THROW(ReadNodeRecordCaptured(Good.substr(0, Length), ReadLMM, ReadSMM), LoadErrorT);
    }

    // Counts beyond the data fail before anything is allocated for them.
    std::string HugeCount = Good;
    // The vertex count lies at 5 + 28 + 8 = 41. The new value is 2^30, which at 24 bytes a vertex
    // would ask for 24 GiB.
    HugeCount.replace(5 + 28 + 8, 4, UInt32Bytes(0x40000000));
    LightMapManT ReadLMM;
    SHLMapManT   ReadSMM;
    EXPECT_THROW(ReadNodeRecordCaptured(HugeCount, ReadLMM, ReadSMM), LoadErrorT);
}

// A face is opaque when the material replaces what lies behind it, factors one and zero, which is
// also the result without a blendFunc. The pair "one one" shows that the source factor alone does
// not decide.
TEST_F(FaceNodeTest, OpaqueByTheBlendFunction)
{
    struct CaseT { const char* Body; bool Opaque; };
    const CaseT Cases[] =
    {
        { "",                                        true },
        { "blendFunc one zero",                      true },
        { "blendFunc src_alpha one_minus_src_alpha", false },
        { "blendFunc one one",                       false },
        { "blendFunc zero one",                      false },
    };
    // No polygon and no InitDrawing are needed, as the answer depends on the material.
    FaceNodeT Face(LMM, SMM);
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Body);
        Face.Material = Client.Materials.Add("Blend", C.Body);
        EXPECT_EQ(Face.DrawsOpaque(), C.Opaque);
    }
}

TEST_F(FaceNodeTest, InitDrawingBuildsTheRenderMesh)
{
    auto Face = MakeFace(LMM, SMM, 4, 4);
    // Changed after allocation and before InitDrawing, which adds it to the lightmap coordinates.
    // The texels stay where they were, but nothing here reads them.
    Face->LightMapInfo.PosS = 10;   // as if it lay further into its sheet
    Face->InitDrawing(DrawVertices());

    const MatSys::MeshT& Mesh = Face->Mesh;
    EXPECT_EQ(Mesh.Type, MatSys::MeshT::TriangleFan);
    EXPECT_EQ(Mesh.Winding, MatSys::MeshT::CW);
    ASSERT_EQ(Mesh.Vertices.Size(), 4u);

    // The corner farthest from the origin, where axes, offsets and patch size all contribute.
    // Vertex 0 at the origin leaves just the offsets: 0.25 for the texture, border 1 plus position
    // 10 for the lightmap.
    const MatSys::MeshT::VertexT& V = Mesh.Vertices[2];   // (100, 100, 0)
    EXPECT_EQ(V.Origin[0], 100.0);
    EXPECT_EQ(V.Origin[3], 1.0);
    // s = 100 * 2 / 4 + 0.25 = 50.25, less floor(0.25) = 0; t = 100 * 4 / 16 + 0.5 = 25.5, less 0.
    EXPECT_FLOAT_EQ(V.TextureCoord[0], 50.25f);
    EXPECT_FLOAT_EQ(V.TextureCoord[1], 25.5f);
    EXPECT_FLOAT_EQ(Mesh.Vertices[0].TextureCoord[0], 0.25f);
    // (100 / 50 + 1 + 10) / 256 and (100 / 50 + 1) / 256.
    EXPECT_FLOAT_EQ(V.LightMapCoord[0], 13.0f / 256.0f);
    EXPECT_FLOAT_EQ(V.LightMapCoord[1], 3.0f / 256.0f);
    EXPECT_FLOAT_EQ(Mesh.Vertices[0].LightMapCoord[0], 11.0f / 256.0f);
    EXPECT_EQ(V.Normal[2], 1.0f);
    // Tangent and bitangent follow the texture axes (2, 0, 0) and (0, 4, 0), brought to unit
    // length.
    EXPECT_EQ(V.Tangent[0], 1.0f);
    EXPECT_EQ(V.Bitangent[1], 1.0f);
    EXPECT_EQ(V.Color[3], 1.0f);

    EXPECT_EQ(Face->GetBounds().Min, Vector3T<double>(0, 0, 0));
    EXPECT_EQ(Face->GetBounds().Max, Vector3T<double>(100, 100, 0));
    // Adding a material does not register it: Glass was added by the fixture too, but the list
    // holds the face's material alone.
    ASSERT_EQ(Client.Renderer.RegisteredMaterials.size(), 1u);
    EXPECT_EQ(Client.Renderer.RegisteredMaterials[0], Lit);
}

TEST_F(FaceNodeTest, DrawsInEachPass)
{
    // The order matters: made after Plain, this face would be given sheet number 0, which exists,
    // instead of 65535.
    auto NoMap = MakeFace(LMM, SMM, 0, 0);   // before any sheet: its sheet number matches none
    auto Plain = MakeFace(LMM, SMM, 4, 4);
    Plain->InitDrawing(DrawVertices());
    NoMap->InitDrawing(DrawVertices());
    // Texture pointers stay null until this call, so it must come after the allocations and before
    // the first draw.
    LMM.InitTextures(1.0f, 0, 0, 0);
    const MatSys::TextureMapI* const Sheet    = LMM.Textures[0];
    const MatSys::TextureMapI* const SheetDir = LMM.TexturesDir[0];

    const Vector3T<double> Eye(50, 50, 100);
    Plain->DrawAmbientPass(Eye);
    Plain->DrawTranslucentPass(Eye);
    // Clears what Plain left set. Otherwise its sheet would still be in place for the next draw,
    // and a face that sets no texture could not be told from one that does.
    Client.Renderer.SetLightMapTexture(nullptr);
    Client.Renderer.SetLightDirMapTexture(nullptr);
    NoMap->DrawAmbientPass(Eye);
    Plain->DrawLightPass(Eye, Vector3T<double>(0, 0, 50));

    const auto& Draws = Client.Renderer.Draws;
    ASSERT_EQ(Draws.size(), 4u);
    for (const auto& Draw : Draws)
    {
        EXPECT_EQ(Draw.Material, Lit);
        EXPECT_EQ(Draw.Mesh.Vertices.Size(), 4u);
    }
    EXPECT_EQ(Draws[0].LightMap, Sheet);
    EXPECT_EQ(Draws[0].LightDirMap, SheetDir);
    EXPECT_EQ(Draws[1].LightMap, Sheet);
    EXPECT_EQ(Draws[2].LightMap, nullptr);   // a face without lightmap sets no texture
    EXPECT_EQ(Draws[2].LightDirMap, nullptr);
}

TEST_F(FaceNodeTest, ShadowVolumesExtrudeAwayFromTheLight)
{
    auto Face = MakeFace(LMM, SMM);
    // Polygon keeps its four corners, so the caps of three vertices below show that the volume
    // follows the draw indices.
    Face->DrawIndices.DeleteBack();   // a triangle
    Face->InitDrawing(DrawVertices());

    const Vector3T<double> Light(10, 20, 30);
    // The 1000 does not appear in the expected coordinates: the far points have w 0 and hold the
    // plain difference from vertex to light.
    Face->DrawShadowVolumes(Light, 1000.0f);

    const auto& Draws = Client.Renderer.Draws;
    ASSERT_EQ(Draws.size(), 3u);
    const MatSys::MeshT& Sides = Draws[0].Mesh;
    const MatSys::MeshT& Near  = Draws[1].Mesh;
    const MatSys::MeshT& Far   = Draws[2].Mesh;

    EXPECT_EQ(Sides.Type, MatSys::MeshT::QuadStrip);
    // Two vertices for each of the three corners, and two more that repeat corner 0 to close the
    // strip.
    ASSERT_EQ(Sides.Vertices.Size(), 8u);
    EXPECT_EQ(Near.Type, MatSys::MeshT::TriangleFan);
    EXPECT_EQ(Far.Type, MatSys::MeshT::TriangleFan);
    for (const MatSys::MeshT* M : { &Sides, &Near, &Far }) EXPECT_EQ(M->Winding, MatSys::MeshT::CCW);

    // Sides: at infinity (vertex - light, w 0), then on the face (w 1), closed by vertex 0 again.
    EXPECT_EQ(Sides.Vertices[0].Origin[0], -10.0);
    EXPECT_EQ(Sides.Vertices[0].Origin[3], 0.0);
    // Entries 2 and 3 belong to corner 1, (0, 100, 0): first (-10, 80, -30, 0), then the corner
    // itself with w 1.
    EXPECT_EQ(Sides.Vertices[3].Origin[1], 100.0);
    EXPECT_EQ(Sides.Vertices[3].Origin[3], 1.0);
    EXPECT_EQ(Sides.Vertices[6].Origin[2], -30.0);
    EXPECT_EQ(Sides.Vertices[7].Origin[0], 0.0);

    ASSERT_EQ(Near.Vertices.Size(), 3u);
    // The corners run clockwise from above, so listing them backwards suits the winding CCW.
    EXPECT_EQ(Near.Vertices[0].Origin[0], 100.0);   // reverse order: (100, 100, 0) first
    EXPECT_EQ(Near.Vertices[2].Origin[1], 0.0);
    ASSERT_EQ(Far.Vertices.Size(), 3u);
    // Corner 1 less the light: 100 - 20 = 80.
    EXPECT_EQ(Far.Vertices[1].Origin[1], 80.0);
    EXPECT_EQ(Far.Vertices[1].Origin[3], 0.0);

    FaceNodeT Empty(LMM, SMM);   // no vertices: no volume
    Empty.Material = Lit;
    Empty.DrawShadowVolumes(Light, 1000.0f);
    // Draws is a reference to the renderer's list, so an extra draw by Empty would be counted
    // here.
    EXPECT_EQ(Draws.size(), 3u);
}

TEST_F(FaceNodeTest, LightMapColourNearAPoint)
{
    auto Face = MakeFace(LMM, SMM);
    // This face made the first request to LMM and so lies at the origin of sheet 0; no PosS or
    // PosT has to be added.
    LMM.Bitmaps[0]->SetPixel(2, 2, 255, 0, 51);   // the texel of (25, 25)

    struct CaseT { const char* Name; Vector3T<double> Point; bool Found; };
    // The limits differ by direction: up to 0.5 in front of the plane and 0.1 beyond an edge, both
    // inclusive, while 300 units behind still counts as near.
    const CaseT Cases[] =
    {
        { "on the face",             { 25, 25, 0 },      true },
        { "0.5 in front",            { 25, 25, 0.5 },    true },
        { "0.51 in front",           { 25, 25, 0.51 },   false },
        { "far behind",              { 25, 25, -300 },   true },
        { "0.1 outside an edge",     { -0.1, 25, 0 },    true },
        { "0.11 outside an edge",    { -0.11, 25, 0 },   false },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        float Colour[3] = { -1, -1, -1 };
        EXPECT_EQ(Face->GetLightMapColourNear(C.Point, Colour), C.Found);
        // The accepted point outside the edge falls on another texel, which still has MakeFace's
        // pattern, so its colour is not compared.
        if (C.Found && C.Point.x == 25)
        {
            EXPECT_FLOAT_EQ(Colour[0], 1.0f);
            // Channels are scaled to 0 .. 1: 51 / 255 = 0.2.
            EXPECT_FLOAT_EQ(Colour[2], 0.2f);
        }
    }

    float Colour[3];
    // The point is on the face and the lightmap is still allocated; the material without $lightmap
    // is what makes the lookup fail.
    Face->Material = Client.Materials.Add("Unlit", "diffusemap Textures/wall.png");
    EXPECT_FALSE(Face->GetLightMapColourNear(Vector3T<double>(25, 25, 0), Colour));
}

TEST_F(FaceNodeTest, DefaultLightMapAndRadiosityPatches)
{
    auto Face = MakeFace(LMM, SMM, 0, 0);
    // Replaces the 0 x 0 place with one computed from the polygon: 100 / 50 = 2 texels plus a
    // border on both sides gives 4.
    Face->AllocDefaultLightMap();
    ASSERT_EQ(Face->LightMapInfo.SizeS, 4u);
    ASSERT_EQ(Face->LightMapInfo.SizeT, 4u);
    int r, g, b, a;
    LMM.Bitmaps[Face->LightMapInfo.LightMapNr]->GetPixel(Face->LightMapInfo.PosS + 3, Face->LightMapInfo.PosT + 3, r, g, b);
    EXPECT_EQ((std::vector<int>{ r, g, b }), (std::vector<int>{ 255, 255, 255 }));
    LMM.BitmapsDir[Face->LightMapInfo.LightMapNr]->GetPixel(Face->LightMapInfo.PosS, Face->LightMapInfo.PosT, r, g, b, a);
    EXPECT_EQ((std::vector<int>{ r, g, b, a }), (std::vector<int>{ 128, 128, 255, 255 }));

    ArrayT<PatchMeshT> Meshes;
    ArrayT<ArrayT<Vector3T<double>>> Samples;
    // Samples runs parallel to the patches, with one list for each of the 16, empty where a patch
    // lies off the face.
    Face->BuildRadiosityPatches(Meshes, Samples);
    ASSERT_EQ(Meshes.Size(), 1u);
    const PatchMeshT& PM = Meshes[0];
    EXPECT_EQ(PM.Width, 4u);
    EXPECT_EQ(PM.Node, Face.get());
    EXPECT_EQ(PM.Material, Lit);
    ASSERT_EQ(PM.Patches.Size(), 16u);
    ASSERT_EQ(Samples.Size(), 16u);

    // Patch (j, i) covers [(j - 1) 50, j 50] x [(i - 1) 50, i 50]: only (1, 1) .. (2, 2) lie on the face.
    for (unsigned i = 0; i < 4; i++)
        for (unsigned j = 0; j < 4; j++)
        {
            SCOPED_TRACE(testing::Message() << "patch " << j << ", " << i);
            const bool Inside = j >= 1 && j <= 2 && i >= 1 && i <= 2;
            const PatchT& P = PM.Patches[j + i * 4];
            EXPECT_EQ(P.InsideFace, Inside);
            EXPECT_EQ(Samples[j + i * 4].Size(), Inside ? 13u : 0u);   // three per corner and the centre
            if (!Inside) continue;
            EXPECT_DOUBLE_EQ(P.Area, 2500.0);
            // Patch centres: j = 1 gives 25 and j = 2 gives 75. The centre is also raised by 0.1
            // along the normal, off the plane.
            EXPECT_DOUBLE_EQ(P.Coord.x, (j - 0.5) * 50.0);
            EXPECT_DOUBLE_EQ(P.Coord.z, 0.1);
        }

    // A copy, as PM is const. It hides the fixture's material of the same name from here on.
    PatchMeshT Lit = PM;
    // Index 5 is patch (1, 1), since 1 + 1 * 4 = 5. Storing rounds and clamps to a byte: 100.6
    // becomes 101, 300 becomes 255 and -4 becomes 0.
    Lit.Patches[5].Colour   = Vector3T<double>(100.6, 300, -4);
    Lit.Patches[5].LightDir = Vector3T<double>(0, 0, 1);
    Face->StoreRadiosityPatches(Lit);
    LMM.Bitmaps[Face->LightMapInfo.LightMapNr]->GetPixel(Face->LightMapInfo.PosS + 1, Face->LightMapInfo.PosT + 1, r, g, b);
    EXPECT_EQ((std::vector<int>{ r, g, b }), (std::vector<int>{ 101, 255, 0 }));
    LMM.BitmapsDir[Face->LightMapInfo.LightMapNr]->GetPixel(Face->LightMapInfo.PosS + 1, Face->LightMapInfo.PosT + 1, r, g, b, a);
    // The default direction was (128, 128, 255), so the 127s prove that the patch's direction was
    // written.
    EXPECT_EQ((std::vector<int>{ r, g, b, a }), (std::vector<int>{ 127, 127, 255, 255 }));
}
