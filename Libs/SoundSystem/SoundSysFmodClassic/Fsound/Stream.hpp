#ifndef ZN_FSOUND_STREAM_HPP
#define ZN_FSOUND_STREAM_HPP

#include "Decoder.hpp"

#include <array>
#include <string>
#include <vector>

namespace zn::Fsound { struct ChannelT; }

// A sound decoded piece by piece into a few OpenAL buffers that its channel's source plays in
// turn. Owned by the output; plays on at most one channel at a time.
struct FSOUND_STREAM
{
    static constexpr std::size_t NUM_BUFFERS = 4;
    static constexpr std::size_t BUFFER_FRAMES = 8192;

    FSOUND_STREAM(const std::string& FileName, unsigned Mode_);
    ~FSOUND_STREAM();
    FSOUND_STREAM(const FSOUND_STREAM&) = delete;
    FSOUND_STREAM& operator=(const FSOUND_STREAM&) = delete;

    bool IsOpen() const { return Decoder.IsOpen() && Buffers[0] != 0; }

    // Queues the first pieces on the channel's source (from the start when the end had been
    // reached); false when there is nothing to play.
    bool Start(zn::Fsound::ChannelT& Channel);
    // Refills and queues again the pieces that were played, and restarts a source that ran dry.
    void Feed(zn::Fsound::ChannelT& Channel);
    bool Rewind();

    zn::Fsound::DecoderT Decoder;
    unsigned Mode = 0;
    std::array<unsigned, NUM_BUFFERS> Buffers{};   // OpenAL buffers
    zn::Fsound::ChannelT* Channel = nullptr;       // the channel it plays on
    bool AtEnd = false;                            // everything up to the end is queued

private:
    bool Fill(unsigned Buffer);   // false at the end of the file
    std::vector<int16_t> Pcm;
};

#endif
