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

    void Report(const FailE& Fail, unsigned* FailID, int* FailPos)
    {
        if (FailID) *FailID = Fail.ID;
        if (FailPos) *FailPos = int(std::min<std::size_t>(Fail.Pos, INT_MAX));
    }

    // The whole file, or false when it is missing, not a regular file or unreadable.
    bool ReadWholeFile(const char* FileName, std::vector<uint8_t>& Data)
    {
        std::error_code Error;
        if (!std::filesystem::is_regular_file(FileName, Error)) return false;

        std::FILE* const File = std::fopen(FileName, "rb");
        if (File == nullptr) return false;

        uint8_t Block[65536];
        bool    Ok = true;
        while (true)
        {
            const std::size_t Count = std::fread(Block, 1, sizeof(Block), File);
            Data.insert(Data.end(), Block, Block + Count);
            if (Count < sizeof(Block))
            {
                Ok = std::ferror(File) == 0;
                break;
            }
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
        const auto At = std::upper_bound(Env.Keys.begin(), Env.Keys.end(), Key->Time,
            [](float Time, const std::unique_ptr<LwoKeyT>& Other) { return Time < Other->Time; });
        Env.Keys.insert(At, std::move(Key));
    }
}

LwoObjectT* LoadLwoObjectFromMemory(const uint8_t* Data, std::size_t Size, unsigned* FailID, int* FailPos)
{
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
        BytesT Form(Data + HeaderSize, Data + Size, HeaderSize);

        Obj->Layers.push_back(std::make_unique<LwoLayerT>());
        if (FormType == LwoId("LWO2")) ReadLwo2Chunks(*Obj, Form, std::size_t(FormSize) + 8);
                                  else ReadLwobChunks(*Obj, Form, std::size_t(FormSize) + 8);
        return Obj.release();
    }
    catch (const FailE& Fail)
    {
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
    if (FileName == nullptr || !ReadWholeFile(FileName, Data)) return nullptr;

    return LoadLwoObjectFromMemory(Data.data(), Data.size(), FailID, FailPos);
}

void FreeLwoObject(LwoObjectT* Object)
{
    delete Object;
}
