// Feeds arbitrary bytes to the LightWave model loader as an object file. A model that loads is
// drawn in every pass, its box asked for and listed, so that every index the conversion into
// md5 meshes let through is used. Its warnings go to a console that keeps nothing.
#include "Console/Console.hpp"
#include "Console/SilentConsole.hpp"
#include "Core/Testing/FuzzScriptFile.hpp"
#include "Models/Fuzz/ExerciseModel.hpp"
#include "Models/ModelLwo.hpp"

#include <cstdint>
#include <memory>

namespace
{
    std::unique_ptr<zn::FuzzScriptFileT> File;
    zn::SilentConsoleT                   Silent;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    File = std::make_unique<zn::FuzzScriptFileT>("Fuzz.lwo");
    std::atexit([] { File.reset(); });
    zn::Console = &Silent;
    zn::DropStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (!File->Write(Data, Size)) return 0;

    zn::Models::LoadAndExercise<ModelLwoT>(File->Path());
    return 0;
}
