// Feeds arbitrary bytes to the sound shader manager as a script file, then looks up what it
// registered.
#include "SoundSystem/SoundShader.hpp"
#include "SoundSystem/SoundShaderManagerImpl.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
    const std::string& ScriptFileName()
    {
        static const std::string Name = "/tmp/zn_fuzz_soundshader_" + std::to_string(getpid()) + ".zaud";
        return Name;
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::atexit([] { std::remove(ScriptFileName().c_str()); });

    // The manager reports script errors on standard output; libFuzzer reports on standard error.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string& FileName = ScriptFileName();

    FILE* File = std::fopen(FileName.c_str(), "wb");
    if (!File) return 0;
    const bool Written = std::fwrite(Data, 1, Size, File) == Size;
    std::fclose(File);
    if (!Written) return 0;

    SoundShaderManagerImplT Manager;   // a fresh one, as a manager reads each file name only once
    const ArrayT<SoundShaderT*> New = Manager.RegisterSoundShaderScript(FileName, "Games/Fuzz/");

    for (unsigned long i = 0; i < New.Size(); i++)
    {
        const SoundShaderT* Shader = Manager.GetSoundShader(New[i]->Name);
        if (Shader != New[i] && !New[i]->Name.empty()) std::abort();   // every new shader is found by its name
    }
    return 0;
}
