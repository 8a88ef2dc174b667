// A sound system module for the loader tests. Its name, preference and failures are compile
// definitions; it says on the console it was handed that it was bound, and plays nothing.
#include "Console/Console.hpp"
#include "SoundSystem/SoundSys.hpp"

namespace
{
    zn::ConsoleI* TheConsole = nullptr;

    class TestSoundSysT final : public SoundSysI
    {
    public:
        bool Initialize() override
        {
            if (TheConsole) TheConsole->Print(ZN_TEST_NAME " initialised\n");
            return ZN_TEST_INITIALIZES;
        }

        void Release() override {}
        bool IsSupported() const override { return ZN_TEST_SUPPORTED; }
        int  GetPreferenceNr() const override { return ZN_TEST_PREFERENCE; }

        SoundI* CreateSound2D(const SoundShaderT*) override { return nullptr; }
        SoundI* CreateSound3D(const SoundShaderT*) override { return nullptr; }
        void    DeleteSound(SoundI*) override {}
        bool    PlaySound(const SoundI*) override { return false; }
        void    SetMasterVolume(float) override {}
        float   GetMasterVolume() const override { return 0.0f; }
        void    UpdateListener(const Vector3T<double>&, const Vector3T<double>&,
                               const Vector3T<float>&, const Vector3T<float>&) override {}
        void    Update() override {}
    };
}

extern "C" [[gnu::visibility("default")]] SoundSysI* GetSoundSys(zn::ConsoleI* Console, zn::FileSys::FileManI* FileMan)
{
    TheConsole = Console;
    if (Console) Console->Print(std::string(ZN_TEST_NAME) + (FileMan ? " bound with files\n" : " bound\n"));

    static TestSoundSysT SoundSys;
    return ZN_TEST_RETURNS_NULL ? nullptr : &SoundSys;
}
