/*
 * Makes ase files out of small object descriptions, loads them and checks the geometry, normals,
 * materials, messages and draw calls that ModelAseT yields. An ObjectT is turned into text by
 * GeomObject and joined with a material list by AseText; Load writes that text to a file and hands
 * back the model, or null when the file is refused. The draw tests send one pass at a time through
 * DrawInPass and read the recorded calls in Renderer.Draws. The messages of a load are looked up
 * in Printed right after it.
 */
#include "ModelFiles.hpp"

#include "MaterialSystem/Material.hpp"
#include "Models/ModelAse.hpp"

#include <array>
#include <cmath>
#include <vector>

namespace
{
    using PassT = MatSys::RendererI::RenderPassT;
    using Vec3d = Vector3T<double>;

    // One geometry object of an ase text: faces as vertex triples with their smoothing groups
    // as written after "*MESH_SMOOTHING" ("" for none), texture faces matching the faces.
    struct ObjectT
    {
        unsigned long                         Material = 0;
        std::vector<std::array<double, 3>>    Vertices;
        std::vector<std::array<unsigned, 3>>  Faces;
        std::vector<std::string>              Smoothing;   // per face; missing: "1"
        std::vector<std::array<double, 3>>    TexVertices;
        std::vector<std::array<unsigned, 3>>  TexFaces;
    };

    // Four decimals carry inputs such as 0.25 over exactly, so the tests can compare them with
    // EXPECT_EQ after loading; 0.00001 would be written as 0.0000.
    std::string Num(double d)
    {
        char Buf[32];
        std::snprintf(Buf, sizeof(Buf), "%.4f", d);
        return Buf;
    }

    // A nested block stands before each name, and a reader has to get past it to find the name.
    std::string MaterialList(const std::vector<std::string>& Names)
    {
        std::string Text = "*MATERIAL_LIST {\n\t*MATERIAL_COUNT " + std::to_string(Names.size()) + "\n";
        for (std::size_t i = 0; i < Names.size(); i++)
            Text += "\t*MATERIAL " + std::to_string(i) + " {\n\t\t*MAP_DIFFUSE {\n\t\t\t*BITMAP \"x.tga\"\n\t\t}\n\t\t*MATERIAL_NAME \"" +
                    Names[i] + "\"\n\t\t*MATERIAL_CLASS \"Standard\"\n\t}\n";
        return Text + "}\n";
    }

    // BrokenFilesAreRefused searches this text for pieces such as "*MESH_TFACE 0\t0", so a change
    // to blanks, tabs or order here must be made there too.
    std::string GeomObject(const ObjectT& O)
    {
        std::string Text = "*GEOMOBJECT {\n\t*NODE_NAME \"Box01\"\n\t*NODE_TM {\n\t\t*NODE_NAME \"Box01\"\n\t\t*TM_ROW0 1 0 0\n\t}\n\t*MESH {\n"
                           "\t\t*TIMEVALUE 0\n\t\t*MESH_NUMVERTEX " + std::to_string(O.Vertices.size()) + "\n"
                           "\t\t*MESH_NUMFACES " + std::to_string(O.Faces.size()) + "\n\t\t*MESH_VERTEX_LIST {\n";
        for (std::size_t i = 0; i < O.Vertices.size(); i++)
            Text += "\t\t\t*MESH_VERTEX " + std::to_string(i) + "\t" + Num(O.Vertices[i][0]) + "\t" + Num(O.Vertices[i][1]) + "\t" + Num(O.Vertices[i][2]) + "\n";
        Text += "\t\t}\n\t\t*MESH_FACE_LIST {\n";
        // A face without groups has nothing but blanks between *MESH_SMOOTHING and the next token,
        // so a reader must not take *MESH_MTLID for a group.
        for (std::size_t i = 0; i < O.Faces.size(); i++)
            Text += "\t\t\t*MESH_FACE " + std::to_string(i) + ":    A: " + std::to_string(O.Faces[i][0]) + " B: " + std::to_string(O.Faces[i][1]) +
                    " C: " + std::to_string(O.Faces[i][2]) + " AB: 1 BC: 1 CA: 0\t *MESH_SMOOTHING " +
                    (i < O.Smoothing.size() ? O.Smoothing[i] : "1") + " \t*MESH_MTLID 0\n";
        Text += "\t\t}\n\t\t*MESH_NUMTVERTEX " + std::to_string(O.TexVertices.size()) + "\n";
        // Without texture faces the mesh and the object are closed here. The vertex count just
        // written stays, but no vertex list follows: the smoothing test gives one texture vertex
        // and gets the count 1 alone.
        if (O.TexFaces.empty()) return Text + "\t}\n\t*MATERIAL_REF " + std::to_string(O.Material) + "\n}\n";
        Text += "\t\t*MESH_TVERTLIST {\n";
        for (std::size_t i = 0; i < O.TexVertices.size(); i++)
            Text += "\t\t\t*MESH_TVERT " + std::to_string(i) + "\t" + Num(O.TexVertices[i][0]) + "\t" + Num(O.TexVertices[i][1]) + "\t" + Num(O.TexVertices[i][2]) + "\n";
        Text += "\t\t}\n\t\t*MESH_NUMTVFACES " + std::to_string(O.TexFaces.size()) + "\n\t\t*MESH_TFACELIST {\n";
        for (std::size_t i = 0; i < O.TexFaces.size(); i++)
            Text += "\t\t\t*MESH_TFACE " + std::to_string(i) + "\t" + std::to_string(O.TexFaces[i][0]) + "\t" + std::to_string(O.TexFaces[i][1]) + "\t" +
                    std::to_string(O.TexFaces[i][2]) + "\n";
        Text += "\t\t}\n\t\t*MESH_NORMALS {\n\t\t\t*MESH_FACENORMAL 0 0 0 1\n\t\t}\n\t}\n";
        return Text + "\t*PROP_CASTSHADOW 1\n\t*MATERIAL_REF " + std::to_string(O.Material) + "\n}\n";
    }

    std::string AseText(const std::vector<std::string>& Materials, const std::vector<ObjectT>& Objects)
    {
        std::string Text = "*3DSMAX_ASCIIEXPORT\t200\n*COMMENT \"made by the test\"\n*SCENE {\n\t*SCENE_FILENAME \"\"\n}\n" + MaterialList(Materials);
        for (const ObjectT& O : Objects) Text += GeomObject(O);
        return Text;
    }

    // A square of 1 by 1 in the xy plane from (X, 0, Z), textured once over.
    ObjectT Square(unsigned long Material = 0, double X = 0.0, double Z = 0.0)
    {
        ObjectT O;
        O.Material    = Material;
        // The corners go counter-clockwise seen from above, so both faces have the normal (0, 0,
        // 1). They share the edge from corner 0 to corner 2.
        O.Vertices    = { { X, 0, Z }, { X + 1, 0, Z }, { X + 1, 1, Z }, { X, 1, Z } };
        O.Faces       = { { 0, 1, 2 }, { 0, 2, 3 } };
        O.TexVertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
        O.TexFaces    = O.Faces;
        return O;
    }
}

class AseTest : public ModelEnvTest
{
protected:
    AseTest()
    {
        // One material for each case the tests need: plain, without shadows, with a lightmap, and
        // the name by which a GUI surface is found.
        AddMaterials("Ase.zmat", "Models/Wood { diffusemap a.png }\n"
                                 "Models/Glass { diffusemap a.png noShadows }\n"
                                 "Models/Baked { diffusemap a.png lightmap $lightmap }\n"
                                 "Textures/meta/EntityGUI { diffusemap a.png }\n");
    }

    std::unique_ptr<ModelAseT> Load(const std::string& Text) { return LoadAs<ModelAseT>(Write("Model.ase", Text)); }

    void DrawInPass(const ModelAseT& Model, PassT Pass)
    {
        // The calls of earlier passes are dropped, so the counts in a test are those of this one
        // Draw. Light position and radius are not set here and must be set by the test beforehand.
        Renderer.Draws.clear();
        Renderer.SetCurrentRenderPass(Pass);
        Model.Draw(0, 0.0f, 0.0f, nullptr);
    }
};

TEST_F(AseTest, ObjectsWithTheirVerticesTexturesAndMeshes)
{
    ObjectT O = Square();
    // With u and v unequal, a swap or a missing flip would show in the checks below.
    O.TexVertices[2] = { 0.25, 0.75, 0 };
    // One unknown block and one unknown value: each is to be reported and passed over, with the
    // load still succeeding.
    const auto Model = Load(AseText({ "Models/Wood" }, { O }) + "*UNKNOWN_THING {\n\t*A 1\n}\n*UNKNOWN_VALUE 7\n");
    ASSERT_TRUE(Model) << Printed;
    EXPECT_NE(Printed.find("Unknown token \"*UNKNOWN_THING\", skipping...\n"), std::string::npos) << Printed;
    EXPECT_NE(Printed.find("Unknown token \"*UNKNOWN_VALUE\", skipping...\n"), std::string::npos) << Printed;

    ASSERT_EQ(Model->GetMaterialNames().Size(), 1u);
    EXPECT_EQ(Model->GetMaterialNames()[0], "Models/Wood");
    ASSERT_EQ(Model->GetGeomObjects().Size(), 1u);
    const ModelAseT::GeomObjectT& GO = Model->GetGeomObjects()[0];
    EXPECT_EQ(GO.Vertices.Size(), 4u);
    EXPECT_EQ(GO.Triangles[1].VertexIdx[2], 3u);
    EXPECT_EQ(GO.TexCoords[2], Vec3d(0.25, -0.75, 0));   // v is flipped

    // The mesh repeats shared corners: 2 triangles of 3 make 6 vertices. Vertex 4 is corner 1 of
    // the second face (0, 2, 3), which is vertex 2 of the square with x = 1.
    ASSERT_EQ(GO.Mesh.Vertices.Size(), 6u);
    EXPECT_EQ(GO.Mesh.Type, MatSys::MeshT::Triangles);
    EXPECT_EQ(GO.Mesh.Winding, MatSys::MeshT::CCW);
    EXPECT_EQ(GO.Mesh.Vertices[2].TextureCoord[0], 0.25f);
    EXPECT_EQ(GO.Mesh.Vertices[2].TextureCoord[1], -0.75f);
    EXPECT_EQ(GO.Mesh.Vertices[4].Origin[0], 1.0);
    EXPECT_NEAR(GO.Mesh.Vertices[0].Normal[2], 1.0f, 1e-6f);

    const float* BB = Model->GetSequenceBB(3, 1.0f);
    EXPECT_EQ(std::vector<float>(BB, BB + 6), (std::vector<float>{ 0, 0, 0, 1, 1, 0 }));
    EXPECT_EQ(Model->GetNrOfSequences(), 1);
    EXPECT_EQ(Model->AdvanceFrameNr(0, 1.0f, 1.0f, true), 0.0f);

    testing::internal::CaptureStdout();
    Model->Print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nThis is an ase model. FileName: \"" + Name("Model.ase") + "\"\nMaterials:\n     0 Models/Wood\n\nGeomObjects:\n"
              "     0, using Mat 0\n\nGeomObject indices sorted by material index:\n    GO index:  0    MatIndex:  0\n\n");
}

TEST_F(AseTest, CornersSmoothWithTrianglesOfACommonGroup)
{
    // Four triangles at the origin, each in a plane of its own.
    ObjectT O;
    O.Vertices    = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { -1, 0, 0 }, { 0, 0, -1 } };
    // By the order of their corners the faces have the normals +z, +x, +y and -y.
    O.Faces       = { { 0, 1, 2 }, { 0, 2, 3 }, { 0, 3, 1 }, { 0, 4, 5 } };
    // The second face shares a group with the first and with the third, but those two share none:
    // smoothing does not pass on through a neighbour.
    O.Smoothing   = { "1", "1,2", "2", "" };
    O.TexVertices = { { 0, 0, 0 } };
    const auto Model = Load(AseText({ "Models/Wood" }, { O }));
    ASSERT_TRUE(Model) << Printed;

    const auto& Tris = Model->GetGeomObjects()[0].Triangles;
    const double r2 = std::sqrt(0.5), r3 = std::sqrt(1.0 / 3.0);
    // The first face adds (0, 0, 1) and (1, 0, 0), and scaling the sum to length 1 leaves
    // sqrt(1/2) in x and z. The second adds three normals to (1, 1, 1), which leaves sqrt(1/3) in
    // each part.
    ExpectNear(Tris[0].VertexNormals[0], Vec3d(r2, 0, r2), "group 1: with the face of groups 1 and 2");
    ExpectNear(Tris[1].VertexNormals[0], Vec3d(r3, r3, r3), "groups 1 and 2: with all three");
    ExpectNear(Tris[2].VertexNormals[0], Vec3d(r2, r2, 0), "group 2");
    ExpectNear(Tris[3].VertexNormals[0], Vec3d(0, -1, 0), "no group: alone");
    // Vertex 1 is also used by the third face, but group 1 and group 2 have nothing in common, so
    // the face's own normal stays.
    ExpectNear(Tris[0].VertexNormals[1], Vec3d(0, 0, 1), "a corner of its own");
    EXPECT_EQ(Tris[3].SmoothGroups.Size(), 1u);
    EXPECT_EQ(Tris[3].SmoothGroups[0], 3u);   // the first number after all groups in use
}

TEST_F(AseTest, TangentSpaceAndGuiPlaneOfATexturedSquare)
{
    Vector3T<float> Origin, AxisX, AxisY;
    const auto Plain = Load(AseText({ "Models/Wood" }, { Square() }));
    ASSERT_TRUE(Plain) << Printed;
    EXPECT_FALSE(Plain->GetGuiPlane(0, 0.0f, 0.0f, Origin, AxisX, AxisY));

    // The GUI object comes second; its square lies at z = 2.
    const auto Model = Load(AseText({ "Models/Wood", "Textures/meta/EntityGUI" }, { Square(0), Square(1, 0.0, 2.0) }));
    ASSERT_TRUE(Model) << Printed;

    const ModelAseT::TriangleT& Tri = Model->GetGeomObjects()[1].Triangles[0];
    ExpectNear(Tri.VertexTangents[0], Vec3d(1, 0, 0), "tangent along u");
    ExpectNear(Tri.VertexBiNormals[0], Vec3d(0, -1, 0), "bitangent along the flipped v");

    // At y = 1 the flipped v is -1, its least value, and u is 0 at x = 0, so the origin is the
    // corner (0, 1, 2). The axes run from there to x = 1 and to y = 0.
    ASSERT_TRUE(Model->GetGuiPlane(0, 0.0f, 0.0f, Origin, AxisX, AxisY));
    ExpectNear(Vec3d(Origin), Vec3d(0, 1, 2), "the corner where u and the flipped v are least");
    ExpectNear(Vec3d(AxisX), Vec3d(1, 0, 0), "x axis");
    ExpectNear(Vec3d(AxisY), Vec3d(0, -1, 0), "y axis");
}

TEST_F(AseTest, DrawsInMaterialOrderCulledByTheLight)
{
    // The materials are 1, 0, 1: sorted by material the middle object comes first, and its x from
    // 10 to 11 tells its draws from the others'.
    const auto Model = Load(AseText({ "Models/Wood", "Models/Glass" }, { Square(1), Square(0, 10.0), Square(1, 20.0) }));
    ASSERT_TRUE(Model) << Printed;

    const auto& Order = Model->GetGeomObjectsByMaterial();
    ASSERT_EQ(Order.Size(), 3u);
    EXPECT_EQ(Order[0], 1u);   // the only object of material 0

    DrawInPass(*Model, MatSys::RendererI::Ambient);
    ASSERT_EQ(Renderer.Draws.size(), 3u);
    EXPECT_EQ(Renderer.Draws[0].RenderMaterial, Model->GetRenderMaterials()[0]);
    EXPECT_EQ(Renderer.Draws[0].Mesh.Vertices[0].Origin[0], 10.0);
    EXPECT_EQ(Renderer.Draws[2].RenderMaterial, Model->GetRenderMaterials()[1]);

    Renderer.SetLightPosition(10.5, 0.5, 5);
    // The light's box runs from 4.5 to 16.5 in x. The squares at 0 to 1 and 20 to 21 lie outside,
    // so one draw is left.
    Renderer.SetLightRadius(6);
    DrawInPass(*Model, MatSys::RendererI::Lighting);
    ASSERT_EQ(Renderer.Draws.size(), 1u);
    EXPECT_EQ(Renderer.Draws[0].Mesh.Vertices[0].Origin[0], 10.0);

    // Only the object of the shadow-casting material in the light's box casts, its back to the light.
    Renderer.SetLightPosition(10.5, 0.5, -5);
    // This radius reaches all three squares, so the two with Models/Glass are left out by
    // noShadows and not by distance.
    Renderer.SetLightRadius(100);
    DrawInPass(*Model, MatSys::RendererI::StencilShadowVolumes);
    ASSERT_EQ(Renderer.Draws.size(), 2u);
    EXPECT_EQ(Renderer.Draws[0].Mesh.Type, MatSys::MeshT::Quads);
    EXPECT_EQ(Renderer.Draws[0].Mesh.Vertices.Size(), 4u * 4u);   // the square's outline
    // Each of the 2 triangles adds 3 vertices for the near cap and 3 for the far one.
    EXPECT_EQ(Renderer.Draws[1].Mesh.Vertices.Size(), 2u * 6u);
    ExpectNear(Origin(Renderer.Draws[0].Mesh.Vertices[0]), Vec3d(11, 0, 0), "the first edge's end");
    // Vertices 2 and 3 of a quad lie at infinity and hold a direction, here (10, 0, 0) - (10.5,
    // 0.5, -5) = (-0.5, -0.5, 5).
    ExpectNear(Origin(Renderer.Draws[0].Mesh.Vertices[2]), Vec3d(-0.5, -0.5, 5), "away from the light");

    // Seen from its front nothing casts, and both meshes are still sent.
    Renderer.SetLightPosition(10.5, 0.5, 5);
    DrawInPass(*Model, MatSys::RendererI::StencilShadowVolumes);
    ASSERT_EQ(Renderer.Draws.size(), 2u);
    EXPECT_EQ(Renderer.Draws[0].Mesh.Vertices.Size() + Renderer.Draws[1].Mesh.Vertices.Size(), 0u);
}

TEST_F(AseTest, MaterialsThatAreMissingUnusedOrBaked)
{
    const std::string NoName = "*MATERIAL_LIST {\n*MATERIAL_COUNT 1\n*MATERIAL 0 {\n*MATERIAL_CLASS \"Standard\"\n}\n}\n";
    const auto Model = Load(NoName + GeomObject(Square()));
    ASSERT_TRUE(Model) << Printed;
    EXPECT_EQ(Model->GetMaterialNames()[0], "NoMaterial");
    EXPECT_NE(Printed.find("Missing \"*MATERIAL_NAME\" in material 0.\n"), std::string::npos) << Printed;
    EXPECT_NE(Printed.find("\nWARNING: Material 'NoMaterial' not found!\n"), std::string::npos) << Printed;
    EXPECT_EQ(Model->GetRenderMaterials()[0], nullptr);

    // An unused material is never looked up; a baked one warns and is used.
    Renderer.RegisteredMaterials.clear();
    // The square uses index 1, so material 0 has no user: it keeps its place in the list with a
    // null render material, and one registration in all is expected.
    const auto Baked = Load(AseText({ "Models/Unused", "Models/Baked" }, { Square(1) }));
    ASSERT_TRUE(Baked) << Printed;
    EXPECT_EQ(Printed.find("Models/Unused"), std::string::npos) << Printed;
    EXPECT_NE(Printed.find("uses material \"Models/Baked\", which in turn has lightmaps defined.\n"), std::string::npos) << Printed;
    EXPECT_EQ(Renderer.RegisteredMaterials.size(), 1u);
    EXPECT_EQ(Baked->GetRenderMaterials()[0], nullptr);
}

TEST_F(AseTest, BrokenFilesAreRefused)
{
    const std::string Materials = MaterialList({ "Models/Wood", "Models/Glass" });
    const std::string Good      = GeomObject(Square());
    // Swaps the first From in the good file for To. A From that is not found fails the test, since
    // the case would otherwise load an undamaged file.
    const auto With = [&](const std::string& From, const std::string& To)
    {
        std::string Text = Materials + Good;
        const std::size_t At = Text.find(From);
        EXPECT_NE(At, std::string::npos) << From;
        return At == std::string::npos ? Text : Text.replace(At, From.size(), To);
    };

    // Some cases stand just past a limit: index 4 for 4 vertices, 33 groups where 32 are taken. Of
    // the absurd counts 4000000000 still fits 32 unsigned bits, 0xFFFFFFFFFF does not.
    const struct { const char* What; std::string Text; const char* Message; } Cases[] = {
        { "empty file",              "", "" },
        { "no objects",              Materials, "" },
        { "no materials",            Good, "" },
        { "material out of range",   Materials + GeomObject(Square(3)),
          "GeomObject 0 refers to material index 3, but there are only 2 materials total.\n" },
        { "materials out of order",  With("*MATERIAL 1", "*MATERIAL 7"), "" },
        { "vertices out of order",   With("*MESH_VERTEX 1", "*MESH_VERTEX 2"), "" },
        { "face out of order",       With("*MESH_FACE 1:", "*MESH_FACE 0:"), "" },
        { "missing corner",          With("B: 1", "X: 1"), "Expected \"B:\", found \"X:\".\n" },
        { "missing brace",           With("*MESH_VERTEX_LIST {", "*MESH_VERTEX_LIST ("), "Expected \"{\", found \"(\".\n" },
        { "vertex beyond the count", With("A: 0", "A: 4"), "" },
        { "texture vertex beyond",   With("*MESH_TFACE 0\t0", "*MESH_TFACE 0\t9"), "" },
        { "absurd vertex count",     With("*MESH_NUMVERTEX 4", "*MESH_NUMVERTEX 4000000000"), "" },
        { "absurd face count",       With("*MESH_NUMFACES 2", "*MESH_NUMFACES 0xFFFFFFFFFF"), "" },
        { "too many groups",         With("*MESH_SMOOTHING 1", "*MESH_SMOOTHING 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33"), "" },
        { "ends early",              (Materials + Good).substr(0, (Materials + Good).size() / 2), "" },
    };
    for (const auto& Case : Cases)
    {
        EXPECT_FALSE(Load(Case.Text)) << Case.What;
        // A case without a message must be refused too, but then "ase model error" must not be
        // printed.
        if (*Case.Message) EXPECT_NE(Printed.find(Case.Message), std::string::npos) << Case.What << ": " << Printed;
        else EXPECT_EQ(Printed.find("ase model error"), std::string::npos) << Case.What << ": " << Printed;
    }

    // 32 groups and a second mesh in one object (which is passed over) are fine.
    const auto Model = Load(With("*MESH_SMOOTHING 1", "*MESH_SMOOTHING 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32") +
                            "");
    EXPECT_TRUE(Model) << Printed;
    std::string Twice = Good;
    // The second mesh states 9 vertices and lists none; it goes in after the end of the first one,
    // still inside the object.
    Twice.insert(Twice.find("\t*PROP_CASTSHADOW"), "\t*MESH {\n\t\t*MESH_NUMVERTEX 9\n\t}\n");
    ASSERT_TRUE(Load(Materials + Twice)) << Printed;
    EXPECT_NE(Printed.find("Warning: More than one mesh per \"*GEOMOBJECT\"!? Skipping...\n"), std::string::npos) << Printed;
}
