/*
 * Builds studio model files with MdlWriter, writes them to disk, loads them as ModelMdlT and
 * checks what the model hands to a recording renderer. A test usually starts from SquareModel,
 * changes the FileT fields it is about and passes it to LoadModel; DrawInPass then draws in one
 * render pass, and Drawn reads positions back from Renderer.Draws. That list grows with every
 * recorded draw, so a test that draws repeatedly has to clear it or know that it is still empty.
 * Materials have to be added before a model is loaded, because loading looks them up by name.
 */
#include "Models/Builder/MdlWriter.hpp"
#include "ModelFiles.hpp"

#include "Models/ModelMdl.hpp"
#include "Models/ModelProxy.hpp"
#include "MaterialSystem/Material.hpp"

#include <cmath>
#include <numbers>

using namespace MdlWriter;

namespace
{
    using PassT = MatSys::RendererI::RenderPassT;
    using Vec3d = Vector3T<double>;

    // A square of 10 by 10 in the xy plane, one vertex per corner and one normal, drawn as one fan.
    BodyPartT Square()
    {
        // The corners run counter-clockwise seen from +z, so the face looks up, as its normal
        // does. An entry of the command is vertex index, normal index, s and t in texels. s grows
        // with x and t with y, which fixes the tangent directions the lighting test expects.
        BodyPartT P;
        P.Vertices = { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 }, { 0, 10, 0 } };
        P.Normals  = { { 0, 0, 1 } };
        P.Meshes   = { MeshT{ 0, { CommandT{ true, { { 0, 0, 0, 0 }, { 1, 0, 64, 0 }, { 2, 0, 64, 32 }, { 3, 0, 0, 32 } } } } } };
        return P;
    }

    // Other parts of FileT keep their defaults, and tests rely on them: a bone "root" at index 0
    // and a sequence at index 0 that they can modify in place.
    FileT SquareModel()
    {
        FileT M;
        M.BodyParts = { Square() };
        return M;
    }
}

class MdlTest : public ModelEnvTest
{
protected:
    MdlTest()
    {
        // Each name is the model's path without its ending, then the texture's name without its
        // ending: texture bumpy.tga of Models/Test.mdl finds Models/Test/bumpy. The ghost material
        // is for the shadow test, and bumpy has the normal map for the tangent test.
        AddMaterials("Models.zmat",
                     "Models/Test/skin { diffusemap a.png }\n"
                     "Models/Test/ghost { diffusemap a.png noShadows }\n"
                     "Models/Test/bumpy { diffusemap a.png normalmap b.png }\n");
    }

    // Writes the model as <Dir>/Models/Test.mdl and loads it: its textures are materials "Models/Test/...".
    std::unique_ptr<ModelMdlT> LoadModel(const FileT& M, const std::string& Dir = "")
    {
        // Dir stands before "Models/" and so drops out of the material names: several models can
        // lie apart on disk and still use the same materials. A refused file gives a null pointer.
        return LoadAs<ModelMdlT>(Write(Dir + "Models/Test.mdl", WriteModel(M)));
    }

    // Draw takes the pass from the renderer, so the pass is set first. Super is a second model
    // drawn along with this one; its bones follow those of this model that have the same name.
    void DrawInPass(const ModelMdlT& Model, PassT Pass, int Seq = 0, float Frame = 0.0f, const ModelT* Super = nullptr)
    {
        Renderer.SetCurrentRenderPass(Pass);
        Model.Draw(Seq, Frame, 0.0f, Super);
    }

    // Position of vertex i of draw d (from the back when negative).
    Vec3d Drawn(int d, unsigned long i) const
    {
        // A negative d wraps around in the unsigned sum: with two draws, -1 gives index 1. Nothing
        // checks the range here, so assert the number of draws before calling.
        const auto& D = Renderer.Draws[d < 0 ? Renderer.Draws.size() + d : std::size_t(d)];
        return Origin(D.Mesh.Vertices[i]);
    }
};

// Companion files are written one at a time, with a load in between, to show that the model is
// refused until the last file it needs is there.
TEST_F(MdlTest, CompanionFilesAreReadWhenTheModelNeedsThem)
{
    // Textures inside: the main file alone.
    EXPECT_TRUE(LoadModel(SquareModel(), "Inside/")) << Printed;

    // Textures outside: also the "T.mdl" file, and without it no model (and no message).
    FileT Outside = SquareModel();
    // With no textures in the main file, the loader looks for them in TestT.mdl, beside Test.mdl.
    Outside.Textures.clear();
    EXPECT_FALSE(LoadModel(Outside, "Player/"));
    EXPECT_EQ(Printed, "");
    Write("Player/Models/TestT.mdl", WriteTextureFile(Outside, { TextureT{ "skin.bmp", 64, 32 } }));
    const auto Player = LoadModel(Outside, "Player/");
    ASSERT_TRUE(Player) << Printed;
    // The list keeps its entries when a model dies, as model "Inside" did at the end of its
    // statement. The refused load in between added none.
    EXPECT_EQ(Renderer.RegisteredMaterials.size(), 2u);   // the one of model "Inside" and this one

    // Three sequence groups: the files of groups 1 and 2.
    FileT Groups = SquareModel();
    Groups.NumSeqGroups = 3;
    Groups.Sequences    = { SequenceT{}, SequenceT{}, SequenceT{} };
    // Sequences of group 0 are in the main file. Group n is read from the main file's name plus
    // two digits, here Test01.mdl and Test02.mdl.
    Groups.Sequences[1].SeqGroup = 1;
    Groups.Sequences[2].SeqGroup = 2;
    Groups.Sequences[2].NumFrames = 2;
    // The value is 4 at frame 0 and 8 at frame 1, so at frame 1 vertex 1 moves from (10, 0, 0) to
    // (10, 8, 0).
    Groups.Sequences[2].Channels[{ 0, 1 }] = { RunT{ { 4, 8 } } };   // y position
    Write("Walk/Models/Test01.mdl", WriteSeqGroupFile(Groups, 1));
    // Group 1 is on disk and group 2 is not: one absent file refuses the whole model, not just the
    // sequence that needs it.
    EXPECT_FALSE(LoadModel(Groups, "Walk/"));
    Write("Walk/Models/Test02.mdl", WriteSeqGroupFile(Groups, 2));
    const auto Walk = LoadModel(Groups, "Walk/");
    ASSERT_TRUE(Walk) << Printed;

    Renderer.Draws.clear();
    DrawInPass(*Walk, MatSys::RendererI::Ambient, 2, 1.0f);
    ASSERT_EQ(Renderer.Draws.size(), 1u);
    ExpectNear(Drawn(0, 1), Vec3d(10, 8, 0), "animated from the group file");
}

// The name starts at "Models/", so "Games/X/" is left out. Backslashes become slashes and the
// texture's ending goes: gun.mdl with skins\arm.bmp gives Models/Weapons/gun/skins/arm.
TEST_F(MdlTest, MaterialNamesFollowTheModelsPath)
{
    AddMaterials("Weapons.zmat", "Models/Weapons/gun/skins/arm { diffusemap a.png }\n"
                                 "Models/Weapons/gun/v1.2/face { diffusemap a.png }\n");
    FileT M = SquareModel();
    M.Textures = { TextureT{ "skins\\arm.bmp" }, TextureT{ "v1.2/face" }, TextureT{ "none.tga" } };
    auto Model = LoadAs<ModelMdlT>(Write("Games/X/Models/Weapons/gun.mdl", WriteModel(M)));
    ASSERT_TRUE(Model) << Printed;

    ASSERT_EQ(Renderer.RegisteredMaterials.size(), 3u);
    ASSERT_TRUE(Renderer.RegisteredMaterials[0] && Renderer.RegisteredMaterials[1]);
    EXPECT_EQ(Renderer.RegisteredMaterials[0]->Name, "Models/Weapons/gun/skins/arm");
    EXPECT_EQ(Renderer.RegisteredMaterials[1]->Name, "Models/Weapons/gun/v1.2/face");   // no extension after the last "/"
    EXPECT_EQ(Renderer.RegisteredMaterials[2], nullptr);                                 // unknown: still registered

    // The null entry counts as a live material too, so destroying the model has to give back all
    // three.
    const std::size_t Live = Renderer.GetLiveMaterialCount();
    Model.reset();
    EXPECT_EQ(Renderer.GetLiveMaterialCount(), Live - 3);
}

TEST_F(MdlTest, AdvancingFramesAndSequenceBoxes)
{
    FileT M = SquareModel();
    M.Sequences = { SequenceT{}, SequenceT{} };
    M.Sequences[0].NumFrames = 10;
    M.Sequences[0].Fps       = 1.0f;
    M.Sequences[0].BBMin     = { -1, -2, -3 };
    M.Sequences[0].BBMax     = { 4, 5, 6 };
    const auto Model = LoadModel(M);
    ASSERT_TRUE(Model) << Printed;

    // Sequence 0 has 10 frames at 1 per second. From 8.5, one second leads to 9.5; looping takes
    // off the 9 steps between first and last frame and gives 0.5, while without looping the result
    // stops at 8.99, just short of the last frame.
    const struct { int Seq; float Frame, Delta; bool Loop; float Expected; } Cases[] = {
        { 0, 8.5f, 1.0f, true,  0.5f },    // frame 9 is frame 0 again
        { 0, 8.5f, 1.0f, false, 8.99f },
        { 0, 2.0f, 3.0f, false, 5.0f },
        { 1, 0.0f, 1.0f, true,  0.0f },    // a single frame
        { 2, 1.0f, 1.0f, true,  0.0f },    // no such sequence
        { -1, 1.0f, 1.0f, true, 0.0f },
    };
    for (const auto& Case : Cases)
        EXPECT_NEAR(Model->AdvanceFrameNr(Case.Seq, Case.Frame, Case.Delta, Case.Loop), Case.Expected, 1e-5f) << Case.Seq << " " << Case.Frame;

    // The box is six floats, the minimum corner and then the maximum. A sequence number past the
    // end gives six zeros rather than a null pointer, so the result can be read without a check.
    const float* BB = Model->GetSequenceBB(0, 0.0f);
    EXPECT_EQ(std::vector<float>(BB, BB + 6), (std::vector<float>{ -1, -2, -3, 4, 5, 6 }));
    BB = Model->GetSequenceBB(2, 0.0f);
    EXPECT_EQ(std::vector<float>(BB, BB + 6), std::vector<float>(6, 0.0f));
    EXPECT_EQ(Model->GetNrOfSequences(), 2);
}

TEST_F(MdlTest, AmbientPassDrawsEachTriangleCommand)
{
    FileT M = SquareModel();
    // The same square as a strip: 0, 1, 3, 2 makes the triangles 0 1 3 and 1 3 2, and the second
    // is stored as 3 1 2 so that it faces the same way as the first.
    M.BodyParts[0].Meshes[0].Commands.push_back(CommandT{ false, { { 0, 0, 0, 0 }, { 1, 0, 64, 0 }, { 3, 0, 0, 32 }, { 2, 0, 64, 32 } } });
    const auto Model = LoadModel(M);
    ASSERT_TRUE(Model) << Printed;

    DrawInPass(*Model, MatSys::RendererI::Ambient, 7, 0.0f);   // no such sequence: sequence 0
    // Each command becomes a draw of its own, as a mesh has one type and a fan and a strip need
    // different ones.
    ASSERT_EQ(Renderer.Draws.size(), 2u);
    EXPECT_EQ(Renderer.Draws[0].Mesh.Type, MatSys::MeshT::TriangleFan);
    EXPECT_EQ(Renderer.Draws[1].Mesh.Type, MatSys::MeshT::TriangleStrip);
    EXPECT_EQ(Renderer.Draws[0].RenderMaterial, Model->GetRenderMaterials()[0]);

    // Corner 2 of the fan has s = 64 and t = 32, the full width and height of the texture, so both
    // coordinates come out as exactly 1.
    const MatSys::MeshT::VertexT& V = Renderer.Draws[0].Mesh.Vertices[2];
    EXPECT_EQ(Origin(V), Vec3d(10, 10, 0));
    EXPECT_EQ(V.Origin[3], 1.0);
    EXPECT_EQ(V.TextureCoord[0], 1.0f);   // texels over the texture's size
    EXPECT_EQ(V.TextureCoord[1], 1.0f);
    EXPECT_EQ(V.Normal[2], 0.0f);         // normals only in the lighting pass

    // Fans turn around their first vertex, strips keep their winding by flipping every other triangle.
    const auto& Tris = Model->GetBodyParts()[0].Triangles;
    // Two triangles come from each command, in the order of the commands: the fan's at 0 and 1,
    // the strip's at 2 and 3.
    ASSERT_EQ(Tris.Size(), 4u);
    const int Expected[4][3] = { { 0, 1, 2 }, { 0, 2, 3 }, { 0, 1, 3 }, { 3, 1, 2 } };
    for (unsigned long t = 0; t < 4; t++)
        for (int k = 0; k < 3; k++) EXPECT_EQ(Tris[t].Verts[k].VertexIdx, Expected[t][k]) << t << " " << k;
}

TEST_F(MdlTest, LightingPassAddsNormalsAndTangents)
{
    FileT M = SquareModel();
    M.Textures = { TextureT{ "bumpy.tga" } };
    // The turn takes x to y and y to -x. Vertex 1 goes from (10, 0, 0) to (0, 10, 0), the tangent
    // from (1, 0, 0) to (0, 1, 0) and the bitangent from (0, 1, 0) to (-1, 0, 0). The normal lies
    // on the axis and stays.
    M.Bones[0].Value = { 0, 0, 0, 0, 0, float(std::numbers::pi / 2) };   // turned a quarter about z
    const auto Model = LoadModel(M);
    ASSERT_TRUE(Model) << Printed;

    DrawInPass(*Model, MatSys::RendererI::Lighting);
    ASSERT_EQ(Renderer.Draws.size(), 1u);
    const MatSys::MeshT::VertexT& V = Renderer.Draws[0].Mesh.Vertices[1];
    ExpectNear(Origin(V), Vec3d(0, 10, 0), "position");
    ExpectNear(Vec3d(V.Normal[0], V.Normal[1], V.Normal[2]), Vec3d(0, 0, 1), "normal");
    ExpectNear(Vec3d(V.Tangent[0], V.Tangent[1], V.Tangent[2]), Vec3d(0, 1, 0), "tangent along s");
    ExpectNear(Vec3d(V.Bitangent[0], V.Bitangent[1], V.Bitangent[2]), Vec3d(-1, 0, 0), "bitangent along t");
}

TEST_F(MdlTest, BonesFollowTheirAnimationAndParents)
{
    FileT M = SquareModel();
    // The child sits 5 above the root and carries vertex 3 alone, so vertex 1 shows the root's
    // motion and vertex 3 the motion of both bones combined.
    M.Bones.push_back(BoneT{ "child", 0, { 0, 0, 5, 0, 0, 0 } });
    M.BodyParts[0].VertexBones = { 0, 0, 0, 1 };
    SequenceT& Seq = M.Sequences[0];
    Seq.NumFrames = 3;
    // A channel's key is bone and axis: 0 is x, 1 is y and 5 the angle about z. A run's second
    // number is the count of frames it covers, with its last value held; when it is left out, each
    // value stands for one frame.
    Seq.Channels[{ 0, 0 }] = { RunT{ { 0, 10, 20 } } };                  // root x
    Seq.Channels[{ 0, 5 }] = { RunT{ { 0 }, 1 }, RunT{ { 1000 }, 2 } };   // root turning about z from frame 1
    // The stored 1000 times this scale is pi / 2, a quarter turn.
    M.Bones[0].Scale[5] = float(std::numbers::pi / 2 / 1000);
    Seq.Channels[{ 1, 1 }] = { RunT{ { 7 }, 3 } };                       // the child's y: one value for all frames
    const auto Model = LoadModel(M);
    ASSERT_TRUE(Model) << Printed;

    // At frame 0.5 the root is halfway, at x = 5 and turned by 45 degrees, so vertex 1 lies at 5 +
    // 10 * cos 45 and 10 * sin 45. Vertex 3 is 10 + 7 = 17 along the child's y, which the same
    // turn takes to -17 * sin 45 and 17 * cos 45, at height 5.
    const struct { float Frame; Vec3d V1, V3; } Cases[] = {
        { 0.0f, { 10, 0, 0 }, { 0, 17, 5 } },
        { 0.5f, { 5 + 10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 0 }, { 5 - 17 * std::sqrt(0.5), 17 * std::sqrt(0.5), 5 } },
        { 1.0f, { 10, 10, 0 }, { 10 - 17, 0, 5 } },
        { 2.0f, { 20, 10, 0 }, { 20 - 17, 0, 5 } },
        { 9.0f, { 20, 10, 0 }, { 20 - 17, 0, 5 } },   // beyond the last frame: the last frame
    };
    for (const auto& Case : Cases)
    {
        Renderer.Draws.clear();
        DrawInPass(*Model, MatSys::RendererI::Ambient, 0, Case.Frame);
        ASSERT_EQ(Renderer.Draws.size(), 1u);
        ExpectNear(Drawn(0, 1), Case.V1, "root vertex at frame " + std::to_string(Case.Frame));
        ExpectNear(Drawn(0, 3), Case.V3, "child vertex at frame " + std::to_string(Case.Frame));
    }

    // The motion bone's moving axes stay at 0.
    M.Sequences[0].MotionType = 1;
    // At frame 2 the root would be at x = 20. Only that movement is dropped: the quarter turn
    // still takes vertex 1 from (10, 0, 0) to (0, 10, 0).
    const auto InPlace = LoadModel(M, "InPlace/");
    ASSERT_TRUE(InPlace) << Printed;
    Renderer.Draws.clear();
    DrawInPass(*InPlace, MatSys::RendererI::Ambient, 0, 2.0f);
    ExpectNear(Drawn(0, 1), Vec3d(0, 10, 0), "without its x movement");
}

// A shadow volume normally gets sides only where a lit triangle borders an unlit one or nothing.
// An edge of three triangles has no single neighbour to compare with, so it needs a rule of its
// own, checked here against the plain case of two.
TEST_F(MdlTest, EdgeOfThreeTrianglesCastsFromEachOfThem)
{
    // Triangles 0, 1 and 2 share the edge between vertices 0 and 1; all face the light above.
    BodyPartT P;
    // All three triangles run counter-clockwise seen from above. The first passes the shared edge
    // from 0 to 1, the other two from 1 to 0.
    P.Vertices = { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 10, 0 }, { 5, -10, 0 }, { 5, -20, 0 } };
    P.Normals  = { { 0, 0, 1 } };
    P.Meshes   = { MeshT{ 0, { CommandT{ true, { { 0, 0, 0, 0 }, { 1, 0, 0, 0 }, { 2, 0, 0, 0 } } },
                               CommandT{ true, { { 1, 0, 0, 0 }, { 0, 0, 0, 0 }, { 3, 0, 0, 0 } } },
                               CommandT{ true, { { 1, 0, 0, 0 }, { 0, 0, 0, 0 }, { 4, 0, 0, 0 } } } } } };
    FileT M;
    M.BodyParts = { P };
    const auto Model = LoadModel(M);
    ASSERT_TRUE(Model) << Printed;

    const auto& Tris = Model->GetBodyParts()[0].Triangles;
    // Entry k belongs to the edge from corner k to the next corner. -2 marks an edge shared by
    // more than two triangles, -1 an edge that no other triangle has.
    EXPECT_EQ(Tris[0].NeighbIdx[0], -2);
    EXPECT_EQ(Tris[1].NeighbIdx[0], -2);
    EXPECT_EQ(Tris[2].NeighbIdx[0], -2);
    EXPECT_EQ(Tris[0].NeighbIdx[1], -1);

    Renderer.SetLightPosition(1, 1, 50);
    Renderer.SetLightRadius(100);
    DrawInPass(*Model, MatSys::RendererI::StencilShadowVolumes);
    // The first draw holds the sides, 3 triangles * 3 edges * 4 corners = 36 vertices. The second
    // closes the volume with two triangles, 6 vertices, for each lit one.
    ASSERT_EQ(Renderer.Draws.size(), 2u);
    EXPECT_EQ(Renderer.Draws[0].Mesh.Type, MatSys::MeshT::Quads);
    EXPECT_EQ(Renderer.Draws[0].Mesh.Vertices.Size(), 9u * 4u);   // every edge of every triangle
    EXPECT_EQ(Renderer.Draws[1].Mesh.Type, MatSys::MeshT::Triangles);
    EXPECT_EQ(Renderer.Draws[1].Mesh.Vertices.Size(), 3u * 6u);
    ExpectNear(Drawn(0, 0), Vec3d(10, 0, 0), "quad starts at the edge's end");
    // The edge's start (0, 0, 0) less the light's position (1, 1, 50) gives (-1, -1, -50). With a
    // fourth coordinate of 0 this is a direction, that is, a point at infinity.
    ExpectNear(Drawn(0, 2), Vec3d(-1, -1, -50), "then runs to infinity away from the light");
    EXPECT_EQ(Renderer.Draws[0].Mesh.Vertices[2].Origin[3], 0.0);

    // Two triangles on the edge hide it; a light on the other side sees no triangle at all.
    M.BodyParts[0].Meshes[0].Commands.pop_back();
    // Two triangles have six edges; the shared one drops out on both sides, which leaves 4 quads.
    // The light is still the one set above, as the renderer keeps it.
    const auto Two = LoadModel(M, "Two/");
    Renderer.Draws.clear();
    DrawInPass(*Two, MatSys::RendererI::StencilShadowVolumes);
    ASSERT_EQ(Renderer.Draws.size(), 2u);
    EXPECT_EQ(Renderer.Draws[0].Mesh.Vertices.Size(), 4u * 4u);

    // From below, both triangles face away from the light. Then nothing is recorded, not even a
    // draw without vertices.
    Renderer.SetLightPosition(1, 1, -50);
    Renderer.Draws.clear();
    DrawInPass(*Two, MatSys::RendererI::StencilShadowVolumes);
    EXPECT_EQ(Renderer.Draws.size(), 0u);
}

TEST_F(MdlTest, LightBoxCullsAndMaterialsWithoutShadowsCastNone)
{
    FileT M = SquareModel();
    const auto Model = LoadModel(M);
    M.Textures = { TextureT{ "ghost.bmp" } };
    const auto Ghost = LoadModel(M, "Ghost/");
    ASSERT_TRUE(Model && Ghost) << Printed;
    // The ghost model was loaded last, so its material is at the back of the list.
    ASSERT_TRUE(Renderer.RegisteredMaterials.back() && Renderer.RegisteredMaterials.back()->NoShadows);

    // The square reaches no further than 10 units along x, far outside the 100 units around this
    // light.
    Renderer.SetLightPosition(5000, 0, 0);
    Renderer.SetLightRadius(100);
    for (const PassT Pass : { MatSys::RendererI::StencilShadowVolumes, MatSys::RendererI::Lighting })
    {
        DrawInPass(*Model, Pass, 0, 0.0f, Model.get());   // neither it nor its attached model
        EXPECT_EQ(Renderer.Draws.size(), 0u) << Pass;
    }

    Renderer.SetLightPosition(0, 0, 50);
    DrawInPass(*Ghost, MatSys::RendererI::StencilShadowVolumes);
    EXPECT_EQ(Renderer.Draws.size(), 0u);
    // The material gives up its shadow, not its lighting. The count of 1 needs no clearing before
    // it, because no earlier draw of this test recorded anything.
    DrawInPass(*Ghost, MatSys::RendererI::Lighting);
    EXPECT_EQ(Renderer.Draws.size(), 1u);
}

TEST_F(MdlTest, AttachedModelFollowsBonesOfTheSameName)
{
    FileT Body = SquareModel();
    // The hand ends up at (100, 0, 0) + (0, 0, 50) = (100, 0, 50).
    Body.Bones = { BoneT{ "root", -1, { 100, 0, 0, 0, 0, 0 } }, BoneT{ "Hand", 0, { 0, 0, 50, 0, 0, 0 } } };
    const auto Model = LoadModel(Body);
    ASSERT_TRUE(Model) << Printed;

    FileT Weapon = SquareModel();
    // "hAND" matches "Hand" regardless of case and takes its place, so its own (1, 2, 3) is
    // ignored. "tip" has no match and hangs 5 along x from its parent, which puts vertex 1 at 100
    // + 5 + 10 = 115. "free" has neither match nor parent and stays at z = -7.
    Weapon.Bones = { BoneT{ "hAND", -1, { 1, 2, 3, 0, 0, 0 } }, BoneT{ "tip", 0, { 5, 0, 0, 0, 0, 0 } }, BoneT{ "free", -1, { 0, 0, -7, 0, 0, 0 } } };
    Weapon.BodyParts[0].VertexBones = { 0, 1, 2, 2 };
    Write("Models/Weapon.mdl", WriteModel(Weapon));
    testing::internal::CaptureStdout();
    const ModelProxyT Proxy(Name("Models/Weapon.mdl"));
    testing::internal::GetCapturedStdout();
    // A proxy whose file fails to load holds a dummy model. This check rules that out and makes
    // the static_cast further down valid.
    ASSERT_NE(dynamic_cast<const ModelMdlT*>(Proxy.GetModel()), nullptr);

    DrawInPass(*Model, MatSys::RendererI::Ambient, 0, 0.0f, &Proxy);
    // The body is draw 0 and the attached model draw 1.
    ASSERT_EQ(Renderer.Draws.size(), 2u);
    ExpectNear(Drawn(1, 0), Vec3d(100, 0, 50), "on the hand");
    ExpectNear(Drawn(1, 1), Vec3d(115, 0, 50), "child of the hand");
    ExpectNear(Drawn(1, 2), Vec3d(10, 10, -7), "its own bone");

    // Drawn alone again, the attached model has its own pose.
    Renderer.Draws.clear();
    // Vertex 0 is the bone's origin, so it shows the bone's own (1, 2, 3) again: the pose borrowed
    // from the body must not stay behind in the model.
    DrawInPass(*static_cast<const ModelMdlT*>(Proxy.GetModel()), MatSys::RendererI::Ambient);
    ExpectNear(Drawn(0, 0), Vec3d(1, 2, 3), "its own pose");
}

TEST_F(MdlTest, InconsistentFilesAreRefused)
{
    LayoutT           L;
    FileT             M = SquareModel();
    M.Sequences[0].NumFrames = 3;
    M.Sequences[0].Channels[{ 0, 0 }] = { RunT{ { 0, 10, 20 } } };
    M.Sequences[0].MotionType = 1;   // of bone 0
    // WriteModel also fills L with the offsets at which the tables start. The cases below read L,
    // so this call has to come before them.
    const std::string Good = WriteModel(M, &L);

    // Width 0 cuts the file at At, else Value replaces the field of that many bytes there.
    const struct { const char* What; int32_t At; int32_t Value; int Width; } Cases[] = {
        { "header cut",            100,                0,       0 },
        { "too many bones",        H_NumBones,         129,     4 },
        { "bones outside",         H_NumBones + 4,     1 << 30, 4 },
        { "bone its own parent",   L.Bones + 32,       0,       4 },
        { "sequences outside",     H_NumSeq,           1 << 20, 4 },
        { "no such group",         L.Sequences + 156,  1,       4 },
        { "frames without values", L.Sequences + 56,   1 << 30, 4 },
        { "negative frame count",  L.Sequences + 56,   -1,      4 },
        { "no motion bone",        L.Sequences + 72,   5,       4 },
        { "animation outside",     L.Sequences + 124,  1 << 30, 4 },
        { "channel outside",       L.Anims,            0x7FFF,  2 },
        { "textures outside",      H_NumTextures,      1 << 24, 4 },
        { "texture without size",  L.Textures + 68,    0,       4 },
        { "skins outside",         H_NumSkinRef,       1 << 24, 4 },
        { "skin of no texture",    L.Skins,            5,       2 },
        { "mesh of no skin",       L.Meshes + 8,       3,       4 },
        { "no such vertex",        L.Commands + 2,     99,      2 },
        { "negative vertex",       L.Commands + 2,     -1,      2 },
        { "no such normal",        L.Commands + 4,     1,       2 },
        { "commands outside",      L.Commands,         30000,   2 },
        { "body parts outside",    H_NumBodyParts,     1 << 24, 4 },
        { "negative body parts",   H_NumBodyParts,     -1,      4 },
        { "model outside",         L.BodyParts + 72,   1 << 30, 4 },
        { "vertices outside",      L.SubModels + 80,   1 << 20, 4 },
        { "vertex of no bone",     L.VertInfo,         1,       1 },
    };
    for (const auto& Case : Cases)
    {
        // Each case changes a fresh copy of the good file, so a refusal comes from that one
        // change. The cut at 100 bytes falls inside the header, which takes 244.
        std::string File = Good;
        if (Case.Width == 0) File.resize(std::size_t(Case.At));
        else std::memcpy(&File[Case.At], &Case.Value, std::size_t(Case.Width));   // little-endian: the low bytes

        EXPECT_FALSE(LoadAs<ModelMdlT>(Write("Models/Broken.mdl", File))) << Case.What;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with these words.
        EXPECT_EQ(Printed.rfind("Studio model \"", 0), 0u) << Case.What << ": " << Printed;
    }

    // The unchanged bytes load under the same name, which shows that the refusals above were not
    // due to the path or the file as a whole.
    EXPECT_TRUE(LoadAs<ModelMdlT>(Write("Models/Broken.mdl", Good))) << Printed;
    EXPECT_FALSE(LoadAs<ModelMdlT>(Name("Models/Missing.mdl")));
    EXPECT_FALSE(LoadAs<ModelMdlT>(Write("Models/Good.MDL", Good)));   // the ending is case-sensitive
    EXPECT_EQ(Printed, "");
}

TEST_F(MdlTest, PrintListsTheFileStructure)
{
    const auto Model = LoadModel(SquareModel());
    ASSERT_TRUE(Model) << Printed;

    testing::internal::CaptureStdout();
    Model->Print();
    const std::string Out = testing::internal::GetCapturedStdout();

    // The 28 blanks and the four letters of "root" fill 32 columns, the name being aligned to the
    // right.
    const std::string BoneLine = " 0" + std::string(28, ' ') + "root -1 0x00000000 | -1 -1 -1 -1 -1 -1 |";
    // Each piece is searched for on its own, so the order of the sections is not checked. The
    // BoneIndex of 244 equals the header's size, as the bones follow it directly.
    for (const std::string& Line : std::vector<std::string>{ std::string("   HEADER            (size 244 bytes)\n************\nID      : IDST\nVersion : 10\nName    : test\n"),
                              "NumBones           :  1  BoneIndex          : 244\n",
                              "\n   BONES             (size 112 bytes)\n***********\n" + BoneLine,
                              "   BODYPARTS             (size 76 bytes)\n",
                              "    Model  0",
                              "FAN      4: (  0,   0) (  1,   0) (  2,   0) (  3,   0) \n",
                              "   ATTACHMENTS             (size 88 bytes)\n*****************\n\n" })
        EXPECT_NE(Out.find(Line), std::string::npos) << Line << "\nin:\n" << Out;
}
