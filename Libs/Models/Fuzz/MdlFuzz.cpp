// Feeds arbitrary bytes to the studio model reader as the main file, which also stands for its
// texture file and its first sequence-group files. A model that loads is then drawn in every pass
// and every sequence, also with itself attached, listed, and its sequences advanced, so that every
// offset and index the reader let through is used.
#include "Core/Testing/FuzzScriptFile.hpp"
#include "Models/Fuzz/ExerciseModel.hpp"
#include "Models/ModelMdl.hpp"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace
{
    std::unique_ptr<zn::TempDirT> Dir;

    void WriteFile(const std::string& Name, const uint8_t* Data, size_t Size)
    {
        std::ofstream(Name, std::ios::binary).write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Dir = std::make_unique<zn::TempDirT>("zn_fuzz_mdl");
    std::atexit([] { Dir.reset(); });
    zn::DropStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    for (const char* Name : { "Fuzz.mdl", "FuzzT.mdl", "Fuzz01.mdl", "Fuzz02.mdl" }) WriteFile(*Dir / Name, Data, Size);

    zn::Models::LoadAndExercise<ModelMdlT>(*Dir / "Fuzz.mdl", true);
    return 0;
}
