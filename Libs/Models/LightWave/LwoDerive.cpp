// What a renderer needs beyond the file's own records: boxes, normals, the polygons of each
// point, resolved surfaces and the vertex-map entries filed with their points and vertices.
#include "Models/LightWave/LwoBytes.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace
{
    using namespace zn::Models::Lwo;

    void Normalize(float v[3])
    {
        const float Length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (Length > 0.0f)
            for (int i = 0; i < 3; i++) v[i] /= Length;
    }

    void ComputeBoundingBox(LwoLayerT& Layer)
    {
        if (Layer.Points.empty()) return;
        if (std::any_of(std::begin(Layer.BBox), std::end(Layer.BBox), [](float c) { return c != 0.0f; })) return;

        for (int i = 0; i < 3; i++)
        {
            Layer.BBox[i]     = 1e20f;
            Layer.BBox[i + 3] = -1e20f;
        }
        for (const LwoPointT& Point : Layer.Points)
            for (int i = 0; i < 3; i++)
            {
                Layer.BBox[i]     = std::min(Layer.BBox[i], Point.Pos[i]);
                Layer.BBox[i + 3] = std::max(Layer.BBox[i + 3], Point.Pos[i]);
            }
    }

    void ComputePolygonNormals(LwoLayerT& Layer)
    {
        for (LwoPolygonT& Pol : Layer.Polygons)
        {
            if (Pol.Vertices.size() < 3) continue;

            const float* const P0 = Layer.Points[Pol.Vertices.front().Index].Pos;
            const float* const P1 = Layer.Points[Pol.Vertices[1].Index].Pos;
            const float* const Pn = Layer.Points[Pol.Vertices.back().Index].Pos;
            const float        a[3] = {P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]};
            const float        b[3] = {Pn[0] - P0[0], Pn[1] - P0[1], Pn[2] - P0[2]};

            Pol.Normal[0] = a[1] * b[2] - a[2] * b[1];
            Pol.Normal[1] = a[2] * b[0] - a[0] * b[2];
            Pol.Normal[2] = a[0] * b[1] - a[1] * b[0];
            Normalize(Pol.Normal);
        }
    }

    // A polygon that names a point twice is listed once with it.
    void ListPointPolygons(LwoLayerT& Layer)
    {
        for (int p = 0; p < int(Layer.Polygons.size()); p++)
            for (const LwoPolVertT& Vert : Layer.Polygons[p].Vertices)
            {
                std::vector<int>& Pols = Layer.Points[Vert.Index].Pols;
                if (Pols.empty() || Pols.back() != p) Pols.push_back(p);
            }
    }

    // The surface of every tag, by exact name (the first surface of that name); a tag without
    // one gets a new default surface. Made once per object: the layers share the tags.
    std::vector<const LwoSurfaceT*> MapTagsToSurfaces(LwoObjectT& Obj)
    {
        std::unordered_map<std::string, const LwoSurfaceT*> ByName;
        for (const std::unique_ptr<LwoSurfaceT>& Surf : Obj.Surfaces) ByName.emplace(Surf->Name, Surf.get());

        std::vector<const LwoSurfaceT*> ByTag;
        ByTag.reserve(Obj.Tags.size());
        for (const std::string& Tag : Obj.Tags)
        {
            const auto Found = ByName.find(Tag);
            if (Found != ByName.end()) ByTag.push_back(Found->second);
            else
            {
                Obj.Surfaces.push_back(MakeDefaultSurface(Tag));
                ByTag.push_back(Obj.Surfaces.back().get());
                ByName.emplace(Tag, ByTag.back());
            }
        }
        return ByTag;
    }

    // Without any tags the polygons keep no surface; otherwise every tag has a surface.
    void ResolveSurfaces(const std::vector<const LwoSurfaceT*>& ByTag, LwoLayerT& Layer, uint32_t TagChunk, std::size_t FilePos)
    {
        if (ByTag.empty()) return;

        for (LwoPolygonT& Pol : Layer.Polygons)
        {
            if (Pol.SurfaceTag < 0 || Pol.SurfaceTag >= int(ByTag.size())) throw FailE{TagChunk, FilePos};
            Pol.Surface = ByTag[Pol.SurfaceTag];
        }
    }

    float Dot(const float a[3], const float b[3])
    {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    }

    // Smoothing adds, for every corner, the normals of the other polygons at its point: all layers
    // of an object together may look at this many, far more than any real object needs (a point
    // that every polygon uses would otherwise take the square of their number).
    constexpr uint64_t MaxSmoothingLooks = uint64_t(1) << 26;

    uint64_t CountSmoothingLooks(const LwoLayerT& Layer)
    {
        uint64_t Looks = 0;
        for (const LwoPolygonT& Pol : Layer.Polygons)
            if (Pol.Surface && Pol.Surface->Smooth > 0.0f)
                for (const LwoPolVertT& Vert : Pol.Vertices) Looks += Layer.Points[Vert.Index].Pols.size();
        return Looks;
    }

    void ComputeVertexNormals(LwoLayerT& Layer)
    {
        for (int p = 0; p < int(Layer.Polygons.size()); p++)
        {
            LwoPolygonT& Pol    = Layer.Polygons[p];
            const float  Smooth = Pol.Surface ? Pol.Surface->Smooth : 0.0f;

            for (LwoPolVertT& Vert : Pol.Vertices)
            {
                std::copy(std::begin(Pol.Normal), std::end(Pol.Normal), Vert.Normal);
                if (!(Smooth > 0.0f)) continue;

                for (const int Other : Layer.Points[Vert.Index].Pols)
                {
                    const LwoPolygonT& OtherPol = Layer.Polygons[Other];
                    if (Other == p || OtherPol.SmoothGroup != Pol.SmoothGroup) continue;

                    const float Angle = std::acos(std::clamp(Dot(Pol.Normal, OtherPol.Normal), -1.0f, 1.0f));
                    if (Angle > Smooth) continue;

                    for (int i = 0; i < 3; i++) Vert.Normal[i] += OtherPol.Normal[i];
                }
                Normalize(Vert.Normal);
            }
        }
    }

    void FileVMapEntries(LwoLayerT& Layer, std::size_t FilePos)
    {
        for (const auto& VMap : Layer.VMaps)
        {
            const uint32_t ChunkID = VMap->PerPoly ? LwoId("VMAD") : LwoId("VMAP");

            for (int e = 0; e < VMap->Count(); e++)
            {
                const int Point = VMap->VIndex[e];
                if (Point >= int(Layer.Points.size())) throw FailE{ChunkID, FilePos};

                if (!VMap->PerPoly)
                {
                    Layer.Points[Point].VMaps.push_back({VMap.get(), e});
                    continue;
                }

                const int PolIdx = VMap->PIndex[e];
                if (PolIdx >= int(Layer.Polygons.size())) throw FailE{ChunkID, FilePos};

                std::vector<LwoPolVertT>& Verts = Layer.Polygons[PolIdx].Vertices;
                const auto Vert = std::find_if(Verts.begin(), Verts.end(), [&](const LwoPolVertT& v) { return v.Index == Point; });
                if (Vert != Verts.end()) Vert->VMaps.push_back({VMap.get(), e});
            }
        }
    }
}

namespace zn::Models::Lwo
{
    void DeriveLayers(LwoObjectT& Obj, FormE Form, std::size_t FilePos)
    {
        // The chunk that gave the polygons their surface tags.
        const uint32_t TagChunk = Form == FormE::Lwo2 ? LwoId("PTAG") : LwoId("POLS");
        const std::vector<const LwoSurfaceT*> SurfaceByTag = MapTagsToSurfaces(Obj);
        uint64_t                              LooksLeft    = MaxSmoothingLooks;

        for (const std::unique_ptr<LwoLayerT>& Layer : Obj.Layers)
        {
            ComputeBoundingBox(*Layer);
            ComputePolygonNormals(*Layer);
            ListPointPolygons(*Layer);
            ResolveSurfaces(SurfaceByTag, *Layer, TagChunk, FilePos);

            const uint64_t Looks = CountSmoothingLooks(*Layer);
            if (Looks > LooksLeft) throw FailE{TagChunk, FilePos};
            LooksLeft -= Looks;
            ComputeVertexNormals(*Layer);
            if (Form == FormE::Lwo2) FileVMapEntries(*Layer, FilePos);
        }
    }
}
