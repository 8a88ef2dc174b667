// The chunks of the current ("LWO2") form: layers, points, polygons, tags, vertex maps, and the
// surfaces, clips and envelopes that other files decode.
#include "Models/LightWave/LwoBytes.hpp"

namespace zn::Models::Lwo
{
    // Appends the points of one chunk, for both file forms. A point takes 12 bytes (three floats),
    // and bytes at the end that don't fill a whole point stay unread: a chunk of 30 bytes gives 2
    // points.
    void ReadPoints(LwoLayerT& Layer, BytesT& Chunk)
    {
        const std::size_t Count = Chunk.Left() / 12;

        // Polygon vertices count their points from the start of the latest chunk, so the offset is
        // taken before anything is added. With 8 points already present it becomes 8, and index 1
        // in the file then means point 9 of the layer.
        Layer.PointOffset = int(Layer.Points.size());
        Layer.Points.reserve(Layer.Points.size() + Count);
        for (std::size_t i = 0; i < Count; i++)
        {
            LwoPointT& Point = Layer.Points.emplace_back();
            for (float& c : Point.Pos) c = Chunk.F4();
        }
    }

    // Tags pile up over several chunks. TagsOffset marks where the latest chunk begins, which lets
    // ReadPolygonTags turn numbers that are relative to that chunk into indices of the whole list.
    void ReadTags(LwoObjectT& Obj, BytesT& Chunk)
    {
        Obj.TagsOffset = int(Obj.Tags.size());
        while (Chunk.Left() > 0) Obj.Tags.push_back(Chunk.S0());
    }

    void ReadEParam(BytesT& Data, LwoEParamT& Param)
    {
        Param.Val    = Data.F4();
        Param.EIndex = Data.VX();
    }

    void ReadVParam(BytesT& Data, LwoVParamT& Param)
    {
        for (float& c : Param.Val) c = Data.F4();
        Param.EIndex = Data.VX();
    }
}

namespace
{
    using namespace zn::Models::Lwo;

    void ReadLayer(LwoLayerT& Layer, BytesT& Chunk)
    {
        Layer.Index = Chunk.U2();
        Layer.Flags = Chunk.U2();
        for (float& c : Layer.Pivot) c = Chunk.F4();
        Layer.Name = Chunk.S0();
        // The parent is optional at the end of the chunk; without it the layer keeps parent 0.
        if (Chunk.Left() >= 2) Layer.Parent = Chunk.U2();
    }

    // The point index of a polygon vertex, checked against the layer's points.
    int ReadPointIndex(BytesT& Chunk, const LwoLayerT& Layer)
    {
        // Taken before the index is read, so that a failure reports where the bad index starts and
        // not the bytes behind it.
        const std::size_t Pos   = Chunk.Pos();
        const int         Index = Chunk.VX() + Layer.PointOffset;
        if (Index >= int(Layer.Points.size())) throw FailE{0, Pos};
        return Index;
    }

    void ReadPolygons(LwoLayerT& Layer, BytesT& Chunk)
    {
        const uint32_t Type = Chunk.ID4();

        // The first pass counts, so that a truncated polygon fails before anything is added.
        std::size_t Count = 0;
        // Scan is a copy with its own position, so Chunk still stands at the first polygon when
        // the second pass begins.
        for (BytesT Scan = Chunk; Scan.Left() > 0; Count++)
        {
            const int NumVerts = Scan.U2() & 0x03FF;
            for (int v = 0; v < NumVerts; v++) Scan.VX();
        }

        Layer.PolygonOffset = int(Layer.Polygons.size());
        Layer.Polygons.reserve(Layer.Polygons.size() + Count);
        for (std::size_t i = 0; i < Count; i++)
        {
            // One word holds the vertex count in its low 10 bits (at most 1023) and the flags in
            // its top 6. 0x0804 means 4 vertices and flags 2.
            const int    Word = Chunk.U2();
            LwoPolygonT& Pol  = Layer.Polygons.emplace_back();

            Pol.Type  = Type;
            Pol.Flags = (Word & 0xFC00) >> 10;
            Pol.Vertices.resize(Word & 0x03FF);
            for (LwoPolVertT& Vert : Pol.Vertices) Vert.Index = ReadPointIndex(Chunk, Layer);
        }
    }

    void ReadPolygonTags(const LwoObjectT& Obj, LwoLayerT& Layer, BytesT& Chunk)
    {
        const uint32_t Type = Chunk.ID4();
        // Other kinds of tag have no field in LwoPolygonT, so their chunk is left unread.
        if (Type != LwoId("SURF") && Type != LwoId("PART") && Type != LwoId("SMGP")) return;

        while (Chunk.Left() > 0)
        {
            const std::size_t Pos    = Chunk.Pos();
            // The polygon number counts from the latest "POLS" chunk, so this chunk has to come
            // after the polygons that it tags. With a PolygonOffset of 100, number 3 is polygon
            // 103.
            const int         PolIdx = Chunk.VX() + Layer.PolygonOffset;
            const int         Tag    = Chunk.VX() + Obj.TagsOffset;

            if (PolIdx >= int(Layer.Polygons.size())) throw FailE{0, Pos};
            LwoPolygonT& Pol = Layer.Polygons[PolIdx];

            if (Type == LwoId("SURF"))      Pol.SurfaceTag  = Tag;
            else if (Type == LwoId("PART")) Pol.Part        = Tag;
            else                            Pol.SmoothGroup = Tag;
        }
    }

    // Reads one map in two passes, like ReadPolygons. An entry is a point index, then a polygon
    // index if PerPoly is set, then Dim floats. The indices are stored as written, without the
    // layer's offsets.
    void ReadVMap(LwoLayerT& Layer, BytesT& Chunk, bool PerPoly)
    {
        auto VMap     = std::make_unique<LwoVMapT>();
        VMap->PerPoly = PerPoly;
        VMap->Type    = Chunk.ID4();
        VMap->Dim     = Chunk.U2();
        VMap->Name    = Chunk.S0();

        std::size_t Count = 0;
        for (BytesT Scan = Chunk; Scan.Left() > 0; Count++)
        {
            Scan.VX();
            if (PerPoly) Scan.VX();
            Scan.Skip(std::size_t(VMap->Dim) * 4);
        }

        VMap->VIndex.reserve(Count);
        if (PerPoly) VMap->PIndex.reserve(Count);
        // The values of all entries lie in one flat array: with Dim 2, entry 3 owns Val[6] and
        // Val[7], which is where LwoVMapT::Value looks.
        VMap->Val.reserve(Count * std::size_t(VMap->Dim));
        for (std::size_t i = 0; i < Count; i++)
        {
            VMap->VIndex.push_back(Chunk.VX());
            if (PerPoly) VMap->PIndex.push_back(Chunk.VX());
            for (int d = 0; d < VMap->Dim; d++) VMap->Val.push_back(Chunk.F4());
        }
        Layer.VMaps.push_back(std::move(VMap));
    }
}

namespace zn::Models::Lwo
{
    void ReadLwo2Chunks(LwoObjectT& Obj, BytesT& Form, std::size_t FormEnd)
    {
        // Obj must come with one layer in place. The first "LAYR" chunk fills that layer in and
        // each later one adds another, so three such chunks give three layers, and data ahead of
        // the first "LAYR" isn't lost.
        bool HadLayer = false;

        ForEachChunk(Form, FormEnd, [&](uint32_t ID, BytesT& Chunk)
        {
            // The latest layer receives the geometry chunks, so their order in the file decides
            // which layer they belong to.
            LwoLayerT& Layer = *Obj.Layers.back();

            switch (ID)
            {
                case LwoId("LAYR"):
                    if (HadLayer) Obj.Layers.push_back(std::make_unique<LwoLayerT>());
                    HadLayer = true;
                    ReadLayer(*Obj.Layers.back(), Chunk);
                    break;

                case LwoId("PNTS"): ReadPoints(Layer, Chunk); break;
                case LwoId("POLS"): ReadPolygons(Layer, Chunk); break;
                case LwoId("PTAG"): ReadPolygonTags(Obj, Layer, Chunk); break;
                case LwoId("TAGS"): ReadTags(Obj, Chunk); break;
                case LwoId("BBOX"): for (float& c : Layer.BBox) c = Chunk.F4(); break;
                case LwoId("VMAP"): ReadVMap(Layer, Chunk, false); break;
                case LwoId("VMAD"): ReadVMap(Layer, Chunk, true); break;
                case LwoId("SURF"): Obj.Surfaces.push_back(ReadSurface(Chunk)); break;
                case LwoId("CLIP"): Obj.Clips.push_back(ReadClip(Chunk)); break;
                case LwoId("ENVL"): Obj.Envelopes.push_back(ReadEnvelope(Chunk)); break;
                default: break;   // unknown chunks are skipped
            }
        });

        // Runs after the last chunk, because surfaces and tags may stand behind the polygons that
        // refer to them.
        DeriveLayers(Obj, FormE::Lwo2, Form.Pos());
    }
}
