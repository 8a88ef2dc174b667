// Feeds arbitrary bytes to the material manager as a script file, then walks what it registered.
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include "Core/Testing/FuzzScriptFile.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zn::DropStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const zn::FuzzScriptFileT Script("script.zmat");
    if (!Script.Write(Data, Size)) return 0;

    MaterialManagerImplT Manager;   // a fresh one, as a manager reads each file name only once
    const ArrayT<MaterialT*> New = Manager.RegisterMaterialScript(Script.Path(), "Games/Fuzz/");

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
