// ZnBuildWorld GameDir MapFile WorldFile: writes the world of a map source file of box brushes, with
// the materials of the game's material scripts.

#include "World/Builder/BoxRoomBuilder.hpp"

#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int ArgC, char* ArgV[])
{
    if (ArgC != 4)
    {
        std::fprintf(stderr, "USAGE: ZnBuildWorld GameDir MapFile WorldFile\n");
        return 1;
    }
    const std::string GameDir = ArgV[1];

    MaterialManagerImplT Materials;
    MaterialManager = &Materials;
    if (Materials.RegisterMaterialScriptsInDir(GameDir + "/Materials", GameDir + "/").Size() == 0)
    {
        std::fprintf(stderr, "No materials found in \"%s/Materials\".\n", GameDir.c_str());
        return 1;
    }

    try
    {
        const ArrayT<MapSourceEntityT> Entities = zn::WorldBuilder::ReadMapSourceFile(ArgV[2]);

        // Written in full before the file is replaced, so that a failed build keeps the old one.
        std::ostringstream Bytes;
        zn::WorldBuilder::BuildBoxRoomWorld(Entities, Bytes);

        std::ofstream OutFile(ArgV[3], std::ios::binary | std::ios::trunc);
        OutFile << Bytes.str();
        if (!OutFile.flush())
        {
            std::fprintf(stderr, "Cannot write \"%s\".\n", ArgV[3]);
            return 1;
        }
    }
    catch (const zn::WorldBuilder::BuildErrorT& E)
    {
        std::fprintf(stderr, "%s\n", E.what());
        return 1;
    }
    return 0;
}
