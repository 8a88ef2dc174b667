/*
 * Plays a file through a small ring of buffers. Start fills and queues them, and each Feed takes
 * back those that were played, decodes the next piece into them and queues them again. AtEnd ties
 * the two together: once set, nothing more is decoded until Rewind. At 44100 Hz the four buffers
 * hold about 743 ms, so Feed has to run more often than that.
 */
#include "Stream.hpp"

#include "Fsound.hpp"
#include "Output.hpp"

#include <AL/al.h>

using namespace zn::Fsound;

FSOUND_STREAM::FSOUND_STREAM(const std::string& FileName, unsigned Mode_)
    : Decoder(FileName, (Mode_ & FSOUND_FORCEMONO) != 0), Mode(Mode_)
{
    if (!Decoder.IsOpen()) return;
    alGetError();
    alGenBuffers(ALsizei(Buffers.size()), Buffers.data());
    // Zeros make IsOpen false and keep the destructor from deleting anything.
    if (alGetError() != AL_NO_ERROR) Buffers.fill(0);
}

FSOUND_STREAM::~FSOUND_STREAM()
{
    if (Buffers[0] != 0) alDeleteBuffers(ALsizei(Buffers.size()), Buffers.data());
}

bool FSOUND_STREAM::Fill(unsigned Buffer)
{
    Pcm.clear();
    if (AtEnd || Decoder.Read(Pcm, BUFFER_FRAMES) == 0)
    {
        AtEnd = true;
        return false;
    }
    const ALenum Format = Decoder.GetChannels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(Buffer, Format, Pcm.data(), ALsizei(Pcm.size() * sizeof(int16_t)), Decoder.GetSampleRate());
    return true;
}

bool FSOUND_STREAM::Start(ChannelT& Channel_)
{
    if (AtEnd && !Rewind()) return false;

    for (const unsigned Buffer : Buffers)
    {
        // A short file may fill only some of the buffers; 10000 frames need two.
        if (!Fill(Buffer)) break;
        alSourceQueueBuffers(Channel_.Source, 1, &Buffer);
    }
    ALint Queued = 0;
    alGetSourcei(Channel_.Source, AL_BUFFERS_QUEUED, &Queued);
    if (Queued == 0) return false;

    Channel = &Channel_;
    Channel_.Stream = this;
    return true;
}

void FSOUND_STREAM::Feed(ChannelT& Channel_)
{
    ALint Processed = 0;
    alGetSourcei(Channel_.Source, AL_BUFFERS_PROCESSED, &Processed);
    for (; Processed > 0; Processed--)
    {
        ALuint Buffer = 0;
        alSourceUnqueueBuffers(Channel_.Source, 1, &Buffer);
        // A buffer that gets no more data stays off the queue, which so drains to the end.
        if (Fill(Buffer)) alSourceQueueBuffers(Channel_.Source, 1, &Buffer);
    }

    ALint State = AL_STOPPED, Queued = 0;
    alGetSourcei(Channel_.Source, AL_SOURCE_STATE, &State);
    alGetSourcei(Channel_.Source, AL_BUFFERS_QUEUED, &Queued);
    if (State == AL_STOPPED && Queued > 0 && !Channel_.Paused) alSourcePlay(Channel_.Source);   // it had run dry
}

bool FSOUND_STREAM::Rewind()
{
    if (!Decoder.Rewind()) return false;
    AtEnd = false;
    return true;
}
