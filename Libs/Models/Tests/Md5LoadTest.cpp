/*
 * Checks how md5 files become models: what is read, what is refused, and what is prepared from the
 * triangles afterwards. The tests take a valid text, change one detail with Replace, write it to a
 * temporary file and load it. A broken mesh file, or a model beyond its size limits, yields no
 * model at all, whereas a broken animation only leaves an invalid sequence in its place. Messages
 * are compared through Printed for the loader and through the Console buffer for material
 * warnings, so changing a message text means changing it here too.
 */
#include "Md5Files.hpp"

#include "Models/ModelDummy.hpp"
#include "Models/ModelProxy.hpp"
#include "MaterialSystem/Material.hpp"

#include <filesystem>
#include <typeinfo>

using namespace Md5Text;

namespace
{
    // Runs the test body in another working directory and goes back afterwards.
    class WorkingDirT
    {
    public:
        // Prev must be taken before the directory changes, which the initializer list guarantees.
        // The working directory belongs to the whole process, so the destructor puts it back even
        // when a failed ASSERT leaves the test early.
        explicit WorkingDirT(const std::filesystem::path& Dir) : Prev(std::filesystem::current_path()) { std::filesystem::current_path(Dir); }
        ~WorkingDirT() { std::filesystem::current_path(Prev); }

    private:
        std::filesystem::path Prev;
    };
}

TEST_F(Md5Test, MeshFileLoadsJointsMeshesAndBindPoseBox)
{
    const auto Model = LoadMesh(Square);
    ASSERT_TRUE(Model) << Printed;

    ASSERT_EQ(Model->GetJoints().Size(), 1u);
    EXPECT_EQ(Model->GetJoints()[0].Name, "root");
    ASSERT_EQ(Model->GetMeshes().Size(), 1u);

    const ModelMd5T::MeshT& Mesh = Model->GetMeshes()[0];
    EXPECT_EQ(Mesh.Vertices.Size(), 4u);
    EXPECT_EQ(Mesh.Triangles.Size(), 2u);
    EXPECT_EQ(Mesh.Triangles[1].VertexIdx[2], 3);
    EXPECT_EQ(Mesh.Vertices[2].u, 1.0f);
    EXPECT_EQ(Mesh.Weights[2].Pos[1], 10.0f);
    EXPECT_EQ(Mesh.Material, Materials.GetMaterial("Models/Crate"));
    // RenderMaterial is the renderer's own object for the material; the recording renderer can
    // tell which material it was registered from.
    EXPECT_EQ(MatSys::RecordingRendererT::GetMaterial(Mesh.RenderMaterial), Mesh.Material);
    EXPECT_EQ(Model->GetNrOfSequences(), 0);

    const float* BB = Model->GetSequenceBB(0, 0.0f);
    const float  Expected[6] = { 0, 0, 0, 10, 10, 0 };
    for (int i = 0; i < 6; i++) EXPECT_EQ(BB[i], Expected[i]) << i;
}

TEST_F(Md5Test, PoolBuildsMd5ModelsByEnding)
{
    Write("Mesh.md5mesh", Square);
    // A null List means that the loop writes no file: Mesh.md5mesh exists already, Missing.md5
    // does not. X.md5anim is not written either, yet Two.md5 is still an md5 model, because a
    // missing animation does not fail the list.
    const struct { const char* File; const char* List; bool IsMd5; } Cases[] = {
        { "Mesh.md5mesh", nullptr,                  true },
        { "One.md5",      "Mesh.md5mesh",           true },    // no sequences
        { "Two.md5",      "// list\nMesh.md5mesh X.md5anim", true },
        { "Empty.md5",    "// nothing\n",           false },
        { "Missing.md5",  nullptr,                  false },
        { "Mesh.md5anim", "",                       false },   // an animation alone is no model
        { "Mesh.MD5MESH", nullptr,                  false },
    };
    for (const auto& Case : Cases)
    {
        if (Case.List) Write(Case.File, Case.List);
        testing::internal::CaptureStdout();
        const ModelProxyT Proxy(Name(Case.File));
        testing::internal::GetCapturedStdout();
        // The proxy returns a model in the failing cases too, so the test compares its dynamic
        // type rather than checking for null.
        EXPECT_EQ(typeid(*Proxy.GetModel()) == typeid(ModelMd5T), Case.IsMd5) << Case.File;
    }
}

TEST_F(Md5Test, ListEntriesAreRelativeUnlessTheyNameADrive)
{
    Write("Sub/Mesh.md5mesh", Square);
    Write("Sub/Walk.md5anim", SlideX);
    const auto Model = Load(Write("Sub/Model.md5", "Mesh.md5mesh Walk.md5anim"));
    ASSERT_TRUE(Model) << Printed;
    ASSERT_EQ(Model->GetNrOfSequences(), 1);
    EXPECT_TRUE(Model->GetAnims()[0].IsValid());

    // "Q:..." is taken as it stands, here relative to the working directory, never to the list.
    Write("Q:Mesh.md5mesh", Square);
    // The list lies in Sub but the mesh it names lies one level higher, so the two ways of
    // resolving the name lead to different places.
    Write("Sub/Drive.md5", "Q:Mesh.md5mesh");
    {
        // Sub holds no file of that name, so loading fails here. The block ends the object before
        // the next one is made; otherwise the second would remember Sub as the directory to return
        // to.
        const WorkingDirT InTemp(Temp.Path() / "Sub");
        EXPECT_FALSE(Load(Name("Sub/Drive.md5")));
    }
    const WorkingDirT InTemp(Temp.Path());
    EXPECT_TRUE(Load(Name("Sub/Drive.md5")));
}

TEST_F(Md5Test, BrokenMeshFilesAreLoadErrors)
{
    const std::string Tri5 = Header + Mesh("Models/Crate", "0 0;1 0;1 1", "0 0 0;1 0 0;1 1 0", "0 1 2;0 1 2;0 1 2;0 1 2;0 1 2");
    // Most cases go just one step too far. Indices run from 0 to count - 1, so triangle 5 of five
    // and vertex 4 of four are out of range. Vertex 3 with two weights from index 3 would need
    // weight 4, where only 0 to 3 exist. The cut takes off the last three characters, which leaves
    // the final weight line whole and loses only the closing brace.
    const struct { const char* Case; std::string Text; } Cases[] = {
        { "version 11",           Replace(Square, "MD5Version 10", "MD5Version 11") },
        { "no joints",            Replace(Square, "\"root\" -1 ( 0 0 0 ) ( 0 0 0 )", "") },
        { "no meshes",            Header },
        { "numverts twice",       Replace(Square, "numtris 2", "numtris 2 numverts 4") },
        { "tri index = count",    Replace(Tri5, "tri 4 ", "tri 5 ") },
        { "negative tri index",   Replace(Square, "tri 1 ", "tri -1 ") },
        { "negative count",       Replace(Square, "numtris 2", "numtris -2") },
        { "count beyond text",    Replace(Square, "numtris 2", "numtris 2000000000") },
        { "vertex index beyond",  Replace(Square, "tri 1 0 2 3", "tri 1 0 2 4") },
        { "weights beyond",       Replace(Square, "vert 3 ( 0 1 ) 3 1", "vert 3 ( 0 1 ) 3 2") },
        { "negative weight",      Replace(Square, "vert 3 ( 0 1 ) 3 1", "vert 3 ( 0 1 ) -1 1") },
        { "joint beyond",         Replace(Square, "weight 3 0 1", "weight 3 1 1") },
        { "cut in a block",       Square.substr(0, Square.size() - 3) },
        { "missing parenthesis",  Replace(Square, "( 10 0 0 )", "10 0 0 )") },
    };
    for (const auto& Case : Cases)
    {
        const auto Model = LoadMesh(Case.Text);
        EXPECT_FALSE(Model) << Case.Case;
    }
    EXPECT_EQ(Renderer.GetLiveMaterialCount(), 0u);   // what a failed load registered is given back
}

TEST_F(Md5Test, UnfilledVertexWithDefaultsStillLoads)
{
    // An announced but unfilled vertex has no weights, so it sits at the origin: valid.
    const auto Model = LoadMesh(Replace(Square, "numverts 4", "numverts 5"));
    ASSERT_TRUE(Model) << Printed;
    EXPECT_EQ(Model->GetMeshes()[0].Vertices.Size(), 5u);
}

TEST_F(Md5Test, BadBoneOrder)
{
    const std::string TwoJoints = Replace(Square, "\"root\" -1 ( 0 0 0 ) ( 0 0 0 )",
                                          "\"root\" -1 ( 0 0 0 ) ( 0 0 0 )\n \"arm\" PARENT ( 0 0 0 ) ( 0 0 0 )");
    // The arm is joint 1, and its parent must be -1 or a joint already read, which is only 0.
    // Joint 1 would be its own parent, and 2 would come later.
    const struct { const char* Parent; bool Loads; } Cases[] = { { "0", true }, { "-1", true }, { "1", false }, { "2", false }, { "-2", false } };
    for (const auto& Case : Cases)
    {
        const auto Model = LoadMesh(Replace(TwoJoints, "PARENT", Case.Parent));
        EXPECT_EQ(bool(Model), Case.Loads) << Case.Parent;
        if (!Case.Loads)
        {
            EXPECT_EQ(Printed, std::string("WARNING: Bad bone order!  1 bones read so far, and the next (name \"arm\") is referring to parent ") +
                               Case.Parent + ".\n");
        }
    }
}

TEST_F(Md5Test, UnknownKeywordsAreSkippedWithTheirValueOrBlock)
{
    // The nested blocks check that skipping counts braces: stopping at the first closing one would
    // leave the rest to be parsed. The inner mesh must not be loaded, nor its negative count
    // reported as an error.
    const std::string Text = Replace(Square, "joints {",
                                     "extra { mesh { numverts -5 } { } }\nflag 7\njoints {");
    const auto Model = LoadMesh(Replace(Text, "numtris 2", "numtris 2\n  smoothing 1"));
    ASSERT_TRUE(Model) << Printed;
    EXPECT_EQ(Model->GetMeshes().Size(), 1u);
    // At the top level the value 7 goes with its keyword in one message. Inside a mesh block the
    // keyword and its value are two unknown tokens, hence two messages.
    EXPECT_EQ(Printed, "Unknown token \"extra\", skipping...\nUnknown token \"flag\", skipping...\n"
                       "Unknown token \"smoothing\", skipping...\nUnknown token \"1\", skipping...\n");
}

TEST_F(Md5Test, ParenthesisTouchingANumber)
{
    EXPECT_TRUE(LoadMesh(Replace(Square, "( 10 0 0 )", "(10 0 0)"))) << "the mesh file splits at parentheses";

    // The animation reader does not split at parentheses, so "(0" is one token and not the
    // expected "(". Only the sequence becomes invalid; the model still loads.
    const auto Model = LoadWithAnims(Square, { Replace(SlideX, "( 0 0 0 ) ( 1 1 1 )", "(0 0 0 ) ( 1 1 1 )") });
    ASSERT_TRUE(Model);
    EXPECT_EQ(Model->GetAnims()[0].FrameRate, -1.0f);
    EXPECT_NE(Printed.find("WARNING: Loading animation sequence file " + Name("Anim0.md5anim") + " failed just before input byte "),
              std::string::npos) << Printed;
}

TEST_F(Md5Test, BrokenAnimationsAreInvalidSequencesInTheirPlace)
{
    // Each text breaks one rule. Flags 3 needs two values per frame where one component is
    // announced, and frame 3 lies beyond the frames 0 to 2. The case "no hierarchy" drops the
    // numJoints line, so the hierarchy comes without its joint count. The cut takes off four
    // characters and ends the text inside the number 20.
    const struct { const char* Case; std::string Text; } Broken[] = {
        { "version",              Replace(SlideX, "MD5Version 10", "MD5Version 9") },
        { "numJoints",            Replace(SlideX, "numJoints 1", "numJoints 2") },
        { "numFrames twice",      Replace(SlideX, "frameRate 24", "numFrames 2") },
        { "components first",     Replace(Replace(SlideX, "numAnimatedComponents 1\n", ""), "numFrames 3", "numAnimatedComponents 1 numFrames 3") },
        { "hierarchy name",       Replace(SlideX, "\"root\" -1 1 0", "\"hip\" -1 1 0") },
        { "hierarchy parent",     Replace(SlideX, "\"root\" -1 1 0", "\"root\" 0 1 0") },
        { "frame beyond",         Replace(SlideX, "frame 2 {", "frame 3 {") },
        { "flags beyond data",    Replace(SlideX, "\"root\" -1 1 0", "\"root\" -1 3 0") },
        { "negative data index",  Replace(SlideX, "\"root\" -1 1 0", "\"root\" -1 1 -1") },
        { "no hierarchy",         Replace(SlideX, "numJoints 1\n", "") },
        { "huge frames",          Replace(SlideX, "numFrames 3", "numFrames 900000000") },
        { "cut",                  SlideX.substr(0, SlideX.size() - 4) },
    };
    for (const auto& Case : Broken)
    {
        // The broken animation stands between two good ones to show that it keeps its number: were
        // it left out, the last sequence would move from 2 to 1.
        const auto Model = LoadWithAnims(Square, { SlideX, Case.Text, SlideX });
        ASSERT_TRUE(Model) << Case.Case;
        ASSERT_EQ(Model->GetNrOfSequences(), 3) << Case.Case;
        EXPECT_TRUE(Model->GetAnims()[0].IsValid()) << Case.Case;
        EXPECT_EQ(Model->GetAnims()[1].FrameRate, -1.0f) << Case.Case;
        EXPECT_EQ(Model->GetAnims()[1].Frames.Size(), 0u) << Case.Case;
        EXPECT_TRUE(Model->GetAnims()[2].IsValid()) << Case.Case;
        EXPECT_NE(Printed.find("Anim1.md5anim failed just before input byte"), std::string::npos) << Case.Case;
    }

    const auto Model = LoadWithAnims(Square, { Replace(SlideX, "numJoints 1", "numJoints 4") });
    // 49 characters reach just into the following WARNING line. This fixes the order of the two
    // messages without depending on the byte position.
    EXPECT_EQ(Printed.substr(0, 49), "4 joints in md5anim file, 1 joints in md5mesh.\nWA");
}

TEST_F(Md5Test, AnimationContents)
{
    const auto Model = LoadWithAnims(Square, { Replace(SlideX, "frameRate 24", "frameRate 30 unknown { 1 2 }") });
    ASSERT_TRUE(Model);
    const ModelMd5T::AnimT& Anim = Model->GetAnims()[0];
    EXPECT_EQ(Anim.FrameRate, 30.0f);
    ASSERT_EQ(Anim.Frames.Size(), 3u);
    EXPECT_EQ(Anim.Frames[2].BB[5], 3.0f);
    ASSERT_EQ(Anim.Frames[1].AnimData.Size(), 1u);
    EXPECT_EQ(Anim.Frames[1].AnimData[0], 10.0f);
    EXPECT_EQ(Anim.AnimJoints[0].Flags, 1);
}

TEST_F(Md5Test, NeighboursAcrossSharedEdges)
{
    // A third triangle on the edge from vertex 0 to 2, and one more that shares nothing.
    const std::string Text = Header + Mesh("Models/Crate", "0 0;1 0;1 1;0 1;0 2;5 5;6 5;5 6",
                                           "0 0 0;10 0 0;10 10 0;0 10 0;0 20 0;50 50 0;60 50 0;50 60 0",
                                           "0 1 2;0 2 3;0 2 4;5 6 7");
    const auto Model = LoadMesh(Text);
    ASSERT_TRUE(Model) << Printed;
    // NeighbIdx[e] belongs to the edge from corner e to the next corner, with corner 0 following
    // corner 2. It holds the index of the triangle across that edge, -1 when there is none and -2
    // when more than two triangles share it. The edge between vertices 0 and 2 is edge 2 of
    // triangle 0 but edge 0 of triangles 1 and 2.
    const auto& Tris = Model->GetMeshes()[0].Triangles;

    EXPECT_EQ(Tris[0].NeighbIdx[2], -2);
    EXPECT_EQ(Tris[1].NeighbIdx[0], -2);
    EXPECT_EQ(Tris[2].NeighbIdx[0], -2);
    EXPECT_EQ(Tris[0].NeighbIdx[0], -1);
    EXPECT_EQ(Tris[3].NeighbIdx[0], -1);

    const auto Two = LoadMesh(Square);
    const auto& Pair = Two->GetMeshes()[0].Triangles;
    EXPECT_EQ(Pair[0].NeighbIdx[2], 1);
    EXPECT_EQ(Pair[1].NeighbIdx[0], 0);
    EXPECT_EQ(Pair[0].NeighbIdx[0], -1);   // border edges
    EXPECT_EQ(Pair[1].NeighbIdx[1], -1);
}

TEST_F(Md5Test, NeighboursThroughGeometricDuplicates)
{
    // Vertices 4 and 5 repeat 0 and 2 (same weights) with other texture coordinates.
    std::string Text = Header + Mesh("Models/Crate", "0 0;1 0;1 1;0 1;0 0;1 1", "0 0 0;10 0 0;10 10 0;0 10 0", "0 1 2;4 5 3");
    // Mesh gives vertex i the weight i, but there are only four positions. Vertices 4 and 5 must
    // therefore be pointed at weights 0 and 2, or the file would not load.
    Text = Replace(Replace(Text, "numverts 6", "numverts 6"), "vert 4 ( 0 0 ) 4 1", "vert 4 ( 0 0 ) 0 1");
    Text = Replace(Text, "vert 5 ( 1 1 ) 5 1", "vert 5 ( 1 1 ) 2 1");
    const auto Model = LoadMesh(Text);
    ASSERT_TRUE(Model) << Printed;

    const ModelMd5T::MeshT& Mesh = Model->GetMeshes()[0];
    EXPECT_TRUE(Mesh.AreGeoDups(0, 4));
    EXPECT_FALSE(Mesh.AreGeoDups(0, 1));
    ASSERT_EQ(Mesh.Vertices[0].GeoDups.Size(), 1u);
    EXPECT_EQ(Mesh.Vertices[0].GeoDups[0], 4u);
    // Edge 2 of triangle 0 runs between vertices 2 and 0, edge 0 of triangle 1 between 4 and 5: no
    // common index, but the same places.
    EXPECT_EQ(Mesh.Triangles[0].NeighbIdx[2], 1);
    EXPECT_EQ(Mesh.Triangles[1].NeighbIdx[0], 0);
}

TEST_F(Md5Test, GeoDupListsMatchThePairwiseRule)
{
    // Weights with equal contents at different places (-0 equals 0), and vertices without weights.
    std::string Text = Header +
        "mesh {\n shader \"Models/Crate\"\n numverts 9\n"
        " vert 0 ( 0 0 ) 0 1\n vert 1 ( 0 0 ) 1 1\n vert 2 ( 0 0 ) 3 1\n vert 3 ( 0 0 ) 0 0\n"
        " vert 4 ( 0 0 ) 9 0\n vert 5 ( 0 0 ) 0 2\n vert 6 ( 0 0 ) 1 2\n vert 7 ( 0 0 ) 3 1\n vert 8 ( 0 0 ) 4 1\n"
        " numtris 1\n tri 0 0 1 2\n numweights 5\n"
        " weight 0 0 0.5 ( 1 2 3 )\n weight 1 0 0.5 ( 1 2 3 )\n weight 2 0 0.5 ( 1 2 3 )\n"
        " weight 3 0 0.5 ( -0 2 3 )\n weight 4 0 0.5 ( 0 2 3 )\n}\n";
    // The groups are 0 and 1, 2 with 7 and 8, 3 and 4, 5 and 6. Since -0 and 0 differ in their
    // bits but compare equal, a comparison or hash of raw bytes would miss vertex 8. Vertex 4
    // names weight 9 of five, which is valid because it uses none.
    const auto Model = LoadMesh(Text);
    ASSERT_TRUE(Model) << Printed;

    const ModelMd5T::MeshT& Mesh = Model->GetMeshes()[0];
    for (unsigned long i = 0; i < Mesh.Vertices.Size(); i++)
    {
        // AreGeoDups is the reference for the lists, which must also be in ascending order and
        // leave out the vertex itself.
        ArrayT<unsigned long> Expected;
        for (unsigned long j = 0; j < Mesh.Vertices.Size(); j++)
            if (j != i && Mesh.AreGeoDups(i, j)) Expected.PushBack(j);

        const ArrayT<unsigned long>& Dups = Mesh.Vertices[i].GeoDups;
        ASSERT_EQ(Dups.Size(), Expected.Size()) << i;
        for (unsigned long d = 0; d < Dups.Size(); d++) EXPECT_EQ(Dups[d], Expected[d]) << i;
    }
    EXPECT_EQ(Mesh.Vertices[0].GeoDups.Size(), 1u);   // weights 0 and 1 hold the same values
    EXPECT_EQ(Mesh.Vertices[3].GeoDups.Size(), 1u);   // the two without weights
    EXPECT_EQ(Mesh.Vertices[5].GeoDups.Size(), 1u);   // weights 0-1 and 1-2
    EXPECT_EQ(Mesh.Vertices[8].GeoDups.Size(), 2u);   // weight 4 and twice weight 3
}

TEST_F(Md5Test, MirroredTextureSeamSplitsVertices)
{
    // The second triangle's texture is mirrored: it has the other polarity.
    const auto Model = LoadMesh(Header + Mesh("Models/Crate", "0 0;1 0;1 1;2 1", "0 0 0;10 0 0;10 10 0;0 10 0", "0 1 2;0 2 3"));
    ASSERT_TRUE(Model) << Printed;
    const ModelMd5T::MeshT& Mesh = Model->GetMeshes()[0];

    // Polarity is the sign of the triangle's area in texture space: (0 0), (1 0), (1 1) turns one
    // way, (0 0), (1 1), (2 1) the other.
    EXPECT_TRUE(Mesh.Triangles[0].Polarity);
    EXPECT_FALSE(Mesh.Triangles[1].Polarity);
    ASSERT_EQ(Mesh.Vertices.Size(), 6u);   // vertices 0 and 2 were split

    for (unsigned long t = 0; t < Mesh.Triangles.Size(); t++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(Mesh.Vertices[Mesh.Triangles[t].VertexIdx[c]].Polarity, Mesh.Triangles[t].Polarity) << t << c;

    // The copies are appended, 4 for vertex 0 and 5 for vertex 2, so existing indices stay valid.
    // Vertices 1 and 3 each belong to one triangle and need no copy.
    EXPECT_EQ(Mesh.Triangles[1].VertexIdx[0], 4);
    EXPECT_EQ(Mesh.Triangles[1].VertexIdx[1], 5);
    ASSERT_EQ(Mesh.Vertices[4].GeoDups.Size(), 1u);
    EXPECT_EQ(Mesh.Vertices[4].GeoDups[0], 0u);
    ASSERT_EQ(Mesh.Vertices[0].GeoDups.Size(), 1u);
    EXPECT_EQ(Mesh.Vertices[0].GeoDups[0], 4u);
    EXPECT_EQ(Mesh.Triangles[0].NeighbIdx[2], 1);   // neighbours were found before the split
}

TEST_F(Md5Test, DenseMeshIsRefusedNotPrepared)
{
    // Every vertex at one place: the duplicate lists would need the square of the vertex count.
    std::string Text = Header + "mesh {\n numverts 3000\n numtris 1\n tri 0 0 1 2\n numweights 0\n";
    // Vertices without weights all count as duplicates of each other: 3000 lists of 2999 entries
    // would be nearly nine million.
    for (int i = 0; i < 3000; i++) Text += " vert " + std::to_string(i) + " ( 0 0 ) 0 0\n";
    const auto Model = LoadMesh(Text + "}\n");
    EXPECT_FALSE(Model);
    EXPECT_NE(Printed.find("too many vertices at one place"), std::string::npos) << Printed;
}

TEST_F(Md5Test, WholeModelIsHeldToItsBudget)
{
    // Counts that each fit the file, but not all meshes together: many mesh blocks.
    std::string Many = Header;
    // Together the blocks announce 40000 triangles in a text of less than 5000 characters.
    for (int i = 0; i < 100; i++) Many += "mesh { numverts 1 numtris 400 numweights 0 }\n";
    EXPECT_FALSE(LoadMesh(Many + "mesh { numverts 1 vert 0 ( 0 0 ) 0 0 }\n"));

    // Meshes whose empty triangles all lie on one vertex: each one may be prepared, but not all.
    std::string Dense = Header;
    for (int m = 0; m < 2; m++)
    {
        Dense += "mesh {\n numverts 1\n vert 0 ( 0 0 ) 0 0\n numtris 6000\n";
        for (int t = 0; t < 6000; t++) Dense += " tri " + std::to_string(t) + " 0 0 0\n";
        Dense += "}\n";
    }
    EXPECT_FALSE(LoadMesh(Dense));
    // Both meshes are identical, yet the message names mesh 1: mesh 0 was accepted, and the limit
    // applies to the sum.
    EXPECT_NE(Printed.find("md5 model \"" + Name("Mesh.md5mesh") + "\": mesh 1 has too many vertices at one place"),
              std::string::npos) << Printed;

    // A list that names one large animation many times: the animations together are held to
    // 256 MB, and beyond it the model fails.
    const std::string Frames = "MD5Version 10\nnumFrames 250000\nnumJoints 1\nframeRate 24\nnumAnimatedComponents 0\n"
                               "hierarchy {\n \"root\" -1 0 0\n}\nbaseframe {\n ( 0 0 0 ) ( 0 0 0 )\n}\n//" +
                               std::string(2000000, 'x') + "\n";
    Write("Mesh.md5mesh", Square);
    Write("Frames.md5anim", Frames);
    std::string List = "Mesh.md5mesh\n";
    // Thirty entries make 7500000 frames, so the limit is passed at about 35 bytes a frame,
    // although the frames carry no animated data.
    for (int i = 0; i < 30; i++) List += "Frames.md5anim\n";
    EXPECT_FALSE(Load(Write("Model.md5", List)));
    EXPECT_NE(Printed.find("md5 model \"" + Name("Model.md5") + "\": with \"" + Name("Frames.md5anim") +
                           "\" its animations take more than 268435456 bytes in all.\n"), std::string::npos) << Printed;

    // A few of them are a model with as many sequences.
    const std::unique_ptr<ModelMd5T> Few = Load(Write("Few.md5", "Mesh.md5mesh Frames.md5anim Frames.md5anim\n"));
    ASSERT_TRUE(Few);
    ASSERT_EQ(Few->GetAnims().Size(), 2u);
    EXPECT_TRUE(Few->GetAnims()[1].IsValid());
}

TEST_F(Md5Test, MaterialsAndTheirReplacement)
{
    const std::string TwoMeshes = Square + Mesh("Models/Unknown", "0 0;1 0;1 1", "0 0 0;1 0 0;1 1 0", "0 1 2") +
                                  Mesh("Models/Baked", "0 0;1 0;1 1", "0 0 0;1 0 0;1 1 0", "0 1 2");
    {
        // The inner block destroys the model before the materials are counted again below.
        const auto Model = LoadMesh(TwoMeshes);
        ASSERT_TRUE(Model) << Printed;
        EXPECT_EQ(Model->GetMeshes()[1].Material, Materials.GetMaterial("meta/model_replacement"));
        EXPECT_EQ(Model->GetMeshes()[2].Material, Materials.GetMaterial("Models/Baked"));
        // Comparing the whole buffer also shows that Models/Crate causes no warning. A material
        // with a lightmap is only warned about and kept.
        EXPECT_EQ(Console.GetBuffer(),
                  "Warning: Model \"" + Name("Mesh.md5mesh") + "\" refers to unknown material \"Models/Unknown\". "
                  "Replacing the material with \"meta/model_replacement\".\n"
                  "Warning: Model \"" + Name("Mesh.md5mesh") + "\" uses material \"Models/Baked\", which in turn has lightmaps defined.\n"
                  "It will work in the MeshInspector, but for other applications like Zenthra itself you should use a material without lightmaps.\n");
        EXPECT_EQ(Renderer.GetLiveMaterialCount(), 3u);
    }
    EXPECT_EQ(Renderer.GetLiveMaterialCount(), 0u);   // freed with the model

    MaterialManagerImplT Empty;
    MaterialManager = &Empty;
    const auto Model = LoadMesh(Square);
    ASSERT_TRUE(Model);
    EXPECT_EQ(Model->GetMeshes()[0].Material, nullptr);
    EXPECT_NE(Console.GetBuffer().find("Warning: The replacement material is also unknown - the model will NOT render!\n"), std::string::npos);
    // Empty is local to this test, so the global pointer must not keep its address after the end.
    MaterialManager = &Materials;
}

TEST_F(Md5Test, Print)
{
    const auto Model = LoadMesh(Header + Mesh("Models/Crate", "0 0;1 0;0.5 1", "0 0 0;10 0 0;5 10 0", "0 1 2"));
    ASSERT_TRUE(Model);

    // Capturing starts after loading, so the text holds only what Print writes. The two numbers
    // after wgt are the first weight and the number of weights.
    testing::internal::CaptureStdout();
    Model->Print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nThis is an md5 model. FileName: \"" + Name("Mesh.md5mesh") + "\"\n"
              "\n### Mesh 0 ####\nTriangles:\n"
              "0: Vertices (0 1 2), Neighbours (-1 -1 -1), Polarity +\n"
              "Vertices:\n"
              "0: uv (0, 0), wgt: 0 1, geodups [], Polarity +\n"
              "1: uv (1, 0), wgt: 1 1, geodups [], Polarity +\n"
              "2: uv (0.5, 1), wgt: 2 1, geodups [], Polarity +\n");
}
