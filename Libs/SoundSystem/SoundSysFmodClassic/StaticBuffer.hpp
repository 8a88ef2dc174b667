#ifndef ZN_SOUNDSYSFMODCLASSIC_STATIC_BUFFER_HPP
#define ZN_SOUNDSYSFMODCLASSIC_STATIC_BUFFER_HPP

#include "Buffer.hpp"

struct FSOUND_SAMPLE;

// A file decoded whole into one sample that every sound of it plays; positioned sounds get a
// sample of their own, mixed down to mono.
class StaticBufferT final : public BufferT
{
public:
    StaticBufferT(const std::string& FileName_, bool Is3D);
    ~StaticBufferT() override;

    int  PlayPaused(int Priority) override;
    void Rewind() override {}   // every play starts at the beginning

private:
    FSOUND_SAMPLE* Sample = nullptr;   // NULL when loading failed
};

#endif
