/*
 * Sends rays and convex solids through small collision models and compares how far they get. A
 * trace reports through a TraceHitT that the caller passes in; the helpers Ray and Sweep start
 * each trace with a fresh one, so a fraction of 1 means a miss. Expected fractions are the
 * distance to contact, less the gap kept in front of the surface, divided by the length of the
 * move along the same axis. Tests that depend on what the TraceHitT held before call the model
 * directly. The last test moves nothing and queries the contents around a point.
 */
#include "ClipSysTestSupport.hpp"

#include "ClipSys/TraceHit.hpp"
#include "Terrain/Terrain.hpp"

#include <cmath>
#include <memory>

using namespace zn::ClipSys;
using namespace zn::ClipSys::Testing;

namespace
{
    using ModelT = CollisionModelStaticT;

    // The gap a trace keeps in front of a plane, measured along the plane's normal. If the move
    // meets the plane at an angle, the gap takes more of the move: Short divided by the cosine of
    // that angle. The value is exact in binary.
    constexpr double   Short = 1.0 / 32.0;
    constexpr uint32_t All   = MaterialT::Clip_AllBlocking;

    class CollisionTraceTest : public ClipSysTest
    {
    protected:
        std::unique_ptr<ModelT> ModelOf(const ArrayT<MapSourceBrushT>& Brushes, bool SweepBoxesAsHulls = true)
        {
            MapSourceEntityT Entity;
            Entity.Brushes = Brushes;
            return std::make_unique<ModelT>(Entity, ArrayT<CollTerrainRefT>(), SweepBoxesAsHulls);
        }

        std::unique_ptr<ModelT> CubeModel(MaterialT* Material = nullptr)
        {
            ArrayT<MapSourceBrushT> Brushes;
            Brushes.PushBack(MakeBoxBrush(Box(0, 0, 0, 100, 100, 100), Material ? Material : Stone));
            return ModelOf(Brushes);
        }

        // One square of the given side in the plane z = Height; its front faces down (-z), as the
        // corners run clockwise seen from below.
        static ArrayT<Vector3dT> Square(double Side, double Height)
        {
            // With y in the outer loop the points come in the row order of a 2 x 2 mesh: (0, 0),
            // (Side, 0), (0, Side), (Side, Side). Swapping the loops would turn the front face
            // upwards.
            ArrayT<Vector3dT> Mesh;
            for (const double y : { 0.0, Side })
                for (const double x : { 0.0, Side }) Mesh.PushBack(Vector3dT(x, y, Height));
            return Mesh;
        }

        static TraceHitT Ray(const ModelT& Model, const Vector3dT& Start, const Vector3dT& Move, uint32_t Mask = All)
        {
            TraceHitT Hit;
            Model.TraceRay(Start, Move, Mask, Hit);
            return Hit;
        }

        // The hull's vertices are relative to Start, so a box hull centred on the origin has its
        // centre at Start.
        static TraceHitT Sweep(const ModelT& Model, const SweepHullT& Hull, const Vector3dT& Start, const Vector3dT& Move, uint32_t Mask = All)
        {
            TraceHitT Hit;
            Model.TraceConvexSolid(Hull, Start, Move, Mask, Hit);
            return Hit;
        }

        // The x and z part of the unit normal of the wedge's slope x + z = 100, and also the
        // cosine between that normal and a vertical move. Short / SlopeN is therefore the gap
        // along such a move, about 0.044.
        const double SlopeN = std::sqrt(0.5);
    };

    TEST_F(CollisionTraceTest, RayStopsShortOfTheFaceItHits)
    {
        const auto Model = CubeModel();
        const TraceHitT Hit = Ray(*Model, Vector3dT(50, 50, 300), Vector3dT(0, 0, -400));

        // From z = 300 to the top face at z = 100 are 200 units; less the gap, 199.96875 of 400,
        // or about 0.49992.
        EXPECT_DOUBLE_EQ(Hit.Fraction, (200 - Short) / 400);
        EXPECT_FALSE(Hit.StartSolid);
        EXPECT_EQ(Hit.ImpactNormal, Vector3dT(0, 0, 1));
        EXPECT_EQ(Hit.Material, Stone);
    }

    TEST_F(CollisionTraceTest, RayMissesWhatItPassesOrDoesNotClip)
    {
        const auto Model = CubeModel();
        struct CaseT
        {
            const char* Name;
            Vector3dT   Start, Move;
            uint32_t    Mask;
        };
        // The last ray runs straight at the cube, but the contents of Stone share no bit with
        // Clip_Trigger.
        const CaseT Cases[] = {
            { "passes beside",          { 150, 50, 300 },     { 0, 0, -400 },  All },
            { "ends before the face",   { 50, 50, 300 },      { 0, 0, -150 },  All },
            { "moves away",             { 50, 50, 300 },      { 0, 0, 400 },   All },
            { "0.02 beside the edge",   { 100.02, 50, 300 },  { 0, 0, -400 },  All },
            { "mask without a shared bit", { 50, 50, 300 },   { 0, 0, -400 },  MaterialT::Clip_Trigger },
        };
        for (const CaseT& C : Cases)
        {
            const TraceHitT Hit = Ray(*Model, C.Start, C.Move, C.Mask);
            EXPECT_EQ(Hit.Fraction, 1.0) << C.Name;
            EXPECT_EQ(Hit.Material, nullptr) << C.Name;
        }

        // Within 0.01 of the edge still hits.
        EXPECT_LT(Ray(*Model, Vector3dT(100.009, 50, 300), Vector3dT(0, 0, -400)).Fraction, 1.0);
    }

    TEST_F(CollisionTraceTest, TraceStartingInsideStopsAtOnceAndKeepsTheRest)
    {
        const auto Model = CubeModel();
        const SweepHullT Hull = MakeBoxHull(Box(-10, -10, -10, 10, 10, 10));

        for (const bool IsRay : { true, false })
        {
            TraceHitT Hit;
            // Marker values: the cube has axial normals and is made of Stone, so any write by the
            // trace would show.
            Hit.ImpactNormal = Vector3dT(1, 2, 3);
            Hit.Material     = Glass;
            // The box centred at z = 105 reaches down to 95. Its centre is outside the cube, yet
            // the start counts as solid.
            if (IsRay) Model->TraceRay(Vector3dT(50, 50, 50), Vector3dT(0, 0, -400), All, Hit);
            else Model->TraceConvexSolid(Hull, Vector3dT(50, 50, 105), Vector3dT(0, 0, -400), All, Hit);

            EXPECT_EQ(Hit.Fraction, 0.0) << IsRay;
            EXPECT_TRUE(Hit.StartSolid) << IsRay;
            // With StartSolid set, the normal and the material tell nothing about this trace; they
            // are what the caller left there.
            EXPECT_EQ(Hit.ImpactNormal, Vector3dT(1, 2, 3)) << IsRay;
            EXPECT_EQ(Hit.Material, Glass) << IsRay;
        }
    }

    TEST_F(CollisionTraceTest, StartJustInFrontOfASurface)
    {
        // A brush clamps the stop to the start; a polygon lets the ray through.
        EXPECT_EQ(Ray(*CubeModel(), Vector3dT(50, 50, 100.01), Vector3dT(0, 0, -100)).Fraction, 0.0);
        // 0.01 is less than Short, so the stop would lie behind the start: (0.01 - 0.03125) / 100
        // is negative and becomes 0. The start itself is still outside the cube.
        EXPECT_FALSE(Ray(*CubeModel(), Vector3dT(50, 50, 100.01), Vector3dT(0, 0, -100)).StartSolid);

        // The square faces down, so this ray does come from its front. It passes because it starts
        // closer than Short, not because of the side.
        const ModelT Floor(2, 2, Square(100, 0), Stone);
        EXPECT_EQ(Ray(Floor, Vector3dT(50, 50, -0.01), Vector3dT(0, 0, 100)).Fraction, 1.0);
    }

    TEST_F(CollisionTraceTest, PolygonsAreHitFromTheFrontOrBothSidesWhenTwoSided)
    {
        const ModelT OneSided(2, 2, Square(100, 0), Stone);
        const ModelT TwoSided(2, 2, Square(100, 0), Glass);

        const TraceHitT Front = Ray(OneSided, Vector3dT(50, 50, -100), Vector3dT(0, 0, 200));
        EXPECT_DOUBLE_EQ(Front.Fraction, (100 - Short) / 200);
        EXPECT_EQ(Front.ImpactNormal, Vector3dT(0, 0, -1));
        EXPECT_EQ(Front.Material, Stone);

        EXPECT_EQ(Ray(OneSided, Vector3dT(50, 50, 100), Vector3dT(0, 0, -200)).Fraction, 1.0);

        const TraceHitT Back = Ray(TwoSided, Vector3dT(50, 50, 100), Vector3dT(0, 0, -200));
        EXPECT_DOUBLE_EQ(Back.Fraction, (100 - Short) / 200);
        // Seen from behind, the normal is turned to point against the move; the front normal of
        // this square is (0, 0, -1).
        EXPECT_EQ(Back.ImpactNormal, Vector3dT(0, 0, 1));
        EXPECT_EQ(Back.Material, Glass);

        EXPECT_EQ(Ray(TwoSided, Vector3dT(150, 50, 100), Vector3dT(0, 0, -200)).Fraction, 1.0);   // beside it
    }

    TEST_F(CollisionTraceTest, BoxLandsOnPolygonsByItsHull)
    {
        const SweepHullT Hull = MakeBoxHull(Box(-10, -10, -10, 10, 10, 10));

        // The box's bottom reaches the plane z = 0 when its centre is at z = 10.
        const TraceHitT Hit = Sweep(ModelT(2, 2, Square(100, 0), Glass), Hull, Vector3dT(50, 50, 100), Vector3dT(0, 0, -200));
        EXPECT_DOUBLE_EQ(Hit.Fraction, (90 - Short) / 200);
        EXPECT_TRUE(Hit.ImpactNormal.IsEqual(Vector3dT(0, 0, 1), 1e-12));
        EXPECT_EQ(Hit.Material, Glass);

        // A one-sided polygon that the box meets from behind lets it through; one whose corner
        // only the box's edge reaches still stops it.
        EXPECT_EQ(Sweep(ModelT(2, 2, Square(100, 0), Stone), Hull, Vector3dT(50, 50, 100), Vector3dT(0, 0, -200)).Fraction, 1.0);
        // Centred at 105, the box covers 95 to 115 in x and y and overlaps the corner (100, 100)
        // by 5, though its centre is beside the square. Centred at x = 111 it begins at 101 and
        // misses by 1.
        EXPECT_LT(Sweep(ModelT(2, 2, Square(100, 0), Glass), Hull, Vector3dT(105, 105, 100), Vector3dT(0, 0, -200)).Fraction, 1.0);
        EXPECT_EQ(Sweep(ModelT(2, 2, Square(100, 0), Glass), Hull, Vector3dT(111, 50, 100), Vector3dT(0, 0, -200)).Fraction, 1.0);
    }

    TEST_F(CollisionTraceTest, BoxSlidesDownTheSlopeUntilItsLowCornerTouches)
    {
        ArrayT<MapSourceBrushT> Brushes;
        Brushes.PushBack(MakeWedgeBrush(Stone));
        const auto Model = ModelOf(Brushes);

        // The corner (-10, -10) of the box meets x + z = 100 when the centre is at (50, 70).
        const TraceHitT Hit = Sweep(*Model, MakeBoxHull(Box(-10, -10, -10, 10, 10, 10)), Vector3dT(50, 50, 300), Vector3dT(0, 0, -300));
        // At x = 40, below the low corner, the slope is 60 high, and the centre is 10 above that
        // corner. The contact is at z = 70, after 300 - 70 = 230 units.
        EXPECT_NEAR(Hit.Fraction, (230 - Short / SlopeN) / 300, 1e-12);
        EXPECT_TRUE(Hit.ImpactNormal.IsEqual(Vector3dT(SlopeN, 0, SlopeN), 1e-12));
        EXPECT_EQ(Hit.Material, Stone);

        // A ray down the same line reaches the slope itself at z = 50.
        EXPECT_NEAR(Ray(*Model, Vector3dT(50, 50, 300), Vector3dT(0, 0, -300)).Fraction, (250 - Short / SlopeN) / 300, 1e-12);
    }

    TEST_F(CollisionTraceTest, BoxOverTheApexStopsOnABevelWithoutMaterial)
    {
        // Centred beside the apex edge (x = 0, z = 100), the box's bottom meets the edge at z = 110.
        // Without the bevel z = 100, the slope moved out by the box would stop it at z = 125.
        ArrayT<MapSourceBrushT> Brushes;
        Brushes.PushBack(MakeWedgeBrush(Stone));
        const SweepHullT Hull = MakeBoxHull(Box(-10, -10, -10, 10, 10, 10));

        // Both ways of building must give the same stop. With false the plane z = 100 is stored in
        // the brush as a bevel; with true the brush has its five faces only, and the sweep must
        // still arrive at that plane.
        for (const bool Hulls : { false, true })
        {
            const TraceHitT Hit = Sweep(*ModelOf(Brushes, Hulls), Hull, Vector3dT(-5, 50, 300), Vector3dT(0, 0, -300));
            EXPECT_NEAR(Hit.Fraction, (190 - Short) / 300, 1e-12) << Hulls;
            EXPECT_TRUE(Hit.ImpactNormal.IsEqual(Vector3dT(0, 0, 1), 1e-12)) << Hulls;
            // The box rests on an edge, on a plane that belongs to no face. Code that uses
            // Hit.Material has to check for null even if Fraction is below 1.
            EXPECT_EQ(Hit.Material, nullptr) << Hulls;
        }
    }

    TEST_F(CollisionTraceTest, BoxInARoomStopsAtTheWallItMovesTo)
    {
        // Walls 100 thick around the inside (0, 0, 0) to (1000, 1000, 500).
        ArrayT<MapSourceBrushT> Walls;
        for (const BoundingBox3dT& B : { Box(-100, -100, -100, 1100, 1100, 0), Box(-100, -100, 500, 1100, 1100, 600),
                                         Box(-100, -100, 0, 0, 1100, 500), Box(1000, -100, 0, 1100, 1100, 500),
                                         Box(0, -100, 0, 1000, 0, 500), Box(0, 1000, 0, 1000, 1100, 500),
                                         Box(450, 850, 0, 550, 950, 100) })   // a block in a corner, where the tree splits
            Walls.PushBack(MakeBoxBrush(B, Stone));
        const auto Room = ModelOf(Walls);
        // The sweeps below are meant to run through more than one node; in a single leaf they
        // would not exercise the descent.
        ASSERT_FALSE(Room->GetRootNode()->IsLeaf());

        const SweepHullT Hull = MakeBoxHull(Box(-16, -16, -16, 16, 16, 16));
        struct CaseT
        {
            const char* Name;
            Vector3dT   Start, Move;
            double      Fraction;
            Vector3dT   Normal;
        };
        // The centre stops 16 units from a wall, plus the gap: to +x near 984, which is 484 from
        // the start. In the slanted case only z counts, 484 - 300 = 184 of 400, as the ceiling's
        // normal has no x part. The move across ends at (900, 900, 400), where the box reaches 916
        // and is still clear; the zero normal is that of a fresh TraceHitT.
        const CaseT Cases[] = {
            { "to +x",        { 500, 500, 100 }, { 1000, 0, 0 },   (484 - Short) / 1000, { -1, 0, 0 } },
            { "to -y",        { 500, 500, 100 }, { 0, -2000, 0 },  (484 - Short) / 2000, { 0, 1, 0 } },
            { "to the floor", { 200, 800, 300 }, { 0, 0, -600 },   (284 - Short) / 600,  { 0, 0, 1 } },
            { "up, slanted",  { 200, 800, 300 }, { 100, 0, 400 },  (184 - Short) / 400,  { 0, 0, -1 } },
            { "across",       { 100, 100, 100 }, { 800, 800, 300 }, 1.0,                 { 0, 0, 0 } },
        };
        for (const CaseT& C : Cases)
        {
            const TraceHitT Hit = Sweep(*Room, Hull, C.Start, C.Move);
            EXPECT_NEAR(Hit.Fraction, C.Fraction, 1e-12) << C.Name;
            EXPECT_TRUE(Hit.ImpactNormal.IsEqual(C.Normal, 1e-12)) << C.Name;
            EXPECT_FALSE(Hit.StartSolid) << C.Name;
        }
    }

    TEST_F(CollisionTraceTest, DegenerateSolidsAndSpentTraces)
    {
        const auto Model = CubeModel();

        // One vertex is traced as a ray from the vertex; none hits nothing.
        SweepHullT Point;
        Point.Vertices.PushBack(Vector3dT(0, 0, -50));
        EXPECT_DOUBLE_EQ(Sweep(*Model, Point, Vector3dT(50, 50, 350), Vector3dT(0, 0, -400)).Fraction, (200 - Short) / 400);
        EXPECT_EQ(Sweep(*Model, SweepHullT(), Vector3dT(50, 50, 300), Vector3dT(0, 0, -400)).Fraction, 1.0);

        // A trace that may not move any more changes nothing.
        TraceHitT Hit(0.0);
        // The start is inside the cube, so a trace that did test the brush would set StartSolid.
        Model->TraceRay(Vector3dT(50, 50, 50), Vector3dT(0, 0, -400), All, Hit);
        EXPECT_FALSE(Hit.StartSolid);
        EXPECT_EQ(Hit.Fraction, 0.0);

        // A nearer hit from an earlier trace is kept.
        TraceHitT Near(0.25);
        // The cube would stop this ray at about 0.49992, beyond the 0.25 already there. One
        // TraceHitT can thus go through several models in turn and end up with the nearest hit.
        Model->TraceRay(Vector3dT(50, 50, 300), Vector3dT(0, 0, -400), All, Near);
        EXPECT_EQ(Near.Fraction, 0.25);
        EXPECT_EQ(Near.Material, nullptr);
    }

    TEST_F(CollisionTraceTest, RayHitsAFlatPatchFromItsFront)
    {
        MapSourcePatchT Patch;
        Patch.Width = Patch.Height = 3;
        Patch.Material = Stone;
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                for (const float v : { c * 50.0f, r * 50.0f, 100.0f, 0.0f, 0.0f }) Patch.ControlPoints.PushBack(v);
        MapSourceEntityT Entity;
        Entity.Patches.PushBack(Patch);
        const ModelT Model(Entity, {}, true);

        // The control points run in the same order as in Square(), so the patch faces down too and
        // is met from below.
        const TraceHitT Hit = Ray(Model, Vector3dT(25, 75, 0), Vector3dT(0, 0, 200));
        EXPECT_DOUBLE_EQ(Hit.Fraction, (100 - Short) / 200);
        EXPECT_EQ(Hit.ImpactNormal, Vector3dT(0, 0, -1));
        EXPECT_EQ(Hit.Material, Stone);
        EXPECT_EQ(Ray(Model, Vector3dT(125, 75, 0), Vector3dT(0, 0, 200)).Fraction, 1.0);
    }

    TEST_F(CollisionTraceTest, TerrainStopsRaysAndBoxesOnItsSurface)
    {
        // All 3 x 3 heights are zero, which puts the surface at the bottom of the box, z = 0.
        const unsigned short Heights[9] = {};
        const TerrainT Terrain(Heights, 3, BoundingBox3fT(Vector3fT(0, 0, 0), Vector3fT(1000, 1000, 100)));
        ArrayT<CollTerrainRefT> Refs;
        Refs.PushBackEmpty();
        // The reference holds a pointer, so the terrain has to outlive the model. Declared
        // earlier, it is destroyed later.
        Refs[0].Terrain  = &Terrain;
        Refs[0].Material = Players;
        Refs[0].BB       = BoundingBox3dT(Terrain.GetBox());
        const ModelT Model(MapSourceEntityT(), Refs, true);
        EXPECT_EQ(Model.GetAllContents(), MaterialT::Clip_Players);

        const TraceHitT RayHit = Ray(Model, Vector3dT(500, 400, 300), Vector3dT(0, 0, -600));
        EXPECT_DOUBLE_EQ(RayHit.Fraction, (300 - Short) / 600);
        EXPECT_EQ(RayHit.ImpactNormal, Vector3dT(0, 0, 1));
        EXPECT_EQ(RayHit.Material, Players);

        const TraceHitT BoxHit = Sweep(Model, MakeBoxHull(Box(-10, -10, -10, 10, 10, 10)), Vector3dT(500, 400, 300), Vector3dT(0, 0, -600));
        EXPECT_DOUBLE_EQ(BoxHit.Fraction, (290 - Short) / 600);

        // Two misses: Clip_Players shares no bit with Clip_Sight, and x = 1500 is beyond the
        // terrain's edge at 1000.
        EXPECT_EQ(Ray(Model, Vector3dT(500, 400, 300), Vector3dT(0, 0, -600), MaterialT::Clip_Sight).Fraction, 1.0);
        EXPECT_EQ(Ray(Model, Vector3dT(1500, 400, 300), Vector3dT(0, 0, -600)).Fraction, 1.0);
    }

    TEST_F(CollisionTraceTest, ContentsAtCountsBrushesWithinTheRadius)
    {
        ArrayT<MapSourceBrushT> Brushes;
        Brushes.PushBack(MakeBoxBrush(Box(0, 0, 0, 100, 100, 100), Players));
        Brushes.PushBack(MakeBoxBrush(Box(1000, 0, 0, 1100, 100, 100), Stone));   // where the tree splits
        Brushes.PushBack(MakeBoxBrush(Box(2000, 0, 0, 2100, 100, 100), Trigger));
        const auto Model = ModelOf(Brushes);
        ASSERT_FALSE(Model->GetRootNode()->IsLeaf());

        struct CaseT
        {
            const char* Name;
            Vector3dT   Point;
            double      Radius;
            uint32_t    Mask;
            uint32_t    Contents;
        };
        // The border counts: a point on the face is found with radius 0, and one exactly 1 unit
        // off with radius 1. A brush that shares no bit with the mask adds nothing, and empty
        // space gives 0 even if the mask has all bits set.
        const CaseT Cases[] = {
            { "inside",               { 50, 50, 50 },    0, All,   MaterialT::Clip_Players },
            { "on a face",            { 100, 50, 50 },   0, All,   MaterialT::Clip_Players },
            { "1 unit off, radius 1", { 101, 50, 50 },   1, All,   MaterialT::Clip_Players },
            { "1.5 off, radius 1",    { 101.5, 50, 50 }, 1, All,   0 },
            { "other class",          { 50, 50, 50 },    0, MaterialT::Clip_Sight, 0 },
            { "trigger",              { 2050, 50, 50 },  0, MaterialT::Clip_Trigger, MaterialT::Clip_Trigger },
            { "between",              { 1500, 50, 50 },  0, 0xFFFFFFFF, 0 },
        };
        for (const CaseT& C : Cases) EXPECT_EQ(Model->ContentsAt(C.Point, C.Radius, C.Mask), C.Contents) << C.Name;
    }
}
