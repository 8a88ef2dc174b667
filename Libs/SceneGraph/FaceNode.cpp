/*
 * Loads, saves, lights and draws one flat textured polygon. After loading, InitDrawing builds the
 * fan mesh that the draw passes and the shadow volumes work from. The face's lightmap is a
 * rectangle of texels inside a sheet held by the shared lightmap manager, and points are placed in
 * it by projecting them onto two axes of the plane. Allocation, mesh coordinates, patch building
 * and colour lookup rely on the same projection with a border of one texel on each side, so they
 * must change together. The rectangle must exist, read or allocated, before patches are built, and
 * StoreRadiosityPatches writes the lit patches back into it.
 */
#include "FaceNode.hpp"

#include "Globals.hpp"
#include "LightMapMan.hpp"
#include "LoadError.hpp"
#include "SHLMapMan.hpp"
#include "SerializationPool.hpp"
#include "SheetSkyline.hpp"
#include "Stream.hpp"
#include "SurfaceLightMap.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>

namespace zn::SceneGraph
{
    namespace
    {
        // The lightmap axes of a plane and the extent of points along them.
        struct LightMapAxesT
        {
            Vector3T<double> S1, S2;
            double Min1 = 0.0, Min2 = 0.0, Max1 = 0.0, Max2 = 0.0;
        };

        // Projects the points onto the two span vectors of the plane and keeps the smallest and
        // largest result per axis. Callers subtract the minimum, so a lightmap position is
        // relative to the face and not to the world origin.
        LightMapAxesT GetLightMapAxes(const Plane3T<double>& Plane, const ArrayT<Vector3T<double>>& Points)
        {
            LightMapAxesT Axes;

            // A plane without a normal has no axes: its lightmap coordinates all become 0.
            try { Plane.GetSpanVectors(Axes.S1, Axes.S2); }
            catch (const DivisionByZeroE&) { return Axes; }

            // The limits start inverted so that the first point replaces all four. Without points
            // they stay inverted, with the minimum above the maximum.
            Axes.Min1 = Axes.Min2 = DBL_MAX;
            Axes.Max1 = Axes.Max2 = -DBL_MAX;
            for (unsigned long i = 0; i < Points.Size(); i++)
            {
                const double a = dot(Points[i], Axes.S1);
                const double b = dot(Points[i], Axes.S2);
                Axes.Min1 = std::min(Axes.Min1, a);  Axes.Max1 = std::max(Axes.Max1, a);
                Axes.Min2 = std::min(Axes.Min2, b);  Axes.Max2 = std::max(Axes.Max2, b);
            }
            return Axes;
        }

        // The tangent space of a face: its texture axes moved along U x V into the plane.
        struct TangentSpaceT { Vector3T<double> T, B, N; };

        // Subtracting the right multiple of W from U leaves a vector whose dot product with N is
        // 0: dot(U, N) - dot(W, N) * dot(U, N) / dot(N, W) = 0. Moving along W changes no texture
        // coordinate, because W is perpendicular to both U and V.
        TangentSpaceT GetTangentSpace(const FaceNodeT::TexInfoT& TexInfo, const Vector3T<double>& N)
        {
            const Vector3T<double> U(TexInfo.U);
            const Vector3T<double> V(TexInfo.V);
            const Vector3T<double> W = cross(U, V);

            const Vector3T<double> T = U - W * (dot(U, N) / dot(N, W));
            const Vector3T<double> B = V - W * (dot(V, N) / dot(N, W));
            return { T.GetNormalizedOrZero(1e-9), B.GetNormalizedOrZero(1e-9), N };
        }

        void SetFloats(float* Out, const Vector3T<double>& V)
        {
            Out[0] = float(V.x);
            Out[1] = float(V.y);
            Out[2] = float(V.z);
        }

        // A double truncated to an index below Limit, or -1 where the value lies outside.
        long ToIndexBelow(double Value, unsigned long Limit)
        {
            // The conversion truncates towards zero, so values between -1 and 0 become index 0:
            // -0.4 gives 0, while -1.0 gives -1. The negated test also sends NaN to -1, and
            // testing before the cast keeps an out-of-range double from being converted.
            if (!(Value > -1.0 && Value < double(Limit))) return -1;
            return long(Value);
        }

    }

    FaceNodeT::FaceNodeT(LightMapManT& LMM, SHLMapManT& SMM)
        : LightMapMan(&LMM), SHLMapMan(&SMM), Mesh(MatSys::MeshT::TriangleFan, MatSys::MeshT::CW)
    {
    }

    // Gives back the registration made by InitDrawing. The renderer may already be gone when the
    // scene is destroyed, hence the test.
    FaceNodeT::~FaceNodeT()
    {
        if (MatSys::Renderer) MatSys::Renderer->FreeMaterial(RenderMaterial);
    }

    // Reads the fields in exactly the order in which Serialize writes them after the type name. A
    // null result means that a needed manager, the material or a map was not available; a stream
    // that ends early throws instead.
    FaceNodeT* FaceNodeT::Read(const NodeReadContextT& Context)
    {
        std::istream&       InFile = Context.InFile;
        SerializationPoolT& Pool   = Context.Pool;

        if (!Context.LMM || !Context.SMM)
        {
            std::printf("A face node cannot be read without the lightmap and SHL map managers.\n");
            return nullptr;
        }

        // The smart pointer frees the half-read face on each early return and when a read throws.
        // Ownership passes to the caller only at the release in the last line.
        auto Face = std::make_unique<FaceNodeT>(*Context.LMM, *Context.SMM);

        Face->Polygon.Plane.Normal = Pool.ReadVector3d(InFile);
        Face->Polygon.Plane.Dist   = ReadDouble(InFile);

        const uint32_t NumVertices = ReadCount(InFile, 4);
        for (uint32_t i = 0; i < NumVertices; i++) Face->Polygon.Vertices.PushBack(Pool.ReadVector3d(InFile));

        const std::string MaterialName = Pool.ReadString(InFile);
        // A missing material manager is handled like an unknown material. This return leaves the
        // stream in the middle of the record, so a caller cannot go on with the next record from
        // there.
        Face->Material = MaterialManager ? MaterialManager->GetMaterial(MaterialName) : nullptr;
        if (!Face->Material)
        {
            std::printf("Material %s not found!\n", MaterialName.c_str());
            return nullptr;
        }

        Face->TexInfo.U       = Pool.ReadVector3f(InFile);
        Face->TexInfo.V       = Pool.ReadVector3f(InFile);
        Face->TexInfo.OffsetU = ReadFloat(InFile);
        Face->TexInfo.OffsetV = ReadFloat(InFile);

        if (!ReadLightMap(InFile, *Face->LightMapMan, Face->LightMapInfo, Context.Budget)) return nullptr;
        if (!ReadSHLMap(InFile, *Face->SHLMapMan, Face->SHLMapInfo, Context.Budget)) return nullptr;

        const uint32_t NumIndices = ReadCount(InFile, 4);
        Face->DrawIndices.PushBackEmptyExact(NumIndices);
        for (uint32_t i = 0; i < NumIndices; i++) Face->DrawIndices[i] = ReadUInt32(InFile);

        // One test at the end covers all reads above, because a failed stream stays failed. The
        // draw indices are not checked here, as the vertices they refer to belong to the tree.
        if (!InFile) throw LoadErrorT("The world file ends inside a face record.");
        return Face.release();
    }

    void FaceNodeT::Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const
    {
        // The type name comes first and is not read by Read, which starts at the plane. Any field
        // added below must be added at the same place there.
        WriteCString(OutFile, "Face");

        Pool.WriteVector3d(OutFile, Polygon.Plane.Normal);
        WriteDouble(OutFile, Polygon.Plane.Dist);

        WriteUInt32(OutFile, uint32_t(Polygon.Vertices.Size()));
        for (unsigned long i = 0; i < Polygon.Vertices.Size(); i++) Pool.WriteVector3d(OutFile, Polygon.Vertices[i]);

        Pool.WriteString(OutFile, Material ? Material->Name : std::string());

        Pool.WriteVector3f(OutFile, TexInfo.U);
        Pool.WriteVector3f(OutFile, TexInfo.V);
        WriteFloat(OutFile, TexInfo.OffsetU);
        WriteFloat(OutFile, TexInfo.OffsetV);

        WriteLightMap(OutFile, *LightMapMan, LightMapInfo);
        WriteSHLMap(OutFile, *SHLMapMan, SHLMapInfo);

        WriteUInt32(OutFile, uint32_t(DrawIndices.Size()));
        for (unsigned long i = 0; i < DrawIndices.Size(); i++) WriteUInt32(OutFile, uint32_t(DrawIndices[i]));
    }

    bool FaceNodeT::DrawsOpaque() const { return IsOpaqueBlend(Material); }

    bool FaceNodeT::UsesLightMap() const { return SceneGraph::UsesLightMap(Material); }

    // Builds the render mesh from the tree's shared draw vertices, which DrawIndices selects in
    // fan order. It can be called again: the old vertices are dropped and the old material
    // registration is freed first.
    void FaceNodeT::InitDrawing(const ArrayT<Vector3T<double>>& GlobalDrawVertices)
    {
        const Vector3T<double>& N = Polygon.Plane.Normal;

        ArrayT<Vector3T<double>> Points;
        // Indices past the end of the shared array are skipped, so the mesh can have fewer
        // vertices than DrawIndices has entries. Everything below is therefore sized by Points.
        for (unsigned long i = 0; i < DrawIndices.Size(); i++)
            if (DrawIndices[i] < GlobalDrawVertices.Size()) Points.PushBack(GlobalDrawVertices[DrawIndices[i]]);

        Mesh.Vertices.Overwrite();
        Mesh.Vertices.PushBackEmptyExact(Points.Size());

        const Vector3T<double> U(TexInfo.U);
        const Vector3T<double> V(TexInfo.V);
        const LightMapAxesT    Axes = GetLightMapAxes(Polygon.Plane, Points);
        const TangentSpaceT    TS   = GetTangentSpace(TexInfo, N);

        // The minimum over all vertices must be known before the first one is written, so this
        // needs a loop of its own. Subtracting the same whole number from each vertex keeps the
        // texture in place: S values from 5.25 to 7.5 become 0.25 to 2.5. Rounding each vertex
        // separately would tear the mapping apart.
        double MinS = DBL_MAX, MinT = DBL_MAX;
        ArrayT<double> TexS, TexT;
        for (unsigned long i = 0; i < Points.Size(); i++)
        {
            TexS.PushBack(dot(Points[i], U) / U.GetLengthSqr() + TexInfo.OffsetU);
            TexT.PushBack(dot(Points[i], V) / V.GetLengthSqr() + TexInfo.OffsetV);
            MinS = std::min(MinS, TexS[i]);
            MinT = std::min(MinT, TexT[i]);
        }

        for (unsigned long i = 0; i < Points.Size(); i++)
        {
            MatSys::MeshT::VertexT& Vertex = Mesh.Vertices[i];
            const Vector3T<double>& P      = Points[i];

            Vertex = MatSys::MeshT::VertexT();
            Vertex.Origin[0] = P.x;
            Vertex.Origin[1] = P.y;
            Vertex.Origin[2] = P.z;
            Vertex.Origin[3] = 1.0;

            // The coordinates stay small: the whole texture repeats anyway.
            Vertex.TextureCoord[0] = float(TexS[i] - std::floor(MinS));
            Vertex.TextureCoord[1] = float(TexT[i] - std::floor(MinT));

            // The 1.0 skips the border texel. With PosS 10, a point at Min1 gets 11 / SheetSize,
            // the left edge of texel 11, which is where StoreRadiosityPatches puts patch column 1,
            // the first column inside the extent.
            Vertex.LightMapCoord[0] = float(((dot(P, Axes.S1) - Axes.Min1) / LightMapPatchSize + 1.0 + LightMapInfo.PosS) / double(SheetSize));
            Vertex.LightMapCoord[1] = float(((dot(P, Axes.S2) - Axes.Min2) / LightMapPatchSize + 1.0 + LightMapInfo.PosT) / double(SheetSize));

            SetFloats(Vertex.Normal, TS.N);
            SetFloats(Vertex.Tangent, TS.T);
            SetFloats(Vertex.Bitangent, TS.B);
        }

        BB = BoundingBox3T<double>(Polygon.Vertices);

        if (MatSys::Renderer)
        {
            // The previous registration is freed before it is overwritten, since its handle would
            // be lost otherwise. Without a renderer the mesh is still built, but no material is
            // registered.
            MatSys::Renderer->FreeMaterial(RenderMaterial);
            RenderMaterial = MatSys::Renderer->RegisterMaterial(Material);
        }
    }

    void FaceNodeT::DrawWithLightMap() const
    {
        MatSys::RendererI* const Renderer = MatSys::Renderer;
        if (!Renderer) return;

        // The material and the lightmap sheet must be current before the mesh is rendered. The
        // ambient and translucent passes share this code and differ only in when they are called.
        SetSurfaceMaterial(*Renderer, RenderMaterial, *LightMapMan, LightMapInfo.LightMapNr);
        Renderer->RenderMesh(Mesh);
    }

    void FaceNodeT::DrawAmbientPass(const Vector3T<double>& /*ViewerPos*/) const { DrawWithLightMap(); }
    void FaceNodeT::DrawTranslucentPass(const Vector3T<double>& /*ViewerPos*/) const { DrawWithLightMap(); }

    void FaceNodeT::DrawLightPass(const Vector3T<double>& /*ViewerPos*/, const Vector3T<double>& /*LightPos*/) const
    {
        MatSys::RendererI* const Renderer = MatSys::Renderer;
        if (!Renderer) return;

        // Only the material is set here, without the lightmap sheet, because this pass adds the
        // light of a single dynamic source.
        Renderer->SetCurrentMaterial(RenderMaterial);
        Renderer->RenderMesh(Mesh);
    }

    // Extrudes the face away from the light into a closed volume made of a ring of side quads, the
    // face itself as near cap and its projection to infinity as far cap. The light radius is not
    // used, as the volume has no end.
    void FaceNodeT::DrawShadowVolumes(const Vector3T<double>& LightPos, float /*LightRadius*/) const
    {
        MatSys::RendererI* const Renderer = MatSys::Renderer;
        const unsigned long      n        = Mesh.Vertices.Size();
        // Leaving on an empty mesh also protects the side loop, which runs once even for n = 0 and
        // would then compute i % 0.
        if (!Renderer || n == 0) return;

        // Refilled for every face and light; they keep their capacity.
        static MatSys::MeshT Sides(MatSys::MeshT::QuadStrip, MatSys::MeshT::CCW);
        // All faces share these meshes, so each call has to replace the vertices of all three
        // before it renders.
        static MatSys::MeshT NearCap(MatSys::MeshT::TriangleFan, MatSys::MeshT::CCW);
        static MatSys::MeshT FarCap(MatSys::MeshT::TriangleFan, MatSys::MeshT::CCW);

        // Vertex i of the face, at the face (w 1) or at infinity away from the light (w 0).
        const auto SetVertex = [&](MatSys::MeshT::VertexT& Out, unsigned long i, bool AtInfinity)
        {
            const double* V = Mesh.Vertices[i].Origin;
            Out = MatSys::MeshT::VertexT();
            // With w = 0 the first three components are a direction, here from the light to the
            // vertex. For a light at x = 10 and a vertex at x = 30 the result is x = 20, w = 0.
            Out.Origin[0] = AtInfinity ? V[0] - LightPos.x : V[0];
            Out.Origin[1] = AtInfinity ? V[1] - LightPos.y : V[1];
            Out.Origin[2] = AtInfinity ? V[2] - LightPos.z : V[2];
            Out.Origin[3] = AtInfinity ? 0.0 : 1.0;
        };

        Sides.Vertices.Overwrite();
        // Each vertex gives a pair, first at infinity and then at the face, and the first pair is
        // repeated to close the ring. A face with 4 vertices needs 10 entries for its 4 quads; i %
        // n maps the fifth pair back to vertex 0.
        Sides.Vertices.PushBackEmptyExact(2 * n + 2);
        for (unsigned long i = 0; i <= n; i++)
        {
            SetVertex(Sides.Vertices[2 * i], i % n, true);
            SetVertex(Sides.Vertices[2 * i + 1], i % n, false);
        }

        NearCap.Vertices.Overwrite();
        NearCap.Vertices.PushBackEmptyExact(n);
        // The face mesh is wound clockwise but the caps are declared counter-clockwise. Reversing
        // the order here makes the near cap face the same way as the polygon, while the far cap
        // keeps the order and so faces the opposite way. For a light in front of the face, both
        // then point out of the volume.
        for (unsigned long i = 0; i < n; i++) SetVertex(NearCap.Vertices[i], n - 1 - i, false);

        FarCap.Vertices.Overwrite();
        FarCap.Vertices.PushBackEmptyExact(n);
        for (unsigned long i = 0; i < n; i++) SetVertex(FarCap.Vertices[i], i, true);

        Renderer->RenderMesh(Sides);
        Renderer->RenderMesh(NearCap);
        Renderer->RenderMesh(FarCap);
    }

    // Looks up the stored light at a point close to the face. Colour is written only when the
    // result is true, and the tests before the lookup reject faces without a lightmap and points
    // beyond the polygon's edges.
    bool FaceNodeT::GetLightMapColourNear(const Vector3T<double>& Point, float Colour[3]) const
    {
        if (!UsesLightMap() || LightMapInfo.SizeS == 0 || LightMapInfo.SizeT == 0) return false;
        if (LightMapInfo.LightMapNr >= LightMapMan->Bitmaps.Size()) return false;

        if (Polygon.Plane.GetDistance(Point) > 0.5) return false;

        // The edge planes point into the polygon, so a negative distance means outside. Points up
        // to 0.1 beyond an edge still count as on the face.
        for (unsigned long i = 0; i < Polygon.Vertices.Size(); i++)
        {
            // A degenerate edge has no plane to be outside of.
            try { if (Polygon.GetEdgePlane(i, 0.0).GetDistance(Point) < -0.1) return false; }
            catch (const DivisionByZeroE&) { return false; }
        }

        // The extents come from the polygon's own vertices, as in AllocDefaultLightMap and
        // BuildRadiosityPatches, so that all three agree on the minimum from which texels are
        // counted.
        const LightMapAxesT Axes  = GetLightMapAxes(Polygon.Plane, Polygon.Vertices);
        const BitmapT&      Sheet = *LightMapMan->Bitmaps[LightMapInfo.LightMapNr];

        const long Col = ToIndexBelow((dot(Point, Axes.S1) - Axes.Min1) / LightMapPatchSize + 1.0 + LightMapInfo.PosS + 0.5, Sheet.SizeX);
        const long Row = ToIndexBelow((dot(Point, Axes.S2) - Axes.Min2) / LightMapPatchSize + 1.0 + LightMapInfo.PosT + 0.5, Sheet.SizeY);
        if (Col < 0 || Row < 0) return false;

        Sheet.GetPixel(uint32_t(Col), uint32_t(Row), Colour[0], Colour[1], Colour[2]);
        return true;
    }

    void FaceNodeT::AllocDefaultLightMap()
    {
        // The size is cleared first so that each early return leaves the face marked as having no
        // lightmap. The lookup and both radiosity methods test for a size of 0 and then do
        // nothing.
        LightMapInfo.SizeS = 0;
        LightMapInfo.SizeT = 0;
        if (!UsesLightMap()) return;

        const LightMapAxesT Axes  = GetLightMapAxes(Polygon.Plane, Polygon.Vertices);
        // The 2.0 adds one border texel at each end. An extent of 2.3 patches is rounded up to 3
        // and gives a size of 5.
        const double        SizeS = std::ceil((Axes.Max1 - Axes.Min1) / LightMapPatchSize) + 2.0;
        const double        SizeT = std::ceil((Axes.Max2 - Axes.Min2) / LightMapPatchSize) + 2.0;

        // Written so that a NaN size counts as too large.
        if (!(SizeS <= double(SheetSize))) { std::printf("LMI.SizeS exceeds maximum!\n"); return; }
        // Both limits must be tested before the casts below, which need values that fit into an
        // unsigned short.
        if (!(SizeT <= double(SheetSize))) { std::printf("LMI.SizeT exceeds maximum!\n"); return; }

        AllocateDefaultLightMap(*LightMapMan, static_cast<unsigned short>(SizeS), static_cast<unsigned short>(SizeT), LightMapInfo);
    }

    // Makes one patch per lightmap texel, border included, and appends one list of sample points
    // per patch to SampleCoords. A face that is skipped adds to neither array, so the sample lists
    // stay in step with the patches of all meshes as long as both arrays are filled together.
    void FaceNodeT::BuildRadiosityPatches(ArrayT<PatchMeshT>& PatchMeshes, ArrayT<ArrayT<Vector3T<double>>>& SampleCoords)
    {
        const unsigned long Width  = LightMapInfo.SizeS;
        const unsigned long Height = LightMapInfo.SizeT;
        if (Width == 0 || Height == 0 || Polygon.Vertices.Size() < 3) return;

        const Vector3T<double>& N    = Polygon.Plane.Normal;
        const LightMapAxesT     Axes = GetLightMapAxes(Polygon.Plane, Polygon.Vertices);
        const double            PS   = LightMapPatchSize;
        // The point of the plane nearest the origin. It lies along N and has no part along S1 or
        // S2, so corners built from it have exactly the coordinates a and b that GetLightMapAxes
        // measured.
        const Vector3T<double>  O    = N * Polygon.Plane.Dist;

        PatchMeshT PatchMesh;
        PatchMesh.Width    = uint32_t(Width);
        PatchMesh.Height   = uint32_t(Height);
        PatchMesh.Node     = this;
        PatchMesh.Material = Material;
        PatchMesh.Patches.PushBackEmptyExact(Width * Height);

        // One list of sample points per patch, in the patches' order.
        const unsigned long FirstSamples = SampleCoords.Size();
        SampleCoords.PushBackEmptyExact(Width * Height);

        // The corners below run counter-clockwise around the cross product of S1 and S2, while the
        // face is wound clockwise around N. When both vectors point the same way, the square gets
        // the flipped plane so that its winding and normal match. Offsets below therefore use N
        // and not the plane of the square.
        const bool             Mirrored = dot(cross(Axes.S1, Axes.S2), N) >= 0.0;
        const Plane3T<double>  SquarePlane = Mirrored ? Plane3T<double>(-N, -Polygon.Plane.Dist) : Polygon.Plane;

        // Moves A by 0.1 towards B.
        const auto Towards = [](const Vector3T<double>& A, const Vector3T<double>& B) { return A + (B - A).GetNormalized(0.0) * 0.1; };

        for (unsigned long i = 0; i < Height; i++)
            for (unsigned long j = 0; j < Width; j++)
            {
                // Each patch gets complete values before any test can skip it, so texels outside
                // the face are defined too and stay marked as not inside.
                PatchT& Patch = PatchMesh.Patches[j + i * Width];
                Patch.Normal     = N;
                Patch.Area       = PS * PS;
                Patch.InsideFace = false;
                Patch.Coord      = Vector3T<double>();
                // A short vector along the normal, so a patch to which no light direction is added
                // still has something to normalize. It ends up in tangent space as (0, 0, 1).
                Patch.LightDir   = N * 0.02;

                // Column 0 ends at the minimum and is the border; column 1 is the first on the
                // face. With an extent of 2.3 patches and a width of 5, columns 1 to 3 cover the
                // face and column 4 is the other border.
                const double a0 = (double(j) - 1.0) * PS + Axes.Min1, a1 = double(j) * PS + Axes.Min1;
                const double b0 = (double(i) - 1.0) * PS + Axes.Min2, b1 = double(i) * PS + Axes.Min2;

                Polygon3T<double> Square;
                Square.Plane = SquarePlane;
                Square.Vertices.PushBack(O + Axes.S1 * a0 + Axes.S2 * b0);
                Square.Vertices.PushBack(O + Axes.S1 * a1 + Axes.S2 * b0);
                Square.Vertices.PushBack(O + Axes.S1 * a1 + Axes.S2 * b1);
                Square.Vertices.PushBack(O + Axes.S1 * a0 + Axes.S2 * b1);

                if (!Polygon.Overlaps(Square, false, 2.0)) continue;

                Polygon3T<double> PatchPoly = Square;
                // A square fully within the face is used whole. Otherwise it is cut along the
                // polygon's edges, and the last piece is taken as the part inside the face.
                if (!Polygon.Encloses(Square, true, 2.0))
                {
                    ArrayT<Polygon3T<double>> Pieces;
                    Square.GetChoppedUpAlong(Polygon, 2.0, Pieces);
                    if (Pieces.Size() == 0 || Pieces[Pieces.Size() - 1].Vertices.Size() == 0)
                    {
                        std::printf("WARNING: PolygonChopUp failed or PatchPoly.Vertices.Size()==0.\n");
                        // The patch keeps its defaults and its sample list stays empty, so the
                        // indices of the patches after it do not shift.
                        continue;
                    }
                    PatchPoly = Pieces[Pieces.Size() - 1];
                }

                Vector3T<double> Centre;
                for (unsigned long k = 0; k < PatchPoly.Vertices.Size(); k++) Centre += PatchPoly.Vertices[k];
                // The average of the corners lies inside a convex piece. It is raised by 0.1 along
                // the normal so that rays starting there do not begin in the face's own surface.
                Patch.Coord      = Centre / double(PatchPoly.Vertices.Size()) + N * 0.1;
                Patch.Area       = PatchPoly.GetArea();
                Patch.InsideFace = true;

                // The reference is taken after SampleCoords has reached its final size for this
                // face; growing the outer array while holding it could leave it dangling.
                ArrayT<Vector3T<double>>& Samples = SampleCoords[FirstSamples + j + i * Width];
                const unsigned long       n       = PatchPoly.Vertices.Size();
                for (unsigned long k = 0; k < n; k++)
                {
                    const Vector3T<double> A     = PatchPoly.Vertices[k] + N * 0.1;
                    const Vector3T<double> Next  = PatchPoly.Vertices[(k + 1) % n] + N * 0.1;
                    const Vector3T<double> Inner = Towards(A, Patch.Coord);

                    // Each corner adds three samples: just inside the corner, midway between that
                    // and the next corner's inner point, and halfway to the centre. With the
                    // centre itself added last, a piece with 4 corners gets 3 * 4 + 1 = 13.
                    // Pulling the points inwards keeps them off the edges shared with neighbouring
                    // geometry.
                    Samples.PushBack(Inner);
                    Samples.PushBack((Inner + Towards(Next, Patch.Coord)) / 2.0);
                    Samples.PushBack((A + Patch.Coord) / 2.0);
                }
                Samples.PushBack(Patch.Coord);
            }

        PatchMeshes.PushBack(PatchMesh);
    }

    // Writes the patches back into the texels they were made for, colour and light direction in
    // separate sheets. A mesh whose size no longer matches the rectangle is ignored, since its
    // patches would land on the wrong texels.
    void FaceNodeT::StoreRadiosityPatches(const PatchMeshT& PatchMesh)
    {
        const LightMapInfoT& Info = LightMapInfo;
        if (PatchMesh.Width != Info.SizeS || PatchMesh.Height != Info.SizeT || PatchMesh.Patches.Size() != PatchMesh.Width * PatchMesh.Height) return;
        if (Info.SizeS == 0 || Info.SizeT == 0 || Info.LightMapNr >= LightMapMan->Bitmaps.Size()) return;

        BitmapT&            Colour    = *LightMapMan->Bitmaps[Info.LightMapNr];
        // The direction sheet has the same number as the colour sheet, and only the size of
        // Bitmaps is tested above. The manager's two arrays must therefore stay parallel.
        BitmapT&            Direction = *LightMapMan->BitmapsDir[Info.LightMapNr];
        const TangentSpaceT TS        = GetTangentSpace(TexInfo, Polygon.Plane.Normal);

        for (unsigned long i = 0; i < PatchMesh.Height; i++)
            for (unsigned long j = 0; j < PatchMesh.Width; j++)
            {
                const PatchT&  Patch = PatchMesh.Patches[j + i * PatchMesh.Width];
                const uint32_t x     = uint32_t(Info.PosS + j);
                const uint32_t y     = uint32_t(Info.PosT + i);

                StoreColourTexel(Colour, x, y, Patch.Colour);

                // Only the direction counts here, not its length. The dot products express it in
                // the tangent space that InitDrawing gives to the vertices, so both must come from
                // GetTangentSpace with the same texture axes.
                const Vector3T<double> d = Patch.LightDir.GetNormalized(0.0);
                StoreDirectionTexel(Direction, x, y, Vector3T<double>(dot(TS.T, d), dot(TS.B, d), dot(TS.N, d)),
                                    GetDirectionAlpha(Patch.Normal, d));
            }
    }
}
