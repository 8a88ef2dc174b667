/*
 * Lets tests hear the output without a sound card: audio is rendered to memory in small steps,
 * with an update after each as in a running program, and measured by its level.
 */
#include "LoopbackOutput.hpp"

#include "TestSounds.hpp"

#include "SoundSystem/SoundSysFmodClassic/Fsound/Fsound.hpp"
#include "SoundSystem/SoundSysFmodClassic/Fsound/Loopback.hpp"

#include <algorithm>

std::vector<int16_t> zn::Fsound::Testing::Render(double Seconds)
{
    constexpr int PIECE = 1024;   // about 23 ms, one frame of the engine
    std::vector<int16_t> Out;
    for (int Left = int(Seconds * LOOPBACK_RATE); Left > 0; Left -= PIECE)
    {
        const int Frames = std::min(Left, PIECE);
        const std::size_t At = Out.size();
        Out.resize(At + std::size_t(Frames) * 2);
        EXPECT_TRUE(RenderLoopback(Out.data() + At, Frames));
        // Streams are refilled only here, so a long render without it would run them dry.
        FSOUND_Update();
    }
    return Out;
}

double zn::Fsound::Testing::Level(const std::vector<int16_t>& Stereo)
{
    // The louder side counts, so a sound panned to one side is not missed.
    return std::max(Rms(Stereo, 0), Rms(Stereo, 1));
}

double zn::Fsound::Testing::SettledLevel(double Seconds)
{
    Render(0.05);
    return Level(Render(Seconds));
}

void LoopbackOutputTest::SetUp()
{
    // Must precede FSOUND_Init, which picks the device.
    zn::Fsound::SetLoopbackOutput(true);
    ASSERT_TRUE(FSOUND_Init(RATE, 32, 0));
}

void LoopbackOutputTest::TearDown()
{
    FSOUND_Close();
    zn::Fsound::SetLoopbackOutput(false);
}
