// Feeds arbitrary bytes to the plant description parser as a description file, and grows a
// tree from what it parsed.
#include "Plants/PlantDescription.hpp"
#include "Plants/Tree.hpp"

#include "Core/Testing/FuzzScriptFile.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "MaterialSystem/Testing/ScriptMaterials.hpp"

#include <cstdint>

namespace
{
    const zn::FuzzScriptFileT& InputFile()
    {
        static const zn::FuzzScriptFileT File("Fuzz.zpl");
        return File;
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zn::DropStandardOutput();   // every problem is reported there

    zn::InstallScriptMaterials("Plants/Trees/AhornBark { }\nPlants/Birch/Leaf { }\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (!InputFile().Write(Data, Size)) return 0;

    TextParserT Parser(InputFile().Path().c_str(), "", true, '\0');
    const PlantDescriptionT Descr(Parser, "Fuzz.zpl");
    if (Descr.Size == 0 || Descr.BranchLevels.Size() == 0 || Descr.LeafMats.Size() != Descr.LeafRenderMats.Size()) __builtin_trap();

    const TreeT Tree(&Descr, Size);
    if (Tree.GlobalAbsCoordTable.Size() / 3 > TreeT::MaxVertices || Tree.Leaves.Size() > TreeT::MaxChildPositions) __builtin_trap();
    return 0;
}
