// Feeds arbitrary bytes to the md5 reader: the text before the first "%" is the md5mesh file,
// the rest one md5anim file. A model that loads is then posed and drawn in every pass and each
// of its sequences advanced, so that every index the reader let through is used.
#include "Core/Testing/TempDir.hpp"
#include "Models/Fuzz/ExerciseModel.hpp"
#include "Models/ModelMd5.hpp"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace
{
    std::unique_ptr<zn::TempDirT> Dir;

    void WriteFile(const std::string& Name, std::string_view Text)
    {
        std::ofstream(Name, std::ios::binary).write(Text.data(), std::streamsize(Text.size()));
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Dir = std::make_unique<zn::TempDirT>("zn_fuzz_md5");
    std::atexit([] { Dir.reset(); });

    // The reader reports on standard output; libFuzzer reports on standard error.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string_view Input(reinterpret_cast<const char*>(Data), Size);
    const std::size_t      Split = Input.find('%');

    WriteFile(*Dir / "Fuzz.md5mesh", Input.substr(0, Split));
    WriteFile(*Dir / "Fuzz.md5anim", Split == std::string_view::npos ? std::string_view() : Input.substr(Split + 1));
    WriteFile(*Dir / "Fuzz.md5", "Fuzz.md5mesh Fuzz.md5anim");

    zn::Models::LoadAndExercise<ModelMd5T>(*Dir / "Fuzz.md5");
    return 0;
}
