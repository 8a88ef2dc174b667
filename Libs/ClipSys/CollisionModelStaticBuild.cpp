// Building a static collision model from map source brushes and patches or from a grid of points.
#include "CollisionModelStatic.hpp"
#include "MapFile.hpp"

#include "Core/Math3D/BezierPatch.hpp"
#include "Core/Math3D/Polygon3.hpp"
#include "MaterialSystem/Material.hpp"
#include "SceneGraph/SerializationPool.hpp"

#include <cmath>
#include <map>
#include <string>

namespace zn::ClipSys
{
    namespace
    {
        // Brush faces are completed from their planes within this tolerance and starting size.
        constexpr double FaceEpsilon = 2.0;
        constexpr double FaceSize    = 10000000.0;

        // Grid cells: the tolerance of the triangle planes, and how far the fourth corner may lie
        // off the plane of the other three for the cell to stay one quad.
        constexpr double CellPlaneEpsilon = 0.1;
        constexpr double QuadFlatness     = 2.0;

        // Patches clip when their material clips anything from players to sight.
        constexpr uint32_t PatchClipBits = 0x3F;

        bool TryPlane(const Vector3T<double>& A, const Vector3T<double>& B, const Vector3T<double>& C, double Epsilon, Plane3T<double>& Plane)
        {
            try
            {
                Plane = Plane3T<double>(A, B, C, Epsilon);
                return true;
            }
            catch (const DivisionByZeroE&)
            {
                return false;
            }
        }

        // The bevel test of two planes: the same within 0.1 in distance and 2 in a hundred thousandth
        // of the normal.
        bool IsSamePlane(const Plane3T<double>& P, const Plane3T<double>& Q)
        {
            return std::fabs(P.Dist - Q.Dist) <= 0.1 && (P.Normal * 100000.0 - Q.Normal * 100000.0).GetLengthSqr() <= 4.0;
        }

        int SignOf(double v) { return v > 1e-6 ? 1 : v < -1e-6 ? -1 : 0; }

        [[noreturn]] void ThrowTooManyPolygons()
        {
            throw CollisionModelStaticT::TooLargeE("it would have more than " + std::to_string(CollisionModelStaticT::MaxPolygons) + " polygons.");
        }
    }

    uint32_t GetClipFlags(const MaterialT* Material) { return Material ? Material->ClipFlags : 0; }

    // Collects the elements of a model under construction. Points are shared by exact value; sides
    // and polygons remember runs by index, which become pointers once all arrays are final.
    class CollisionModelStaticT::BuilderT
    {
    public:
        explicit BuilderT(CollisionModelStaticT& Model_) : Model(Model_) {}

        uint32_t GetVertexIndex(const Vector3T<double>& P)
        {
            const auto It = VertexIndices.find(P);
            if (It != VertexIndices.end()) return It->second;

            const uint32_t Index = uint32_t(Model.Vertices.Size());
            Model.Vertices.PushBack(P);
            VertexIndices.emplace(P, Index);
            return Index;
        }

        void AddBrush(const MapSourceBrushT& Source)
        {
            uint32_t Bits = 0;
            for (unsigned long i = 0; i < Source.Planes.Size(); i++) Bits |= GetClipFlags(Source.Planes[i].Material);
            if ((Bits & ~uint32_t(MaterialT::Clip_BspPortals)) == 0) return;

            ArrayT<Polygon3T<double>> Polys;
            for (unsigned long i = 0; i < Source.Planes.Size(); i++)
            {
                Polys.PushBackEmpty();
                Polys[i].Plane = Source.Planes[i].Plane;
            }
            Polygon3T<double>::Complete(Polys, FaceEpsilon, Vector3T<double>(), FaceSize);

            BoundingBox3T<double> BrushBB;
            for (unsigned long i = 0; i < Polys.Size(); i++) BrushBB.Insert(Polys[i].Vertices);

            // A brush without faces encloses nothing.
            if (!BrushBB.IsInited()) return;

            const unsigned long FirstSide = Model.Sides.Size();
            for (unsigned long i = 0; i < Polys.Size(); i++)
            {
                AddSide(Polys[i].Plane, Source.Planes[i].Material);
                for (unsigned long v = 0; v < Polys[i].Vertices.Size(); v++)
                {
                    Model.SideVertIndices.PushBack(GetVertexIndex(Polys[i].Vertices[v]));
                    Model.Sides[Model.Sides.Size() - 1].NrOfVertices++;
                }
            }

            if (!Model.SweepBoxesAsHulls)
            {
                const ArrayT<Plane3T<double>> Bevels = GetBevelPlanes(BrushBB, Polys);
                for (unsigned long i = 0; i < Bevels.Size(); i++) AddSide(Bevels[i], nullptr);
            }

            Model.Brushes.PushBackEmpty();
            BrushT& Brush   = Model.Brushes[Model.Brushes.Size() - 1];
            Brush.BB        = BrushBB;
            Brush.Contents  = Bits;
            Brush.NrOfSides = Model.Sides.Size() - FirstSide;
            BrushFirstSides.PushBack(FirstSide);
        }

        void AddPatch(const MapSourcePatchT& Source)
        {
            if ((GetClipFlags(Source.Material) & PatchClipBits) == 0) return;

            ArrayT<Vector3T<double>> Coords;
            for (unsigned long i = 0; i + 5 <= Source.ControlPoints.Size(); i += 5)
                Coords.PushBack(Vector3T<double>(Source.ControlPoints[i], Source.ControlPoints[i + 1], Source.ControlPoints[i + 2]));

            // A mesh has at least as many vertices as it has cells, and a cell gives at most two
            // polygons: the mesh is bounded before it is made, the polygons as they are added.
            BezierPatchT<double> Patch(Source.Width, Source.Height, Coords);
            if (Source.SubdivsHorz > 0 && Source.SubdivsVert > 0)
            {
                const uint64_t Cells = uint64_t(Source.SubdivsHorz) * ((Source.Width - 1) / 2) * uint64_t(Source.SubdivsVert) * ((Source.Height - 1) / 2);
                if (Cells > MaxPolygons) ThrowTooManyPolygons();
                Patch.Subdivide((unsigned long)Source.SubdivsHorz, (unsigned long)Source.SubdivsVert, true);
            }
            else
                Patch.Subdivide(600.0, -1.0, true, MaxPolygons + 1);

            for (unsigned long r = 0; r + 1 < Patch.Height; r++)
                for (unsigned long c = 0; c + 1 < Patch.Width; c++)
                    AddCell(Patch.Mesh[c + r * Patch.Width].Coord, Patch.Mesh[c + 1 + r * Patch.Width].Coord,
                            Patch.Mesh[c + (r + 1) * Patch.Width].Coord, Patch.Mesh[c + 1 + (r + 1) * Patch.Width].Coord, Source.Material);
        }

        // One grid cell with the corners P00 (row r, column c), P01 (column c + 1), P10 (row r + 1)
        // and P11: one quad when it is flat, else up to two triangles; degenerate triangles are left out.
        void AddCell(const Vector3T<double>& P00, const Vector3T<double>& P01, const Vector3T<double>& P10, const Vector3T<double>& P11,
                     MaterialT* Material)
        {
            const uint32_t I00 = GetVertexIndex(P00);
            const uint32_t I01 = GetVertexIndex(P01);
            const uint32_t I10 = GetVertexIndex(P10);
            const uint32_t I11 = GetVertexIndex(P11);

            Plane3T<double> Plane;
            if (TryPlane(P00, P01, P11, CellPlaneEpsilon, Plane))
            {
                if (std::fabs(Plane.GetDistance(P10)) < QuadFlatness)
                {
                    AddPolygon(I00, I01, I11, I10, Material);
                    return;
                }
                AddPolygon(I00, I01, I11, NoVertex, Material);
            }
            if (TryPlane(P00, P11, P10, CellPlaneEpsilon, Plane)) AddPolygon(I00, I11, I10, NoVertex, Material);
        }

        // Once every array is final: brushes take their sides in order, sides their vertex runs,
        // every element its model.
        void Finish()
        {
            unsigned long NextVertex = 0;
            for (unsigned long i = 0; i < Model.Sides.Size(); i++)
            {
                SideT& Side   = Model.Sides[i];
                Side.Vertices = Side.NrOfVertices > 0 ? &Model.SideVertIndices[NextVertex] : nullptr;
                NextVertex += Side.NrOfVertices;
            }
            for (unsigned long i = 0; i < Model.Brushes.Size(); i++)
            {
                BrushT& Brush = Model.Brushes[i];
                Brush.Parent  = &Model;
                Brush.Sides   = Brush.NrOfSides > 0 ? &Model.Sides[BrushFirstSides[i]] : nullptr;
            }
            for (unsigned long i = 0; i < Model.Polygons.Size(); i++) Model.Polygons[i].Parent = &Model;
        }

    private:
        void AddSide(const Plane3T<double>& Plane, MaterialT* Material)
        {
            Model.Sides.PushBackEmpty();
            SideT& Side   = Model.Sides[Model.Sides.Size() - 1];
            Side.Plane    = Plane;
            Side.Material = Material;
        }

        void AddPolygon(uint32_t A, uint32_t B, uint32_t C, uint32_t D, MaterialT* Material)
        {
            if (Model.Polygons.Size() >= MaxPolygons) ThrowTooManyPolygons();
            Model.Polygons.PushBackEmpty();
            PolygonT& Poly   = Model.Polygons[Model.Polygons.Size() - 1];
            Poly.Vertices[0] = A;
            Poly.Vertices[1] = B;
            Poly.Vertices[2] = C;
            Poly.Vertices[3] = D;
            Poly.Material    = Material;
        }

        // The axial planes of the box, then the planes along edges where two faces turn around an
        // axis, without duplicates and without the faces' own planes: they keep a swept box from
        // reaching past the brush's edges and corners.
        static ArrayT<Plane3T<double>> GetBevelPlanes(const BoundingBox3T<double>& Box, const ArrayT<Polygon3T<double>>& Polys)
        {
            ArrayT<Plane3T<double>> Bevels;
            Bevels.PushBack(Plane3T<double>(Vector3T<double>(1, 0, 0), Box.Max.x));
            Bevels.PushBack(Plane3T<double>(Vector3T<double>(0, 1, 0), Box.Max.y));
            Bevels.PushBack(Plane3T<double>(Vector3T<double>(0, 0, 1), Box.Max.z));
            Bevels.PushBack(Plane3T<double>(Vector3T<double>(-1, 0, 0), -Box.Min.x));
            Bevels.PushBack(Plane3T<double>(Vector3T<double>(0, -1, 0), -Box.Min.y));
            Bevels.PushBack(Plane3T<double>(Vector3T<double>(0, 0, -1), -Box.Min.z));

            for (unsigned long i = 0; i < Polys.Size(); i++)
                for (unsigned long j = i + 1; j < Polys.Size(); j++)
                    AddEdgeBevels(Polys[i], Polys[j], Bevels);

            for (unsigned long i = 0; i < Bevels.Size(); i++)
                for (unsigned long j = i + 1; j < Bevels.Size(); j++)
                    if (IsSamePlane(Bevels[i], Bevels[j]))
                    {
                        Bevels.RemoveAt(j);
                        j--;
                    }

            for (unsigned long i = 0; i < Bevels.Size(); i++)
                for (unsigned long p = 0; p < Polys.Size(); p++)
                    if (IsSamePlane(Bevels[i], Polys[p].Plane))
                    {
                        Bevels.RemoveAt(i);
                        i--;
                        break;
                    }

            return Bevels;
        }

        static void AddEdgeBevels(const Polygon3T<double>& Pi, const Polygon3T<double>& Pj, ArrayT<Plane3T<double>>& Bevels)
        {
            const unsigned long Ni = Pi.Vertices.Size();
            const unsigned long Nj = Pj.Vertices.Size();

            for (unsigned long ei = 0; ei < Ni; ei++)
                for (unsigned long ej = 0; ej < Nj; ej++)
                {
                    const Vector3T<double>& Ai = Pi.Vertices[ei];
                    const Vector3T<double>& Bi = Pi.Vertices[(ei + 1) % Ni];
                    const Vector3T<double>& Aj = Pj.Vertices[ej];
                    const Vector3T<double>& Bj = Pj.Vertices[(ej + 1) % Nj];

                    if ((Ai - Bj).GetLengthSqr() > 4.0 || (Bi - Aj).GetLengthSqr() > 4.0) continue;

                    for (int Axis = 0; Axis < 3; Axis++)
                    {
                        const int Si = SignOf(Pi.Plane.Normal[Axis]);
                        const int Sj = SignOf(Pj.Plane.Normal[Axis]);
                        if (Si * Sj != -1) continue;

                        Vector3T<double> Offset;
                        Offset[Axis] = 100.0 * Si;

                        Plane3T<double> Bevel;
                        if (TryPlane(Ai, Bi, Ai + Offset, FaceEpsilon, Bevel)) Bevels.PushBack(Bevel);
                    }
                }
        }

        CollisionModelStaticT&                                            Model;
        std::map<Vector3T<double>, uint32_t, SceneGraph::Vector3LessT>    VertexIndices;
        ArrayT<unsigned long>                                             BrushFirstSides;
    };

    CollisionModelStaticT::CollisionModelStaticT(const MapSourceEntityT& Entity, const ArrayT<CollTerrainRefT>& Terrains, bool SweepBoxesAsHulls_)
        : Name("map file entity model"),
          SweepBoxesAsHulls(SweepBoxesAsHulls_)
    {
        BuilderT Builder(*this);
        for (unsigned long i = 0; i < Entity.Brushes.Size(); i++) Builder.AddBrush(Entity.Brushes[i]);
        for (unsigned long i = 0; i < Entity.Patches.Size(); i++) Builder.AddPatch(Entity.Patches[i]);
        Builder.Finish();

        TerrainRefs = Terrains;
        InitRootAndTree();
    }

    CollisionModelStaticT::CollisionModelStaticT(unsigned long Width, unsigned long Height, const ArrayT<Vector3T<double>>& Mesh, MaterialT* Material)
        : Name("custom mesh model"),
          SweepBoxesAsHulls(true)
    {
        BuilderT Builder(*this);
        if (Material && Width > 0)
        {
            const unsigned long Rows = std::min<unsigned long>(Height, Mesh.Size() / Width);
            const auto P = [&](unsigned long r, unsigned long c) -> const Vector3T<double>& { return Mesh[r * Width + c]; };

            for (unsigned long r = 0; r + 1 < Rows; r++)
                for (unsigned long c = 0; c + 1 < Width; c++)
                    Builder.AddCell(P(r, c), P(r, c + 1), P(r + 1, c), P(r + 1, c + 1), Material);
        }
        Builder.Finish();
        InitRootAndTree();
    }
}
