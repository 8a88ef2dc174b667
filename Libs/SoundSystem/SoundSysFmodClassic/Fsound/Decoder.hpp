#ifndef ZN_FSOUND_DECODER_HPP
#define ZN_FSOUND_DECODER_HPP

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zn::Fsound
{
    // Reads an audio file (wav, ogg, flac, mp3, ...) as 16-bit frames of one or two channels:
    // files with more channels, or any file when mono is asked for, are mixed down to one.
    // Owns the open file; never trusts its header beyond the limits below.
    class DecoderT
    {
    public:
        static constexpr int MAX_FILE_CHANNELS = 8;
        static constexpr int MAX_SAMPLE_RATE = 384000;

        // An unusable decoder (IsOpen false) when the file is missing, not a regular file, not
        // audio, or outside the limits.
        DecoderT(const std::string& FileName, bool ForceMono);
        ~DecoderT();
        DecoderT(const DecoderT&) = delete;
        DecoderT& operator=(const DecoderT&) = delete;

        bool IsOpen() const { return File != nullptr; }
        int  GetChannels() const { return OutChannels; }   // 1 or 2
        int  GetSampleRate() const { return SampleRate; }

        // Appends up to MaxFrames frames to Out; the number appended, 0 at the end of the file.
        std::size_t Read(std::vector<int16_t>& Out, std::size_t MaxFrames);
        bool Rewind();

    private:
        void* File = nullptr;   // the SNDFILE
        int FileChannels = 0;
        int OutChannels = 0;
        int SampleRate = 0;
        std::vector<float> Scratch;   // frames as the file has them, before mixing down
    };
}

#endif
