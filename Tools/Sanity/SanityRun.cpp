/*
 * Runs the tool from arguments to exit code: it installs a file manager and the given material
 * manager as the globals, registers the game's material scripts, loads the world and then runs
 * either the tests or a single switch. The materials are registered before the world is loaded,
 * and a game directory without them ends the run early. The globals are scoped overrides, so every
 * return path puts the previous ones back. Loading errors become an exit code here and do not
 * reach the caller.
 */
#include "SanityRun.hpp"

#include "Viewer.hpp"

#include "World/World.hpp"

#include "Core/Util/ScopedOverride.hpp"
#include "FileSys/DefaultMounts.hpp"
#include "FileSys/FileManImpl.hpp"
#include "FileSys/FileSystem.hpp"
#include "MaterialSystem/MaterialManager.hpp"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace zn::Sanity
{
    namespace
    {
        void PrintUsage()
        {
            std::printf("\nUSAGE:\n");
            std::printf("ZnSanity WorldName                    for normal operation\n");
            std::printf("ZnSanity WorldName -ListTexNames      list texture names  (OBSOLETE!!)\n");
            std::printf("ZnSanity WorldName -GetSkyName        print sky name      (OBSOLETE!!)\n");
            std::printf("ZnSanity WorldName -GetTerrainMaps    print terrain map names\n");
            std::printf("ZnSanity WorldName -ExportLightMaps   export lightmaps to BMP files\n");
            std::printf("ZnSanity WorldName -ExportPVS         export PVS (to stdout)\n");
            std::printf("ZnSanity WorldName -PrintMatCounts    print material usage counts\n");
            std::printf("ZnSanity WorldName -ViewWorld         simple OpenGL world viewer\n");
            std::printf("\nExit codes: 0 done (the tests found no faults), 1 wrong usage or unsupported switch,\n");
            std::printf("2 no materials found, 3 the world could not be loaded, 4 the tests found faults,\n");
            std::printf("5 a lightmap file could not be written or the viewer's window could not open.\n");
        }

        // The casts are needed because std::tolower is undefined for negative values, which a
        // plain char above 127 can have.
        bool EqualsNoCase(const std::string& A, const char* B)
        {
            const std::string Other = B;
            if (A.size() != Other.size()) return false;
            for (std::size_t i = 0; i < A.size(); i++)
                if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(Other[i]))) return false;
            return true;
        }

        // The directory of the world file, then "/..": the game directory. A bare file name lies in
        // the working directory, whose real path (links resolved, as ".." resolves them) leads up.
        std::string GetGameDir(const std::string& WorldFileName)
        {
            // "Game/Worlds/Room.zw" gives "Game/Worlds/..", which is Game. The path is left
            // unresolved, so the system follows any links in it when it is used.
            const std::string::size_type Slash = WorldFileName.find_last_of("/\\");
            if (Slash != std::string::npos) return WorldFileName.substr(0, Slash) + "/..";

            std::error_code Error;
            const std::filesystem::path Real = std::filesystem::weakly_canonical(std::filesystem::absolute(WorldFileName, Error), Error);
            // Removes the file name and then its directory: "Room.zw" in /Game/Worlds gives /Game.
            // If the real path cannot be found, ".." from the working directory has to do.
            return Error ? std::string("..") : Real.parent_path().parent_path().string();
        }

        // Which key was pressed does not matter. A reader that has no console returns at once, so
        // the tests then run through without a pause.
        void WaitForKey(ReadKeyFuncT ReadKey)
        {
            std::fflush(stdout);
            ReadKey();
        }

        // The summary and the three tests; the number of faults that tests 1 and 2 found.
        unsigned long RunAllTests(std::unique_ptr<WorldT>& World, ReadKeyFuncT ReadKey)
        {
            PrintMapSummary(*World, ReadKey);

            std::printf("\n\n--- Now, several sanity checks will be performed on this map.  ---\n");
            std::printf("--- Press any key after each test to begin with the next test. ---\n\n");
            WaitForKey(ReadKey);

            std::printf("\n1. Validity of face and portal polygons:\n");
            unsigned long Faults = CheckPolygons(*World);
            std::printf("Done. Press any key for the next test.\n\n");
            WaitForKey(ReadKey);

            std::printf("\n2. PVS integrity:\n");
            Faults += CheckPVS(*World);
            std::printf("Done. Press any key for the next test.\n\n");
            WaitForKey(ReadKey);

            std::printf("\n3. The 10 portals with the smallest area:\n");
            // Informative only: this list adds nothing to Faults and so does not affect the exit
            // code.
            ListSmallestPortals(*World);
            std::printf("Done. Press any key for the next test.\n\n");
            WaitForKey(ReadKey);

            // Frees the world before the last wait, which is why the owning pointer comes in by
            // reference. The caller's pointer is null from here on and must not be dereferenced.
            World.reset();
            std::printf("--- All tests are completed! Press any key to leave. ---\n");
            WaitForKey(ReadKey);
            return Faults;
        }

        // One switch on the loaded world; its exit code.
        ExitCodeE RunSwitch(const std::string& Switch, const WorldT& World, const std::string& WorldFileName)
        {
            // These switches are answered after the world has loaded, so with a damaged world the
            // run ends with the load error instead.
            if (EqualsNoCase(Switch, "-ListTexNames") || EqualsNoCase(Switch, "-GetSkyName") || EqualsNoCase(Switch, "-GetTerrainMaps"))
            {
                std::printf("NOT SUPPORTED!\n");
                return EXIT_USAGE;
            }
            if (EqualsNoCase(Switch, "-ExportLightMaps")) return ExportLightMaps(World, WorldFileName) ? EXIT_OK : EXIT_OUTPUT_FAILED;
            if (EqualsNoCase(Switch, "-ViewWorld"))       return ViewWorld(World) ? EXIT_OK : EXIT_OUTPUT_FAILED;
            if (EqualsNoCase(Switch, "-ExportPVS"))       ExportPVS(World);
            else if (EqualsNoCase(Switch, "-PrintMatCounts")) PrintMaterialCounts(World);
            else
            {
                // An unknown switch also gets here after loading, for the same reason.
                PrintUsage();
                return EXIT_USAGE;
            }
            return EXIT_OK;
        }
    }

    int RunSanity(int ArgC, const char* const ArgV[], MaterialManagerI& Materials, ReadKeyFuncT ReadKey)
    {
        if (ArgC != 2 && ArgC != 3)
        {
            PrintUsage();
            return EXIT_USAGE;
        }

        // Banner and progress text belong to the run without a switch; with one, they are kept out
        // of the output, which may be redirected to a file.
        const bool        Normal        = ArgC == 2;
        const std::string WorldFileName = FileSys::ToSlashes(ArgV[1]);   // a typed backslash separates as a slash does

        if (Normal) std::printf("\nZenthra Paranoia Tool, Version 02 (%s)\n\n", __DATE__);

        // Declared before its scope, so that on leaving, the global pointer is restored first and
        // the manager destroyed afterwards.
        FileSys::FileManImplT FileMan;
        const ScopedOverrideT<FileSys::FileManI*> FileManScope(FileSys::FileManager, &FileMan);
        FileSys::MountDefaultGameFiles(FileMan);

        // World is created further down, inside the try block, so it is destroyed while both
        // overrides are still in force.
        const ScopedOverrideT<MaterialManagerI*> MaterialsScope(MaterialManager, &Materials);

        const std::string GameDir = GetGameDir(WorldFileName);
        // An empty result means that no material was registered, whether the directory is missing
        // or holds no usable script.
        if (Materials.RegisterMaterialScriptsInDir(GameDir + "/Materials", GameDir + "/").Size() == 0)
        {
            std::printf("\nNo materials found in scripts in \"%s/Materials\".\n", GameDir.c_str());
            std::printf("No materials found.\n\n");
            PrintUsage();
            return EXIT_NO_MATERIALS;
        }

        try
        {
            if (Normal) std::printf("Loading world %s...\n\n", WorldFileName.c_str());
            std::unique_ptr<WorldT> World = std::make_unique<WorldT>(WorldFileName.c_str(), nullptr);

            if (Normal) return RunAllTests(World, ReadKey) == 0 ? EXIT_OK : EXIT_FAULTS_FOUND;
            return RunSwitch(ArgV[2], *World, WorldFileName);
        }
        catch (const WorldT::LoadErrorT& E)
        {
            std::printf("\nFATAL ERROR: %s\n", E.what());
            std::printf("Program aborted.\n\n");
            return EXIT_LOAD_ERROR;
        }
    }
}
