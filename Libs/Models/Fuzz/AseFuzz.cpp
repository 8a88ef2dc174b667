// Feeds arbitrary text to the ase reader as a model file. A model that loads is then drawn in
// every pass, its GUI plane and box asked for and listed, so that every index the reader let
// through is used. The materials it names exist, the GUI material among them.
#include "Core/Testing/FuzzScriptFile.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "Models/Fuzz/ExerciseModel.hpp"
#include "Models/ModelAse.hpp"

#include <cstdint>
#include <memory>

namespace
{
    std::unique_ptr<zn::FuzzScriptFileT> File;
    std::unique_ptr<MaterialManagerImplT> Materials;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    File      = std::make_unique<zn::FuzzScriptFileT>("Fuzz.ase");
    Materials = std::make_unique<MaterialManagerImplT>();
    std::atexit([] { MaterialManager = nullptr; Materials.reset(); File.reset(); });
    zn::DropStandardOutput();

    const zn::FuzzScriptFileT Script("Fuzz.zmat");
    const std::string Text = "Models/Wood { diffusemap a.png }\nModels/Glass { diffusemap a.png noShadows }\n"
                             "Textures/meta/EntityGUI { diffusemap a.png }\n";
    Script.Write(reinterpret_cast<const uint8_t*>(Text.data()), Text.size());
    Materials->RegisterMaterialScript(Script.Path(), "");
    MaterialManager = Materials.get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (!File->Write(Data, Size)) return 0;

    zn::Models::LoadAndExercise<ModelAseT>(File->Path());
    return 0;
}
