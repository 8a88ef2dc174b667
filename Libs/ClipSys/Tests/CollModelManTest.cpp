/*
 * Tests how the collision model manager hands out, shares, counts and releases models, and what it
 * says on the console when it cannot make one. Map files are written to the fixture's temporary
 * directory and acquired by path; boxes, meshes and models owned by the test go through other
 * overloads of AcquireModel. Each successful acquire is paired with one release, and the model
 * count shows when an entry goes. The failure cases expect null, an exact or partly checked
 * warning, and a count of zero.
 */
#include "ClipSysTestSupport.hpp"

#include "ClipSys/CollModelManImpl.hpp"
#include "ClipSys/TraceHit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace zn::ClipSys;
using namespace zn::ClipSys::Testing;

namespace
{
    class CollModelManTest : public ClipSysTest
    {
    protected:
        // Returns the path of the written file, which is also the name that AcquireModel takes and
        // that the warnings quote.
        std::string MapFile(const std::string& Name, const std::string& Text) { return Temp.Write(Name, Text); }

        // As a member of the derived class, the manager is created after the base's materials and
        // console are installed and destroyed before they are taken away.
        CollModelManImplT Manager;
    };

    // A cube of one map unit with all faces of the same material. The entity after it is malformed
    // on purpose: the model still loads without a warning, which shows that reading stops after
    // the first entity.
    const char* const BoxMap =
        "{\n"
        "  \"classname\" \"func_wall\"\n"
        "  {\n"
        "    ( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) Walls/Stone ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )\n"   // z = 0
        "    ( 0 0 1 ) ( 0 1 1 ) ( 1 0 1 ) Walls/Stone ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )\n"   // z = 1
        "    ( 0 0 0 ) ( 0 0 1 ) ( 1 0 0 ) Walls/Stone ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )\n"   // y = 0
        "    ( 0 1 0 ) ( 1 1 0 ) ( 0 1 1 ) Walls/Stone ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )\n"   // y = 1
        "    ( 0 0 0 ) ( 0 1 0 ) ( 0 0 1 ) Walls/Stone ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )\n"   // x = 0
        "    ( 1 0 0 ) ( 1 0 1 ) ( 1 1 0 ) Walls/Stone ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )\n"   // x = 1
        "  }\n"
        "}\n"
        "{ \"classname\" \"never read\" ( }\n";

    // The count is one of models, not of references: two acquires of one name leave it at 1, and
    // it takes two releases to bring it to 0.
    TEST_F(CollModelManTest, MapFileModelIsSharedByNameUntilItsLastRelease)
    {
        const std::string Name = MapFile("Box.zmap", BoxMap);

        CollisionModelT* First = Manager.AcquireModel(Name);
        ASSERT_NE(First, nullptr);
        EXPECT_EQ(Manager.AcquireModel(Name), First);
        EXPECT_EQ(Manager.GetModelCount(), 1u);
        EXPECT_EQ(Manager.GetModelFileName(First), Name);

        // One inch in map units is 25.4 world units; the model sweeps boxes as hulls.
        EXPECT_TRUE(First->GetBoundingBox().Max.IsEqual(Vector3dT(25.4, 25.4, 25.4), 1e-6));
        EXPECT_TRUE(static_cast<CollisionModelStaticT*>(First)->SweepsBoxesAsHulls());
        TraceHitT Hit;
        First->TraceRay(Vector3dT(10, 10, 100), Vector3dT(0, 0, -100), MaterialT::Clip_Players, Hit);
        // The ray starts at z = 100, goes down 100 units and meets the top face at 25.4, but a
        // trace stops 1/32 short of the surface: (100 - 25.4 - 0.03125) / 100 = 0.7456875.
        EXPECT_NEAR(Hit.Fraction, (100 - 25.4 - 1.0 / 32) / 100, 1e-9);

        Manager.ReleaseModel(First);
        EXPECT_EQ(Manager.GetModelCount(), 1u);
        // This release matches the second acquire and is the last one, so First must not be used
        // after it.
        Manager.ReleaseModel(First);
        EXPECT_EQ(Manager.GetModelCount(), 0u);
        EXPECT_EQ(Output.GetBuffer(), "");
    }

    TEST_F(CollModelManTest, UnusableMapFilesGiveNullWithAWarning)
    {
        // The content is valid, so the refusal comes from the extension alone: it is compared with
        // regard to case.
        const std::string Upper   = MapFile("Box.ZMAP", BoxMap);
        const std::string Missing = (Temp / "Missing.zmap");
        // A file that exists but holds no entity gets the same warning as one that is missing.
        const std::string Empty   = MapFile("Empty.zmap", "// nothing but a comment\n");

        struct CaseT
        {
            std::string Name;
            std::string Warning;
        };
        const CaseT Cases[] = {
            { Upper,   "Warning: Type of collision model file \"" + Upper + "\" not recognized.\n" },
            { Missing, "Warning: Could not open collision model file \"" + Missing + "\".\n" },
            { Empty,   "Warning: Could not open collision model file \"" + Empty + "\".\n" },
        };
        for (const CaseT& C : Cases)
        {
            EXPECT_EQ(Manager.AcquireModel(C.Name), nullptr) << C.Name;
            // NewOutput takes just the text added since the case before, so each warning is
            // compared on its own, and a second message would fail the test as well.
            EXPECT_EQ(NewOutput(), C.Warning);
        }
        EXPECT_EQ(Manager.GetModelCount(), 0u);
    }

    TEST_F(CollModelManTest, BrokenMapFileIsReportedWithItsPosition)
    {
        const std::string Syntax = MapFile("Syntax.zmap", "{\n  \"classname\" \"x\"\n  (\n}\n");
        EXPECT_EQ(Manager.AcquireModel(Syntax), nullptr);
        const std::string Message = NewOutput();
        const std::string Prefix = "Warning: Problem with parsing the collision model file \"" + Syntax + "\" near byte ";
        // The byte position and the percentage are left open; the fixed text before and after them
        // is what counts. If the message is shorter than the prefix, substr gives what there is
        // and the comparison fails without an exception.
        EXPECT_EQ(Message.substr(0, Prefix.size()), Prefix);
        EXPECT_NE(Message.find("%) of the file.\n"), std::string::npos);

        // A patch of an even number of columns parses but has no mesh.
        const std::string Patch = MapFile("Patch.zmap",
            "{\n  PatchDef\n  {\n    Walls/Stone\n    ( 0 )\n    ( 2 2 0 0 )\n"
            "    ( 0 0 0 0 0 ) ( 1 0 0 0 0 )\n    ( 0 1 0 0 0 ) ( 1 1 0 0 0 )\n  }\n}\n");
        EXPECT_EQ(Manager.AcquireModel(Patch), nullptr);
        EXPECT_EQ(NewOutput(), "Warning: Could not build the collision model of file \"" + Patch + "\": Invalid operation.\n");
        EXPECT_EQ(Manager.GetModelCount(), 0u);
    }

    // A few bytes of patch that would make hundreds of thousands of polygons: the model's limit
    // ends the build at once with the warning, not after minutes and gigabytes.
    TEST_F(CollModelManTest, PatchesBeyondTheModelsLimitsGiveNullWithAWarning)
    {
        // Writes a patch of 3 x 3 control points, Size apart in x and y. The heights alternate
        // like a chessboard, 0 Size 0 / Size 0 Size / 0 Size 0, so the patch bends in both
        // directions and neither can be reduced to a straight line.
        const auto PatchMap = [](const std::string& Subdivs, double Size)
        {
            std::string Text = "{\n PatchDef\n {\n  Walls/Stone\n  ( 0 )\n  ( 3 3 " + Subdivs + " )\n";
            for (int r = 0; r < 3; r++)
            {
                Text += "  ";
                for (int c = 0; c < 3; c++)
                    Text += "( " + std::to_string(c * Size) + " " + std::to_string(r * Size) + " " + std::to_string((r * 3 + c) % 2 * Size) + " 0 0 ) ";
                Text += "\n";
            }
            return Text + " }\n}\n";
        };

        const std::pair<const char*, std::string> Cases[] =
        {
            { "Curved.zmap", PatchMap("0 0", 1e6) },         // adaptive: ever finer to bend a million units
            { "Fine.zmap",   PatchMap("1000 1000", 100) },   // fixed: a million cells
        };
        for (const auto& [Name, Text] : Cases)
        {
            SCOPED_TRACE(Name);
            const std::string FileName = MapFile(Name, Text);
            EXPECT_EQ(Manager.AcquireModel(FileName), nullptr);
            EXPECT_EQ(NewOutput(), "Warning: Could not build the collision model of file \"" + FileName + "\": it would have more than " +
                                   std::to_string(CollisionModelStaticT::MaxPolygons) + " polygons.\n");
        }
        EXPECT_EQ(Manager.GetModelCount(), 0u);

        // Fewer polygons, but so crowded across the splits that the tree would take minutes: the
        // file that the map file fuzzer found.
        const std::string Crowded = ZN_SOURCE_DIR "/Libs/ClipSys/Fuzz/regressions/ZnClipSys_MapFileFuzz/crowded-patch-tree.zmap";
        // This input is read from the source tree, not from the temporary directory, so the test
        // needs that file to be present. The step limit in the expected warning is spelled out,
        // unlike the polygon limit above, and has to follow a change of the model's limit.
        EXPECT_EQ(Manager.AcquireModel(Crowded), nullptr);
        EXPECT_EQ(NewOutput(), "Warning: Could not build the collision model of file \"" + Crowded +
                               "\": building its split tree would take more than 16777216 steps.\n");
    }

    TEST_F(CollModelManTest, BoxesThatAreNotFiniteGiveNullWithAWarning)
    {
        const double Inf = std::numeric_limits<double>::infinity();
        // Sets the corners directly and not through the two-corner constructor, so that NaN and
        // the infinities reach the manager just as they are written below.
        const auto   Raw = [](const Vector3dT& Min, const Vector3dT& Max) { BoundingBox3dT BB; BB.Min = Min; BB.Max = Max; return BB; };
        // One bad coordinate is enough, in either corner and on any axis: NaN in Max.y, minus
        // infinity in Min.x, infinity in Max.z.
        for (const BoundingBox3dT& BB : { Raw(Vector3dT(0, 0, 0), Vector3dT(1, std::nan(""), 1)), Raw(Vector3dT(-Inf, 0, 0), Vector3dT(1, 1, 1)),
                                          Raw(Vector3dT(0, 0, 0), Vector3dT(1, 1, Inf)) })
        {
            EXPECT_EQ(Manager.AcquireModel(BB, Players), nullptr);
            EXPECT_EQ(NewOutput(), "Warning: Could not build the collision model of a box: its bounds are not finite.\n");
        }
        EXPECT_EQ(Manager.GetModelCount(), 0u);
    }

    TEST_F(CollModelManTest, BackslashesInTheFileNameSeparateAsSlashes)
    {
        MapFile("Models/Box.zmap", BoxMap);
        const std::string Slashed = Temp / "Models/Box.zmap";
        std::string Backslashed = Slashed;
        std::replace(Backslashed.begin(), Backslashed.end(), '/', '\\');

        CollisionModelT* Model = Manager.AcquireModel(Backslashed);
        ASSERT_NE(Model, nullptr);
        EXPECT_EQ(Manager.AcquireModel(Slashed), Model);   // one file, one model
        // The name is kept with slashes although the model was first acquired with backslashes.
        // The lookup depends on this: both spellings must end up as the same name to find the same
        // entry.
        EXPECT_EQ(Manager.GetModelFileName(Model), Slashed);
        Manager.ReleaseModel(Model);
        Manager.ReleaseModel(Model);
        EXPECT_EQ(Output.GetBuffer(), "");
    }

    TEST_F(CollModelManTest, ExternalModelIsCountedButNeverDeleted)
    {
        // This model lives on the stack, so a manager that deleted it on the last release would
        // corrupt the program.
        const CollisionModelStaticT External(MapSourceEntityT(), {}, true);

        // The overload takes a pointer to a non-const model, hence the cast. The same pointer
        // comes back, and a second acquire adds a reference, not an entry.
        EXPECT_EQ(Manager.AcquireModel(const_cast<CollisionModelStaticT*>(&External)), &External);
        EXPECT_EQ(Manager.AcquireModel(const_cast<CollisionModelStaticT*>(&External)), &External);
        EXPECT_EQ(Manager.GetModelCount(), 1u);
        Manager.ReleaseModel(&External);
        Manager.ReleaseModel(&External);
        EXPECT_EQ(Manager.GetModelCount(), 0u);
        EXPECT_EQ(External.GetName(), "map file entity model");   // still alive

        // Null is passed through and makes no entry, so it needs no release. The cast selects the
        // overload for existing models.
        EXPECT_EQ(Manager.AcquireModel(static_cast<CollisionModelT*>(nullptr)), nullptr);
        EXPECT_EQ(Manager.GetModelCount(), 0u);
    }

    TEST_F(CollModelManTest, BoxAndMeshModelsAreNeverShared)
    {
        // A box has no name to be found by, so acquiring the same bounds and material twice makes
        // two models, each with its own release.
        const BoundingBox3dT BB = Box(-16, -16, 0, 16, 16, 72);
        CollisionModelT* A = Manager.AcquireModel(BB, Players);
        CollisionModelT* B = Manager.AcquireModel(BB, Players);
        ArrayT<Vector3dT> Mesh;
        // The points go row by row with x running fastest: (0, 0), (100, 0), (0, 100), (100, 100).
        // A mesh of 2 x 2 points has one cell, and as it is flat it becomes one polygon.
        for (const double y : { 0.0, 100.0 })
            for (const double x : { 0.0, 100.0 }) Mesh.PushBack(Vector3dT(x, y, 0));
        CollisionModelT* C = Manager.AcquireModel(2, 2, Mesh, Stone);

        ASSERT_NE(A, nullptr);
        EXPECT_NE(A, B);
        EXPECT_EQ(Manager.GetModelCount(), 3u);
        EXPECT_EQ(Manager.GetModelFileName(A), "");
        EXPECT_EQ(Manager.GetModelFileName(C), "");
        EXPECT_EQ(A->GetAllContents(), MaterialT::Clip_Players);
        EXPECT_TRUE(A->GetBoundingBox().Min.IsEqual(BB.Min, 1e-6));
        EXPECT_TRUE(A->GetBoundingBox().Max.IsEqual(BB.Max, 1e-6));
        EXPECT_EQ(static_cast<CollisionModelStaticT*>(C)->GetPolygons().Size(), 1u);

        TraceHitT Hit;
        A->TraceRay(Vector3dT(100, 0, 36), Vector3dT(-200, 0, 0), MaterialT::Clip_Players, Hit);
        // From x = 100 the ray runs 200 units towards -x and meets the face x = 16 after 84, less
        // the gap of 1/32: 83.96875 / 200 = 0.41984375.
        EXPECT_NEAR(Hit.Fraction, (84 - 1.0 / 32) / 200, 1e-12);

        // Releasing the first moves the last into its place; the others stay usable.
        Manager.ReleaseModel(A);
        EXPECT_EQ(Manager.GetModelCount(), 2u);
        // This model was never acquired. Releasing it, or null, changes nothing, and asking for
        // its file name gives an empty string.
        const CollisionModelStaticT Unknown(MapSourceEntityT(), {}, true);
        Manager.ReleaseModel(&Unknown);
        Manager.ReleaseModel(nullptr);
        EXPECT_EQ(Manager.GetModelCount(), 2u);
        EXPECT_EQ(Manager.GetModelFileName(&Unknown), "");
        EXPECT_EQ(C->GetAllContents(), MaterialT::Clip_AllBlocking);
        Manager.ReleaseModel(C);
        Manager.ReleaseModel(B);
        EXPECT_EQ(Manager.GetModelCount(), 0u);
    }

    // This is a plain test without the fixture, so it sees the program's own global manager. The
    // count of 0 holds as long as no test that ran before left a model in it; the tests above use
    // their own manager.
    TEST(CollisionManagerTest, GlobalManagerExistsFromTheStart)
    {
        ASSERT_NE(CollisionManager, nullptr);
        EXPECT_EQ(CollisionManager->GetModelCount(), 0u);
    }
}
