#ifndef ZN_SOUNDSYSFMODCLASSIC_SOUND_BUFFER_POOL_HPP
#define ZN_SOUNDSYSFMODCLASSIC_SOUND_BUFFER_POOL_HPP

#include <map>
#include <memory>
#include <string>
#include <vector>

class BufferT;
class StaticBufferT;
class StreamingBufferT;

namespace zn::FileSys { class FileManI; }

// The buffers of the sound system: one static buffer per file and kind (2D or 3D), shared by
// all its sounds, and one streaming buffer per streamed sound. Owns them all; a buffer goes when
// the last sound that uses it gives it back, or when the pool is cleared.
class SoundBufferPoolT
{
public:
    SoundBufferPoolT();
    ~SoundBufferPoolT();
    SoundBufferPoolT(const SoundBufferPoolT&) = delete;
    SoundBufferPoolT& operator=(const SoundBufferPoolT&) = delete;

    // A buffer for AudioFile by the shader load type, with one more user; NULL for an unknown
    // load type. FileMan (may be NULL) tells the size of a file for the automatic choice.
    BufferT* GetBuffer(const std::string& AudioFile, int LoadType, bool Is3D, zn::FileSys::FileManI* FileMan);
    // One user less; buffers without users go.
    void Release(BufferT* Buffer);
    void Clear();

    std::size_t GetNumStaticBuffers() const { return StaticBuffers.size(); }
    std::size_t GetNumStreamingBuffers() const { return StreamingBuffers.size(); }

private:
    std::map<std::string, std::unique_ptr<StaticBufferT>> StaticBuffers;   // by file name + "2D" or "3D"
    std::vector<std::unique_ptr<StreamingBufferT>> StreamingBuffers;
};

#endif
