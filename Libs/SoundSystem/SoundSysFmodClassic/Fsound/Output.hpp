#ifndef ZN_FSOUND_OUTPUT_HPP
#define ZN_FSOUND_OUTPUT_HPP

#include <cstdint>
#include <memory>
#include <vector>

struct FSOUND_SAMPLE;
struct FSOUND_STREAM;

namespace zn::Fsound
{
    // One channel: an OpenAL source and what plays on it. Active from the start of a play until
    // it is stopped or has played to its end.
    struct ChannelT
    {
        unsigned Source = 0;     // the OpenAL source
        uint32_t Serial = 0;     // counts the plays, so that old handles are told apart
        bool Active = false;
        bool Paused = false;
        bool Is3D = false;
        int Priority = 0;
        FSOUND_SAMPLE* Sample = nullptr;   // what plays: a sample or a stream
        FSOUND_STREAM* Stream = nullptr;
    };

    // The open output: the OpenAL device and context with the channels, and every sample and
    // stream made while it is open, which it owns. There is at most one (Get is NULL while
    // closed); closing it frees all it holds.
    class OutputT
    {
    public:
        static constexpr int INDEX_BITS = 12;

        static bool Open(int MixRate, int NumChannels);
        static void Close();
        static OutputT* Get();

        ~OutputT();
        OutputT(const OutputT&) = delete;
        OutputT& operator=(const OutputT&) = delete;

        int GetNumChannels() const { return int(Channels.size()); }

        // The active channel of a handle, or NULL (also for one that has just ended).
        ChannelT* Find(int Handle);
        // A channel for a new play at Priority, made ready (the source set back, Active, Paused,
        // a new serial) but not yet started; NULL when none is free and none plays at a lower
        // priority. Its handle is Handle(*Channel).
        ChannelT* Acquire(int Priority, bool Is3D, bool StartPaused);
        int Handle(const ChannelT& Channel) const;
        void Stop(ChannelT& Channel);
        // Starts the source of a channel that is not paused.
        void StartIfNotPaused(ChannelT& Channel);

        FSOUND_SAMPLE* Add(std::unique_ptr<FSOUND_SAMPLE> Sample);
        FSOUND_STREAM* Add(std::unique_ptr<FSOUND_STREAM> Stream);
        bool Remove(FSOUND_SAMPLE* Sample);   // false when it is not one of ours
        bool Remove(FSOUND_STREAM* Stream);
        bool Has(const FSOUND_SAMPLE* Sample) const;
        bool Has(const FSOUND_STREAM* Stream) const;

        void FeedStreams();

        int MasterVolume = 255;

    private:
        OutputT() = default;
        bool HasEnded(const ChannelT& Channel) const;

        void* Device = nullptr;    // ALCdevice
        void* Context = nullptr;   // ALCcontext
        bool Loopback = false;
        std::vector<ChannelT> Channels;
        std::vector<std::unique_ptr<FSOUND_SAMPLE>> Samples;
        std::vector<std::unique_ptr<FSOUND_STREAM>> Streams;

        friend bool RenderLoopback(int16_t* Stereo, int Frames);
    };
}

#endif
