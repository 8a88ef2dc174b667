#ifndef ZN_MODELS_LIGHTWAVE_LWO_BYTES_HPP
#define ZN_MODELS_LIGHTWAVE_LWO_BYTES_HPP

#include "Models/LightWave/LwoObject.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zn::Models::Lwo
{
    // Why a load stopped: the chunk being read (0 when not known yet) and the file position.
    struct FailE
    {
        uint32_t    ID  = 0;
        std::size_t Pos = 0;
    };

    // Decodes the big-endian fields of one span of a file that is wholly in memory. Every read is
    // checked against what is left of the span and throws FailE at the first one that does not
    // fit, so nothing is ever read outside the span; sub-spans (chunks, sub-chunks) are carved
    // off the front with their even padding. The bytes stay the caller's.
    class BytesT
    {
    public:
        BytesT(const uint8_t* Begin, const uint8_t* End, std::size_t FilePos) : Cur(Begin), End(End), FilePos(FilePos) {}

        std::size_t Left() const { return std::size_t(End - Cur); }
        std::size_t Pos() const  { return FilePos; }   // the file position of the next byte

        uint8_t     U1();
        uint16_t    U2();
        int16_t     I2() { return int16_t(U2()); }
        uint32_t    U4();
        uint32_t    ID4() { return U4(); }
        float       F4();
        int         VX();   // two bytes, or four when the first is 0xFF
        std::string S0();   // NUL-terminated, padded to an even length
        void        Skip(std::size_t Count);
        std::vector<uint8_t> Rest();   // the remaining bytes

        // Takes Size bytes (and the pad byte of an odd size, where it is there) as a span of its own.
        BytesT Sub(std::size_t Size);

        // Walks the sub-chunks that fill the rest of this span: an ID4, a size of two bytes, the
        // data as a span that Visit decodes. Data left unread is skipped.
        void ForEachSub(const std::function<void(uint32_t ID, BytesT& Data)>& Visit);

    private:
        const uint8_t* Take(std::size_t Count);

        const uint8_t* Cur;
        const uint8_t* End;
        std::size_t    FilePos;
    };

    // Walks the chunks of a form (ID4, size U4, data) until the file position reaches FormEnd.
    // A failure inside a chunk is reported with the chunk's ID.
    void ForEachChunk(BytesT& Form, std::size_t FormEnd, const std::function<void(uint32_t ID, BytesT& Data)>& Visit);

    // The building blocks that both file forms share.
    std::unique_ptr<LwoSurfaceT> MakeDefaultSurface(const std::string& Name);

    // Inserts Item behind the items of List whose ordinal is not greater (byte by byte).
    template<class ItemT> void InsertByOrdinal(std::vector<std::unique_ptr<ItemT>>& List, std::unique_ptr<ItemT> Item)
    {
        auto At = List.begin();
        while (At != List.end() && !(Item->Ordinal < (*At)->Ordinal)) ++At;
        List.insert(At, std::move(Item));
    }

    void                         InsertKeyByTime(LwoEnvelopeT& Env, std::unique_ptr<LwoKeyT> Key);

    // The "LWO2" chunks: Form holds the bytes after the 12-byte header, FormEnd is the file
    // position where the form ends.
    void ReadLwo2Chunks(LwoObjectT& Obj, BytesT& Form, std::size_t FormEnd);
    void ReadLwobChunks(LwoObjectT& Obj, BytesT& Form, std::size_t FormEnd);

    std::unique_ptr<LwoSurfaceT>  ReadSurface(BytesT& Chunk);
    std::unique_ptr<LwoClipT>     ReadClip(BytesT& Chunk);
    std::unique_ptr<LwoEnvelopeT> ReadEnvelope(BytesT& Chunk);
    std::unique_ptr<LwoSurfaceT>  ReadOldSurface(LwoObjectT& Obj, BytesT& Chunk);

    // Appends size / 12 points to the layer.
    void ReadPoints(LwoLayerT& Layer, BytesT& Chunk);

    // Appends the chunk's strings to the object's tags.
    void ReadTags(LwoObjectT& Obj, BytesT& Chunk);

    void ReadEParam(BytesT& Data, LwoEParamT& Param);   // F4 value, VX envelope
    void ReadVParam(BytesT& Data, LwoVParamT& Param);   // 3 F4, VX envelope

    enum class FormE { Lwo2, Lwob };

    // The derived data of every layer, in the order of the file format's rules; the current form
    // also files the vertex-map entries with their points and polygon vertices. Throws FailE,
    // with FilePos, on an index that lies outside its list.
    void DeriveLayers(LwoObjectT& Obj, FormE Form, std::size_t FilePos);
}

#endif
