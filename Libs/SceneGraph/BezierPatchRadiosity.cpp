// The lightmap mesh and the radiosity hooks of Bezier patches.
#include "BezierPatchNode.hpp"

#include "Globals.hpp"
#include "LightMapMan.hpp"
#include "SheetSkyline.hpp"
#include "SurfaceLightMap.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "MaterialSystem/Material.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zn::SceneGraph
{
    namespace
    {
        // The edge limit doubles between tries, so the tenth and last one works with 512 times the
        // limit of the first.
        constexpr int    MaxLightMapMeshTries = 10;
        constexpr double MaxLightAngle        = 1.3962634017777777;   // 80 degrees: flatter light is turned up

        // Where a ray from Start along Ray first meets a triangle mesh, as a fraction of Ray
        // (1 when it meets nothing), stopped 1/32 unit in front of the surface. Triangles are hit
        // from the side their grid normal points to, and from behind as well when TwoSided.
        class PatchRayTraceT
        {
        public:
            explicit PatchRayTraceT(const BezierPatchT<double>& Mesh_) : Mesh(Mesh_) {}

            double Trace(const Vector3T<double>& Start, const Vector3T<double>& Ray, bool TwoSided) const
            {
                // Starts as the whole ray and only shrinks, since each hit has to beat the one
                // before it, so the order of the triangles does not matter. The loops compare r +
                // 1 and c + 1 rather than subtracting from the sizes, which are unsigned and would
                // wrap around at 0.
                double Fraction = 1.0;
                for (unsigned long r = 0; r + 1 < Mesh.Height; r++)
                    for (unsigned long c = 0; c + 1 < Mesh.Width; c++)
                    {
                        const Vector3T<double>& P00 = At(c, r);
                        const Vector3T<double>& P01 = At(c + 1, r);
                        const Vector3T<double>& P10 = At(c, r + 1);
                        const Vector3T<double>& P11 = At(c + 1, r + 1);

                        // Both triangles share the diagonal from P00 to P11 and have the same
                        // winding, so their normals point to the same side of the surface.
                        TraceTriangle(P00, P01, P11, Start, Ray, TwoSided, Fraction);
                        TraceTriangle(P00, P11, P10, Start, Ray, TwoSided, Fraction);
                    }
                return Fraction;
            }

        private:
            const Vector3T<double>& At(unsigned long c, unsigned long r) const { return Mesh.Mesh[c + r * Mesh.Width].Coord; }

            static void TraceTriangle(const Vector3T<double>& A, const Vector3T<double>& B, const Vector3T<double>& C,
                                      const Vector3T<double>& Start, const Vector3T<double>& Ray, bool TwoSided, double& Fraction)
            {
                // Grid points that coincide give a triangle without area, whose zero normal is
                // refused on the next line. So is a c of 0, a ray parallel to the plane, which
                // would otherwise be divided by.
                const Vector3T<double> N = cross(B - A, C - A).GetNormalizedOrZero(1e-9);
                const double           c = dot(N, Ray);
                if (N == Vector3T<double>() || c == 0.0 || (c > 0.0 && !TwoSided)) return;

                // The point where the ray crosses the plane must lie in the triangle.
                const double           f   = dot(N, Start - A);
                const Vector3T<double> Hit = Start + Ray * (-f / c);
                // Taken in the winding order of the normal, each edge has the inside on the side
                // where the cross product points along N. A hit exactly on an edge gives 0 and
                // counts for both triangles that share it.
                const Vector3T<double> Edges[3][2] = { { A, B }, { B, C }, { C, A } };
                for (const auto& E : Edges)
                    if (dot(cross(E[1] - E[0], Hit - E[0]), N) < 0.0) return;

                // The 1/32 is measured along the normal, not along the ray. From 10 units in front
                // with a ray of 20 straight down, f is 10 and c is -20, so t is 9.96875 / 20 =
                // 0.4984, just short of the plane at 0.5. A start closer than 1/32 makes t
                // negative, and the hit is dropped.
                const double t = c < 0.0 ? -(f - 1.0 / 32.0) / c : -(f + 1.0 / 32.0) / c;
                if (t >= 0.0 && t <= Fraction) Fraction = t;
            }

            // Only a reference, so the mesh has to outlive the tracer.
            const BezierPatchT<double>& Mesh;
        };

        Vector3T<double> ToDouble(const Vector3T<float>& V) { return Vector3T<double>(V); }
    }

    // AllocDefaultLightMap takes the lightmap's sizes from this mesh, and both radiosity hooks
    // build it again and give up when the sizes differ. Changing a limit or an error value here
    // can therefore make lightmaps that were allocated before no longer match.
    void BezierPatchNodeT::BuildLightMapMesh(BezierPatchT<float>& Mesh, bool ComputeTangentSpace) const
    {
        float MaxLength = 2.0f * LightMapPatchSize;

        for (int Try = 1; Try <= MaxLightMapMeshTries; Try++)
        {
            // Each try begins again at the control points, because the calls below refine the mesh
            // itself and a longer limit would not take the added vertices out again.
            Mesh = BezierPatchT<float>(SizeX, SizeY, ControlPointsXYZ, ControlPointsUV);
            if (ComputeTangentSpace) Mesh.ComputeTangentSpace();

            if (HasFixedSubdivs()) Mesh.Subdivide(static_cast<unsigned long>(SubdivsHorz), static_cast<unsigned long>(SubdivsVert), true);
                              else Mesh.Subdivide(400.0f, -1.0f, true);
            Mesh.ForceLinearMaxLength(MaxLength);

            if (Mesh.Width <= SheetSize && Mesh.Height <= SheetSize) return;
            if (Try == MaxLightMapMeshTries) break;

            std::printf("Patch %p: lightmap exceeds limits. I'll double the error metrics, then try again.\n", static_cast<const void*>(this));
            MaxLength *= 2.0f;
        }
        // The mesh stays as the last try left it, too large, and no error is thrown; callers
        // notice by its sizes.
        std::printf("Patch %p: Failed to assign initial lightmap.\n", static_cast<const void*>(this));
    }

    void BezierPatchNodeT::AllocDefaultLightMap()
    {
        // Sizes of 0 mean that the node has no lightmap, and both radiosity hooks return on them.
        // They are set before the material is tested so that old sizes do not survive.
        LightMapInfo.SizeS = 0;
        LightMapInfo.SizeT = 0;
        if (!UsesLightMap(Material)) return;

        BezierPatchT<float> Mesh;
        BuildLightMapMesh(Mesh, false);

        // A mesh that stayed too large fails to allocate; its sizes are not cut to 16 bits.
        const unsigned short SizeS = static_cast<unsigned short>(std::min<unsigned long>(Mesh.Width, SheetSize + 1));
        const unsigned short SizeT = static_cast<unsigned short>(std::min<unsigned long>(Mesh.Height, SheetSize + 1));
        AllocateDefaultLightMap(*LightMapMan, SizeS, SizeT, LightMapInfo);
    }

    void BezierPatchNodeT::BuildRadiosityPatches(ArrayT<PatchMeshT>& PatchMeshes, ArrayT<ArrayT<Vector3T<double>>>& SampleCoords)
    {
        const LightMapInfoT& Info = LightMapInfo;
        if (Info.SizeS == 0 || Info.SizeT == 0) return;

        BezierPatchT<float> Mesh;
        BuildLightMapMesh(Mesh, true);
        // Patches are matched to texels by position, so a mesh of another size would light the
        // wrong ones. At this point nothing has been added to either output list, and the two stay
        // in step.
        if (Mesh.Width != Info.SizeS) { std::printf("WARNING: LightMapMesh.Width!=LightMapInfo.SizeS\n"); return; }
        if (Mesh.Height != Info.SizeT) { std::printf("WARNING: LightMapMesh.Height!=LightMapInfo.SizeT\n"); return; }

        if (Material && Material->TwoSided)
            std::printf("WARNING: Two-sided material %s on bezier patch only gets one-sided patch mesh!\n", Material->Name.c_str());

        // A wrapping patch has its seam texels once: the last column (row) repeats the first.
        PatchMeshT PatchMesh;
        PatchMesh.WrapsHorz = Mesh.WrapsHorz();
        PatchMesh.WrapsVert = Mesh.WrapsVert();
        // With 17 texels across a patch that closes horizontally, 16 columns of patches are made.
        // StoreRadiosityPatches later fills texel column 16 from patch column 0 by its modulo.
        PatchMesh.Width     = Info.SizeS - (PatchMesh.WrapsHorz ? 1 : 0);
        PatchMesh.Height    = Info.SizeT - (PatchMesh.WrapsVert ? 1 : 0);
        PatchMesh.Node      = this;
        PatchMesh.Material  = Material;
        PatchMesh.Patches.PushBackEmptyExact(PatchMesh.Width * PatchMesh.Height);

        // The list can already hold samples of other nodes, so this node's entries start here, in
        // the order of its patches.
        const unsigned long FirstSamples = SampleCoords.Size();
        SampleCoords.PushBackEmptyExact(PatchMesh.Width * PatchMesh.Height);

        // Radiance rays meet the patch itself: where it folds over, the sample moves onto the fold.
        const bool UsesTrace = Material && (Material->ClipFlags & MaterialT::Clip_Radiance) != 0;
        BezierPatchT<double> TraceMesh;
        if (UsesTrace)
        {
            ArrayT<Vector3T<double>> Coords;
            for (unsigned long i = 0; i < ControlPointsXYZ.Size(); i++) Coords.PushBack(ToDouble(ControlPointsXYZ[i]));
            TraceMesh = BezierPatchT<double>(SizeX, SizeY, Coords);
            if (HasFixedSubdivs()) TraceMesh.Subdivide(static_cast<unsigned long>(SubdivsHorz), static_cast<unsigned long>(SubdivsVert), true);
                              else TraceMesh.Subdivide(600.0, -1.0, true);
        }
        // Made in either case, but asked only when UsesTrace is set and TraceMesh has been filled.
        const PatchRayTraceT Tracer(TraceMesh);

        Vector3T<double> Centre;
        for (unsigned long i = 0; i < Mesh.Mesh.Size(); i++) Centre += ToDouble(Mesh.Mesh[i].Coord);
        Centre = Centre / double(Mesh.Mesh.Size());

        // The diagonal of the control points' box, also before UpdateMeshes made BB.
        BoundingBox3T<double> Box;
        for (unsigned long i = 0; i < ControlPointsXYZ.Size(); i++) Box.Insert(ToDouble(ControlPointsXYZ[i]));
        const double Diag = length(Box.Max - Box.Min);

        for (unsigned long j = 0; j < PatchMesh.Height; j++)
            for (unsigned long i = 0; i < PatchMesh.Width; i++)
            {
                PatchT&                Patch  = PatchMesh.Patches[i + j * PatchMesh.Width];
                // The vertex index uses the width of the mesh, which is one more than that of the
                // patches when the surface wraps horizontally. Using one width for both would
                // shift every row after the first.
                const auto&            Vertex = Mesh.Mesh[i + j * Mesh.Width];
                const Vector3T<double> Normal = ToDouble(Vertex.Normal);
                Vector3T<double>       Coord  = ToDouble(Vertex.Coord);

                // Samples on an open border move inwards, along the surface, off the edge.
                const bool OnBorder = (!PatchMesh.WrapsHorz && (i == 0 || i + 1 == PatchMesh.Width)) ||
                                      (!PatchMesh.WrapsVert && (j == 0 || j + 1 == PatchMesh.Height));
                if (OnBorder)
                {
                    const Vector3T<double> ToCentre = Centre - Coord;
                    // Removing the part along the normal leaves a direction in the tangent plane,
                    // so the step of 2 units does not lead into or off the surface at this vertex.
                    // If the centre lies straight along the normal, nothing is left and the sample
                    // stays where it is.
                    Coord += (ToCentre - Normal * dot(ToCentre, Normal)).GetNormalizedOrZero(0.0) * 2.0;
                }

                if (UsesTrace)
                {
                    // The ray runs from one box diagonal above the sample down to the sample
                    // itself, so a fraction of 1 gives Coord back. It has to follow the border
                    // step, whose result it starts from.
                    const Vector3T<double> Start = Coord + Normal * Diag;
                    const Vector3T<double> Ray   = Normal * -Diag;
                    Coord = Start + Ray * Tracer.Trace(Start, Ray, Material->TwoSided) + Normal * 20.0;
                }

                Patch.Coord      = Coord;
                Patch.Normal     = Normal;
                Patch.Area       = Mesh.GetElementArea(i, j);
                Patch.InsideFace = Patch.Area > 1.0;
                // Not zero, because StoreRadiosityPatches normalizes this vector; a patch starts
                // out with its normal as the direction.
                Patch.LightDir   = Normal * 0.02;
                SampleCoords[FirstSamples + i + j * PatchMesh.Width].PushBack(Coord);
            }

        PatchMeshes.PushBack(PatchMesh);
    }

    void BezierPatchNodeT::StoreRadiosityPatches(const PatchMeshT& PatchMesh)
    {
        const LightMapInfoT& Info = LightMapInfo;
        if (Info.SizeS == 0 || Info.SizeT == 0 || Info.LightMapNr >= LightMapMan->Bitmaps.Size()) return;
        // The modulo below divides by both sizes, and its index relies on the patch count being
        // their product.
        if (PatchMesh.Width == 0 || PatchMesh.Height == 0 || PatchMesh.Patches.Size() != PatchMesh.Width * PatchMesh.Height) return;

        // The texels take their tangent space from the lightmap mesh, which must match them.
        BezierPatchT<float> Mesh;
        BuildLightMapMesh(Mesh, true);
        if (Mesh.Width != Info.SizeS || Mesh.Height != Info.SizeT) return;

        BitmapT&     Colour    = *LightMapMan->Bitmaps[Info.LightMapNr];
        BitmapT&     Direction = *LightMapMan->BitmapsDir[Info.LightMapNr];
        const double CosMax    = std::cos(MaxLightAngle);
        const double SinMax    = std::sin(MaxLightAngle);

        for (unsigned long t = 0; t < Info.SizeT; t++)
            for (unsigned long s = 0; s < Info.SizeS; s++)
            {
                const PatchT&  Patch = PatchMesh.Patches[(s % PatchMesh.Width) + (t % PatchMesh.Height) * PatchMesh.Width];
                const uint32_t x     = uint32_t(Info.PosS + s);
                const uint32_t y     = uint32_t(Info.PosT + t);

                StoreColourTexel(Colour, x, y, Patch.Colour);

                // Light that falls flatter than the limit is turned up onto it.
                const Vector3T<double>& N = Patch.Normal;
                Vector3T<double>        d = Patch.LightDir.GetNormalized(0.0);
                if (dot(d, N) < CosMax)
                {
                    // For an angle A and the limit M, adding sin(A - M) / sin(M) times the normal
                    // tilts d to exactly M. At 90 degrees that is 0.1736 / 0.9848 = 0.176, and a
                    // sideways part of 1 over 0.176 has the slope of 80 degrees. The clamp is
                    // there because rounding can push the dot product past 1, where acos gives no
                    // number.
                    const double Angle = std::acos(std::clamp(dot(d, N), -1.0, 1.0));
                    d = (d + N * (std::sin(Angle - MaxLightAngle) / SinMax)).GetNormalized(0.0);
                    if (std::fabs(dot(N, d) - CosMax) > 0.0001) std::printf("WARNING: Corrected Dir still incorrect!\n");
                }

                // Indexed by s and t without the modulo, as this mesh does have the repeated seam
                // column and row.
                const auto&            V = Mesh.Mesh[s + t * Mesh.Width];
                const Vector3T<double> Local(dot(ToDouble(V.TangentS), d), dot(ToDouble(V.TangentT), d), dot(ToDouble(V.Normal), d));
                StoreDirectionTexel(Direction, x, y, Local, GetDirectionAlpha(N, d));
            }
    }
}
