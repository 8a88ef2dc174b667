/*
 * Hands out audio buffers to sounds and counts their users. GetBuffer settles the load type first,
 * then either shares a static buffer found by its key or makes a new streaming one, and adds a
 * user. Each successful GetBuffer needs one Release, which destroys the buffer with its last user.
 */
#include "SoundBufferPool.hpp"

#include "StaticBuffer.hpp"
#include "StreamingBuffer.hpp"

#include "FileSys/FileMan.hpp"
#include "SoundSystem/SoundShader.hpp"

#include <cstdio>

namespace
{
    // Files up to this size are decoded whole; larger ones are streamed.
    constexpr uint32_t MAX_AUTOMATIC_STATIC_SIZE = 50000;

    bool EndsWith(const std::string& s, const std::string& End)
    {
        return s.size() >= End.size() && s.compare(s.size() - End.size(), End.size(), End) == 0;
    }

    int AutomaticLoadType(const std::string& AudioFile, zn::FileSys::FileManI* FileMan)
    {
        // A wav file is decoded whole whatever its size, as is a file whose size can't be found
        // out.
        if (EndsWith(AudioFile, ".wav") || !FileMan) return SoundShaderT::STATIC;

        zn::FileSys::InFileI* File = FileMan->OpenInput(AudioFile);
        if (!File) return SoundShaderT::STATIC;
        const uint32_t Size = File->GetSize();
        FileMan->CloseFile(File);
        // Exactly 50000 bytes is still static, 50001 is streamed. 0xFFFFFFFF does not count as a
        // size and gives STATIC.
        return Size != 0xFFFFFFFFu && Size > MAX_AUTOMATIC_STATIC_SIZE ? SoundShaderT::STREAM : SoundShaderT::STATIC;
    }
}

// Defined here, where the buffer types are complete: the header only declares them, and unique_ptr
// needs the full type to delete one.
SoundBufferPoolT::SoundBufferPoolT() = default;

SoundBufferPoolT::~SoundBufferPoolT()
{
    Clear();
}

BufferT* SoundBufferPoolT::GetBuffer(const std::string& AudioFile, int LoadType, bool Is3D, zn::FileSys::FileManI* FileMan)
{
    const std::string Key = AudioFile + (Is3D ? "3D" : "2D");

    if (LoadType == SoundShaderT::COMPRESSED)
    {
        std::printf("OpenAL: COMPRESSED creation is not yet supported, switching to AUTO\n");
        LoadType = SoundShaderT::AUTOMATIC;
    }
    if (LoadType == SoundShaderT::AUTOMATIC) LoadType = AutomaticLoadType(AudioFile, FileMan);

    switch (LoadType)
    {
        case SoundShaderT::STATIC:
        {
            std::unique_ptr<StaticBufferT>& Buffer = StaticBuffers[Key];
            // While it has users, a file that failed to load is not tried again.
            if (!Buffer) Buffer = std::make_unique<StaticBufferT>(AudioFile, Is3D);   // kept also when loading failed
            Buffer->RefCount++;
            return Buffer.get();
        }

        case SoundShaderT::STREAM:
        {
            // A file already decoded for the same kind is shared instead of streamed. A STATIC
            // request does not look for streams in turn.
            if (const auto It = StaticBuffers.find(Key); It != StaticBuffers.end())
            {
                It->second->RefCount++;
                return It->second.get();
            }
            StreamingBuffers.push_back(std::make_unique<StreamingBufferT>(AudioFile, Is3D));
            StreamingBuffers.back()->RefCount = 1;
            return StreamingBuffers.back().get();
        }

        default:
            return nullptr;
    }
}

void SoundBufferPoolT::Release(BufferT* Buffer)
{
    if (!Buffer) return;
    Buffer->RefCount--;
    if (Buffer->RefCount > 0) return;

    // This destroys Buffer itself, so the caller must drop its pointer.
    std::erase_if(StaticBuffers, [](const auto& Entry) { return Entry.second->RefCount <= 0; });
    std::erase_if(StreamingBuffers, [](const auto& Stream) { return Stream->RefCount <= 0; });
}

void SoundBufferPoolT::Clear()
{
    // User counts are ignored here, so sounds must have let go of their buffers before.
    StaticBuffers.clear();
    StreamingBuffers.clear();
}
