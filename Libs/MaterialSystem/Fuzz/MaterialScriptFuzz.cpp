// Feeds arbitrary bytes to the material manager as a script file, then walks what it registered.
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
    const std::string& ScriptFileName()
    {
        static const std::string Name = "/tmp/zn_fuzz_material_" + std::to_string(getpid()) + ".zmat";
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

    MaterialManagerImplT Manager;   // a fresh one, as a manager reads each file name only once
    const ArrayT<MaterialT*> New = Manager.RegisterMaterialScript(FileName, "Games/Fuzz/");

    for (unsigned long i = 0; i < New.Size(); i++)
    {
        const MaterialT Copy(*New[i]);
        for (const MapCompositionT* m : { &Copy.DiffuseMap, &Copy.NormalMap, &Copy.CubeMap, &Copy.EditorImage })
            m->GetString();
        for (unsigned long j = 0; j < Copy.ShaderParamMapCs.Size(); j++)
            Copy.ShaderParamMapCs[j].GetString();
        Manager.GetMaterial(Copy.Name);
    }
    return 0;
}
