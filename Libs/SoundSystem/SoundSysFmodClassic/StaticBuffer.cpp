/*
 * Loads one audio file into an FSOUND sample, starts it on a channel that is paused at first, and
 * frees it in the destructor. A failed load leaves Sample null, and PlayPaused then answers -1.
 */
#include "StaticBuffer.hpp"

#include "Fsound/Fsound.hpp"

#include <algorithm>
#include <cstdio>

StaticBufferT::StaticBufferT(const std::string& FileName_, bool Is3D)
    : BufferT(FileName_),
      Sample(FSOUND_Sample_Load(FSOUND_FREE, FileName.c_str(), Is3D ? FSOUND_HW3D | FSOUND_FORCEMONO : FSOUND_HW2D, 0, 0))
{
    if (!Sample) std::printf("FMOD3: Error creating sample from '%s'\n", FileName.c_str());
}

StaticBufferT::~StaticBufferT()
{
    if (Sample) FSOUND_Sample_Free(Sample);
}

int StaticBufferT::PlayPaused(int Priority)
{
    if (!Sample) return -1;
    // Below 0 is the lowest priority, not the highest.
    FSOUND_Sample_SetDefaults(Sample, -1, -1, -1, std::clamp(Priority, 0, 255));
    return FSOUND_PlaySoundEx(FSOUND_FREE, Sample, nullptr, true);
}
