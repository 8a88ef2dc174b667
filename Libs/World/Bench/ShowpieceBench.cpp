// The demo world Showpiece: how long the world builder takes to build it from its map source
// (beside only reading that source) and how long the engine takes to load it (beside reading its
// bytes); main prints its size on disk and the memory that one loaded copy takes.
#include "Core/Bench/RatioReporter.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "FileSys/DefaultMounts.hpp"
#include "FileSys/FileManImpl.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "SceneGraph/BspTreeNode.hpp"
#include "World/Builder/BoxRoomBuilder.hpp"
#include "World/World.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
    const std::string MapFile   = "Games/Fraymark/Worlds/Showpiece.zmap";
    const std::string WorldFile = "Games/Fraymark/Worlds/Showpiece.zw";

    // The resident memory of the process in KiB, from /proc (0 where it cannot be read).
    long ResidentKiB()
    {
        std::ifstream Status("/proc/self/status");
        std::string   Line;
        while (std::getline(Status, Line))
            if (Line.rfind("VmRSS:", 0) == 0) return std::stol(Line.substr(6));
        return 0;
    }

    void Build(benchmark::State& State)
    {
        for (auto _ : State)
        {
            std::ostringstream Out;
            zn::WorldBuilder::BuildBoxRoomWorld(zn::WorldBuilder::ReadMapSourceFile(MapFile), Out);
            benchmark::DoNotOptimize(Out.str().size());
        }
    }

    void ReadMap(benchmark::State& State)
    {
        for (auto _ : State) benchmark::DoNotOptimize(zn::WorldBuilder::ReadMapSourceFile(MapFile).Size());
    }

    void Load(benchmark::State& State)
    {
        for (auto _ : State)
        {
            auto World = std::make_unique<WorldT>(WorldFile.c_str(), nullptr);
            benchmark::DoNotOptimize(World->BspTree);
            State.PauseTiming();
            World.reset();
            State.ResumeTiming();
        }
    }

    void ReadBytes(benchmark::State& State)
    {
        for (auto _ : State)
        {
            std::ifstream In(WorldFile, std::ios::binary);
            std::string   Bytes(std::filesystem::file_size(WorldFile), '\0');
            In.read(Bytes.data(), std::streamsize(Bytes.size()));
            benchmark::DoNotOptimize(Bytes.data());
        }
    }
}

BENCHMARK(Build)->Name("ShowpieceBuild/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadMap)->Name("ShowpieceBuild/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Name("ShowpieceLoad/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBytes)->Name("ShowpieceLoad/reference")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The world names its models and plants from the game's run directory, mounted as the engine does.
    std::filesystem::current_path(std::string(ZN_SOURCE_DIR) + "/Zenthra");
    zn::FileSys::FileManImplT                          FileMan;
    const zn::ScopedOverrideT<zn::FileSys::FileManI*> Files(zn::FileSys::FileManager, &FileMan);
    zn::FileSys::MountDefaultGameFiles(FileMan);
    MaterialManagerImplT                         Materials;
    const zn::ScopedOverrideT<MaterialManagerI*> Global(MaterialManager, &Materials);
    Materials.RegisterMaterialScriptsInDir("Games/Fraymark/Materials", "Games/Fraymark/");

    // A first load brings in the models; the second one's growth is the world's own memory.
    { const WorldT Warm(WorldFile.c_str(), nullptr); }
    const long Before = ResidentKiB();
    {
        const WorldT World(WorldFile.c_str(), nullptr);
        std::printf("Showpiece: %ju bytes on disk, %lu faces, %lu leaves, %lu lightmap sheets, %ld KiB of memory loaded\n",
                    uintmax_t(std::filesystem::file_size(WorldFile)), World.BspTree->FaceChildren.Size(),
                    World.BspTree->Leaves.Size(), World.LightMapMan.Bitmaps.Size(), ResidentKiB() - Before);
    }
    return zn::Bench::RunAll(argc, argv);
}
