/*
 * Checks the LWO model loader from the bytes of a file to meshes, console warnings and draw calls.
 * A test fills an ObjectT, often by changing a field of Quad(), Write() turns it into the bytes of
 * an LWO2 file, and the fixture's Load() stores and loads that file. Expectations are then made on
 * the meshes, the text in the console buffer and the draws that the renderer recorded. The model
 * keeps texture coordinates as 1 - v, so the expected v values are flipped against those in the
 * ObjectT.
 */
#include "LwoFiles.hpp"
#include "ModelFiles.hpp"

#include "Models/ModelLwo.hpp"

#include <array>
#include <set>
#include <tuple>
#include <vector>

namespace
{
    using PassT = MatSys::RendererI::RenderPassT;

    // Points, polygons of one type with their surface tags (indices into Tags), and the
    // texture coordinates: per point (VMAP) and per polygon corner (VMAD: point, polygon, u, v).
    struct ObjectT
    {
        std::vector<std::string>               Tags = { "Models/Skin" };
        std::vector<std::array<float, 3>>      Points;
        std::vector<std::vector<int>>          Polygons;
        std::vector<int>                       PolygonTags;   // missing: tag 0
        // Must have four characters, since Id() copies exactly four bytes from the pointer.
        const char*                            Type = "FACE";
        std::vector<std::array<float, 2>>      PointUVs;      // empty: no "VMAP"
        std::vector<std::tuple<int, int, float, float>> CornerUVs;
    };

    // Writes the chunks in an order that their references need: "VMAD" names polygons and so
    // follows "POLS", and "PTAG" numbers the polygons of the "POLS" before it. An empty list of
    // coordinates leaves out its chunk.
    std::string Write(const ObjectT& O, const LwoBytesT& More = LwoBytesT())
    {
        LwoBytesT Tags, Pnts, Pols, Ptag;
        for (const std::string& T : O.Tags) Tags.S0(T);
        for (const auto& P : O.Points) Pnts.F3(P[0], P[1], P[2]);
        Pols.Id(O.Type);
        for (const auto& Pol : O.Polygons)
        {
            Pols.U2(uint32_t(Pol.size()));
            for (const int v : Pol) Pols.VX(uint32_t(v));
        }
        Ptag.Id("SURF");
        // A short PolygonTags is filled up with 0: three polygons and the list { 0, 1 } give the
        // tags 0, 1, 0.
        for (std::size_t p = 0; p < O.Polygons.size(); p++) Ptag.VX(uint32_t(p)).VX(uint32_t(p < O.PolygonTags.size() ? O.PolygonTags[p] : 0));

        LwoBytesT File;
        File.Chunk("TAGS", Tags).Chunk("LAYR", LwoBytesT().U2(0).U2(0).F3(0, 0, 0).S0("layer")).Chunk("PNTS", Pnts);
        if (!O.PointUVs.empty())
        {
            LwoBytesT VMap;
            VMap.Id("TXUV").U2(2).S0("uv");
            for (std::size_t i = 0; i < O.PointUVs.size(); i++) VMap.VX(uint32_t(i)).F4(O.PointUVs[i][0]).F4(O.PointUVs[i][1]);
            File.Chunk("VMAP", VMap);
        }
        File.Chunk("POLS", Pols).Chunk("PTAG", Ptag);
        if (!O.CornerUVs.empty())
        {
            LwoBytesT VMad;
            VMad.Id("TXUV").U2(2).S0("seams");
            for (const auto& [Point, Pol, u, v] : O.CornerUVs) VMad.VX(uint32_t(Point)).VX(uint32_t(Pol)).F4(u).F4(v);
            File.Chunk("VMAD", VMad);
        }
        // More comes after the object's own maps and polygons, so a test can append a second
        // "POLS" with its "PTAG", or maps that are read later than the one from PointUVs.
        File.Raw(More.Data);
        for (const std::string& T : O.Tags) File.Chunk("SURF", LwoBytesT().S0(T).S0(""));
        return File.Form();
    }

    // A unit quad in the xy plane with one texture coordinate per point.
    ObjectT Quad()
    {
        ObjectT O;
        O.Points   = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
        O.Polygons = { { 0, 1, 2, 3 } };
        // Point 3 has v 0.25 where a regular mapping would have 1, so the two triangles of the
        // quad get different tangents.
        O.PointUVs = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 0.25f } };
        return O;
    }
}

class LwoModelTest : public ModelEnvTest
{
protected:
    LwoModelTest()
    {
        AddMaterials("Lwo.zmat", "Models/Skin { diffusemap a.png }\nModels/Metal { diffusemap a.png }\n");
    }

    std::unique_ptr<ModelLwoT> Load(const ObjectT& O, const LwoBytesT& More = LwoBytesT())
    {
        // ::Write is the function above that makes the bytes; without the qualifier the name would
        // find the fixture's Write(), which puts them in a file.
        return LoadAs<ModelLwoT>(ModelFilesTest::Write("Object.lwo", ::Write(O, More)));
    }

    std::string Warnings() const { return Console.GetBuffer(); }
};

TEST_F(LwoModelTest, QuadBecomesTwoFanTrianglesOfOneJoint)
{
    const auto Model = Load(Quad());
    ASSERT_TRUE(Model) << Warnings();

    ASSERT_EQ(Model->GetJoints().Size(), 1u);
    EXPECT_EQ(Model->GetJoints()[0].Name, "root");
    EXPECT_EQ(Model->GetJoints()[0].Parent, -1);
    EXPECT_EQ(Model->GetNrOfSequences(), 0);

    ASSERT_EQ(Model->GetMeshes().Size(), 1u);
    const ModelMd5T::MeshT& Mesh = Model->GetMeshes()[0];
    EXPECT_EQ(Mesh.Material, Materials.GetMaterial("Models/Skin"));
    EXPECT_EQ(Mesh.Weights.Size(), 4u);
    ASSERT_EQ(Mesh.Vertices.Size(), 4u);
    // With one weight per point, FirstWeightIdx is the point's index in the file. The test of
    // corner coordinates relies on this to find the point of a vertex.
    EXPECT_EQ(Mesh.Vertices[3].FirstWeightIdx, 3);
    EXPECT_EQ(Mesh.Vertices[3].v, 0.75f);   // 1 - v
    ASSERT_EQ(Mesh.Triangles.Size(), 2u);
    // The fan starts at corner 0 and turns the winding of the file around: corners 0, 1, 2 become
    // 0, 2, 1, and corners 0, 2, 3 become 0, 3, 2.
    const int Expected[2][3] = { { 0, 2, 1 }, { 0, 3, 2 } };
    for (int t = 0; t < 2; t++)
        for (int k = 0; k < 3; k++) EXPECT_EQ(Mesh.Triangles[t].VertexIdx[k], Expected[t][k]) << t << " " << k;
    EXPECT_EQ(Mesh.Triangles[0].NeighbIdx[0], 1);   // across the diagonal

    // The tangent space made here is drawn as it is, with the bind pose.
    Renderer.SetCurrentRenderPass(MatSys::RendererI::Ambient);
    Model->Draw(3, 1.0f, 0.0f, nullptr);
    ASSERT_EQ(Renderer.Draws.size(), 1u);
    const MatSys::MeshT::VertexT& V = Renderer.Draws[0].Mesh.Vertices[1];   // triangle 0, corner 1: point 2
    ExpectNear(Origin(V), Vector3T<double>(1, 1, 0), "position");
    EXPECT_NEAR(std::fabs(V.Normal[2]), 1.0f, 1e-6f);   // the object's own normal
    ExpectNear(Vector3T<double>(V.Bitangent[0], V.Bitangent[1], V.Bitangent[2]), Vector3T<double>(0, -1, 0), "bitangent against the stored v");
    // Triangle 0 has the tangent (1, 0, 0). In triangle 1 the stored v falls by 1 from point 0 to
    // point 2 and by 0.25 to point 3, which gives the direction (1, -3, 0), or (0.3162, -0.9487,
    // 0) at unit length. The sum (1.3162, -0.9487, 0) at unit length is (0.8112, -0.5847, 0).
    ExpectNear(Vector3T<double>(V.Tangent[0], V.Tangent[1], V.Tangent[2]), Vector3T<double>(0.8112, -0.5847, 0), "tangent of both triangles");
    EXPECT_EQ(V.TextureCoord[1], 0.0f);
}

TEST_F(LwoModelTest, EachSurfaceOfALayerIsAMesh)
{
    ObjectT O = Quad();
    O.Tags        = { "Models/Skin", "Models/Metal" };
    O.Points.push_back({ 5, 5, 5 });
    O.Points.push_back({ 6, 5, 5 });
    O.Polygons    = { { 0, 1, 2, 3 }, { 0, 1, 2 }, { 4, 5 } };   // the last has two corners
    O.PolygonTags = { 0, 1, 0 };
    O.PointUVs.resize(6);
    const auto Model = Load(O);
    ASSERT_TRUE(Model) << Warnings();

    EXPECT_NE(Warnings().find("Warning: LWO layer uses 2 materials and thus has been duplicated into 2 meshes.\n"), std::string::npos) << Warnings();
    ASSERT_EQ(Model->GetMeshes().Size(), 2u);
    EXPECT_EQ(Model->GetMeshes()[0].Material, Materials.GetMaterial("Models/Skin"));
    EXPECT_EQ(Model->GetMeshes()[1].Material, Materials.GetMaterial("Models/Metal"));
    EXPECT_EQ(Model->GetMeshes()[0].Weights.Size(), 6u);   // every point of the layer in each
    EXPECT_EQ(Model->GetMeshes()[0].Vertices.Size(), 6u);  // the two corners, without a triangle
    // A polygon of n corners gives n - 2 triangles: two from the quad and none from the polygon of
    // two corners.
    EXPECT_EQ(Model->GetMeshes()[0].Triangles.Size(), 2u);
    EXPECT_EQ(Model->GetMeshes()[1].Triangles.Size(), 1u);

    Renderer.SetCurrentRenderPass(MatSys::RendererI::Ambient);
    Model->Draw(0, 0.0f, 0.0f, nullptr);
    ASSERT_EQ(Renderer.Draws.size(), 2u);
    EXPECT_EQ(Renderer.Draws[1].RenderMaterial, Model->GetMeshes()[1].RenderMaterial);
}

TEST_F(LwoModelTest, MaterialWarningsComeBeforeTheSplitAndThePolygons)
{
    ObjectT O = Quad();
    O.Tags        = { "Models/GoneA", "Models/GoneB" };
    O.Polygons    = { { 0, 1, 2 }, { 0, 2, 3 } };
    O.PolygonTags = { 0, 1 };
    O.PointUVs.clear();
    const auto Model = Load(O);
    ASSERT_TRUE(Model) << Warnings();

    const std::string W     = Warnings();
    const std::size_t GoneA = W.find("unknown material \"Models/GoneA\"");
    const std::size_t GoneB = W.find("unknown material \"Models/GoneB\"");
    const std::size_t Split = W.find("duplicated into 2 meshes");
    const std::size_t NoUV  = W.find("No TXUV data found");
    // npos is the greatest value, so once NoUV is known to be found, the chain of less-than checks
    // also fails if one of the other three texts is missing.
    ASSERT_NE(NoUV, std::string::npos) << W;
    EXPECT_LT(GoneA, GoneB) << W;
    EXPECT_LT(GoneB, Split) << W;
    EXPECT_LT(Split, NoUV) << W;
}

TEST_F(LwoModelTest, CornerCoordinatesBeforePointCoordinates)
{
    // Point 1 has its own coordinates in polygon 0 only; corners of one point with equal
    // coordinates share a vertex, with different ones they do not.
    ObjectT O;
    O.Points    = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } };
    O.Polygons  = { { 0, 1, 2 }, { 1, 3, 2 }, { 2, 3, 0 } };
    O.PointUVs  = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    // Polygon 0 sees point 1 at (0.5, 0.5), while polygon 1 falls back to its entry (1, 0) in
    // PointUVs, stored as (1, 1). Point 3 has an entry for both polygons that use it, so its own
    // entry in PointUVs goes unused.
    O.CornerUVs = { { 1, 0, 0.5f, 0.5f }, { 3, 1, 0.3f, 0.7f }, { 3, 2, 0.3f, 0.3f } };
    const auto Model = Load(O);
    ASSERT_TRUE(Model) << Warnings();

    // The stored coordinates of the vertices of each point (seam splits may copy a vertex).
    const ModelMd5T::MeshT&         Mesh = Model->GetMeshes()[0];
    std::set<std::pair<float, float>> OfPoint[4];
    for (unsigned long i = 0; i < Mesh.Vertices.Size(); i++) OfPoint[Mesh.Vertices[i].FirstWeightIdx].emplace(Mesh.Vertices[i].u, Mesh.Vertices[i].v);

    EXPECT_EQ(OfPoint[1], (std::set<std::pair<float, float>>{ { 0.5f, 0.5f }, { 1.0f, 1.0f } }));
    EXPECT_EQ(OfPoint[2], (std::set<std::pair<float, float>>{ { 0.0f, 0.0f } }));

    // Each corner of point 3 keeps its own coordinates: v 0.7 of the file is stored as 0.3 and
    // v 0.3 as 0.7, also though the second equals what the first stored.
    for (unsigned long t = 0; t < Mesh.Triangles.Size(); t++)
    {
        bool HasPoint0 = false;
        // Stays -1 for a triangle without point 3; the stored coordinates lie between 0 and 1 and
        // cannot be mistaken for it.
        float V3 = -1.0f;
        for (const int v : Mesh.Triangles[t].VertexIdx)
        {
            if (Mesh.Vertices[v].FirstWeightIdx == 0) HasPoint0 = true;
            if (Mesh.Vertices[v].FirstWeightIdx == 3) V3 = Mesh.Vertices[v].v;
        }
        if (V3 >= 0.0f)
        {
            // Of the two polygons with point 3, only polygon 2 also has point 0, which tells their
            // triangles apart without relying on the order.
            EXPECT_NEAR(V3, HasPoint0 ? 0.7f : 0.3f, 1e-6f) << t;
        }
    }
}

TEST_F(LwoModelTest, WarningsForWhatCannotBeUsed)
{
    ObjectT O = Quad();
    O.PointUVs.clear();
    LwoBytesT Curve;   // a second polygon chunk: a curve of the same surface
    // Entry 0 of this "PTAG" means the curve, the first polygon of the "POLS" just before it, and
    // not the quad.
    Curve.Chunk("POLS", LwoBytesT().Id("CURV").U2(2).VX(0).VX(1)).Chunk("PTAG", LwoBytesT().Id("SURF").VX(0).VX(0));
    LwoBytesT Maps;    // coordinates of three dimensions, and a second map of two
    // Point 2 is the only one in a map of two dimensions, so points 0 and 3 are reported as having
    // no coordinates. Map "b" would give point 2 the value 0.7 if it were used.
    Maps.Chunk("VMAP", LwoBytesT().Id("TXUV").U2(3).S0("deep").VX(1).F4(1).F4(2).F4(3))
        .Chunk("VMAP", LwoBytesT().Id("TXUV").U2(2).S0("a").VX(2).F4(0.5f).F4(0.5f))
        .Chunk("VMAP", LwoBytesT().Id("TXUV").U2(2).S0("b").VX(2).F4(0.7f).F4(0.7f));
    Curve.Raw(Maps.Data);
    const auto Model = Load(O, Curve);
    ASSERT_TRUE(Model) << Warnings();

    for (const char* Line : { "Warning: Layer 0, polygon 0: No TXUV data found for vertex 0.\n",
                              "Warning: Layer 0, polygon 0: No TXUV data found for vertex 3.\n",
                              "Warning: VMap of type TXUV has 3 dimensions (2 expected, VMap ignored).\n",
                              "Warning: Multiple VMaps of type TXUV per point found. VMap ignored.\n",
                              "Warning: Polygon of unsupported type CURV ignored.\n" })
        EXPECT_NE(Warnings().find(Line), std::string::npos) << Line << "in:\n" << Warnings();
    EXPECT_EQ(Model->GetMeshes()[0].Vertices[2].u, 0.5f);   // the first usable map
}

TEST_F(LwoModelTest, ObjectsWithoutFacesFail)
{
    EXPECT_FALSE(LoadAs<ModelLwoT>(ModelFilesTest::Write("Broken.lwo", "FORM\0\0\0\4LWO2")));
    EXPECT_NE(Warnings().find("Warning: Model \"" + Name("Broken.lwo") + "\" could not be loaded.\n"), std::string::npos) << Warnings();

    ObjectT Lines = Quad();
    // With its one polygon a curve, no face is left to build a mesh from.
    Lines.Type = "CURV";
    EXPECT_FALSE(Load(Lines));
    EXPECT_FALSE(LoadAs<ModelLwoT>(Name("Missing.lwo")));
}
