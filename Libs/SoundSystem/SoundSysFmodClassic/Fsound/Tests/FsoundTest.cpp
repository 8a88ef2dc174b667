/*
 * Tests the FSOUND functions by listening to them. Most tests write a tone to a temporary
 * directory, load it as a sample or open it as a stream, play it, and measure the level or
 * frequency of the pieces that Render returns. How far a play has come follows from the seconds
 * rendered, so the lengths of the tones and of the renders in a test belong together: changing one
 * can move the end of a play past a check. The last test runs without the fixture, on an output
 * that is not open.
 */
#include "SoundSystem/SoundSysFmodClassic/Fsound/Decoder.hpp"
#include "SoundSystem/SoundSysFmodClassic/Fsound/Fsound.hpp"
#include "SoundSystem/SoundSysFmodClassic/Fsound/Loopback.hpp"
#include "SoundSystem/SoundSysFmodClassic/Fsound/Testing/LoopbackOutput.hpp"
#include "SoundSystem/SoundSysFmodClassic/Fsound/Testing/TestSounds.hpp"

#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace zn::Fsound::Testing;

namespace
{
    class FsoundTest : public LoopbackOutputTest
    {
    protected:
        // A mono tone written as a wav file in the test's directory.
        std::string Tone(const std::string& Name, double Seconds, double Frequency = 440.0)
        {
            const std::string Path = Dir / Name;
            EXPECT_TRUE(WriteTone(Path, AudioFormatE::WAV, Seconds, Frequency));
            return Path;
        }

        // Google Test makes a new fixture object for each test, so tests do not share this object
        // or the files they write through it.
        zn::TempDirT Dir;
    };

}

TEST_F(FsoundTest, DecodesEveryFormatAndPlaysIt)
{
    const struct { const char* Name; AudioFormatE Format; int Channels; } Cases[] = {
        { "tone.wav", AudioFormatE::WAV, 1 },
        { "stereo.wav", AudioFormatE::WAV, 2 },
        { "tone.ogg", AudioFormatE::OGG, 1 },
        { "tone.flac", AudioFormatE::FLAC, 2 },
        { "tone.mp3", AudioFormatE::MP3, 1 },
    };
    for (const auto& Case : Cases)
    {
        const std::string Path = Dir / Case.Name;
        ASSERT_TRUE(WriteTone(Path, Case.Format, 0.5, 440.0, Case.Channels)) << Case.Name;

        FSOUND_SAMPLE* Sample = FSOUND_Sample_Load(FSOUND_FREE, Path.c_str(), FSOUND_HW2D, 0, 0);
        ASSERT_NE(Sample, nullptr) << Case.Name;
        const int Channel = FSOUND_PlaySoundEx(FSOUND_FREE, Sample, nullptr, false);
        ASSERT_GE(Channel, 0) << Case.Name;

        Render(0.1);   // past the start that some encoders leave silent
        const std::vector<int16_t> Heard = Render(0.3);
        // Both sides are checked because a mono file, too, must be heard on the left and on the
        // right.
        for (int Side = 0; Side < 2; Side++)
        {
            // The tone's own level is about 0.354, so 0.1 tells it from silence and leaves room
            // for the losses of encoding and for the mixer's gain.
            EXPECT_GT(Rms(Heard, Side), 0.1) << Case.Name;
            // In 0.3 seconds one crossing more or less shifts the result by 1 / (2 * 0.3), about
            // 1.7 Hz, so the tolerance of 10 Hz allows for a few.
            EXPECT_NEAR(ToneFrequency(Heard, Side, RATE), 440.0, 10.0) << Case.Name;
        }

        // With this, 0.1 + 0.3 + 0.2 = 0.6 seconds are rendered. That is past the end of the 0.5
        // second tone, with 0.1 second to spare for silence that an encoder adds.
        Render(0.2);
        EXPECT_FALSE(FSOUND_IsPlaying(Channel)) << Case.Name << " has played to its end";
        FSOUND_Sample_Free(Sample);
    }
}

// Float data is read at full scale as 16 bits, and beyond full scale it saturates, never wraps round.
TEST_F(FsoundTest, FloatFilesAreReadAtFullScale)
{
    const std::string Path = Dir / "loud.wav";
    ASSERT_TRUE(WriteTone(Path, AudioFormatE::FLOAT_WAV, 0.1, 100.0, 1, 1.5));
    zn::Fsound::DecoderT Decoder(Path, false);
    ASSERT_TRUE(Decoder.IsOpen());
    std::vector<int16_t> Pcm;
    ASSERT_GT(Decoder.Read(Pcm, 4410), 0u);

    // A quarter period of 100 Hz in: the crest, far beyond full scale; where the wave passes
    // full scale on its way up it is read as full scale.
    EXPECT_EQ(Pcm[110], 32767);
    // One period of 100 Hz is 441 frames, so frame 330 is three quarters in: the trough at -1.5,
    // which must stop at the lowest 16-bit value.
    EXPECT_EQ(Pcm[330], -32768);
    // Frame 32 is still within range, at about 0.66 of full scale or 21642 as 16 bits. It checks
    // the scale itself, which the two saturated frames can't show.
    EXPECT_NEAR(Pcm[32], 32768.0 * 1.5 * std::sin(2 * 3.14159265 * 100 * 32 / 44100.0), 2.0);
}

TEST_F(FsoundTest, FilesThatAreNoAudioGiveNoSample)
{
    const std::string Garbage = Dir / "garbage.wav", Empty = Dir / "empty.ogg";
    std::ofstream(Garbage) << "RIFF\x10\0\0\0WAVEfmt this is no audio";
    // The temporary stream creates the file and closes it at once, which leaves it empty. The
    // braces matter: with parentheses the line would declare a variable named Empty.
    std::ofstream{ Empty };
    // A path that exists and has an audio file's name but can't be read as a file.
    std::filesystem::create_directory(Dir / "folder.wav");

    for (const std::string& Path : { Dir / "missing.wav", Garbage, Empty, Dir / "folder.wav" })
    {
        EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, Path.c_str(), FSOUND_HW2D, 0, 0), nullptr) << Path;
        EXPECT_EQ(FSOUND_Stream_Open(Path.c_str(), FSOUND_HW2D, 0, 0), nullptr) << Path;
    }
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, nullptr, FSOUND_HW2D, 0, 0), nullptr);
    // -1 is the failure value of a play, and no valid handle.
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, nullptr, nullptr, false), -1);
}

TEST_F(FsoundTest, HandlesOfEndedPlaysAreRefused)
{
    FSOUND_SAMPLE* Sample = FSOUND_Sample_Load(FSOUND_FREE, Tone("short.wav", 0.1).c_str(), FSOUND_HW2D, 0, 0);
    ASSERT_NE(Sample, nullptr);
    const int First = FSOUND_PlaySoundEx(FSOUND_FREE, Sample, nullptr, false);
    EXPECT_TRUE(FSOUND_IsPlaying(First));
    // Twice the length of the tone, so the first play has ended and its channel is free.
    Render(0.2);
    EXPECT_FALSE(FSOUND_IsPlaying(First));

    const int Second = FSOUND_PlaySoundEx(FSOUND_FREE, Sample, nullptr, false);
    // A handle holds the channel's index in its low 12 bits, and the bits above must tell one play
    // on that channel from the next. That is why the whole values differ while the masked ones
    // agree.
    EXPECT_NE(Second, First);
    EXPECT_EQ(Second & 0xFFF, First & 0xFFF) << "the free channel is used again";
    // The three calls run while the list is built, before the loop starts. All of them use the old
    // handle, whose index now belongs to the second play.
    for (const auto& Call : { FSOUND_SetVolume(First, 10), FSOUND_SetPaused(First, true), FSOUND_StopSound(First) })
        EXPECT_FALSE(Call);
    // The refused calls must not have reached the new play on the same channel, above all the
    // stop.
    EXPECT_TRUE(FSOUND_IsPlaying(Second));
    // -1 is what a failed play returns. The other two have all 12 index bits set, which is index
    // 4095, the highest that a handle can hold.
    for (const int Bad : { -1, 0xFFF, 0x7FFFFFFF }) EXPECT_FALSE(FSOUND_IsPlaying(Bad));
}

TEST_F(FsoundTest, PausedPlaysAreSilentUntilResumedAndStopEndsThem)
{
    FSOUND_SAMPLE* Sample = FSOUND_Sample_Load(FSOUND_FREE, Tone("tone.wav", 1.0).c_str(), FSOUND_HW2D, 0, 0);
    // The last argument starts the play paused: it holds a channel but gives no sound yet.
    const int Channel = FSOUND_PlaySoundEx(FSOUND_FREE, Sample, nullptr, true);
    ASSERT_GE(Channel, 0);
    EXPECT_LT(SettledLevel(), SILENT);
    EXPECT_TRUE(FSOUND_IsPlaying(Channel)) << "paused counts as playing";

    EXPECT_TRUE(FSOUND_SetPaused(Channel, false));
    EXPECT_TRUE(FSOUND_SetPaused(Channel, false)) << "resuming a playing channel goes on where it is";
    EXPECT_GT(Level(Render(0.2)), 0.1);
    EXPECT_TRUE(FSOUND_SetPaused(Channel, true));
    EXPECT_LT(SettledLevel(), SILENT);
    EXPECT_TRUE(FSOUND_SetPaused(Channel, false));
    EXPECT_GT(Level(Render(0.2)), 0.1);

    EXPECT_TRUE(FSOUND_StopSound(Channel));
    EXPECT_FALSE(FSOUND_IsPlaying(Channel));
    EXPECT_LT(SettledLevel(0.1), SILENT);
}

TEST_F(FsoundTest, ChannelAndMasterVolumesScaleTheOutput)
{
    FSOUND_SAMPLE* Sample = FSOUND_Sample_Load(FSOUND_FREE, Tone("tone.wav", 2.0).c_str(), FSOUND_HW2D, 0, 0);
    const int Channel = FSOUND_PlaySoundEx(FSOUND_FREE, Sample, nullptr, false);
    // The later levels are divided by this one, so the checks depend on the ratio of the volumes
    // and not on the mixer's own gain.
    const double Full = Level(Render(0.2));
    ASSERT_GT(Full, 0.1);

    EXPECT_TRUE(FSOUND_SetVolume(Channel, 64));
    // Volume runs from 0 to 255 and acts linearly: 64 / 255 is about 0.25 of the full level.
    EXPECT_NEAR(SettledLevel() / Full, 64.0 / 255.0, 0.03);

    FSOUND_SetSFXMasterVolume(128);
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 128);
    // The two volumes multiply: 0.251 * 0.502 is about 0.126.
    EXPECT_NEAR(SettledLevel() / Full, 64.0 / 255.0 * 128.0 / 255.0, 0.03);
    FSOUND_SetSFXMasterVolume(0);
    EXPECT_LT(SettledLevel(), SILENT);
    // Above the range, the master volume is held at 255.
    FSOUND_SetSFXMasterVolume(300);
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 255);
}

TEST_F(FsoundTest, PositionsPanAndDistancesAttenuate)
{
    // A stereo file: positioned, it is mixed down to one channel (two would not be panned).
    const std::string Path = Dir / "stereo.wav";
    ASSERT_TRUE(WriteTone(Path, AudioFormatE::WAV, 3.0, 440.0, 2));
    FSOUND_SAMPLE* Sample = FSOUND_Sample_Load(FSOUND_FREE, Path.c_str(), FSOUND_HW3D | FSOUND_FORCEMONO, 0, 0);
    const int Channel = FSOUND_PlaySoundEx(FSOUND_FREE, Sample, nullptr, false);
    ASSERT_GE(Channel, 0);

    // The listener at the origin looks along +z with +y up: +x is to the right.
    const float Origin[3] = { 0, 0, 0 };
    FSOUND_3D_Listener_SetAttributes(Origin, Origin, 0, 0, 1, 0, 1, 0);
    const float Right[3] = { 2, 0, 0 };
    ASSERT_TRUE(FSOUND_3D_SetAttributes(Channel, Right, nullptr));
    ASSERT_TRUE(FSOUND_3D_SetMinMaxDistance(Channel, 1.0f, 100.0f));
    std::vector<int16_t> Heard = Render(0.2);
    EXPECT_GT(Rms(Heard, 1), 2.0 * Rms(Heard, 0)) << "a sound on the right is louder in the right channel";

    // Turned around, the same sound is on the left.
    FSOUND_3D_Listener_SetAttributes(nullptr, nullptr, 0, 0, -1, 0, 1, 0);
    Heard = Render(0.2);
    EXPECT_GT(Rms(Heard, 0), 2.0 * Rms(Heard, 1));

    // In front at the minimum distance and at four times that: a quarter of the level.
    FSOUND_3D_Listener_SetAttributes(nullptr, nullptr, 0, 0, 1, 0, 1, 0);
    const float Near[3] = { 0, 0, 1 }, Far[3] = { 0, 0, 4 };
    FSOUND_3D_SetAttributes(Channel, Near, nullptr);
    const double NearLevel = SettledLevel();
    FSOUND_3D_SetAttributes(Channel, Far, nullptr);
    EXPECT_NEAR(SettledLevel() / NearLevel, 0.25, 0.03);

    // No minimum distance is the smallest one: the sound fades from its very source, and is
    // heard at full volume only there.
    for (const float None : { 0.0f, -1.0f, std::nanf("") })
    {
        // Zero, a negative number and NaN are all accepted as "no minimum", so the call must
        // return true for each.
        ASSERT_TRUE(FSOUND_3D_SetMinMaxDistance(Channel, None, 100.0f)) << None;
        FSOUND_3D_SetAttributes(Channel, Far, nullptr);
        EXPECT_LT(SettledLevel(), SILENT) << None;
        FSOUND_3D_SetAttributes(Channel, Origin, nullptr);
        EXPECT_GT(SettledLevel(), NearLevel) << None;
    }
    // Unlike the minimum, a negative maximum is refused.
    EXPECT_FALSE(FSOUND_3D_SetMinMaxDistance(Channel, 1.0f, -1.0f));
}

TEST_F(FsoundTest, ChannelsGoToHigherPriorities)
{
    // The fixture has already opened the output. It is opened again with just two channels, so
    // that the third play has to compete for one.
    FSOUND_Close();
    ASSERT_TRUE(FSOUND_Init(RATE, 2, 0));
    EXPECT_EQ(FSOUND_GetMaxChannels(), 2);

    FSOUND_SAMPLE* Sample = FSOUND_Sample_Load(FSOUND_FREE, Tone("tone.wav", 1.0).c_str(), FSOUND_HW2D, 0, 0);
    // The last argument is the priority that later plays of the sample start with. It is changed
    // below before each further attempt, while the channels already playing get theirs from
    // FSOUND_SetPriority.
    ASSERT_TRUE(FSOUND_Sample_SetDefaults(Sample, -1, -1, -1, 100));
    const int Low = FSOUND_PlaySoundEx(FSOUND_FREE, Sample, nullptr, false);
    const int High = FSOUND_PlaySoundEx(FSOUND_FREE, Sample, nullptr, false);
    ASSERT_TRUE(FSOUND_SetPriority(Low, 50));
    ASSERT_TRUE(FSOUND_SetPriority(High, 200));

    ASSERT_TRUE(FSOUND_Sample_SetDefaults(Sample, -1, -1, -1, 50));
    // The new play has priority 50 and so has Low: an equal priority does not take a channel.
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, Sample, nullptr, false), -1) << "no channel plays below 50";

    ASSERT_TRUE(FSOUND_Sample_SetDefaults(Sample, -1, -1, -1, 150));
    // 150 is above Low's 50 but below High's 200, so it is Low that must give way.
    const int Taken = FSOUND_PlaySoundEx(FSOUND_FREE, Sample, nullptr, false);
    EXPECT_EQ(Taken & 0xFFF, Low & 0xFFF);
    // The channel plays on with the new sound, but the handle of the play that lost it is no
    // longer valid.
    EXPECT_FALSE(FSOUND_IsPlaying(Low));
    EXPECT_TRUE(FSOUND_IsPlaying(High));

    // Freeing a sample stops what plays it.
    FSOUND_Sample_Free(Sample);
    EXPECT_FALSE(FSOUND_IsPlaying(High));
    EXPECT_FALSE(FSOUND_IsPlaying(Taken));
}

TEST_F(FsoundTest, StreamsPlayOnAcrossTheirPiecesAndAgainFromTheStart)
{
    // Longer than the pieces that are queued at once, so it must be fed while it plays.
    FSOUND_STREAM* Stream = FSOUND_Stream_Open(Tone("long.wav", 2.0, 880.0).c_str(), FSOUND_HW2D, 0, 0);
    ASSERT_NE(Stream, nullptr);
    const int Channel = FSOUND_Stream_PlayEx(FSOUND_FREE, Stream, nullptr, false);
    ASSERT_GE(Channel, 0);
    // A stream can be set back only while it isn't playing; further down the same call succeeds
    // after a stop.
    EXPECT_FALSE(FSOUND_Stream_SetPosition(Stream, 0)) << "not while it plays";

    const std::vector<int16_t> Start = Render(0.5);
    const std::vector<int16_t> Later = Render(1.3);
    EXPECT_GT(Level(Start), 0.1);
    EXPECT_GT(Level(Later), 0.1);
    // A stretch without crossings of more than about 15 ms in these 1.3 seconds would lower the
    // result by over 10 Hz, so gaps between the pieces show up here.
    EXPECT_NEAR(ToneFrequency(Later, 0, RATE), 880.0, 10.0);
    // 0.5 + 1.3 = 1.8 of the 2 seconds have been rendered, so the stream must still be playing.
    EXPECT_TRUE(FSOUND_IsPlaying(Channel));

    // This makes 2.2 seconds, past the end.
    Render(0.4);
    EXPECT_FALSE(FSOUND_IsPlaying(Channel));

    // Played to its end, the stream starts again without a call to FSOUND_Stream_SetPosition.
    const int Again = FSOUND_Stream_PlayEx(FSOUND_FREE, Stream, nullptr, false);
    ASSERT_GE(Again, 0);
    EXPECT_GT(Level(Render(0.2)), 0.1);

    // Stopped and set back, it starts again too.
    EXPECT_TRUE(FSOUND_StopSound(Again));
    EXPECT_TRUE(FSOUND_Stream_SetPosition(Stream, 0));
    const int Third = FSOUND_Stream_PlayEx(FSOUND_FREE, Stream, nullptr, true);
    EXPECT_LT(SettledLevel(0.1), SILENT);
    EXPECT_TRUE(FSOUND_SetPaused(Third, false));
    EXPECT_GT(Level(Render(0.1)), 0.1);

    EXPECT_TRUE(FSOUND_Stream_Close(Stream));
    // Closing a stream also ends the play that is using it.
    EXPECT_FALSE(FSOUND_IsPlaying(Third));
    EXPECT_FALSE(FSOUND_Stream_Close(Stream)) << "closed once";
}

// A plain TEST without the fixture, so nothing has opened the output. Each call must fail or do
// nothing rather than crash.
TEST(Fsound, NothingWorksWhileClosed)
{
    // The version can be asked without an open output, which SoundSysImplT::IsSupported relies on
    // when it is called before Initialize.
    EXPECT_GE(FSOUND_GetVersion(), 3.75f);
    EXPECT_EQ(FSOUND_GetMaxChannels(), 0);
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, "any.wav", FSOUND_HW2D, 0, 0), nullptr);
    EXPECT_EQ(FSOUND_Stream_Open("any.ogg", FSOUND_HW2D, 0, 0), nullptr);
    EXPECT_FALSE(FSOUND_IsPlaying(1));
    FSOUND_Update();
    FSOUND_SetSFXMasterVolume(100);
    // The 100 set above is not kept while the output is closed.
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 0);
    FSOUND_Close();

    // Room for two stereo frames of two values each.
    int16_t Frames[4] = {};
    EXPECT_FALSE(zn::Fsound::RenderLoopback(Frames, 2));
}
