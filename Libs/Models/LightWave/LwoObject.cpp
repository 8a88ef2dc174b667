/*
 * Loads a LightWave object from a file or from memory. The file path just gathers the bytes of the
 * form and hands them to the memory path, which checks the header, picks the reader for the form
 * type and turns exceptions into a null result. The caller owns the returned object and gives it
 * back through FreeLwoObject. The helpers for default surfaces and key order serve the chunk
 * readers too.
 */
#include "Models/LightWave/LwoObject.hpp"
#include "Models/LightWave/LwoBytes.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <new>

using namespace zn::Models::Lwo;

namespace
{
    constexpr std::size_t HeaderSize = 12;

    // Either output may be null. Positions beyond the range of int are reported as INT_MAX.
    void Report(const FailE& Fail, unsigned* FailID, int* FailPos)
    {
        if (FailID) *FailID = Fail.ID;
        if (FailPos) *FailPos = int(std::min<std::size_t>(Fail.Pos, INT_MAX));
    }

    // Appends up to Limit bytes of the file in total to Data; false on a read error.
    bool ReadUpTo(std::FILE* File, std::vector<uint8_t>& Data, std::size_t Limit)
    {
        uint8_t Block[65536];
        while (Data.size() < Limit)
        {
            const std::size_t Count = std::fread(Block, 1, std::min(sizeof(Block), Limit - Data.size()), File);
            Data.insert(Data.end(), Block, Block + Count);
            // A short read is not yet the end; only a read of nothing is, and then ferror tells
            // end of file from failure.
            if (Count == 0) return std::ferror(File) == 0;
        }
        return true;
    }

    // The header and the form that it announces, as far as the file holds it: nothing behind the
    // form is read, and no more than the file's own bytes are held. False when the file is
    // missing, not a regular file or unreadable.
    bool ReadForm(const char* FileName, std::vector<uint8_t>& Data)
    {
        std::error_code Error;
        if (!std::filesystem::is_regular_file(FileName, Error)) return false;

        std::FILE* const File = std::fopen(FileName, "rb");
        if (File == nullptr) return false;

        bool Ok = ReadUpTo(File, Data, HeaderSize);
        if (Ok && Data.size() == HeaderSize)
        {
            // The announced size does not count the first 8 bytes: 100 means 108 in total, 96 of
            // them still to read. A file that ends sooner is still accepted here.
            const std::size_t FormSize = std::size_t(Data[4]) << 24 | std::size_t(Data[5]) << 16 | std::size_t(Data[6]) << 8 | Data[7];
            Ok = ReadUpTo(File, Data, FormSize + 8);
        }
        std::fclose(File);
        return Ok;
    }
}

namespace zn::Models::Lwo
{
    std::unique_ptr<LwoSurfaceT> MakeDefaultSurface(const std::string& Name)
    {
        auto Surf  = std::make_unique<LwoSurfaceT>();
        Surf->Name = Name;
        return Surf;
    }

    void InsertKeyByTime(LwoEnvelopeT& Env, std::unique_ptr<LwoKeyT> Key)
    {
        // Needs the keys already sorted. A key whose time equals earlier ones goes behind them, so
        // file order is kept among equals.
        const auto At = std::upper_bound(Env.Keys.begin(), Env.Keys.end(), Key->Time,
            [](float Time, const std::unique_ptr<LwoKeyT>& Other) { return Time < Other->Time; });
        Env.Keys.insert(At, std::move(Key));
    }
}

LwoObjectT* LoadLwoObjectFromMemory(const uint8_t* Data, std::size_t Size, unsigned* FailID, int* FailPos)
{
    // Returns without touching FailID and FailPos. The size check also keeps the lower bound of
    // the clamp below from exceeding its upper one.
    if (Data == nullptr || Size < HeaderSize) return nullptr;

    BytesT         Header(Data, Data + HeaderSize, 0);
    const uint32_t FormID   = Header.ID4();
    const uint32_t FormSize = Header.U4();
    const uint32_t FormType = Header.ID4();

    if (FormID != LwoId("FORM") || (FormType != LwoId("LWO2") && FormType != LwoId("LWOB")))
    {
        Report(FailE{0, HeaderSize}, FailID, FailPos);
        return nullptr;
    }

    try
    {
        auto   Obj = std::make_unique<LwoObjectT>();
        // Whatever follows the form is not part of the object.
        const std::size_t FormEnd = std::clamp<std::size_t>(std::size_t(FormSize) + 8, HeaderSize, Size);
        // The span ends with the bytes at hand, while the readers get the announced end: for a
        // size of 100 in 60 bytes, 60 against 108. A size below 4 gives an empty span.
        BytesT            Form(Data + HeaderSize, Data + FormEnd, HeaderSize);


        // The readers start with one layer already in place.
        Obj->Layers.push_back(std::make_unique<LwoLayerT>());
        if (FormType == LwoId("LWO2")) ReadLwo2Chunks(*Obj, Form, std::size_t(FormSize) + 8);
                                  else ReadLwobChunks(*Obj, Form, std::size_t(FormSize) + 8);
        return Obj.release();
    }
    catch (const FailE& Fail)
    {
        // The partly built object has been freed by its unique_ptr at this point.
        Report(Fail, FailID, FailPos);
    }
    catch (const std::bad_alloc&)
    {
        Report(FailE{0, Size}, FailID, FailPos);
    }
    return nullptr;
}

LwoObjectT* LoadLwoObject(const char* FileName, unsigned* FailID, int* FailPos)
{
    std::vector<uint8_t> Data;
    // A file that can't be read gives null with both outputs unchanged.
    if (FileName == nullptr || !ReadForm(FileName, Data)) return nullptr;

    return LoadLwoObjectFromMemory(Data.data(), Data.size(), FailID, FailPos);
}

void FreeLwoObject(LwoObjectT* Object)
{
    delete Object;
}
