/*
 * Opens an audio file as an FSOUND stream, starts it paused and closes it in the destructor. A
 * failed open leaves Stream null: PlayPaused then answers -1 and Rewind does nothing.
 */
#include "StreamingBuffer.hpp"

#include "Fsound/Fsound.hpp"

#include <cstdio>

StreamingBufferT::StreamingBufferT(const std::string& FileName_, bool Is3D)
    : BufferT(FileName_),
      Stream(FSOUND_Stream_Open(FileName.c_str(), Is3D ? FSOUND_HW3D | FSOUND_FORCEMONO : FSOUND_HW2D, 0, 0))
{
    if (!Stream) std::printf("FMOD3: Error creating stream from '%s'\n", FileName.c_str());
}

StreamingBufferT::~StreamingBufferT()
{
    if (Stream) FSOUND_Stream_Close(Stream);
}

int StreamingBufferT::PlayPaused(int Priority)
{
    if (!Stream) return -1;
    const int Channel = FSOUND_Stream_PlayEx(FSOUND_FREE, Stream, nullptr, true);
    // The priority belongs to the channel, so the stream has to be started first.
    if (!FSOUND_SetPriority(Channel, Priority))
        std::printf("FMOD3: [Warning] Couldn't set channel priority for '%s'\n", FileName.c_str());
    return Channel;
}

void StreamingBufferT::Rewind()
{
    if (Stream) FSOUND_Stream_SetPosition(Stream, 0);
}
