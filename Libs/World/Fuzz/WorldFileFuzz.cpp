// Loads arbitrary bytes as a world file: every damage must end in the world's load error.

#include "World/World.hpp"

#include "Core/Testing/TempDir.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace
{
    // The materials of the seed worlds, and the file that each input is written to.
    struct SetupT
    {
        zn::TempDirT         Temp{ "zn_world_fuzz" };
        MaterialManagerImplT Materials;
        std::string          FileName = Temp / "World.zw";

        SetupT()
        {
            Materials.RegisterMaterialScript(ZN_SEED_DIR "/Materials/Test.zmat", "");
            MaterialManager = &Materials;
        }
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static SetupT Setup;

    {
        std::ofstream Out(Setup.FileName, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
    }

    try
    {
        const WorldT World(Setup.FileName.c_str(), nullptr);
    }
    catch (const WorldT::LoadErrorT&)
    {
    }
    return 0;
}
