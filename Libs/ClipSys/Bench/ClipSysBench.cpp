// Speed of ray traces and box moves through the static collision model, each beside Bullet
// (btBvhTriangleMeshShape with rayTest and convexSweepTest of a box) on the same triangles: a
// height field of 100 352 triangles, and a room of 8000 crates.
#include "ClipSys/CollisionModelStatic.hpp"
#include "ClipSys/MapFile.hpp"
#include "ClipSys/SweepHull.hpp"
#include "ClipSys/TraceHit.hpp"
#include "Core/Bench/RatioReporter.hpp"
#include "Core/Testing/TempDir.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace zn::ClipSys;

namespace
{
    // A model and the same triangles in a Bullet collision world.
    struct SceneT
    {
        std::unique_ptr<CollisionModelStaticT> Model;

        btTriangleMesh                       Mesh;
        std::unique_ptr<btBvhTriangleMeshShape> Shape;
        btCollisionObject                    Object;
        btDefaultCollisionConfiguration      Config;
        // Keeps the address of Config, which is therefore declared before it and destroyed after
        // it.
        btCollisionDispatcher                Dispatcher{ &Config };
        btDbvtBroadphase                     Broadphase;
        // Must stay the last member: members are destroyed in reverse order, and the world's
        // destructor still takes the object's proxy out through Broadphase and Dispatcher.
        std::unique_ptr<btCollisionWorld>    World;

        void AddTriangle(const Vector3dT& A, const Vector3dT& B, const Vector3dT& C)
        {
            Mesh.addTriangle(btVector3(btScalar(A.x), btScalar(A.y), btScalar(A.z)), btVector3(btScalar(B.x), btScalar(B.y), btScalar(B.z)),
                             btVector3(btScalar(C.x), btScalar(C.y), btScalar(C.z)));
        }

        // Call once, after the last AddTriangle: the shape builds its bounding volume tree from
        // the triangles that Mesh holds at this moment. Bullet keeps plain addresses of the
        // scene's members, so the scene must not move afterwards.
        void FinishBullet()
        {
            Shape = std::make_unique<btBvhTriangleMeshShape>(&Mesh, true);
            Object.setCollisionShape(Shape.get());
            World = std::make_unique<btCollisionWorld>(&Dispatcher, &Broadphase, &Config);
            World->addCollisionObject(&Object);
        }
    };

    struct MoveT { Vector3dT Start, Ray; };

    MaterialManagerImplT* Materials = nullptr;
    // NULL until main() makes the scenes. The benchmarks are registered before that and so hold
    // the addresses of these pointers.
    SceneT*               Field = nullptr;
    SceneT*               Room = nullptr;
    std::vector<MoveT>    FieldRays, FieldMoves, RoomRays, RoomMoves;
    // Symmetric about the origin, which BulletMoves relies on when it passes Max as the half
    // extents.
    const BoundingBox3dT  PlayerBox(Vector3dT(-400, -400, -900), Vector3dT(400, 400, 900));

    constexpr unsigned long FieldSide = 225;   // points a side: 224 x 224 cells of two triangles
    constexpr double        Spacing   = 100.0;

    // Stays within -680 and 680 (600 + 80), well below the 1500 at which the field rays start.
    double Height(double x, double y) { return 600.0 * std::sin(x * 0.0013) * std::cos(y * 0.0011) + 80.0 * std::sin(x * 0.031 + y * 0.017); }

    void MakeField(MaterialT* Material)
    {
        ArrayT<Vector3dT> Points;
        for (unsigned long r = 0; r < FieldSide; r++)
            for (unsigned long c = 0; c < FieldSide; c++)
                Points.PushBack(Vector3dT(c * Spacing, r * Spacing, Height(c * Spacing, r * Spacing)));

        Field = new SceneT;
        Field->Model = std::make_unique<CollisionModelStaticT>(FieldSide, FieldSide, Points, Material);
        // Taking the triangles from the finished model, not from Points, gives Bullet the same
        // split of the cells.
        const ArrayT<CollisionModelStaticT::PolygonT>& Polys = Field->Model->GetPolygons();
        const ArrayT<Vector3dT>& V = Field->Model->GetVertices();
        for (unsigned long i = 0; i < Polys.Size(); i++)
        {
            const uint32_t* p = Polys[i].Vertices;
            Field->AddTriangle(V[p[0]], V[p[1]], V[p[2]]);
            // A quad is cut along the diagonal from vertex 0 to vertex 2. For a triangle p[3] is
            // NoVertex and must not be used as an index.
            if (!Polys[i].IsTriangle()) Field->AddTriangle(V[p[0]], V[p[2]], V[p[3]]);
        }
        Field->FinishBullet();
        std::printf("height field: %lu polygons\n", Polys.Size());

        std::mt19937 Random(7);
        std::uniform_real_distribution<double> U(0.0, 1.0);
        // 224 cells of 100 units give 22400, so starts lie between 2000 and 20400 on both axes. A
        // box move goes 1500 sideways and the box reaches 400 further, 1900 in all, so it stays
        // over the field.
        const double Size = (FieldSide - 1) * Spacing;
        for (int i = 0; i < 1000; i++)
        {
            // Rays from above, some steep and some nearly level; moves of a player-sized box a
            // little above the ground, most of them running into a slope.
            const double a = U(Random) * 6.2832, x = 2000 + U(Random) * (Size - 4000), y = 2000 + U(Random) * (Size - 4000);
            const double Down = 0.05 + U(Random);
            // The division makes every ray 4000 long whatever its slope. At Down = 0.05 it sinks
            // only about 200, to 1300, and passes over all the ground; at Down = 1 it sinks about
            // 2828, to below the lowest ground.
            FieldRays.push_back({ Vector3dT(x, y, 1500), Vector3dT(std::cos(a), std::sin(a), -Down) * (4000 / std::sqrt(1 + Down * Down)) });
            // The underside of the box starts 1300 - 900 = 400 above the ground at its centre and
            // sinks 200 on the way, so only ground at least 200 higher can stop it.
            FieldMoves.push_back({ Vector3dT(x, y, Height(x, y) + 1300), Vector3dT(std::cos(a) * 1500, std::sin(a) * 1500, -200) });
        }
    }

    // Makes a solid box of six planes with outward normals, where a point p lies on a plane when N
    // * p equals its distance. The lower sides therefore need the negated bound: Min.x = -100
    // gives the normal (-1, 0, 0) the distance 100.
    MapSourceBrushT BoxBrush(const BoundingBox3dT& B, MaterialT* Material)
    {
        MapSourceBrushT Brush;
        for (int Axis = 0; Axis < 3; Axis++)
            for (int Sign = -1; Sign <= 1; Sign += 2)
            {
                MapSourcePlaneT Plane;
                Vector3dT N;
                N[Axis] = Sign;
                Plane.Plane    = Plane3dT(N, Sign > 0 ? B.Max[Axis] : -B.Min[Axis]);
                Plane.Material = Material;
                Brush.Planes.PushBack(Plane);
            }
        return Brush;
    }

    // A room of 100 x 80 crates of 500 units with 500 between them, walls around.
    void MakeRoom(MaterialT* Material)
    {
        MapSourceEntityT Entity;
        const double W = 100 * 1000 + 1000, D = 80 * 1000 + 1000, H = 4000;
        Entity.Brushes.PushBack(BoxBrush(BoundingBox3dT(Vector3dT(-100, -100, -100), Vector3dT(W + 100, D + 100, 0)), Material));
        Entity.Brushes.PushBack(BoxBrush(BoundingBox3dT(Vector3dT(-100, -100, H), Vector3dT(W + 100, D + 100, H + 100)), Material));
        Entity.Brushes.PushBack(BoxBrush(BoundingBox3dT(Vector3dT(-100, -100, 0), Vector3dT(0, D + 100, H)), Material));
        Entity.Brushes.PushBack(BoxBrush(BoundingBox3dT(Vector3dT(W, -100, 0), Vector3dT(W + 100, D + 100, H)), Material));
        Entity.Brushes.PushBack(BoxBrush(BoundingBox3dT(Vector3dT(0, -100, 0), Vector3dT(W, 0, H)), Material));
        Entity.Brushes.PushBack(BoxBrush(BoundingBox3dT(Vector3dT(0, D, 0), Vector3dT(W, D + 100, H)), Material));
        for (int y = 0; y < 80; y++)
            for (int x = 0; x < 100; x++)
            {
                const Vector3dT Min(1000.0 + 1000 * x, 1000.0 + 1000 * y, 0);
                Entity.Brushes.PushBack(BoxBrush(BoundingBox3dT(Min, Min + Vector3dT(500, 500, 500 + 100 * ((x + y) % 5))), Material));
            }

        Room = new SceneT;
        Room->Model = std::make_unique<CollisionModelStaticT>(Entity, ArrayT<CollTerrainRefT>(), true);
        const ArrayT<CollisionModelStaticT::SideT>& Sides = Room->Model->GetSides();
        const ArrayT<Vector3dT>& V = Room->Model->GetVertices();
        // Cuts each side into a fan around its first vertex: four vertices give (0, 1, 2) and (0,
        // 2, 3). A side with fewer than three vertices gives no triangle.
        for (unsigned long i = 0; i < Sides.Size(); i++)
            for (unsigned long k = 2; k < Sides[i].NrOfVertices; k++)
                Room->AddTriangle(V[Sides[i].Vertices[0]], V[Sides[i].Vertices[k - 1]], V[Sides[i].Vertices[k]]);
        Room->FinishBullet();

        std::mt19937 Random(11);
        std::uniform_real_distribution<double> U(0.0, 1.0);
        for (int i = 0; i < 1000; i++)
        {
            // Rays and long box sweeps between the crates, at any heading.
            const double a = U(Random) * 6.2832;
            const Vector3dT Dir(std::cos(a), std::sin(a), U(Random) * 0.2 - 0.1);
            // Crates begin at multiples of 1000 and end 500 later, so 750 past a multiple is the
            // middle of a gap on both axes, and no ray starts inside a crate.
            const Vector3dT From(1000 * (1 + int(U(Random) * 99)) + 750, 1000 * (1 + int(U(Random) * 79)) + 750, 200 + U(Random) * 2000);
            RoomRays.push_back({ From, Dir * 20000 });
            // The box is 800 wide and would not fit into the gaps of 500. Starting at 2000 it
            // spans 1100 to 2900, above the highest crate (900) and below the ceiling (4000), so
            // in this level move only a wall can stop it.
            RoomMoves.push_back({ Vector3dT(From.x, From.y, 2000), Vector3dT(Dir.x, Dir.y, 0) * 20000 });
        }
    }

    btVector3 ToBullet(const Vector3dT& v) { return btVector3(btScalar(v.x), btScalar(v.y), btScalar(v.z)); }

    // One iteration runs the whole list of 1000, so a time in milliseconds reads as microseconds
    // per trace. The first pass also pays for what the model makes on its first ray trace.
    void OursRays(benchmark::State& State, SceneT* const* Scene, const std::vector<MoveT>* Rays)
    {
        for (auto _ : State)
            for (const MoveT& M : *Rays)
            {
                // A new result for each trace: a trace searches only up to the Fraction it is
                // given and lowers it, so a reused one would cut later traces short.
                TraceHitT Hit;
                (*Scene)->Model->TraceRay(M.Start, M.Ray, 0xFFFFFFFF, Hit);
                // Keeps the compiler from dropping the trace, whose result nothing else uses.
                benchmark::DoNotOptimize(Hit.Fraction);
            }
    }

    void BulletRays(benchmark::State& State, SceneT* const* Scene, const std::vector<MoveT>* Rays)
    {
        for (auto _ : State)
            for (const MoveT& M : *Rays)
            {
                const btVector3 From = ToBullet(M.Start), To = ToBullet(M.Start + M.Ray);
                btCollisionWorld::ClosestRayResultCallback Hit(From, To);
                (*Scene)->World->rayTest(From, To, Hit);
                benchmark::DoNotOptimize(Hit.m_closestHitFraction);
            }
    }

    void OursMoves(benchmark::State& State, SceneT* const* Scene, const std::vector<MoveT>* Moves)
    {
        // Made outside the timed loop. Using one hull for all moves also lets the brushes keep
        // their cached edge planes, which belong to one trace solid at a time.
        const SweepHullT Hull = SweepHullT::FromBox(PlayerBox);
        for (auto _ : State)
            for (const MoveT& M : *Moves)
            {
                TraceHitT Hit;
                (*Scene)->Model->TraceConvexSolid(Hull, M.Start, M.Ray, 0xFFFFFFFF, Hit);
                benchmark::DoNotOptimize(Hit.Fraction);
            }
    }

    void BulletMoves(benchmark::State& State, SceneT* const* Scene, const std::vector<MoveT>* Moves)
    {
        btBoxShape Box(ToBullet(PlayerBox.Max));
        for (auto _ : State)
            for (const MoveT& M : *Moves)
            {
                const btTransform From(btQuaternion::getIdentity(), ToBullet(M.Start));
                const btTransform To(btQuaternion::getIdentity(), ToBullet(M.Start + M.Ray));
                btCollisionWorld::ClosestConvexResultCallback Hit(From.getOrigin(), To.getOrigin());
                (*Scene)->World->convexSweepTest(&Box, From, To, Hit);
                benchmark::DoNotOptimize(Hit.m_closestHitFraction);
            }
    }
}

BENCHMARK_CAPTURE(OursRays, Field, &Field, &FieldRays)->Name("HeightFieldRays/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BulletRays, Field, &Field, &FieldRays)->Name("HeightFieldRays/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursMoves, Field, &Field, &FieldMoves)->Name("HeightFieldBoxMoves/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BulletMoves, Field, &Field, &FieldMoves)->Name("HeightFieldBoxMoves/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursRays, Room, &Room, &RoomRays)->Name("RoomRays/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BulletRays, Room, &Room, &RoomRays)->Name("RoomRays/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursMoves, Room, &Room, &RoomMoves)->Name("RoomLongBoxSweeps/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BulletMoves, Room, &Room, &RoomMoves)->Name("RoomLongBoxSweeps/reference")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const zn::TempDirT   Temp("zn_clipsys_bench");
    MaterialManagerImplT Mats;
    Materials = &Mats;
    Mats.RegisterMaterialScript(Temp.Write("Bench.zmat", "Bench/Stone { }\n"), "");
    MaterialT* Stone = Mats.GetMaterial("Bench/Stone");
    // Stop here, because a NULL material would give the height field no polygons to trace.
    if (!Stone) { std::fprintf(stderr, "cannot make the material\n"); return 1; }

    MakeField(Stone);
    MakeRoom(Stone);
    const int Result = zn::Bench::RunAll(argc, argv);
    // The models point at the material, so they go before Mats does at the end of main().
    delete Field;
    delete Room;
    return Result;
}
