#ifndef ZN_FSOUND_LOOPBACK_HPP
#define ZN_FSOUND_LOOPBACK_HPP

#include <cstdint>

namespace zn::Fsound
{
    // For tests: while set, FSOUND_Init opens a device that plays to memory rather than to the
    // sound card, and time moves only as RenderLoopback renders.
    void SetLoopbackOutput(bool Loopback);

    // Mixes the next Frames frames of what the channels play, as interleaved 16-bit stereo at
    // the mix rate; false when the output is not open on the loopback device.
    bool RenderLoopback(int16_t* Stereo, int Frames);
}

#endif
