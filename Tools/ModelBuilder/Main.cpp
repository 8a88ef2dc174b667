// ZnBuildModels GameDir: writes the player model "Trooper" of the game, GameDir/Models/Players/
// Trooper.mdl, and its skin, GameDir/Models/Players/Trooper/Trooper.png.

#include "Models/Builder/PlayerModelBuilder.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int ArgC, char* ArgV[])
{
    if (ArgC != 2)
    {
        std::fprintf(stderr, "USAGE: ZnBuildModels GameDir\n");
        return 1;
    }
    // The argument is joined as typed, so a relative GameDir is taken from the working directory.
    const std::string PlayersDir = std::string(ArgV[1]) + "/Models/Players";

    std::error_code Error;
    // Creates the missing parents too, among them the directory that the model file goes into.
    // Error is not examined; a directory that is missing shows up below as a failed write.
    std::filesystem::create_directories(PlayersDir + "/Trooper", Error);

    const std::string ModelFile = PlayersDir + "/Trooper.mdl";
    std::ofstream OutFile(ModelFile, std::ios::binary | std::ios::trunc);
    OutFile << zn::ModelBuilder::BuildTrooperModel();
    // Flushing forces buffered bytes out before the check. A failed open is caught here as well,
    // since it leaves the stream in a failed state.
    if (!OutFile.flush())
    {
        std::fprintf(stderr, "Cannot write \"%s\".\n", ModelFile.c_str());
        return 1;
    }

    const std::string SkinFile = PlayersDir + "/Trooper/Trooper.png";
    if (!zn::ModelBuilder::BuildTrooperSkin().SaveToDisk(SkinFile.c_str()))
    {
        std::fprintf(stderr, "Cannot write \"%s\".\n", SkinFile.c_str());
        return 1;
    }
    return 0;
}
