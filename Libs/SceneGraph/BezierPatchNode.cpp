/*
 * Turns a grid of control points into triangle strips for rendering, and loads, saves and draws
 * the result. The control grid, subdivision settings, material and lightmap area are what is
 * stored; the strips, the bounding box and the render material are derived from them by
 * UpdateMeshes. It must therefore run after a change to the source data and before drawing, as
 * Read does. The size of the subdivided mesh is estimated before the work is done and checked
 * again on the result. The drawing passes only submit the finished strips.
 */
#include "BezierPatchNode.hpp"

#include "LoadBudget.hpp"
#include "LoadError.hpp"
#include "SerializationPool.hpp"
#include "SheetSkyline.hpp"
#include "Stream.hpp"
#include "SurfaceLightMap.hpp"

#include "Core/Math3D/Errors.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <cstdio>
#include <memory>

namespace zn::SceneGraph
{
    namespace
    {
        void SetFloats(float* Out, const Vector3T<float>& V)
        {
            Out[0] = V.x;
            Out[1] = V.y;
            Out[2] = V.z;
        }

        // Position, texture coordinate and tangent space of a render mesh vertex.
        void SetMeshVertex(MatSys::MeshT::VertexT& Out, const BezierPatchT<float>::VertexT& V)
        {
            Out.Origin[0] = V.Coord.x;
            Out.Origin[1] = V.Coord.y;
            Out.Origin[2] = V.Coord.z;
            Out.Origin[3] = 1.0;
            Out.TextureCoord[0] = V.TexCoord.x;
            Out.TextureCoord[1] = V.TexCoord.y;
            SetFloats(Out.Normal, V.Normal);
            SetFloats(Out.Tangent, V.TangentS);
            SetFloats(Out.Bitangent, V.TangentT);
        }

        // Splitting a quadratic curve in its middle quarters how far its middle control point
        // strays from it: the number of columns that the adaptive subdivision makes of the control
        // grid's columns (Across = false) or rows follows from the grid alone. Beyond Limit, Limit + 1.
        uint64_t GetAdaptiveLines(const ArrayT<Vector3T<float>>& Points, uint32_t SizeX, uint32_t SizeY, bool Across, float MaxError,
                                  uint64_t Limit)
        {
            // Points are stored row by row. Lines counts the columns, or the rows if Across is
            // set, and Along is the number of points on one of them; At hides the difference from
            // the code below.
            const uint32_t Lines = Across ? SizeY : SizeX;
            const uint32_t Along = Across ? SizeX : SizeY;
            const auto     At    = [&](uint32_t Line, uint32_t k) -> Vector3T<double> {
                return Vector3T<double>(Across ? Points[k + Line * SizeX] : Points[Line + k * SizeX]);
            };

            uint64_t Count = 1;
            // Neighbouring curves share a line, so i moves on by two: five lines make two curves,
            // 0 to 2 and 2 to 4.
            for (uint32_t i = 0; i + 2 < Lines; i += 2)
            {
                double Stray = 0.0;
                for (uint32_t k = 0; k < Along; k++)
                {
                    // The curve's point at its middle parameter. Control values 0, 8, 0 give 4, so
                    // the middle control point strays by 4.
                    const Vector3T<double> Mid = (At(i, k) + At(i + 1, k) * 2.0 + At(i + 2, k)) * 0.25;
                    const double           d   = length(At(i + 1, k) - Mid);
                    if (d > Stray) Stray = d;   // a NaN never splits
                }

                uint64_t Pieces = 1;
                // A stray of 2000 with MaxError 400 drops to 500 and then 125, which makes 4
                // pieces. The test on Pieces ends the loop when the stray is infinite and dividing
                // it never helps.
                for (; Stray > double(MaxError) && Pieces <= Limit; Stray /= 4.0) Pieces *= 2;
                // Each piece has three lines but shares its first with the piece before, hence two
                // more per piece and the initial 1. One curve in 4 pieces has 9 lines.
                Count += 2 * Pieces;
                if (Count > Limit) return Limit + 1;
            }
            return Count;
        }

        // Where column c of Columns and row r of Rows of a mesh sample a lightmap of Size texels at
        // Pos: the mesh's corners meet the centres of the lightmap's corner texels.
        float GetLightMapCoord(unsigned long c, unsigned long Columns, unsigned short Size, unsigned short Pos)
        {
            // With 5 columns, Size 16 and Pos 32, the first column samples at 32.5 texels and the
            // last at 47.5, before division by SheetSize. Columns must be at least 2, which
            // UpdateMeshes makes sure of.
            return (float(c) / float(Columns - 1) * (float(Size) - 1.0f) + float(Pos) + 0.5f) / float(SheetSize);
        }
    }

    BezierPatchNodeT::BezierPatchNodeT(LightMapManT& LMM, float MaxError_) : MaxError(MaxError_), LightMapMan(&LMM)
    {
    }

    BezierPatchNodeT::~BezierPatchNodeT()
    {
        FreeMeshes();
    }

    // Returns null when the lightmap manager, the material or the lightmap is not to be had, and
    // throws when the record itself is broken. The caller owns the returned node.
    BezierPatchNodeT* BezierPatchNodeT::Read(const NodeReadContextT& Context)
    {
        std::istream&       InFile = Context.InFile;
        SerializationPoolT& Pool   = Context.Pool;

        if (!Context.LMM)
        {
            std::printf("A Bezier patch node cannot be read without the lightmap manager.\n");
            return nullptr;
        }

        auto Patch = std::make_unique<BezierPatchNodeT>(*Context.LMM, 400.0f);

        // Same order as in Serialize, starting behind the "BP" tag, which is not read here.
        Patch->SizeX       = ReadUInt32(InFile);
        Patch->SizeY       = ReadUInt32(InFile);
        Patch->SubdivsHorz = ReadInt32(InFile);
        Patch->SubdivsVert = ReadInt32(InFile);

        const std::string MaterialName = Pool.ReadString(InFile);
        Patch->Material = MaterialManager ? MaterialManager->GetMaterial(MaterialName) : nullptr;
        if (!Patch->Material)
        {
            std::printf("Material %s not found!\n", MaterialName.c_str());
            return nullptr;
        }

        // A position and a texture coordinate of 12 bytes each per control point.
        const uint64_t NumPoints = uint64_t(Patch->SizeX) * Patch->SizeY;
        RequireBytes(InFile, NumPoints * 24);
        Patch->ControlPointsXYZ.PushBackEmptyExact(static_cast<unsigned long>(NumPoints));
        Patch->ControlPointsUV.PushBackEmptyExact(static_cast<unsigned long>(NumPoints));
        for (unsigned long i = 0; i < NumPoints; i++)
        {
            Patch->ControlPointsXYZ[i] = ReadRawVector3f(InFile);
            Patch->ControlPointsUV[i]  = ReadRawVector3f(InFile);
        }

        if (!ReadLightMap(InFile, *Patch->LightMapMan, Patch->LightMapInfo, Context.Budget)) return nullptr;
        // One test covers all the reads above, since a stream that has failed stays failed until
        // it is cleared.
        if (!InFile) throw LoadErrorT("The world file ends inside a Bezier patch record.");

        try
        {
            Patch->UpdateMeshes();
        }
        catch (const InvalidOperationE&)
        {
            // Translated because a bad grid is an error of the file here, while other callers of
            // UpdateMeshes get the InvalidOperationE itself.
            throw LoadErrorT("A Bezier patch record has a control grid that cannot be subdivided.");
        }
        // Charged after the meshes exist, as their vertex count depends on the subdivision. The
        // amount is bounded all the same: UpdateMeshes limits the mesh, and the strips hold less
        // than twice its vertices.
        if (Context.Budget) Context.Budget->Spend(Patch->GetRenderVertexCount() * sizeof(MatSys::MeshT::VertexT), "Bezier patch meshes");
        return Patch.release();
    }

    // Writes only the source data. The strips are left out, because Read builds them anew.
    void BezierPatchNodeT::Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const
    {
        WriteCString(OutFile, "BP");

        WriteUInt32(OutFile, SizeX);
        WriteUInt32(OutFile, SizeY);
        WriteInt32(OutFile, SubdivsHorz);
        WriteInt32(OutFile, SubdivsVert);
        Pool.WriteString(OutFile, Material ? Material->Name : std::string());

        // Points the grid lacks are written as zeros, so that the record keeps its layout.
        const unsigned long NumPoints = static_cast<unsigned long>(uint64_t(SizeX) * SizeY);
        for (unsigned long i = 0; i < NumPoints; i++)
        {
            WriteRawVector3f(OutFile, i < ControlPointsXYZ.Size() ? ControlPointsXYZ[i] : Vector3T<float>());
            WriteRawVector3f(OutFile, i < ControlPointsUV.Size() ? ControlPointsUV[i] : Vector3T<float>());
        }

        WriteLightMap(OutFile, *LightMapMan, LightMapInfo);
    }

    bool BezierPatchNodeT::DrawsOpaque() const { return IsOpaqueBlend(Material); }

    void BezierPatchNodeT::FreeMeshes()
    {
        Meshes.Clear();
        if (MatSys::Renderer) MatSys::Renderer->FreeMaterial(RenderMaterial);
        // Cleared so that a later call, such as the one from the destructor, doesn't free the same
        // material again.
        RenderMaterial = nullptr;
    }

    // Expects SizeX and SizeY to be at least 1, which UpdateMeshes has tested: with 0, the
    // unsigned SizeX - 1 would wrap around.
    void BezierPatchNodeT::RefuseTooFineGrid() const
    {
        // The adaptive counts are upper bounds (flat lines are removed afterwards); rounding may
        // differ from the subdivision's own, so its mesh is checked again afterwards.
        if (ControlPointsXYZ.Size() < uint64_t(SizeX) * SizeY) throw InvalidOperationE();

        const bool     Fixed = HasFixedSubdivs();
        const uint64_t Limit = MaxRenderVertices;
        // Each curve spans two steps of the control grid: SizeX = 5 and SubdivsHorz = 4 give 4 * 2
        // + 1 = 9 columns.
        const uint64_t Cols  = Fixed ? uint64_t(SubdivsHorz) * ((SizeX - 1) / 2) + 1
                                     : GetAdaptiveLines(ControlPointsXYZ, SizeX, SizeY, false, MaxError, Limit);
        const uint64_t Rows  = Fixed ? uint64_t(SubdivsVert) * ((SizeY - 1) / 2) + 1
                                     : GetAdaptiveLines(ControlPointsXYZ, SizeX, SizeY, true, MaxError, Limit);
        // Both counts are tested by themselves first, so that the product is formed only from
        // values within Limit.
        if (Cols > Limit || Rows > Limit || Cols * Rows > Limit) throw InvalidOperationE();
    }

    // Rebuilds everything derived from the control grid. The old strips go first, so the node has
    // nothing to draw if the grid is empty or refused with an exception.
    void BezierPatchNodeT::UpdateMeshes()
    {
        FreeMeshes();
        if (SizeX == 0 || SizeY == 0) return;

        BB = BoundingBox3T<double>();
        for (unsigned long i = 0; i < ControlPointsXYZ.Size(); i++) BB.Insert(Vector3T<double>(ControlPointsXYZ[i]));

        // Has to precede the subdivision, which would otherwise already have spent the memory and
        // time that the limit is meant to save.
        RefuseTooFineGrid();

        BezierPatchT<float> Patch(SizeX, SizeY, ControlPointsXYZ, ControlPointsUV);
        Patch.ComputeTangentSpace();
        if (HasFixedSubdivs()) Patch.Subdivide(static_cast<unsigned long>(SubdivsHorz), static_cast<unsigned long>(SubdivsVert), true);
                          else Patch.Subdivide(MaxError, -1.0f, true);

        // Fewer than two columns or rows span no surface and would make GetLightMapCoord divide by
        // zero.
        if (Patch.Width < 2 || Patch.Height < 2 || Patch.Width * Patch.Height > MaxRenderVertices) throw InvalidOperationE();

        // One strip for each pair of neighbouring columns: a mesh of 9 x 5 vertices becomes 8
        // strips of 10 vertices each.
        Meshes.PushBackEmptyExact(Patch.Width - 1);
        for (unsigned long i = 0; i + 1 < Patch.Width; i++)
        {
            MatSys::MeshT& Strip = Meshes[i];
            Strip = MatSys::MeshT(MatSys::MeshT::TriangleStrip, MatSys::MeshT::CW);
            Strip.Vertices.PushBackEmptyExact(2 * Patch.Height);

            for (unsigned long j = 0; j < Patch.Height; j++)
                for (unsigned long k = 0; k < 2; k++)
                {
                    // k selects the left or right column of the pair, so the strip zigzags between
                    // them from row to row.
                    MatSys::MeshT::VertexT& Out = Strip.Vertices[2 * j + k];
                    SetMeshVertex(Out, Patch.Mesh[i + k + j * Patch.Width]);
                    // Uses the column within the whole mesh, i + k, so that two strips agree on
                    // the lightmap position of the column they share.
                    Out.LightMapCoord[0] = GetLightMapCoord(i + k, Patch.Width, LightMapInfo.SizeS, LightMapInfo.PosS);
                    Out.LightMapCoord[1] = GetLightMapCoord(j, Patch.Height, LightMapInfo.SizeT, LightMapInfo.PosT);
                    Out.SHLMapCoord[0]   = Out.LightMapCoord[0];
                    Out.SHLMapCoord[1]   = Out.LightMapCoord[1];
                }
        }

        // Registered last, behind everything above that can throw, so a refused grid leaves no
        // render material behind. Without a renderer it stays null.
        if (MatSys::Renderer) RenderMaterial = MatSys::Renderer->RegisterMaterial(Material);
    }

    // Counts what the strips really store, with inner columns twice: 80 for a mesh of 9 x 5, not
    // 45.
    uint64_t BezierPatchNodeT::GetRenderVertexCount() const
    {
        uint64_t Count = 0;
        for (unsigned long i = 0; i < Meshes.Size(); i++) Count += Meshes[i].Vertices.Size();
        return Count;
    }

    void BezierPatchNodeT::DrawAmbientPass(const Vector3T<double>& /*ViewerPos*/) const
    {
        MatSys::RendererI* const Renderer = MatSys::Renderer;
        if (!Renderer) return;

        SetSurfaceMaterial(*Renderer, RenderMaterial, *LightMapMan, LightMapInfo.LightMapNr);
        for (unsigned long i = 0; i < Meshes.Size(); i++) Renderer->RenderMesh(Meshes[i]);
    }

    // Submits the same strips with the same material and lightmap as the ambient pass; the viewer
    // position changes nothing, as the strips are not sorted.
    void BezierPatchNodeT::DrawTranslucentPass(const Vector3T<double>& ViewerPos) const
    {
        DrawAmbientPass(ViewerPos);
    }

    void BezierPatchNodeT::DrawLightPass(const Vector3T<double>& /*ViewerPos*/, const Vector3T<double>& /*LightPos*/) const
    {
        MatSys::RendererI* const Renderer = MatSys::Renderer;
        if (!Renderer) return;

        // Sets the material alone, without the lightmap that the ambient pass passes along.
        Renderer->SetCurrentMaterial(RenderMaterial);
        for (unsigned long i = 0; i < Meshes.Size(); i++) Renderer->RenderMesh(Meshes[i]);
    }
}
