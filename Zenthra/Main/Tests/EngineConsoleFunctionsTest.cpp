// The engine's console functions, called through the interpreter as scripts call them, with the
// silent sound system module, the recording renderer and a material manager of the test.
#include "Main/EngineConsoleFunctions.hpp"

#include "Console/Tests/InterpreterFixture.hpp"
#include "Core/Platform/Module.hpp"
#include "Core/Testing/TempDir.hpp"
#include "Core/Util/ScopedOverride.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"
#include "SoundSystem/SoundShaderManagerImpl.hpp"
#include "SoundSystem/SoundSys.hpp"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace
{
    // Runs Command and returns what the interpreter printed, i.e. the error text of a failed call.
    class EngineConsoleFunctionsTest : public InterpreterTest
    {
    protected:
        std::string RunAndTakeOutput(const std::string& Command)
        {
            TakeOutput();
            Run(Command);
            return TakeOutput();
        }

        // Binds the silent sound system module as the run's sound system.
        void BindSilentSoundSystem()
        {
            Module = zn::LoadModule(std::string(ZN_RUN_ROOT) + "/Libs/build/linux/gcc/release/SoundSystem/SoundSysVoid.so");
            ASSERT_NE(Module, nullptr) << zn::GetLastModuleError();
            const auto GetSoundSys = zn::GetModuleFunction<GetSoundSysFuncT>(Module, "_GetSoundSys@8");
            ASSERT_NE(GetSoundSys, nullptr);
            SoundScope.emplace(SoundSystem, GetSoundSys(zn::Console, nullptr));
            ShaderScope.emplace(SoundShaderManager, &Shaders);
            ASSERT_TRUE(SoundSystem->Initialize());
        }

        void TearDown() override
        {
            ObjectsScope.reset();   // before the sound system and the renderer, as in a run
            if (SoundSystem) SoundSystem->Release();
            ShaderScope.reset();
            SoundScope.reset();
            zn::FreeModule(Module);
            InterpreterTest::TearDown();
        }

        zn::ModuleT*                                            Module = nullptr;
        SoundShaderManagerImplT                                 Shaders;
        std::optional<zn::ScopedOverrideT<SoundSysI*>>          SoundScope;
        std::optional<zn::ScopedOverrideT<SoundShaderManagerI*>> ShaderScope;
        std::optional<ConsoleFunctionObjectsScopeT>             ObjectsScope{ std::in_place };
    };
}

TEST_F(EngineConsoleFunctionsTest, OutsideARunEachFunctionSaysWhatIsMissing)
{
    for (const char* Call : { "MusicLoad('x')", "MusicPlay()", "MusicIsPlaying()", "MusicStop()", "MusicSetVolume(1)",
                              "GetMasterVolume()", "SetMasterVolume(0.5)" })
        EXPECT_NE(RunAndTakeOutput(Call).find("SoundSystem is not available."), std::string::npos) << Call;

    EXPECT_NE(RunAndTakeOutput("forceRM('x')").find("MatSys::Renderer is not available."), std::string::npos);
    const std::string Info = RunAndTakeOutput("glInfo()");
    EXPECT_NE(Info.find("OpenGL Window: 0 * 0, 0 bpp, windowed.\n"), std::string::npos) << Info;
    EXPECT_NE(Info.find("Renderer Info: [No renderer active.]\n"), std::string::npos) << Info;
}

// Xvfb has exactly one mode, the size of its screen.
TEST_F(EngineConsoleFunctionsTest, VideoModesOfTheDisplay)
{
    const std::string Modes = RunAndTakeOutput("VideoGetModes()");
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    EXPECT_NE(Modes.find("  0,    "), std::string::npos) << Modes;
    EXPECT_NE(Modes.find(" x "), std::string::npos) << Modes;
}

TEST_F(EngineConsoleFunctionsTest, MusicWithTheSilentSoundSystem)
{
    BindSilentSoundSystem();

    EXPECT_NE(RunAndTakeOutput("MusicPlay()").find("No sound shader loaded."), std::string::npos);
    EXPECT_NE(RunAndTakeOutput("MusicStop()").find("No sound shader loaded."), std::string::npos);
    EXPECT_NE(RunAndTakeOutput("MusicSetVolume(0.5)").find("No sound shader loaded."), std::string::npos);
    EXPECT_TRUE(Run("assert(MusicIsPlaying() == false)"));
    EXPECT_NE(RunAndTakeOutput("MusicLoad()").find("bad argument"), std::string::npos);

    // A name that is neither a shader nor a file gives a sound that never plays, so playing it
    // succeeds silently; loading again replaces it.
    EXPECT_TRUE(Run("MusicLoad('NoSuchMusic')"));
    EXPECT_TRUE(Run("MusicPlay(); MusicSetVolume(0.25); MusicStop()"));
    EXPECT_TRUE(Run("assert(MusicIsPlaying() == false)"));
    EXPECT_TRUE(Run("MusicLoad('OtherMusic'); MusicPlay()"));

    EXPECT_TRUE(Run("SetMasterVolume(0.5); assert(GetMasterVolume() == 0)"));   // the silent one has no volume
}

TEST_F(EngineConsoleFunctionsTest, ForcedMaterialIsLockedFreedAndReplaced)
{
    zn::TempDirT         Dir;
    MaterialManagerImplT Materials;
    Materials.RegisterMaterialScript(Dir.Write("Test.zmat", "Test/A\n{\n}\nTest/B\n{\n}\n"), "");
    MatSys::RecordingRendererT Recorder;
    const zn::ScopedOverrideT<MatSys::RendererI*> RendererScope(MatSys::Renderer, &Recorder);
    const zn::ScopedOverrideT<MaterialManagerI*>  MaterialsScope(MaterialManager, &Materials);

    // Without an argument the renderer is unlocked, also when nothing was forced before.
    MatSys::RenderMaterialT* const Other = Recorder.RegisterMaterial(Materials.GetMaterial("Test/B"));
    Recorder.LockCurrentMaterial(true);
    ASSERT_TRUE(Run("forceRM()"));
    Recorder.SetCurrentMaterial(Other);
    EXPECT_EQ(Recorder.GetCurrentMaterial(), Other);
    Recorder.SetCurrentMaterial(nullptr);
    Recorder.FreeMaterial(Other);

    ASSERT_TRUE(Run("forceRM('Test/A')"));
    MatSys::RenderMaterialT* const Forced = Recorder.GetCurrentMaterial();
    ASSERT_NE(Forced, nullptr);
    EXPECT_EQ(MatSys::RecordingRendererT::GetMaterial(Forced), Materials.GetMaterial("Test/A"));
    Recorder.SetCurrentMaterial(nullptr);   // locked: drawing code cannot change it
    EXPECT_EQ(Recorder.GetCurrentMaterial(), Forced);

    // A second material replaces the first, which is given back.
    ASSERT_TRUE(Run("forceRM('Test/B')"));
    EXPECT_EQ(MatSys::RecordingRendererT::GetMaterial(Recorder.GetCurrentMaterial()), Materials.GetMaterial("Test/B"));
    EXPECT_EQ(Recorder.GetLiveMaterialCount(), 1u);

    // An unknown name unforces the previous material before it fails, and leaves the renderer free.
    EXPECT_NE(RunAndTakeOutput("forceRM('NoSuchMaterial')").find("Unknown material \"NoSuchMaterial\"."), std::string::npos);
    EXPECT_EQ(Recorder.GetLiveMaterialCount(), 0u);
    EXPECT_EQ(Recorder.GetCurrentMaterial(), nullptr);

    // Without an argument normal drawing comes back.
    ASSERT_TRUE(Run("forceRM('Test/A'); forceRM()"));
    EXPECT_EQ(Recorder.GetLiveMaterialCount(), 0u);
    Recorder.SetCurrentMaterial(Forced);
    EXPECT_EQ(Recorder.GetCurrentMaterial(), Forced);   // unlocked
    Recorder.SetCurrentMaterial(nullptr);

    // A material that was replaced elsewhere is not freed, but reported; the end of the run
    // gives back one that is still forced.
    ASSERT_TRUE(Run("forceRM('Test/A')"));
    Recorder.LockCurrentMaterial(false);
    Recorder.SetCurrentMaterial(nullptr);
    EXPECT_NE(RunAndTakeOutput("forceRM()").find("The previously forced material has been unforced elsewhere!"), std::string::npos);
    EXPECT_EQ(Recorder.GetLiveMaterialCount(), 1u);
    ASSERT_TRUE(Run("forceRM('Test/B')"));
    ObjectsScope.reset();
    EXPECT_EQ(Recorder.GetLiveMaterialCount(), 1u);   // only the one given up above
    EXPECT_EQ(Recorder.GetCurrentMaterial(), nullptr);

    EXPECT_NE(RunAndTakeOutput("glInfo()").find("Renderer Info: Recording renderer (for tests)\n"), std::string::npos);
}
