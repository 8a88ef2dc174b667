/*
 * Creates sounds from shaders, plays them and measures the level of what the loopback output
 * renders, while the pool's counts tell which buffers exist. Time passes in these tests by
 * rendering, not by waiting, so a tone of one second is over once more than a second has been
 * rendered. What is set on a playing sound reaches its channel with the next SS.Update, whereas
 * the listener and the master volume act at once. The tests own the sounds they create and give
 * them back with DeleteSound.
 */
#include "SoundSystem/SoundSysFmodClassic/Fsound/Loopback.hpp"
#include "SoundSystem/SoundSysFmodClassic/Fsound/Testing/LoopbackOutput.hpp"
#include "SoundSystem/SoundSysFmodClassic/Fsound/Testing/TestSounds.hpp"
#include "SoundSystem/SoundSysFmodClassic/SoundSysImpl.hpp"

#include "Core/Testing/TempDir.hpp"
#include "FileSys/FileManImpl.hpp"
#include "SoundSystem/Sound.hpp"
#include "SoundSystem/SoundShader.hpp"
#include "SoundSystem/SoundShaderManagerImpl.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace zn::Fsound::Testing;

namespace
{
    // The sound system on the loopback output, with a file manager that sees the whole disk
    // (audio files are named by their full paths) and shaders made in the test.
    class SoundSysFmodClassicTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The output is chosen before Initialize, so that the sound system comes up on the
            // loopback output and needs no device.
            zn::Fsound::SetLoopbackOutput(true);
            FileMan.Mount(zn::FileSys::FILESYS_LOCAL_DIR, "", "", "");
            SS.SetFileMan(&FileMan);
            ASSERT_TRUE(SS.Initialize());
        }

        void TearDown() override
        {
            // The reverse of SetUp: the sound system shuts down while the loopback output is still
            // the chosen one.
            SS.Release();
            zn::Fsound::SetLoopbackOutput(false);
        }

        // A shader for a mono tone written as a wav file in the test's directory.
        const SoundShaderT* Shader(const std::string& FileName, double Seconds, int LoadType = SoundShaderT::AUTOMATIC)
        {
            const std::string Path = Dir / FileName;
            // EXPECT rather than ASSERT, as gtest's ASSERT macros need a function that returns
            // void. After a failed write the test goes on with a shader whose file may be missing.
            EXPECT_TRUE(WriteTone(Path, AudioFormatE::WAV, Seconds, 440.0));
            return ShaderFor(Path, LoadType);
        }

        const SoundShaderT* ShaderFor(const std::string& AudioFile, int LoadType)
        {
            auto S = std::make_unique<SoundShaderT>(AudioFile);
            S->AudioFile = AudioFile;
            S->LoadType = LoadType;
            Shaders.push_back(std::move(S));
            // The pointer stays good when Shaders grows: the vector then moves the unique_ptr, not
            // the shader it owns.
            return Shaders.back().get();
        }

        std::size_t NumStatic() const { return SS.GetPool().GetNumStaticBuffers(); }
        std::size_t NumStreaming() const { return SS.GetPool().GetNumStreamingBuffers(); }

        // Members are destroyed in reverse order, so SS goes first, while the shaders, the file
        // manager and the directory still exist.
        zn::TempDirT Dir;
        zn::FileSys::FileManImplT FileMan;
        std::vector<std::unique_ptr<SoundShaderT>> Shaders;
        SoundSysImplT SS;
    };
}

TEST_F(SoundSysFmodClassicTest, LoadTypesChooseTheBuffer)
{
    // A wav file of more than 50000 bytes under a name that is no ".wav", and a small one.
    const SoundShaderT* Big = Shader("big.snd", 0.7);
    const SoundShaderT* Small = Shader("small.snd", 0.1);
    // Guards the premise of the cases below: with a smaller file, the automatic choice would no
    // longer be tested for large ones.
    ASSERT_GT(std::filesystem::file_size(Big->AudioFile), 50000u);

    // The previous case has deleted its sound, so each case starts with an empty pool and Static
    // and Streaming are absolute counts. Big and Small serve with several load types, which shows
    // that the type given decides and the size matters for the automatic one.
    const struct { const char* Name; const SoundShaderT* Shader; std::size_t Static, Streaming; const char* Printed; } Cases[] = {
        { "automatic .wav is static whatever its size", Shader("big.wav", 0.7), 1, 0, "" },
        { "automatic large file is streamed", Big, 0, 1, "" },
        { "automatic small file is static", Small, 1, 0, "" },
        { "automatic missing file is a static sample that fails", ShaderFor(Dir / "missing.ogg", SoundShaderT::AUTOMATIC), 1, 0,
          "FMOD3: Error creating sample from '" },
        { "static", ShaderFor(Big->AudioFile, SoundShaderT::STATIC), 1, 0, "" },
        { "stream", ShaderFor(Small->AudioFile, SoundShaderT::STREAM), 0, 1, "" },
        { "compressed is taken as automatic", ShaderFor(Big->AudioFile, SoundShaderT::COMPRESSED), 0, 1,
          "OpenAL: COMPRESSED creation is not yet supported, switching to AUTO\n" },
        { "missing stream", ShaderFor(Dir / "missing.ogg", SoundShaderT::STREAM), 0, 1, "FMOD3: Error creating stream from '" },
    };
    for (const auto& Case : Cases)
    {
        // The buffer is loaded within CreateSound2D, so the message of a failed load is printed
        // there and not at the first Play.
        testing::internal::CaptureStdout();
        SoundI* Sound = SS.CreateSound2D(Case.Shader);
        const std::string Printed = testing::internal::GetCapturedStdout();
        // A file that can't be loaded still yields a sound, and its buffer counts in the pool like
        // any other.
        ASSERT_NE(Sound, nullptr) << Case.Name;
        EXPECT_EQ(NumStatic(), Case.Static) << Case.Name;
        EXPECT_EQ(NumStreaming(), Case.Streaming) << Case.Name;
        // Compares just the beginning, because the messages about missing files go on with a path
        // in the temporary directory. With an empty Printed the comparison holds whatever was
        // printed.
        EXPECT_EQ(Printed.substr(0, std::strlen(Case.Printed)), Case.Printed) << Case.Name;
        SS.DeleteSound(Sound);
        EXPECT_EQ(NumStatic() + NumStreaming(), 0u) << Case.Name << ": the last user gives the buffer back";
    }

    EXPECT_EQ(SS.CreateSound2D(ShaderFor(Small->AudioFile, 7)), nullptr) << "an unknown load type";
}

TEST_F(SoundSysFmodClassicTest, SoundsOfOneFileShareItsBuffer)
{
    const SoundShaderT* S = Shader("tone.wav", 0.2);
    SoundI* A = SS.CreateSound3D(S);
    SoundI* B = SS.CreateSound3D(S);
    EXPECT_EQ(NumStatic(), 1u) << "two 3D sounds share one sample";
    SoundI* C = SS.CreateSound2D(S);
    EXPECT_EQ(NumStatic(), 2u) << "a 2D sound gets its own";
    SoundI* D = SS.CreateSound2D(ShaderFor(S->AudioFile, SoundShaderT::STREAM));
    EXPECT_EQ(NumStreaming(), 0u) << "a stream of a file that is static already uses that buffer";

    // A buffer lives as long as its last user: B still holds the 3D one after A has gone, and the
    // 2D one is shared by C and D.
    SS.DeleteSound(A);
    EXPECT_EQ(NumStatic(), 2u);
    SS.DeleteSound(B);
    EXPECT_EQ(NumStatic(), 1u);
    SS.DeleteSound(C);
    SS.DeleteSound(D);
    EXPECT_EQ(NumStatic(), 0u);
    SS.DeleteSound(nullptr);
}

TEST_F(SoundSysFmodClassicTest, PlaysPausesAndStopsAndIsHeard)
{
    SoundI* Sound = SS.CreateSound2D(Shader("tone.wav", 1.0));
    Sound->Stop();   // never played: nothing happens
    EXPECT_FALSE(Sound->IsPlaying());
    // Without an earlier Play there is no channel to resume, which Resume reports as false.
    EXPECT_FALSE(Sound->Resume());

    ASSERT_TRUE(Sound->Play());
    EXPECT_TRUE(Sound->IsPlaying());
    const double Half = SettledLevel();   // the shader's inner volume is 0.5
    EXPECT_GT(Half, 0.05);

    Sound->SetInnerVolume(1.0f);
    SS.Update();
    // Volumes reach the channel as whole numbers up to 255: 0.5 * 255 = 127.5 is cut to 127 and
    // 1.0 gives 255, so the expected ratio is 255 / 127, about 2.008, rather than 2.
    EXPECT_NEAR(SettledLevel() / Half, 255.0 / 127.0, 0.1) << "properties reach the channel on Update";
    Sound->ResetProperties();
    // The getter answers with the shader's value right after the reset, without an Update in
    // between.
    EXPECT_EQ(Sound->GetInnerVolume(), 0.5f);

    Sound->Pause();
    EXPECT_LT(SettledLevel(), SILENT);
    EXPECT_TRUE(Sound->Resume());
    EXPECT_GT(SettledLevel(), 0.05);

    Sound->Stop();
    EXPECT_FALSE(Sound->IsPlaying());
    EXPECT_LT(SettledLevel(), SILENT);

    // Played to its end, it is no longer playing.
    ASSERT_TRUE(SS.PlaySound(Sound));
    // The tone lasts 1.0 s and starts from the beginning after Stop, so 1.1 s of rendering runs
    // past its end.
    Render(1.1);
    EXPECT_FALSE(Sound->IsPlaying());
    SS.DeleteSound(Sound);

    // Sounds without audio never play.
    SoundI* Silent = SS.CreateSound2D(nullptr);
    // The capture keeps the expected load error out of the test's own output.
    testing::internal::CaptureStdout();
    SoundI* Missing = SS.CreateSound3D(ShaderFor(Dir / "missing.wav", SoundShaderT::AUTOMATIC));
    testing::internal::GetCapturedStdout();
    for (SoundI* S : { Silent, Missing })
    {
        EXPECT_FALSE(S->Play());
        EXPECT_FALSE(S->IsPlaying());
        SS.DeleteSound(S);
    }
}

TEST_F(SoundSysFmodClassicTest, MasterVolume)
{
    // The volume is limited to 0..1 and kept in steps of 1/255, so 0.5 reads back as 127/255,
    // about 0.498. NaN counts as 0.
    const struct { float Set; float Get; } Cases[] = {
        { 1.5f, 1.0f }, { 1.0f, 1.0f }, { 0.5f, 127.0f / 255.0f }, { -1.0f, 0.0f }, { std::nanf(""), 0.0f },
    };
    for (const auto& Case : Cases)
    {
        SS.SetMasterVolume(Case.Set);
        EXPECT_FLOAT_EQ(SS.GetMasterVolume(), Case.Get) << Case.Set;
    }

    // The last case has left the master volume at 0, which is why this sound plays but is not
    // heard at first.
    SoundI* Sound = SS.CreateSound2D(Shader("tone.wav", 1.0));
    ASSERT_TRUE(Sound->Play());
    EXPECT_LT(SettledLevel(), SILENT);
    // The sound already playing gets louder without a call of Update.
    SS.SetMasterVolume(1.0f);
    EXPECT_GT(SettledLevel(), 0.05);
    SS.DeleteSound(Sound);
}

TEST_F(SoundSysFmodClassicTest, VolumesAndPrioritiesBelowZeroAreTheLowest)
{
    // Three seconds, so that the tone outlasts the measurements in the loop below.
    SoundI* Sound = SS.CreateSound2D(Shader("tone.wav", 3.0));
    ASSERT_TRUE(Sound->Play());
    // Converting NaN or -1e30 to an integer is undefined in C++, so such volumes have to be caught
    // before they become a channel volume. These cases cover that, and that a volume above 1 does
    // not wrap round to silence.
    const struct { float Volume; bool Heard; } Volumes[] = {
        { -0.1f, false }, { std::nanf(""), false }, { -1e30f, false }, { 1.5f, true }, { 0.5f, true },
    };
    for (const auto& Case : Volumes)
    {
        Sound->SetInnerVolume(Case.Volume);
        SS.Update();
        if (Case.Heard) EXPECT_GT(SettledLevel(), 0.05) << Case.Volume;
        else EXPECT_LT(SettledLevel(), SILENT) << Case.Volume;
    }
    SS.DeleteSound(Sound);

    // Every channel busy at priority 10: a negative priority wins none, one above 255 is 255.
    const SoundShaderT* BusyShader = Shader("busy.wav", 3.0);
    std::vector<SoundI*> Busy;
    // The 32 sounds share one sample, yet each Play takes a channel of its own.
    for (int i = 0; i < 32; i++)
    {
        Busy.push_back(SS.CreateSound2D(BusyShader));
        Busy.back()->SetPriority(10);
        ASSERT_TRUE(Busy.back()->Play()) << i;
    }
    SoundI* Extra = SS.CreateSound2D(BusyShader);
    // PlayPaused clamps the priority to 0..255: -5 becomes 0 and loses to the channels at 10, as 0
    // itself does, while 1000 becomes 255 and takes a channel from one of them.
    const struct { int Priority; bool Plays; } Priorities[] = { { -5, false }, { 0, false }, { 1000, true } };
    for (const auto& Case : Priorities)
    {
        Extra->SetPriority(Case.Priority);
        EXPECT_EQ(Extra->Play(), Case.Plays) << Case.Priority;
    }
    SS.DeleteSound(Extra);
    for (SoundI* S : Busy) SS.DeleteSound(S);
}

TEST_F(SoundSysFmodClassicTest, NoMinimumDistanceFadesFromTheSource)
{
    // The shader's minimum distance is 0 (its default).
    SoundI* Sound = SS.CreateSound3D(Shader("tone.wav", 3.0));
    ASSERT_EQ(Sound->GetMinDistance(), 0.0f);
    Sound->SetInnerVolume(1.0f);
    SS.UpdateListener(Vector3T<double>(0, 0, 0), Vector3T<double>(0, 0, 0), Vector3T<float>(0, 1, 0), Vector3T<float>(0, 0, 1));

    Sound->SetPosition(Vector3T<double>(0, 10000000, 0));   // ten kilometres ahead
    // No Update has run since SetPosition, so Play itself has to hand the position to the new
    // channel.
    ASSERT_TRUE(Sound->Play());
    EXPECT_LT(SettledLevel(), SILENT);
    // A negative minimum distance has to act like 0. The level falls as minimum distance /
    // distance, so with 0 nothing is left at 1000 units or at any other distance from the source.
    Sound->SetMinDistance(-5.0f);
    Sound->SetPosition(Vector3T<double>(0, 1000, 0));
    SS.Update();
    EXPECT_LT(SettledLevel(), SILENT) << "a metre away";

    Sound->SetPosition(Vector3T<double>(0, 0, 0));
    SS.Update();
    // At distance 0 there is nothing to fade, so the sound is heard although its minimum distance
    // is 0.
    EXPECT_GT(SettledLevel(), 0.05) << "at the listener";
    SS.DeleteSound(Sound);
}

TEST_F(SoundSysFmodClassicTest, PositionsAndDistancesInEngineUnits)
{
    SoundI* Sound = SS.CreateSound3D(Shader("tone.wav", 3.0));
    ASSERT_TRUE(Sound->Is3D());
    Sound->SetMinDistance(1000.0f);   // one metre
    Sound->SetMaxDistance(100000.0f);

    // The listener looks along +y with z up: +x is to the right.
    SS.UpdateListener(Vector3T<double>(0, 0, 0), Vector3T<double>(0, 0, 0), Vector3T<float>(0, 1, 0), Vector3T<float>(0, 0, 1));
    Sound->SetPosition(Vector3T<double>(2000, 0, 0));
    ASSERT_TRUE(Sound->Play());
    // This first part is thrown away, so that the measurement holds nothing of the start or of an
    // earlier position.
    Render(0.05);
    std::vector<int16_t> Heard = Render(0.2);
    // Channel 1 is the right one and channel 0 the left one.
    EXPECT_GT(Rms(Heard, 1), 2.0 * Rms(Heard, 0)) << "on the right";

    Sound->SetPosition(Vector3T<double>(0, 0, 2000));
    SS.Update();
    Render(0.05);
    Heard = Render(0.2);
    EXPECT_NEAR(Rms(Heard, 0) / Rms(Heard, 1), 1.0, 0.1) << "above is in the middle";

    // In front at the minimum distance and at four times that: a quarter of the level.
    Sound->SetPosition(Vector3T<double>(0, 1000, 0));
    SS.Update();
    const double Near = SettledLevel();
    Sound->SetPosition(Vector3T<double>(0, 4000, 0));
    SS.Update();
    // The level goes with minimum distance / distance: 1000 / 4000 = 0.25.
    EXPECT_NEAR(SettledLevel() / Near, 0.25, 0.03);

    // The listener moves along: the sound is near again.
    SS.UpdateListener(Vector3T<double>(0, 3000, 0), Vector3T<double>(0, 0, 0), Vector3T<float>(0, 1, 0), Vector3T<float>(0, 0, 1));
    // The listener at 3000 and the sound at 4000 are 1000 apart again, which gives the level of
    // Near. UpdateListener takes effect without an Update after it.
    EXPECT_NEAR(SettledLevel() / Near, 1.0, 0.05);
    SS.DeleteSound(Sound);
}

TEST_F(SoundSysFmodClassicTest, StreamedSoundsPlayOnAndStartAgainAfterStop)
{
    SoundI* Sound = SS.CreateSound2D(Shader("music.snd", 2.0, SoundShaderT::STREAM));
    ASSERT_EQ(NumStreaming(), 1u);
    ASSERT_TRUE(Sound->Play());
    Render(0.5);
    Sound->Stop();
    EXPECT_FALSE(Sound->IsPlaying());

    // From the start again: still playing after more than what was left.
    ASSERT_TRUE(Sound->Play());
    // Had the stream gone on from where it was stopped, 2.0 - 0.5 = 1.5 s would be left and it
    // would be over by now. Started again it has 2.0 s, so it still plays after 1.8 s.
    const std::vector<int16_t> Heard = Render(1.8);
    EXPECT_GT(Level(Heard), 0.05);
    EXPECT_TRUE(Sound->IsPlaying());
    // 1.8 + 0.4 = 2.2 s is more than the 2.0 s of the file, so the stream has come to its end.
    Render(0.4);
    EXPECT_FALSE(Sound->IsPlaying());
    SS.DeleteSound(Sound);
}

TEST_F(SoundSysFmodClassicTest, SoundsOutliveReleaseSilently)
{
    SoundI* Playing = SS.CreateSound3D(Shader("tone.wav", 1.0));
    SoundI* Other = SS.CreateSound2D(Shader("other.snd", 1.0, SoundShaderT::STREAM));
    ASSERT_TRUE(Playing->Play());
    SS.Release();
    EXPECT_TRUE(SS.Initialize()) << "initialised again";

    // Release takes the audio away from sounds the caller still holds, and a second Initialize
    // doesn't give it back. They remain valid objects that just don't play.
    EXPECT_FALSE(Playing->Play());
    EXPECT_FALSE(Playing->IsPlaying());
    // Sounds from before the Release are still given back with DeleteSound, and doing so must not
    // upset the pool's counts.
    SS.DeleteSound(Playing);
    SS.DeleteSound(Other);
    EXPECT_EQ(NumStatic() + NumStreaming(), 0u);

    // A sound deleted while it plays leaves its channel playing, and Update leaves it alone.
    SoundI* Gone = SS.CreateSound2D(Shader("gone.wav", 1.0));
    ASSERT_TRUE(Gone->Play());
    SS.DeleteSound(Gone);
    SS.Update();
}

// Every sound that the game ships a shader for is there and is heard.
TEST_F(SoundSysFmodClassicTest, TheShippedGamesSoundsPlay)
{
    const std::string GameDir = std::string(ZN_SOURCE_DIR) + "/Zenthra/Games/Fraymark/";
    SoundShaderManagerImplT Manager;
    // GameDir is passed as the mod directory too, which goes in front of the audio file names.
    // That makes them full paths, as the file manager of this fixture needs.
    const ArrayT<SoundShaderT*> GameShaders = Manager.RegisterSoundShaderScriptsInDir(GameDir + "SoundShader", GameDir);
    // Without this check an empty list would skip the loop and the test would pass without playing
    // a sound.
    ASSERT_GT(GameShaders.Size(), 0u);

    for (unsigned long i = 0; i < GameShaders.Size(); i++)
    {
        SoundI* Sound = SS.CreateSound2D(GameShaders[i]);
        ASSERT_NE(Sound, nullptr) << GameShaders[i]->Name;
        EXPECT_TRUE(Sound->Play()) << GameShaders[i]->AudioFile;
        EXPECT_GT(SettledLevel(0.5), 0.01) << GameShaders[i]->AudioFile;
        SS.DeleteSound(Sound);
    }
}
