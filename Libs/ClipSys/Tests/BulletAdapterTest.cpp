/*
 * Checks how a static collision model presents itself to the Bullet physics library. Each test
 * builds a small model from brushes, a mesh or a terrain and takes its shape with GetPhysicsShape.
 * It then either asks the shape directly or puts it into a small collision world for ray and
 * contact tests. Walk collects the triangles that the shape passes for a query box, and InBullet
 * turns the model's own vertices into the expected corners, 1000 engine units being one Bullet
 * unit. The shape is reached through the model, so the model has to stay alive as long as anything
 * uses the shape.
 */
#include "ClipSysTestSupport.hpp"

#include "ClipSys/CollisionModelStaticBulletAdapter.hpp"
#include "Terrain/Terrain.hpp"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace zn::ClipSys;
using namespace zn::ClipSys::Testing;

namespace
{
    using ModelT = CollisionModelStaticT;

    // Every triangle that a walk passes, in order.
    struct RecorderT : public btTriangleCallback
    {
        // The corners are copied, because the array handed to the callback need not outlive the
        // call. Part tells the kind of triangle: the tests below expect 0 and 1 for the halves of
        // a quad, 2 for brush sides, 3 and 4 for the halves of a terrain cell.
        struct TriangleT
        {
            btVector3 V[3];
            int       Part;
            int       Index;
        };

        void processTriangle(btVector3* Triangle, int Part, int Index) override
        {
            Triangles.push_back(TriangleT{ { Triangle[0], Triangle[1], Triangle[2] }, Part, Index });
        }

        std::vector<TriangleT> Triangles;
    };

    // Asks the shape itself, without a world or broadphase in between, so the result shows just
    // what the shape filters. Min and Max are in Bullet units. The cast is unchecked and relies on
    // the shape being concave, which the first test asserts.
    std::vector<RecorderT::TriangleT> Walk(const ModelT& Model, const btVector3& Min, const btVector3& Max)
    {
        RecorderT Recorder;
        static_cast<const btConcaveShape*>(Model.GetPhysicsShape())->processAllTriangles(&Recorder, Min, Max);
        return Recorder.Triangles;
    }

    // Divides in double and rounds to btScalar once, so (2000, 1000, 500) becomes (2, 1, 0.5). The
    // tests compare corners with exact equality, which also covers the fourth component, set to 0
    // here.
    btVector3 InBullet(const Vector3dT& V) { return btVector3(btScalar(V.x / 1000), btScalar(V.y / 1000), btScalar(V.z / 1000)); }

    // A small collision world of the physics library with the model as its one static object.
    class BulletWorldT
    {
    public:
        // Origin shifts the model in the world without turning it. Shape and transform are set
        // before the object is added, because the world derives the object's broadphase box from
        // both. A margin has to be set on the shape before this point to count in that box.
        BulletWorldT(const ModelT& Model, const btVector3& Origin)
        {
            Object.setCollisionShape(Model.GetPhysicsShape());
            Object.setWorldTransform(btTransform(btQuaternion::getIdentity(), Origin));
            World.addCollisionObject(&Object);
            World.updateAabbs();
        }

        // Object is the last member and so is destroyed first. Without this removal the world's
        // destructor would still find it in its list.
        ~BulletWorldT() { World.removeCollisionObject(&Object); }

        // From and To are world coordinates, and the hit fraction runs from 0 at From to 1 at To.
        // The callback keeps only the nearest hit.
        btCollisionWorld::ClosestRayResultCallback Ray(const btVector3& From, const btVector3& To)
        {
            btCollisionWorld::ClosestRayResultCallback Result(From, To);
            World.rayTest(From, To, Result);
            return Result;
        }

        btCollisionWorld& Get() { return World; }

    private:
        // The order of these members matters: the dispatcher takes the configuration's address,
        // and the world takes the addresses of all three before it. They are destroyed in reverse,
        // the world before what it uses.
        btDefaultCollisionConfiguration Config;
        btCollisionDispatcher           Dispatcher{ &Config };
        btDbvtBroadphase                Broadphase;
        btCollisionWorld                World{ &Dispatcher, &Broadphase, &Config };
        btCollisionObject               Object;
    };

    class BulletAdapterTest : public ClipSysTest
    {
    protected:
        // With no brushes and no terrains this gives an empty model, which the box test uses.
        std::unique_ptr<ModelT> ModelOf(const ArrayT<MapSourceBrushT>& Brushes, const ArrayT<CollTerrainRefT>& Terrains = {})
        {
            MapSourceEntityT Entity;
            Entity.Brushes = Brushes;
            return std::make_unique<ModelT>(Entity, Terrains, true);
        }

        // A room as the demo world has one: walls 400 thick around the inside (0, 0, 0) to
        // (12000, 10000, 4000), and a block in a corner, where the tree splits.
        std::unique_ptr<ModelT> RoomModel()
        {
            // Floor and ceiling cover the whole outline, and the four walls fit between them, so
            // the boxes touch but do not overlap. In Bullet units the outside runs from (-0.4,
            // -0.4, -0.4) to (12.4, 10.4, 4.4).
            ArrayT<MapSourceBrushT> Walls;
            for (const BoundingBox3dT& B : { Box(-400, -400, -400, 12400, 10400, 0), Box(-400, -400, 4000, 12400, 10400, 4400),
                                             Box(-400, -400, 0, 0, 10400, 4000), Box(12000, -400, 0, 12400, 10400, 4000),
                                             Box(0, -400, 0, 12000, 0, 4000), Box(0, 10000, 0, 12000, 10400, 4000),
                                             Box(5000, 8000, 0, 7000, 9500, 1000) })
                Walls.PushBack(MakeBoxBrush(B, Stone));
            return ModelOf(Walls);
        }
    };

    TEST_F(BulletAdapterTest, ModelHandsOutOneStaticConcaveShape)
    {
        const auto Model = RoomModel();
        btCollisionShape* Shape = Model->GetPhysicsShape();
        ASSERT_NE(Shape, nullptr);
        EXPECT_EQ(Model->GetPhysicsShape(), Shape);

        EXPECT_EQ(Shape->getShapeType(), 27);
        EXPECT_TRUE(Shape->isConcave());
        EXPECT_FALSE(Shape->isConvex());
        EXPECT_STREQ(Shape->getName(), "CollisionModelStaticT::BulletAdapterT");

        // Starts with non-zero values, so that the zeros can only come from the call.
        btVector3 Inertia(1, 2, 3);
        Shape->calculateLocalInertia(10, Inertia);
        EXPECT_EQ(Inertia, btVector3(0, 0, 0));

        EXPECT_EQ(Shape->getLocalScaling(), btVector3(1, 1, 1));
        Shape->setLocalScaling(btVector3(2, 3, 4));
        EXPECT_EQ(Shape->getLocalScaling(), btVector3(2, 3, 4));
        Shape->setMargin(0.25f);
        EXPECT_EQ(Shape->getMargin(), 0.25f);

        // The scaling is only stored: the walk still passes the room at its own size.
        const auto Triangles = Walk(*Model, btVector3(-1, -1, -1), btVector3(13, 11, 5));
        ASSERT_FALSE(Triangles.empty());
        for (const auto& T : Triangles)
            for (const btVector3& P : T.V)
            {
                // The room's outside has its centre at (6, 5, 2) and half extents of 6.4, 5.4 and
                // 2.4. Were the scaling of (2, 3, 4) applied, x would reach 24.8 and fail here.
                EXPECT_LE(std::fabs(P.x() - 6.0f), 6.4f);
                EXPECT_LE(std::fabs(P.y() - 5.0f), 5.4f);
                EXPECT_LE(std::fabs(P.z() - 2.0f), 2.4f);
            }
    }

    TEST_F(BulletAdapterTest, BoxIsTheModelsBoxInBulletUnits)
    {
        ArrayT<MapSourceBrushT> Brushes;
        Brushes.PushBack(MakeBoxBrush(Box(0, 0, 0, 2000, 1000, 500), Stone));
        const auto Model = ModelOf(Brushes);
        const auto Empty = ModelOf({});
        btCollisionShape* Shape = Model->GetPhysicsShape();

        struct CaseT
        {
            const char* Name;
            btCollisionShape* Shape;
            btTransform T;
            btScalar    Margin;
            btVector3   Min, Max;
        };
        const btTransform Identity = btTransform::getIdentity();
        // A quarter turn about z, followed by a move of 10 along x.
        const btTransform Turned(btQuaternion(btVector3(0, 0, 1), btScalar(M_PI / 2)), btVector3(10, 0, 0));
        // In the turned case the centre moves on to (9.5, 1, 0.25). The half extents with margin,
        // 1.1, 0.6 and 0.35, become 0.6, 1.1 and 0.35, which gives x 8.9 to 10.1, y -0.1 to 2.1
        // and z -0.1 to 0.6. An empty model shrinks to the point where the transform puts its
        // origin.
        const CaseT Cases[] = {
            { "identity",             Shape, Identity, 0,    { 0, 0, 0 },              { 2, 1, 0.5f } },
            { "with margin",          Shape, Identity, 0.1f, { -0.1f, -0.1f, -0.1f },  { 2.1f, 1.1f, 0.6f } },
            // The centre (1, 0.5, 0.25) turns to (-0.5, 1, 0.25); the extents swap x and y.
            { "turned and moved",     Shape, Turned,   0.1f, { 8.9f, -0.1f, -0.1f },   { 10.1f, 2.1f, 0.6f } },
            { "empty model at point", Empty->GetPhysicsShape(), Turned, 0, { 10, 0, 0 }, { 10, 0, 0 } },
        };
        for (const CaseT& C : Cases)
        {
            // Several cases share one shape, which keeps the margin of the case before, so each
            // case sets its own.
            C.Shape->setMargin(C.Margin);
            btVector3 Min, Max;
            C.Shape->getAabb(C.T, Min, Max);
            for (int i = 0; i < 3; i++)
            {
                EXPECT_NEAR(Min[i], C.Min[i], 1e-5) << C.Name << " axis " << i;
                EXPECT_NEAR(Max[i], C.Max[i], 1e-5) << C.Name << " axis " << i;
            }
        }
    }

    TEST_F(BulletAdapterTest, RaysInACollisionWorldHitTheRoom)
    {
        const auto Model = RoomModel();
        // Done before the worlds are made, since the margin widens the box that they take from the
        // shape.
        Model->GetPhysicsShape()->setMargin(0);

        struct CaseT
        {
            const char* Name;
            btVector3   Origin;   // of the room in the world
            btVector3   From, To;
            bool        Hit;
            btScalar    Fraction;
            btVector3   Normal;
        };
        // The fraction is the distance to the surface over the length of the ray: down to the
        // floor it is 1.5 / 2.5 = 0.6, to the east wall at x = 12 it is 10 / 18, onto the block's
        // top at z = 1 it is 2 / 2.5 = 0.8. In the moved room the floor lies at z = 5, so the
        // fraction is 0.6 again. Normals point back to the side the ray comes from. In the rows
        // without a hit, fraction and normal are not compared.
        const CaseT Cases[] = {
            { "down to the floor",      { 0, 0, 0 },  { 2, 3, 1.5f },  { 2, 3, -1 },   true,  0.6f,         { 0, 0, 1 } },
            { "to the east wall",       { 0, 0, 0 },  { 2, 3, 1 },     { 20, 3, 1 },   true,  10.0f / 18,   { -1, 0, 0 } },
            { "up to the ceiling",      { 0, 0, 0 },  { 2, 3, 1 },     { 2, 3, 5 },    true,  0.75f,        { 0, 0, -1 } },
            { "onto the block",         { 0, 0, 0 },  { 6, 9, 3 },     { 6, 9, 0.5f }, true,  0.8f,         { 0, 0, 1 } },
            { "floor of a moved room",  { 0, 0, 5 },  { 2, 3, 6.5f },  { 2, 3, 4 },    true,  0.6f,         { 0, 0, 1 } },
            { "outside, going away",    { 0, 0, 0 },  { 20, 3, 1 },    { 30, 3, 1 },   false, 1,            { 0, 0, 0 } },
            { "inside, short of walls", { 0, 0, 0 },  { 2, 3, 1 },     { 4, 5, 2 },    false, 1,            { 0, 0, 0 } },
        };
        for (const CaseT& C : Cases)
        {
            BulletWorldT World(*Model, C.Origin);
            const auto Result = World.Ray(C.From, C.To);

            ASSERT_EQ(Result.hasHit(), C.Hit) << C.Name;
            if (!C.Hit) continue;
            EXPECT_NEAR(Result.m_closestHitFraction, C.Fraction, 1e-5) << C.Name;
            // Computed from the expected fraction, not the reported one, so the hit point is
            // checked independently.
            const btVector3 Point = C.From.lerp(C.To, C.Fraction);
            EXPECT_LT((Result.m_hitPointWorld - Point).length(), 1e-4) << C.Name;
            EXPECT_LT((Result.m_hitNormalWorld - C.Normal).length(), 1e-5) << C.Name;
        }
    }

    TEST_F(BulletAdapterTest, SphereOnTheFloorTouchesIt)
    {
        const auto Model = RoomModel();
        BulletWorldT World(*Model, btVector3(0, 0, 0));

        // Keeps the smallest distance of all contacts, as one ball may touch several triangles. A
        // negative distance is a penetration depth.
        struct ContactsT : public btCollisionWorld::ContactResultCallback
        {
            btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int, int) override
            {
                Deepest = std::min(Deepest, Point.getDistance());
                Count++;
                return 0;
            }

            btScalar Deepest = 1;
            int      Count   = 0;
        };

        btSphereShape     Ball(0.5f);
        btCollisionObject Body;
        // The ball is never added to the world; contactTest takes it as an argument and tests it
        // against the objects that are in there.
        Body.setCollisionShape(&Ball);

        // With radius 0.5, the ball at height 0.4 reaches 0.1 below the floor, hence the distance
        // of -0.1. At 0.7 it hangs 0.2 above and must report nothing. The place (2, 3) is far from
        // the walls and the block, so only the floor counts.
        for (const btScalar Height : { 0.4f, 0.7f })
        {
            Body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(2, 3, Height)));
            ContactsT Contacts;
            World.Get().contactTest(&Body, Contacts);

            if (Height < 0.5f)
            {
                ASSERT_GT(Contacts.Count, 0) << Height;
                EXPECT_NEAR(Contacts.Deepest, -0.1f, 1e-3) << Height;
            }
            else EXPECT_EQ(Contacts.Count, 0) << Height;
        }
    }

    TEST_F(BulletAdapterTest, QuadPolygonIsPassedAsTwoTrianglesOfOneIndex)
    {
        ArrayT<Vector3dT> Mesh;
        for (const double y : { 0.0, 1000.0 })
            for (const double x : { 0.0, 2000.0 }) Mesh.PushBack(Vector3dT(x, y, 500));
        // A mesh of 2 x 2 points, flat at z = 500, gives a single four-cornered polygon.
        const ModelT Model(2, 2, Mesh, Stone);
        ASSERT_EQ(Model.GetPolygons().Size(), 1u);
        const ModelT::PolygonT& Quad = Model.GetPolygons()[0];
        ASSERT_FALSE(Quad.IsTriangle());

        // Polygons are not tested against the query box: a corner of the model passes the quad.
        const auto Triangles = Walk(Model, btVector3(1.9f, 0.9f, 0), btVector3(3, 3, 3));
        ASSERT_EQ(Triangles.size(), 2u);

        const ArrayT<Vector3dT>& V = Model.GetVertices();
        // Both triangles start at corner 0 and share the diagonal from 0 to 2. Part tells the
        // halves apart, while Index names the polygon and is the same for both.
        const unsigned long Corners[2][3] = { { 0, 1, 2 }, { 0, 2, 3 } };
        for (int t = 0; t < 2; t++)
        {
            EXPECT_EQ(Triangles[t].Part, t);
            EXPECT_EQ(Triangles[t].Index, 0);
            for (int k = 0; k < 3; k++)
            {
                EXPECT_EQ(Triangles[t].V[k], InBullet(V[Quad.Vertices[Corners[t][k]]])) << t << " " << k;
                EXPECT_EQ(Triangles[t].V[k].w(), 0.0f);
            }
        }
    }

    TEST_F(BulletAdapterTest, QueryBoxesThatOnlyTouchOrMissPassNothing)
    {
        ArrayT<MapSourceBrushT> Brushes;
        Brushes.PushBack(MakeBoxBrush(Box(0, 0, 0, 2000, 1000, 500), Stone));
        const auto Model = ModelOf(Brushes);

        struct CaseT
        {
            const char* Name;
            btVector3   Min, Max;
            size_t      Triangles;
        };
        // A box brush has six sides of two triangles each, so it passes 12 or none. The tiny
        // query, one engine unit wide, lies within the solid and meets no side, yet gets all 12:
        // the brush is chosen by its box, not by its triangles. Swapped corners count as the same
        // query, and a query that shares only a face plane with the box gets nothing.
        const CaseT Cases[] = {
            { "covering",          { -1, -1, -1 },   { 3, 2, 1 },      12 },
            { "given max to min",  { 3, 2, 1 },      { -1, -1, -1 },   12 },
            { "inside, engine 1",  { 1, 0.5f, 0.2f }, { 1.001f, 0.501f, 0.201f }, 12 },
            { "touching +x face",  { 2, 0, 0 },      { 3, 1, 0.5f },   0 },
            { "touching -z face",  { 0, 0, -1 },     { 2, 1, 0 },      0 },
            { "beside",            { 2.5f, 0, 0 },   { 3, 1, 0.5f },   0 },
        };
        for (const CaseT& C : Cases) EXPECT_EQ(Walk(*Model, C.Min, C.Max).size(), C.Triangles) << C.Name;
    }

    TEST_F(BulletAdapterTest, BrushSidesArePassedAsFans)
    {
        // A 100 unit box with its +x +y edge cut off: the top and the bottom are pentagons.
        MapSourceBrushT Brush = MakeBoxBrush(Box(0, 0, 0, 100, 100, 100), Stone);
        const double    s     = std::sqrt(0.5);
        // The plane is x + y = 150. It replaces the corner (100, 100) by (100, 50) and (50, 100),
        // which makes five corners on the top and the bottom.
        Brush.Planes.PushBack(MakePlane(Vector3dT(s, s, 0), 150 * s, Stone));
        ArrayT<MapSourceBrushT> Brushes;
        Brushes.PushBack(Brush);
        const auto Model = ModelOf(Brushes);
        ASSERT_EQ(Model->GetBrushes().Size(), 1u);
        const ModelT::BrushT& B = Model->GetBrushes()[0];

        // Index is the side's number within its brush, so grouping by it is unambiguous only
        // because the model has a single brush.
        std::map<int, std::vector<RecorderT::TriangleT>> BySide;
        for (const auto& T : Walk(*Model, btVector3(-1, -1, -1), btVector3(1, 1, 1)))
        {
            EXPECT_EQ(T.Part, 2);
            BySide[T.Index].push_back(T);
        }

        unsigned long Pentagons = 0;
        const ArrayT<Vector3dT>& V = Model->GetVertices();
        for (unsigned long i = 0; i < B.NrOfSides; i++)
        {
            const ModelT::SideT& Side = B.Sides[i];
            // Looking up a side that passed no triangle creates an empty fan, so a missing side
            // shows as a wrong size.
            const auto&          Fan  = BySide[int(i)];
            // A side of n vertices makes n - 2 triangles around its first one: a pentagon gives
            // (0, 1, 2), (0, 2, 3) and (0, 3, 4). The condition keeps the unsigned subtraction
            // from wrapping for sides with fewer than two vertices.
            ASSERT_EQ(Fan.size(), Side.NrOfVertices > 2 ? Side.NrOfVertices - 2 : 0) << "side " << i;
            if (Side.NrOfVertices == 5) Pentagons++;

            for (unsigned long k = 0; k < Fan.size(); k++)
            {
                EXPECT_EQ(Fan[k].V[0], InBullet(V[Side.Vertices[0]])) << "side " << i;
                EXPECT_EQ(Fan[k].V[1], InBullet(V[Side.Vertices[k + 1]])) << "side " << i;
                EXPECT_EQ(Fan[k].V[2], InBullet(V[Side.Vertices[k + 2]])) << "side " << i;
            }
        }
        // Shows that the cut took effect; otherwise the fans would have been tested on quads
        // alone.
        EXPECT_EQ(Pentagons, 2u);
    }

    TEST_F(BulletAdapterTest, TerrainCellsUnderTheQueryArePassed)
    {
        const unsigned short    Heights[9] = { 0, 0, 0, 0, 65535, 0, 0, 0, 0 };
        // Three by three heights make four cells, each 500 x 500 engine units. The model's
        // reference holds a pointer to the terrain, which is declared first and so outlives the
        // model.
        const TerrainT          Terrain(Heights, 3, BoundingBox3fT(Vector3fT(0, 0, 0), Vector3fT(1000, 1000, 100)));
        ArrayT<CollTerrainRefT> Refs;
        Refs.PushBackEmpty();
        Refs[0].Terrain  = &Terrain;
        Refs[0].Material = Stone;
        Refs[0].BB       = BoundingBox3dT(Terrain.GetBox());
        const auto Model = ModelOf({}, Refs);

        // Takes the row first, whereas GetVertex takes the column first. Rows advance along y.
        const auto At = [&Terrain](unsigned long Row, unsigned long Col)
        {
            const TerrainT::VertexT& TV = Terrain.GetVertex(Col, Row);
            return InBullet(Vector3dT(TV.x, TV.y, TV.z));
        };

        // All four cells: the triangles of each cell with its index r * 3 + c.
        const auto All = Walk(*Model, btVector3(-1, -1, -1), btVector3(2, 2, 1));
        ASSERT_EQ(All.size(), 8u);
        std::set<int> Indices;
        for (size_t i = 0; i < All.size(); i++)
        {
            EXPECT_EQ(All[i].Part, i % 2 == 0 ? 3 : 4);
            // Clearing the lowest bit gives the first triangle of the same pair, for example 4 for
            // i = 5.
            EXPECT_EQ(All[i].Index, All[i & ~size_t(1)].Index);
            Indices.insert(All[i].Index);
        }
        // The factor 3 is the number of vertices per row, not of cells, so 2 is left out: the
        // second row of cells starts at 3.
        EXPECT_EQ(Indices, (std::set<int>{ 0, 1, 3, 4 }));

        // The cell of row 1, column 0 alone (x 0 .. 500, y 500 .. 1000 in engine units).
        const auto One = Walk(*Model, btVector3(0.1f, 0.6f, 0), btVector3(0.2f, 0.7f, 1));
        ASSERT_EQ(One.size(), 2u);
        EXPECT_EQ(One[0].Index, 3);
        // The two triangles share the diagonal from (1, 0) to (2, 1), given as row and column.
        EXPECT_EQ(One[0].V[0], At(1, 0));
        EXPECT_EQ(One[0].V[1], At(2, 0));
        EXPECT_EQ(One[0].V[2], At(2, 1));
        EXPECT_EQ(One[1].V[0], At(1, 0));
        EXPECT_EQ(One[1].V[1], At(2, 1));
        EXPECT_EQ(One[1].V[2], At(1, 1));
        EXPECT_FLOAT_EQ(At(1, 1).z(), 0.1f);   // the raised middle vertex
    }

    TEST_F(BulletAdapterTest, ElementInSeveralNodesIsPassedOnce)
    {
        const auto Model = RoomModel();

        // Some brush must be stored in more than one node, or the case is not shown.
        std::map<const ModelT::BrushT*, int> Stored;
        // Visits the whole tree with its own stack and counts for each brush the nodes that list
        // it.
        std::vector<const ModelT::NodeT*>    Nodes{ Model->GetRootNode() };
        while (!Nodes.empty())
        {
            const ModelT::NodeT* N = Nodes.back();
            Nodes.pop_back();
            for (unsigned long i = 0; i < N->Brushes.Size(); i++) Stored[N->Brushes[i]]++;
            if (!N->IsLeaf()) Nodes.insert(Nodes.end(), { N->Children[0], N->Children[1] });
        }
        int MostNodes = 0;
        for (const auto& [Brush, Count] : Stored) MostNodes = std::max(MostNodes, Count);
        ASSERT_GT(MostNodes, 1);

        // The number of triangles when each side is passed exactly once. Raising the vertex count
        // to at least 2 makes degenerate sides add 0 instead of wrapping. A brush passed again for
        // a further node would push the walk's count above this.
        unsigned long Expected = 0;
        for (unsigned long b = 0; b < Model->GetBrushes().Size(); b++)
            for (unsigned long i = 0; i < Model->GetBrushes()[b].NrOfSides; i++)
                Expected += std::max<unsigned long>(Model->GetBrushes()[b].Sides[i].NrOfVertices, 2) - 2;

        // Whatever a walk remembers in order to skip repeats must not carry over, or the second
        // pass would come out short.
        for (int Pass = 0; Pass < 2; Pass++)   // a second walk passes them all again
            EXPECT_EQ(Walk(*Model, btVector3(-1, -1, -1), btVector3(13, 11, 5)).size(), Expected) << Pass;
    }
}
