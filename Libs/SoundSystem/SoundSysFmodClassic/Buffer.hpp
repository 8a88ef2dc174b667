#ifndef ZN_SOUNDSYSFMODCLASSIC_BUFFER_HPP
#define ZN_SOUNDSYSFMODCLASSIC_BUFFER_HPP

#include <string>

// The audio of one file as the sound output holds it, shared by the sounds that use it (counted
// in RefCount). Owned by the buffer pool; a buffer whose file failed to load never plays.
class BufferT
{
public:
    explicit BufferT(const std::string& FileName_) : FileName(FileName_) {}
    virtual ~BufferT() = default;
    BufferT(const BufferT&) = delete;
    BufferT& operator=(const BufferT&) = delete;

    // Starts the audio paused on a free channel: the channel handle, or -1.
    virtual int PlayPaused(int Priority) = 0;
    // Sets a stopped play back to the start.
    virtual void Rewind() = 0;

    int RefCount = 0;
    const std::string FileName;
};

#endif
