// Thousands of random rays and sweeps through models of brushes and of height fields give the
// same hits as the traces as first written (ReferenceTrace.hpp), bit for bit.
#include "ClipSysTestSupport.hpp"
#include "ReferenceTrace.hpp"

#include "ClipSys/TraceHit.hpp"

#include <memory>
#include <random>
#include <vector>

using namespace zn::ClipSys;
using namespace zn::ClipSys::Testing;

namespace
{
    using ModelT = CollisionModelStaticT;

    class TraceCompareTest : public ClipSysTest
    {
    protected:
        double Uniform(double Lo, double Hi) { return std::uniform_real_distribution<double>(Lo, Hi)(Random); }
        Vector3dT Point(double Lo, double Hi) { return Vector3dT(Uniform(Lo, Hi), Uniform(Lo, Hi), Uniform(Lo, Hi)); }

        Vector3dT Direction()
        {
            for (;;)
            {
                const Vector3dT d = Point(-1, 1);
                const double l = length(d);
                if (l > 0.1) return d / l;
            }
        }

        // A height field of Side x Side points, every fourth row of cells flat so that it has quads
        // too. A steep one makes the tree split across its slopes, so that nodes share polygons.
        std::unique_ptr<ModelT> HeightField(unsigned long Side, MaterialT* Material, double Relief = 150)
        {
            ArrayT<Vector3dT> Points;
            for (unsigned long r = 0; r < Side; r++)
                for (unsigned long c = 0; c < Side; c++)
                    Points.PushBack(Vector3dT(c * 100.0, r * 100.0, r % 4 == 0 ? 0.0 : Uniform(-Relief, Relief)));
            return std::make_unique<ModelT>(Side, Side, Points, Material);
        }

        // Whether some polygon is listed in more than one node of the model's tree.
        static bool NodesSharePolygons(const ModelT& Model)
        {
            std::vector<int> Lists(Model.GetPolygons().Size());
            std::vector<const ModelT::NodeT*> Stack{ Model.GetRootNode() };
            while (!Stack.empty())
            {
                const ModelT::NodeT* Node = Stack.back();
                Stack.pop_back();
                for (unsigned long i = 0; i < Node->Polygons.Size(); i++)
                    if (++Lists[Node->Polygons[i] - &Model.GetPolygons()[0]] > 1) return true;
                if (!Node->IsLeaf()) Stack.insert(Stack.end(), { Node->Children[0], Node->Children[1] });
            }
            return false;
        }

        // Boxes, wedges and boxes cut by a tilted plane, spread over 3000 units so that the tree
        // splits; with patches, curved polygons among them in the same nodes.
        std::unique_ptr<ModelT> Brushes(bool SweepBoxesAsHulls, bool WithPatches = false)
        {
            MapSourceEntityT Entity;
            for (int i = 0; i < 60; i++)
            {
                const Vector3dT Min = Point(0, 3000), Size = Point(20, 400);
                MapSourceBrushT Brush = MakeBoxBrush(BoundingBox3dT(Min, Min + Size), i % 5 == 0 ? Glass : Stone);
                if (i % 3 == 1)
                {
                    const Vector3dT N = Direction(), Mid = Min + Size * 0.5;
                    Brush.Planes.PushBack(MakePlane(N, dot(N, Mid) + Uniform(-10, 10), Stone));
                }
                Entity.Brushes.PushBack(Brush);
            }
            for (int i = 0; WithPatches && i < 12; i++)
            {
                MapSourcePatchT Patch;
                Patch.Width = Patch.Height = 3;
                Patch.SubdivsHorz = Patch.SubdivsVert = 4;
                Patch.Material = i % 3 == 0 ? Glass : Stone;
                const Vector3dT Corner = Point(0, 2600);
                for (int r = 0; r < 3; r++)
                    for (int c = 0; c < 3; c++)
                    {
                        const Vector3dT P = Corner + Vector3dT(c * 200.0, r * 200.0, Uniform(-150, 150));
                        for (const double v : { P.x, P.y, P.z, 0.0, 0.0 }) Patch.ControlPoints.PushBack(float(v));
                    }
                Entity.Patches.PushBack(Patch);
            }
            return std::make_unique<ModelT>(Entity, ArrayT<CollTerrainRefT>(), SweepBoxesAsHulls);
        }

        // A record with fields that a trace must leave alone unless it hits.
        TraceHitT StartRecord()
        {
            TraceHitT Hit(Random() % 4 == 0 ? Uniform(0, 1) : 1.0);
            Hit.ImpactNormal = Vector3dT(7, 8, 9);
            Hit.Material     = Trigger;
            return Hit;
        }

        static void ExpectSame(const TraceHitT& Got, const TraceHitT& Want, int Case)
        {
            ASSERT_EQ(Got.Fraction, Want.Fraction) << "case " << Case;
            ASSERT_EQ(Got.StartSolid, Want.StartSolid) << "case " << Case;
            ASSERT_EQ(Got.ImpactNormal.x, Want.ImpactNormal.x) << "case " << Case;
            ASSERT_EQ(Got.ImpactNormal.y, Want.ImpactNormal.y) << "case " << Case;
            ASSERT_EQ(Got.ImpactNormal.z, Want.ImpactNormal.z) << "case " << Case;
            ASSERT_EQ(Got.Material, Want.Material) << "case " << Case;
        }

        // Rays and sweeps of boxes, of single points, of a tetrahedron and of a hull without
        // planes, from anywhere between Lo and Hi (or near the ground) along any direction, long
        // and short, plus rays that graze the plane z = 0 and end just above it.
        void CompareTraces(const ModelT& Model, double Lo, double Hi, int Count, bool NearGround = false)
        {
            SweepHullT Point1;
            Point1.Vertices.PushBack(Vector3dT(5, -3, 2));
            SweepHullT Tetra;
            const Vector3dT T[4] = { Vector3dT(0, 0, 0), Vector3dT(60, 0, 0), Vector3dT(0, 50, 0), Vector3dT(0, 0, 70) };
            for (const Vector3dT& v : T) Tetra.Vertices.PushBack(v);
            Tetra.Planes.PushBack(Plane3dT(Vector3dT(0, 0, -1), 0));
            Tetra.Planes.PushBack(Plane3dT(Vector3dT(0, -1, 0), 0));
            Tetra.Planes.PushBack(Plane3dT(Vector3dT(-1, 0, 0), 0));
            Tetra.Planes.PushBack(Plane3dT(T[1], T[2], T[3], 0.1));
            for (uint32_t a = 0; a < 4; a++)
                for (uint32_t b = a + 1; b < 4; b++) Tetra.Edges.PushBack(SweepHullT::EdgeT{ a, b });
            SweepHullT NoPlanes = SweepHullT::FromBox(BoundingBox3dT(Vector3dT(-20, -20, -20), Vector3dT(20, 20, 20)));
            NoPlanes.Planes.Clear();
            // One box again and again between the others, as a player's: brushes keep what they
            // found for it.
            const SweepHullT Player = SweepHullT::FromBox(BoundingBox3dT(Vector3dT(-40, -40, -100), Vector3dT(40, 40, 15)));

            for (int Case = 0; Case < Count; Case++)
            {
                Vector3dT Start = Point(Lo, Hi);
                if (NearGround) Start.z = Uniform(-250, 400);
                Vector3dT       Ray   = Direction() * (Case % 2 ? Uniform(1, 300) : Uniform(300, 4000));
                if (Case % 7 == 0)
                    Ray = Vector3dT(Uniform(-1, 1), Uniform(-1, 1), 0) * 3000 + Vector3dT(0, 0, Uniform(-2, 2));

                TraceHitT Got = StartRecord(), Want = Got;
                switch (Case % 5)
                {
                    case 0:
                    case 1:
                    {
                        Vector3dT From = Start;
                        if (Case % 7 == 0) From.z = Uniform(-0.5, 0.5) + Uniform(0, 1) * 0.04 - Ray.z;   // ends near z = 0
                        Model.TraceRay(From, Ray, MaterialT::Clip_AllBlocking, Got);
                        Reference::TraceRay(Model, From, Ray, MaterialT::Clip_AllBlocking, Want);
                        if (Case % 3 != 0) break;

                        // Along one axis only, as a look straight down or a level shot along x.
                        ExpectSame(Got, Want, Case);
                        Vector3dT Axial(0, 0, 0);
                        Axial[Case % 4 == 0 ? 2 : (Case / 3) % 3] = (Case % 2 ? -1 : 1) * length(Ray);
                        Got = Want = StartRecord();
                        Model.TraceRay(From, Axial, MaterialT::Clip_AllBlocking, Got);
                        Reference::TraceRay(Model, From, Axial, MaterialT::Clip_AllBlocking, Want);
                        break;
                    }
                    default:
                    {
                        const Vector3dT Half = Point(1, 150);
                        const SweepHullT Box = SweepHullT::FromBox(BoundingBox3dT(-Half, Half + Point(0, 30)));
                        const SweepHullT& Hull = Case % 5 == 2 ? Box : Case % 10 == 3 ? Tetra : Case % 10 == 8 ? NoPlanes
                                               : Case % 3 == 0 ? Point1 : Box;
                        Model.TraceConvexSolid(Hull, Start, Ray, MaterialT::Clip_AllBlocking, Got);
                        Reference::TraceConvexSolid(Model, Hull, Start, Ray, MaterialT::Clip_AllBlocking, Want);
                        if (Case % 5 != 4) break;

                        // The player's box and the tetrahedron each twice in a row past the same
                        // corner of the model: the second sweep of each reuses what the first one
                        // left at the brushes.
                        const ArrayT<Vector3dT>& Corners = Model.GetVertices();
                        Vector3dT                Corner;
                        for (int i = 0; i < 4; i++)
                        {
                            ExpectSame(Got, Want, Case);
                            Got = Want = StartRecord();
                            const SweepHullT& Again = i < 2 ? Player : Tetra;
                            if (i % 2 == 0) Corner = Corners[Random() % Corners.Size()];
                            const Vector3dT From = Corner + Point(-300, 300), Past = (Corner + Point(-60, 60) - From) * 1.5;
                            Model.TraceConvexSolid(Again, From, Past, MaterialT::Clip_AllBlocking, Got);
                            Reference::TraceConvexSolid(Model, Again, From, Past, MaterialT::Clip_AllBlocking, Want);
                        }
                        break;
                    }
                }
                ExpectSame(Got, Want, Case);
                if (HasFatalFailure()) return;
            }
        }

        std::mt19937 Random{ 4242 };
    };

    TEST_F(TraceCompareTest, HeightFieldsTraceAsTheyAlwaysDid)
    {
        for (MaterialT* Material : { Stone, Glass })
        {
            SCOPED_TRACE(Material == Glass ? "two-sided" : "one-sided");
            const std::unique_ptr<ModelT> Model = HeightField(40, Material);
            CompareTraces(*Model, -200, 4100, 1500, true);
        }

        const std::unique_ptr<ModelT> Steep = HeightField(40, Stone, 2500);
        ASSERT_TRUE(NodesSharePolygons(*Steep));
        SCOPED_TRACE("steep");
        CompareTraces(*Steep, -200, 4100, 1500, true);
    }

    TEST_F(TraceCompareTest, BrushesTraceAsTheyAlwaysDid)
    {
        for (const bool Hulls : { true, false })
        {
            SCOPED_TRACE(Hulls ? "hull sweeps" : "box sweeps with bevels");
            const std::unique_ptr<ModelT> Model = Brushes(Hulls);
            CompareTraces(*Model, -200, 3600, 1500);
        }

        SCOPED_TRACE("brushes and patches");
        const std::unique_ptr<ModelT> Mixed = Brushes(true, true);
        ASSERT_GT(Mixed->GetPolygons().Size(), 100ul);
        CompareTraces(*Mixed, -200, 3600, 1500);
    }
}
