// The stream calls of the output.
#include "Fsound.hpp"
#include "Output.hpp"
#include "Stream.hpp"

#include <AL/al.h>

#include <memory>

using namespace zn::Fsound;

// The stream is handed to the output only when both its file and its buffers are ready; otherwise
// it is destroyed on return.
FSOUND_STREAM* FSOUND_Stream_Open(const char* FileName, unsigned Mode, int Offset, int Length)
{
    OutputT* Output = OutputT::Get();
    if (!Output || !FileName || Offset != 0 || Length != 0) return nullptr;

    auto Stream = std::make_unique<FSOUND_STREAM>(FileName, Mode);
    if (!Stream->IsOpen()) return nullptr;
    return Output->Add(std::move(Stream));
}

bool FSOUND_Stream_Close(FSOUND_STREAM* Stream)
{
    OutputT* Output = OutputT::Get();
    return Output && Output->Remove(Stream);
}

int FSOUND_Stream_PlayEx(int Channel, FSOUND_STREAM* Stream, FSOUND_DSPUNIT* Dsp, bool StartPaused)
{
    OutputT* Output = OutputT::Get();
    if (!Output || Channel != FSOUND_FREE || Dsp || !Output->Has(Stream)) return -1;
    // Its buffers must leave the old queue before they are filled again. Done before Acquire, this
    // also frees the old channel for the new play.
    if (Stream->Channel) Output->Stop(*Stream->Channel);

    // Streams have no default priority of their own and start at 128, like samples.
    ChannelT* Chosen = Output->Acquire(128, (Stream->Mode & FSOUND_HW3D) != 0, StartPaused);
    if (!Chosen) return -1;
    if (!Stream->Start(*Chosen))
    {
        // Acquire has already marked the channel active, so it must be given back.
        Output->Stop(*Chosen);
        return -1;
    }
    Output->StartIfNotPaused(*Chosen);
    return Output->Handle(*Chosen);
}

bool FSOUND_Stream_SetPosition(FSOUND_STREAM* Stream, unsigned Frame)
{
    OutputT* Output = OutputT::Get();
    // Only the start can be sought, and only off a channel, as queued pieces would still play.
    if (!Output || !Output->Has(Stream) || Stream->Channel || Frame != 0) return false;
    return Stream->Rewind();
}
