// Audio files of any content: the decoder opens or refuses them and reads what they hold
// without crashing, hanging or allocating beyond its pieces.
#include "SoundSystem/SoundSysFmodClassic/Fsound/Decoder.hpp"

#include "Core/Testing/TempDir.hpp"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    static const zn::TempDirT Dir("zn_fuzz_decoder");
    const std::string Path = Dir / "input";
    std::ofstream(Path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data), std::streamsize(Size));

    for (const bool ForceMono : { false, true })
    {
        zn::Fsound::DecoderT Decoder(Path, ForceMono);
        if (!Decoder.IsOpen()) continue;

        std::vector<int16_t> Pcm;
        std::size_t Frames = 0;
        for (int Round = 0; Round < 2; Round++)
        {
            // Bounded like a sample is, so that a header that claims hours of audio ends soon.
            while (Frames < (std::size_t(1) << 20))
            {
                Pcm.clear();
                const std::size_t Got = Decoder.Read(Pcm, 4096);
                if (Got == 0) break;
                if (Pcm.size() != Got * std::size_t(Decoder.GetChannels())) __builtin_trap();
                Frames += Got;
            }
            if (!Decoder.Rewind()) break;
        }
    }
    return 0;
}
