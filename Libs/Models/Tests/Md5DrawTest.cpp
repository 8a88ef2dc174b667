/*
 * Loads small md5 models from text, draws them with a recording renderer and compares the recorded
 * vertices, frame numbers and boxes with values worked out by hand. The pass and the light are
 * state of the renderer that Draw picks up, so a test sets them first. Recorded draws pile up in
 * Renderer.Draws until cleared, so tests that count them clear between steps, while others look at
 * the last entry. The expected numbers follow from the texts in Md5Text, mainly Square and SlideX,
 * and change with them.
 */
#include "Md5Files.hpp"

#include "Models/ModelProxy.hpp"

#include <cmath>

using namespace Md5Text;

namespace
{
    using PassT = MatSys::RendererI::RenderPassT;

    // An animation of the root joint with its x position in each frame ("" for no animated data).
    std::string AnimText(int NumFrames, const std::vector<float>& RootX = {}, const std::string& Extra = "")
    {
        const bool Animated = !RootX.empty();
        std::string Text = "MD5Version 10\nnumFrames " + std::to_string(NumFrames) + "\nnumJoints 1\nframeRate 24\n" +
                           "numAnimatedComponents " + (Animated ? "1" : "0") + "\n" +
                           "hierarchy {\n \"root\" -1 " + (Animated ? "1" : "0") + " 0\n}\n" +
                           "baseframe {\n ( 0 0 0 ) ( 0 0 0 )\n}\n" + Extra;
        // Blocks are counted by RootX and not by NumFrames, so RootX must not be longer than
        // NumFrames: a block numbered NumFrames makes the animation invalid.
        for (std::size_t f = 0; f < RootX.size(); f++) Text += "frame " + std::to_string(f) + " {\n " + std::to_string(RootX[f]) + "\n}\n";
        return Text;
    }

    // A closed tetrahedron whose triangles face outward.
    const std::string Tetrahedron = Header + Mesh("Models/Crate", "0 0;1 0;0 1;1 1", "0 0 0;10 0 0;0 10 0;0 0 10",
                                                  "0 1 2;0 3 1;0 2 3;1 3 2");
}

class Md5DrawTest : public Md5Test
{
protected:
    void DrawInPass(const ModelT& Model, PassT Pass, int Seq = 0, float Frame = 0.0f)
    {
        // Draw has no parameter for the pass, so it must be set before the call.
        Renderer.SetCurrentRenderPass(Pass);
        Model.Draw(Seq, Frame, 0.0f, nullptr);
    }

    // The position of draw vertex i of the last drawn mesh.
    Vector3T<double> DrawnPos(unsigned long i) const { return Origin(Renderer.Draws.back().Mesh.Vertices[i]); }
};

TEST_F(Md5DrawTest, ModelWithoutSequencesDrawsItsBindPose)
{
    const auto Model = LoadMesh(Square);
    ASSERT_TRUE(Model);

    for (const int Seq : { -1, 0, 7 })
    {
        Renderer.Draws.clear();
        DrawInPass(*Model, MatSys::RendererI::Ambient, Seq, 3.0f);
        ASSERT_EQ(Renderer.Draws.size(), 1u);

        const MatSys::RecordedDrawT& D = Renderer.Draws[0];
        EXPECT_EQ(D.Mesh.Type, MatSys::MeshT::Triangles);
        // Corners are written out per triangle and not shared: draw vertex 3 * t + c is corner c
        // of triangle t, so vertex 5 is mesh vertex 3.
        ASSERT_EQ(D.Mesh.Vertices.Size(), 6u);
        EXPECT_EQ(D.RenderMaterial, Model->GetMeshes()[0].RenderMaterial);
        EXPECT_EQ(DrawnPos(1), Vector3T<double>(10, 0, 0));    // triangle 0, corner 1
        EXPECT_EQ(DrawnPos(5), Vector3T<double>(0, 10, 0));    // triangle 1, corner 2
        EXPECT_EQ(D.Mesh.Vertices[5].Origin[3], 1.0);
        EXPECT_EQ(D.Mesh.Vertices[2].TextureCoord[0], 1.0f);
        EXPECT_EQ(Model->GetSequenceBB(Seq, 0.0f)[3], 10.0f);
        EXPECT_EQ(Model->AdvanceFrameNr(Seq, 3.0f, 1.0f, true), 0.0f);
    }
}

// The texture runs u along x and v along y, which gives the tangent and bitangent. The normal is
// -z although the corners 0 1 2 run counterclockwise seen from +z: the front of a triangle is the
// side from which its corners run clockwise, and the shadow tests place their lights by this rule.
TEST_F(Md5DrawTest, TangentSpaceOfAFlatSquare)
{
    const auto Model = LoadMesh(Square);
    DrawInPass(*Model, MatSys::RendererI::Ambient, -1);

    for (unsigned long i = 0; i < 6; i++)
    {
        const MatSys::MeshT::VertexT& V = Renderer.Draws.back().Mesh.Vertices[i];
        EXPECT_NEAR(V.Normal[2], -1.0f, 1e-6f) << i;
        EXPECT_NEAR(V.Tangent[0], 1.0f, 1e-6f) << i;
        EXPECT_NEAR(V.Bitangent[1], 1.0f, 1e-6f) << i;
    }
}

TEST_F(Md5DrawTest, AdvancingFrames)
{
    const auto Model = LoadWithAnims(Square, { AnimText(1), AnimText(10), Replace(AnimText(3), "frameRate 24", "frameRate -1") });
    ASSERT_TRUE(Model) << Printed;

    // The new frame is Frame + Delta * 24: 9.5 + 2.4 = 11.9 wraps to 1.9 in ten frames, or stops
    // at 8.99, just below the last frame number 9. From -30 + 12 = -18 the remainder by 10 is -8,
    // as it keeps the sign.
    const struct { int Seq; float Frame, Delta; bool Loop; float Expected; } Cases[] = {
        { 0,  0.0f,  1.0f, true,  0.0f },           // a single frame
        { 1,  9.5f,  0.1f, true,  1.9f },           // wraps at the frame count
        { 1,  9.5f,  0.1f, false, 8.99f },          // stops just before the last frame
        { 1,  2.0f,  0.1f, false, 4.4f },
        { 1, -30.0f, 0.5f, true, -8.0f },           // negative stays negative
        { 3,  1.0f,  1.0f, true,  0.0f },           // no such sequence
        { -1, 1.0f,  1.0f, true,  0.0f },
    };
    for (const auto& Case : Cases)
        EXPECT_NEAR(Model->AdvanceFrameNr(Case.Seq, Case.Frame, Case.Delta, Case.Loop), Case.Expected, 1e-5f)
            << Case.Seq << " " << Case.Frame;
}

TEST_F(Md5DrawTest, SequenceBoxesByRoundedFrame)
{
    const auto Model = LoadWithAnims(Square, { SlideX, Replace(SlideX, "frameRate 24", "frameRate -1") });
    ASSERT_TRUE(Model) << Printed;

    // The results fit adding 0.5 and cutting towards zero: -2.6 becomes -2.1 and then -2. As a
    // 32-bit unsigned number that is 4294967294, whose remainder by 3 is 2, hence the box of frame
    // 2; rounding to -3 would give frame 1.
    const struct { int Seq; float Frame; float MaxX; } Cases[] = {
        { 0, 0.4f, 1 }, { 0, 0.6f, 2 }, { 0, 2.6f, 1 },   // 3 modulo 3
        { 0, -0.7f, 1 }, { 0, -2.6f, 3 },                 // -2 as an unsigned number, modulo 3
        { 1, 1.0f, 10 }, { 5, 1.0f, 10 },                 // invalid or missing: the bind pose box
    };
    for (const auto& Case : Cases) EXPECT_EQ(Model->GetSequenceBB(Case.Seq, Case.Frame)[3], Case.MaxX) << Case.Seq << " " << Case.Frame;
}

TEST_F(Md5DrawTest, PoseInterpolatesAndWrapsToTheFirstFrame)
{
    const auto Model = LoadWithAnims(Square, { SlideX });
    ASSERT_TRUE(Model);

    // Frame 2.5 lies halfway between the last x of 20 and the first of 0; 5.5 modulo 3 is 2.5
    // again.
    const struct { float Frame; double X; } Cases[] = { { 0.0f, 0 }, { 0.5f, 5 }, { 1.0f, 10 }, { 2.0f, 20 }, { 2.5f, 10 }, { 5.5f, 10 } };
    for (const auto& Case : Cases)
    {
        DrawInPass(*Model, MatSys::RendererI::Ambient, 0, Case.Frame);
        EXPECT_NEAR(DrawnPos(0).x, Case.X, 1e-5) << Case.Frame;       // vertex 0 sits on the joint
        EXPECT_NEAR(DrawnPos(1).x, Case.X + 10, 1e-5) << Case.Frame;
    }
}

TEST_F(Md5DrawTest, ChildJointsFollowTheirParentAndRotationsSlerp)
{
    // The arm hangs 10 above the root; the square is weighted to the arm.
    std::string Text = Replace(Square, "\"root\" -1 ( 0 0 0 ) ( 0 0 0 )", "\"root\" -1 ( 0 0 0 ) ( 0 0 0 )\n \"arm\" 0 ( 0 0 10 ) ( 0 0 0 )");
    for (int w = 0; w < 4; w++) Text = Replace(Text, "weight " + std::to_string(w) + " 0 1", "weight " + std::to_string(w) + " 1 1");

    // The root slides along x, the arm turns about z from 0 to 90 degrees.
    const std::string Anim =
        "MD5Version 10\nnumFrames 2\nnumJoints 2\nnumAnimatedComponents 2\n"
        "hierarchy {\n \"root\" -1 1 0\n \"arm\" 0 32 1\n}\n"
        "baseframe {\n ( 0 0 0 ) ( 0 0 0 )\n ( 0 0 10 ) ( 0 0 0 )\n}\n"
        "frame 0 {\n 0 0\n}\nframe 1 {\n 20 0.70710678\n}\n";
    // Flags 1 animates x and flags 32 the z part of the rotation, each with one value from the
    // frame data, at index 0 for the root and 1 for the arm. 0.70710678 is the sine of half the 90
    // degrees, as a unit quaternion stores it.
    const auto Model = LoadWithAnims(Text, { Anim });
    ASSERT_TRUE(Model) << Printed;

    DrawInPass(*Model, MatSys::RendererI::Ambient, 0, 0.0f);
    EXPECT_EQ(DrawnPos(1), Vector3T<double>(10, 0, 10));

    DrawInPass(*Model, MatSys::RendererI::Ambient, 0, 0.5f);
    const Vector3T<double> Arm = DrawnPos(0), P = DrawnPos(1);
    EXPECT_NEAR(Arm.x, 10, 1e-4);
    EXPECT_NEAR(Arm.z, 10, 1e-4);
    EXPECT_NEAR((P - Arm).GetLength(), 10, 1e-4);   // a slerped rotation keeps lengths: 45 degrees
    EXPECT_NEAR(std::fabs(P.x - Arm.x), std::fabs(P.y - Arm.y), 1e-4);
}

TEST_F(Md5DrawTest, SeveralWeightsAreSummedOneIsTakenWhole)
{
    std::string Text = Replace(Square, "\"root\" -1 ( 0 0 0 ) ( 0 0 0 )", "\"root\" -1 ( 0 0 0 ) ( 0 0 0 )\n \"top\" -1 ( 0 0 10 ) ( 0 0 0 )");
    Text = Replace(Text, "vert 1 ( 1 0 ) 1 1", "vert 1 ( 1 0 ) 1 2");
    // Vertex 1 now sums weights 1 and 2: 0.5 * (2, 0, 0) from the root plus 0.5 * (0, 0, 10) from
    // the second joint is (1, 0, 5).
    Text = Replace(Text, "weight 1 0 1 ( 10 0 0 )", "weight 1 0 0.5 ( 2 0 0 )");
    Text = Replace(Text, "weight 2 0 1 ( 10 10 0 )", "weight 2 1 0.5 ( 0 0 0 )");
    Text = Replace(Text, "weight 3 0 1", "weight 3 0 0.25");
    const auto Model = LoadMesh(Text);
    ASSERT_TRUE(Model) << Printed;

    DrawInPass(*Model, MatSys::RendererI::Ambient, -1);
    EXPECT_EQ(DrawnPos(1), Vector3T<double>(1, 0, 5));
    // Scaled by its 0.25 the position would be (0, 2.5, 0).
    EXPECT_EQ(DrawnPos(5), Vector3T<double>(0, 10, 0));   // the single weight's value is ignored
}

TEST_F(Md5DrawTest, ShadowVolumeOfAClosedMeshFollowsItsOutline)
{
    const auto Model = LoadMesh(Tetrahedron);
    ASSERT_TRUE(Model) << Printed;
    // The bottom face looks down from z = 0 and the light is above that plane, so it stays unlit,
    // as does the slanted face.
    Renderer.SetLightPosition(-100, -100, 3);   // lights the faces x = 0 and y = 0
    Renderer.SetLightRadius(1000);
    Renderer.SetCurrentMaterial(nullptr);

    DrawInPass(*Model, MatSys::RendererI::StencilShadowVolumes, -1);
    ASSERT_EQ(Renderer.Draws.size(), 2u);

    const MatSys::MeshT& Silhouette = Renderer.Draws[0].Mesh;
    const MatSys::MeshT& Caps       = Renderer.Draws[1].Mesh;
    EXPECT_EQ(Silhouette.Type, MatSys::MeshT::Quads);
    EXPECT_EQ(Silhouette.Vertices.Size(), 16u);   // four outline edges; the shared edge casts nothing
    EXPECT_EQ(Caps.Type, MatSys::MeshT::Triangles);
    EXPECT_EQ(Caps.Vertices.Size(), 12u);         // two lit triangles, near and far
    EXPECT_EQ(Renderer.GetCurrentMaterial(), nullptr);

    // Triangle 1 (0 3 1) comes first: its edge from vertex 3 to 1 is the first outline edge.
    const Vector3T<double> L(-100, -100, 3);
    EXPECT_EQ(Origin(Silhouette.Vertices[0]), Vector3T<double>(10, 0, 0));
    EXPECT_EQ(Origin(Silhouette.Vertices[1]), Vector3T<double>(0, 0, 10));
    // The extruded end is the vertex minus the light position with w = 0, a direction that stands
    // for a point at infinity: here (100, 100, 7).
    EXPECT_EQ(Origin(Silhouette.Vertices[2]), Vector3T<double>(0, 0, 10) - L);
    EXPECT_EQ(Silhouette.Vertices[2].Origin[3], 0.0);
    // Vertices 3 to 5 are the far cap of triangle 1 and run 1 3 0 where the triangle runs 0 3 1.
    EXPECT_EQ(Origin(Caps.Vertices[3]), Vector3T<double>(10, 0, 0) - L);   // the far cap reversed
    EXPECT_EQ(Origin(Caps.Vertices[5]), Vector3T<double>(0, 0, 0) - L);
}

TEST_F(Md5DrawTest, OpenEdgesOfALitTriangleAlwaysCast)
{
    const auto Model = LoadMesh(Header + Mesh("Models/Crate", "0 0;1 0;0 1", "0 0 0;10 0 0;0 10 0", "0 1 2"));
    // Negative z is the front side of the triangle. None of its three edges has a neighbour, so
    // each gives a quad: 3 * 4 = 12 vertices.
    Renderer.SetLightPosition(3, 3, -50);
    Renderer.SetLightRadius(1000);
    DrawInPass(*Model, MatSys::RendererI::StencilShadowVolumes, -1);
    ASSERT_EQ(Renderer.Draws.size(), 2u);
    EXPECT_EQ(Renderer.Draws[0].Mesh.Vertices.Size(), 12u);

    Renderer.Draws.clear();
    Renderer.SetLightPosition(3, 3, 50);   // from behind: nothing faces the light
    DrawInPass(*Model, MatSys::RendererI::StencilShadowVolumes, -1);
    ASSERT_EQ(Renderer.Draws.size(), 2u);
    EXPECT_EQ(Renderer.Draws[0].Mesh.Vertices.Size(), 0u);
}

TEST_F(Md5DrawTest, MeshesWithoutShadowsAndDistantLights)
{
    // Header announces one mesh, but the second block is loaded all the same. Its material has
    // noShadows.
    const auto Model = LoadMesh(Square + Mesh("Models/Ghost", "0 0;1 0;0 1", "0 0 0;10 0 0;0 10 0", "0 1 2"));
    ASSERT_TRUE(Model) << Printed;
    Renderer.SetLightPosition(5, 5, -50);
    Renderer.SetLightRadius(1000);

    DrawInPass(*Model, MatSys::RendererI::StencilShadowVolumes, -1);
    EXPECT_EQ(Renderer.Draws.size(), 2u);   // only the first mesh casts
    Renderer.Draws.clear();

    // The square is much farther than 10 units from here, so the light does not reach it. The
    // ambient pass below draws both meshes regardless.
    Renderer.SetLightPosition(1000, 1000, 1000);
    Renderer.SetLightRadius(10);
    for (const PassT Pass : { MatSys::RendererI::StencilShadowVolumes, MatSys::RendererI::Lighting, PassT(3) })
        DrawInPass(*Model, Pass, -1);
    EXPECT_EQ(Renderer.Draws.size(), 0u);

    DrawInPass(*Model, MatSys::RendererI::Ambient, -1);
    ASSERT_EQ(Renderer.Draws.size(), 2u);
    EXPECT_EQ(Renderer.Draws[1].RenderMaterial, Model->GetMeshes()[1].RenderMaterial);
}

TEST_F(Md5DrawTest, FramesOutsideTheSequenceNeverReadOutside)
{
    const auto Model = LoadWithAnims(Square, { SlideX });
    // Converting a float to an integer is undefined when the value does not fit, as with 1e30,
    // INFINITY and NAN, so such frames must be caught before any conversion.
    for (const float Frame : { -0.5f, 3.0f, 1e30f, -1e30f, INFINITY, NAN })
    {
        DrawInPass(*Model, MatSys::RendererI::Ambient, 0, Frame);
        const double X = DrawnPos(0).x;
        // A blend of 0, 10 and 20 stays in this range, and a NAN position fails both comparisons.
        EXPECT_TRUE(X >= 0.0 && X <= 20.0) << Frame;
    }
}

TEST_F(Md5DrawTest, LevelOfDetailDrawsTheMemberOfTheDistance)
{
    Write("Lod/Near.md5mesh", Square);
    Write("Lod/Walk.md5anim", SlideX);
    Write("Lod/Near.md5", "Near.md5mesh Walk.md5anim");
    Write("Lod/Far.md5mesh", Header + Mesh("Models/Crate", "0 0;1 0;0 1", "0 0 0;10 0 0;0 10 0", "0 1 2"));
    // A range includes its start but not its end: distance 500 belongs to the second member, and
    // 2000 to none, so nothing is drawn there.
    const ModelProxyT Lod(Write("Lod/Tree.dlod", "Near.md5 0 500\nFar.md5mesh 500 2000\n"));

    const struct { float Dist; std::size_t Vertices; } Cases[] = { { 100.0f, 6 }, { 500.0f, 3 }, { 2000.0f, 0 } };
    for (const auto& Case : Cases)
    {
        Renderer.Draws.clear();
        Renderer.SetCurrentRenderPass(MatSys::RendererI::Ambient);
        Lod.Draw(0, 0.0f, Case.Dist, nullptr);
        EXPECT_EQ(Renderer.Draws.empty() ? 0 : Renderer.Draws[0].Mesh.Vertices.Size(), Case.Vertices) << Case.Dist;
    }

    // Sequences are always those of the first member, at any distance.
    EXPECT_EQ(Lod.GetNrOfSequences(), 1);
    EXPECT_NEAR(Lod.AdvanceFrameNr(0, 0.0f, 1.0f / 24.0f, true), 1.0f, 1e-6f);
    EXPECT_EQ(Lod.GetSequenceBB(0, 1.0f)[3], 2.0f);
}
