#ifndef ZN_SOUNDSYSFMODCLASSIC_STREAMING_BUFFER_HPP
#define ZN_SOUNDSYSFMODCLASSIC_STREAMING_BUFFER_HPP

#include "Buffer.hpp"

struct FSOUND_STREAM;

// A file decoded while it plays, for one sound: long music and ambience stay out of memory.
class StreamingBufferT final : public BufferT
{
public:
    StreamingBufferT(const std::string& FileName_, bool Is3D);
    ~StreamingBufferT() override;

    int  PlayPaused(int Priority) override;
    void Rewind() override;

private:
    FSOUND_STREAM* Stream = nullptr;   // NULL when opening failed
};

#endif
