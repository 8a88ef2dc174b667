// Feeds arbitrary bytes to the sound shader manager as a script file, then looks up what it
// registered.
#include "SoundSystem/SoundShader.hpp"
#include "SoundSystem/SoundShaderManagerImpl.hpp"

#include "Core/Testing/FuzzScriptFile.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zn::DropStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const zn::FuzzScriptFileT Script("script.zaud");
    if (!Script.Write(Data, Size)) return 0;

    SoundShaderManagerImplT Manager;   // a fresh one, as a manager reads each file name only once
    const ArrayT<SoundShaderT*> New = Manager.RegisterSoundShaderScript(Script.Path(), "Games/Fuzz/");

    for (unsigned long i = 0; i < New.Size(); i++)
    {
        const SoundShaderT* Shader = Manager.GetSoundShader(New[i]->Name);
        if (Shader != New[i] && !New[i]->Name.empty()) std::abort();   // every new shader is found by its name
    }
    return 0;
}
