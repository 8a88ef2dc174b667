// The module as the engine loads it, playing to OpenAL's wave-file device, measured by sox.
#include "SoundSystem/SoundSysFmodClassic/Fsound/Testing/TestSounds.hpp"

#include "Core/Platform/Module.hpp"
#include "Core/Testing/TempDir.hpp"
#include "SoundSystem/Sound.hpp"
#include "SoundSystem/SoundShader.hpp"
#include "SoundSystem/SoundSys.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace
{
    // OpenAL reads its settings once per process: every test here plays to the wave-file device,
    // whose file lies in a folder that a test creates when it wants a device at all.
    class WaveDeviceT : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            std::ofstream(Dir / "alsoft.conf") << "[wave]\nfile = " << OutputFile() << "\n";
            setenv("ALSOFT_CONF", (Dir / "alsoft.conf").c_str(), 1);
            setenv("ALSOFT_DRIVERS", "wave", 1);
        }

        static std::string OutputFolder() { return Dir / "out"; }
        static std::string OutputFile() { return Dir / "out/out.wav"; }
        static zn::TempDirT Dir;
    };

    zn::TempDirT WaveDeviceT::Dir("zn_wavedev");
    [[maybe_unused]] ::testing::Environment* const WaveDevice = ::testing::AddGlobalTestEnvironment(new WaveDeviceT);

    // The module loaded and its sound system, unloaded again at the end.
    class SoundSysModuleTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Module = zn::LoadModule(std::string(ZN_LIBS_MODULE_DIR) + "/SoundSystem/SoundSysFmodClassic.so");
            ASSERT_NE(Module, nullptr) << zn::GetLastModuleError();
            const auto GetSoundSys = zn::GetModuleFunction<GetSoundSysFuncT>(Module, "_GetSoundSys@8");
            ASSERT_NE(GetSoundSys, nullptr);
            SS = GetSoundSys(nullptr, nullptr);
            ASSERT_NE(SS, nullptr);
            EXPECT_EQ(GetSoundSys(nullptr, nullptr), SS);
        }

        void TearDown() override
        {
            zn::FreeModule(Module);
            std::filesystem::remove_all(WaveDeviceT::OutputFolder());
        }

        zn::ModuleT* Module = nullptr;
        SoundSysI* SS = nullptr;
    };

    // What "sox FILE -n EFFECTS stat" says of FILE under Name (e.g. "RMS     amplitude"), or -1.
    double SoxStat(const std::string& File, const std::string& Effects, const std::string& Name)
    {
        const std::string Command = "sox '" + File + "' -n " + Effects + " stat 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> Pipe(popen(Command.c_str(), "r"), pclose);
        if (!Pipe) return -1.0;

        char Line[256];
        while (std::fgets(Line, sizeof(Line), Pipe.get()))
        {
            const std::string L = Line;
            if (L.compare(0, Name.size(), Name) == 0 && L.size() > Name.size() && L[Name.size()] == ':')
                return std::strtod(L.c_str() + Name.size() + 1, nullptr);
        }
        return -1.0;
    }
}

TEST_F(SoundSysModuleTest, WithoutADeviceInitializeFailsAndTheModuleUnloads)
{
    EXPECT_TRUE(SS->IsSupported());
    EXPECT_EQ(SS->GetPreferenceNr(), 1000);
    EXPECT_FALSE(SS->Initialize());
    EXPECT_FALSE(SS->Initialize()) << "and again";
}

TEST_F(SoundSysModuleTest, WhatIsPlayedReachesTheDevice)
{
    std::filesystem::create_directory(WaveDeviceT::OutputFolder());
    const std::string Tone = WaveDeviceT::Dir / "tone.wav";
    ASSERT_TRUE(zn::Fsound::Testing::WriteTone(Tone, zn::Fsound::Testing::AudioFormatE::WAV, 0.3, 440.0, 1, 0.8));

    ASSERT_TRUE(SS->Initialize());
    SoundShaderT Shader("Test/Tone");
    Shader.AudioFile = Tone;
    Shader.InnerVolume = 1.0f;
    SoundI* Sound = SS->CreateSound2D(&Shader);
    ASSERT_NE(Sound, nullptr);
    ASSERT_TRUE(Sound->Play());

    // The device plays in real time: a moment until the tone has been played.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (Sound->IsPlaying() && std::chrono::steady_clock::now() < Deadline)
    {
        SS->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(Sound->IsPlaying());
    SS->DeleteSound(Sound);
    SS->Release();   // closes the device, which completes the file

    const std::string Out = WaveDeviceT::OutputFile();
    EXPECT_GT(SoxStat(Out, "", "Length (seconds)"), 0.25);

    // The tone in the left channel, without the silence before it (the device's latency).
    const std::string ToneOnly = "remix 1 silence 1 0.001 1% trim 0 0.2";
    EXPECT_GT(SoxStat(Out, ToneOnly, "RMS     amplitude"), 0.2);
    EXPECT_NEAR(SoxStat(Out, ToneOnly, "Rough   frequency"), 440.0, 20.0);
}
