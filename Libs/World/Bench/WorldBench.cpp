// Speed of loading a large world file (100 000 lightmapped faces and a collision model of 8000
// crates), beside reading the file's bytes and beside the same load from the bytes in memory.
#include "Core/Bench/RatioReporter.hpp"
#include "Core/Testing/TempDir.hpp"
#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/FaceNode.hpp"
#include "World/Builder/BoxRoomBuilder.hpp"
#include "World/Builder/WorldFileWriter.hpp"
#include "World/World.hpp"
#include "World/WorldFile.hpp"
#include "../../SceneGraph/Tests/SceneGraphTestSupport.hpp"
#include "../Tests/WorldTestSupport.hpp"

#include <fstream>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

using namespace zn;
using namespace zn::SceneGraph;

namespace
{
    // Set once in main before the benchmarks run; the writer and the loaders read it from here, as
    // benchmark functions take no argument of their own.
    std::string WorldFileName;

    // A room of 4200 x 3400 x 200 map units with 100 x 80 crates on its floor.
    std::string MapText()
    {
        std::string Text = "{\n \"classname\" \"worldspawn\"\n"
                         + WorldTesting::RoomBrushes(Vector3T<double>(0, 0, 0), Vector3T<double>(4200, 3400, 200), 8, "Bench/Wall", "Bench/Wall");
        // Crates are 20 units wide with gaps of 20. The last one, x = 99 and y = 79, spans 3980 ..
        // 4000 by 3180 .. 3200, so the whole field stays inside the 4200 x 3400 room.
        for (int y = 0; y < 80; y++)
            for (int x = 0; x < 100; x++)
                Text += WorldTesting::BoxBrush(Vector3T<double>(20 + 40 * x, 20 + 40 * y, 0), Vector3T<double>(40 + 40 * x, 40 + 40 * y, 20), "Bench/Wall");
        return Text + "}\n{ \"classname\" \"info_player_start\" \"origin\" \"10 10 100\" }\n";
    }

    // One inner leaf holding FaceCount floor tiles of 400 x 400 world units, each with its lightmap.
    std::unique_ptr<BspTreeNodeT> MakeTree(unsigned long FaceCount, MaterialT* Material, LightMapManT& LMM, SHLMapManT& SMM)
    {
        auto Tree = std::make_unique<BspTreeNodeT>();
        BspTreeNodeT::LeafT Leaf;
        Leaf.IsInnerLeaf = true;

        for (unsigned long i = 0; i < FaceCount; i++)
        {
            // 320 tiles make a row: tile 321 lies at (400, 400). 100 000 tiles fill 312 rows and
            // half of the next.
            const double x = 400.0 * double(i % 320), y = 400.0 * double(i / 320);
            auto Face = std::make_unique<FaceNodeT>(LMM, SMM);
            const Vector3T<double> Corners[4] = { {x, y, 0}, {x + 400, y, 0}, {x + 400, y + 400, 0}, {x, y + 400, 0} };
            for (const Vector3T<double>& c : Corners)
            {
                // The index is taken before its vertex is pushed, so it names that vertex. Tiles
                // share no vertices here: each brings four of its own.
                Face->DrawIndices.PushBack(Tree->GlobalDrawVertices.Size());
                Tree->GlobalDrawVertices.PushBack(c);
                Face->Polygon.Vertices.PushBack(c);
            }
            Face->Polygon.Plane = Plane3T<double>(Corners[0], Corners[1], Corners[2], 0.1);
            Face->Material      = Material;
            Face->TexInfo.U     = Vector3T<float>(1000, 0, 0);
            Face->TexInfo.V     = Vector3T<float>(0, -1000, 0);
            Face->BB            = BoundingBox3T<double>(Face->Polygon.Vertices);
            Face->AllocDefaultLightMap();

            Leaf.BB.Insert(Face->BB);
            // One face is pushed per round, so i is also the face's place in FaceChildren, which
            // is what the leaf's set refers to.
            Leaf.FaceChildrenSet.PushBack(i);
            Tree->FaceChildren.PushBack(Face.release());
        }
        Tree->BB = Leaf.BB;
        Tree->Leaves.PushBack(Leaf);
        // With one leaf the visibility table is a single bit: bit 0, the leaf sees itself.
        Tree->PVS.PushBack(1);
        return Tree;
    }

    void WriteWorld(const zn::TempDirT& Temp, MaterialT* Material)
    {
        // Both settings must be in place before MakeTree allocates the lightmaps, and must agree
        // with the values given to WriteSettings below, by which the loader reads the file.
        LightMapPatchSize = 200.0f;
        SHLBands          = 0;

        // The map text serves only the collision model, through its first entity. The drawn faces
        // come from MakeTree and have nothing to do with the crates.
        const ArrayT<MapSourceEntityT> Entities = WorldBuilder::ReadMapSourceFile(Temp.Write("Bench.zmap", MapText()));
        // The faces are constructed with these two managers, so both are declared before the tree
        // and destroyed after it.
        LightMapManT LMM;
        SHLMapManT   SMM;
        const std::unique_ptr<BspTreeNodeT> Tree = MakeTree(100000, Material, LMM, SMM);

        std::ofstream Out(WorldFileName, std::ios::binary);
        WorldBuilder::WorldFileWriterT Writer(Out);
        // The write calls follow the order of the file's sections, the same as in
        // BuildBoxRoomWorld; swapping two of them would give a file of another layout.
        Writer.WriteHeader(WorldFile::Version);
        Writer.WriteSettings(200.0f, 0, 200.0f, 0);
        Writer.WriteTerrains(ArrayT<WorldBuilder::TerrainRecordT>());
        Writer.WriteNode(*Tree);
        Writer.WriteCollisionModel(Entities[0]);
        ArrayT<PlayerStartT> Starts;
        // The start of the map text in world units: 10 * 25.4 = 254 and 100 * 25.4 = 2540.
        Starts.PushBack(PlayerStartT{ Vector3T<double>(254, 254, 2540), 0, 0, 0 });
        Writer.WritePlayerStarts(Starts);
        Writer.WritePointLights(ArrayT<PointLightT>());
        // The count of game entities; with 0, no entity records follow.
        Writer.WriteCount(0);
    }

    std::string ReadFileBytes()
    {
        std::ifstream In(WorldFileName, std::ios::binary);
        std::string   Bytes(std::filesystem::file_size(WorldFileName), '\0');
        In.read(Bytes.data(), std::streamsize(Bytes.size()));
        return Bytes;
    }

    template<class LoadT> void TimeLoads(benchmark::State& State, LoadT Load)
    {
        for (auto _ : State)
        {
            std::unique_ptr<WorldT> World = Load(State);
            benchmark::DoNotOptimize(World->BspTree);
            // Freeing the world is kept out of the measured time, so the figures show loading
            // alone.
            State.PauseTiming();
            World.reset();
            State.ResumeTiming();
        }
    }

    void LoadFromFile(benchmark::State& State)
    {
        TimeLoads(State, [](benchmark::State&) { return std::make_unique<WorldT>(WorldFileName.c_str(), nullptr); });
    }

    void LoadFromMemory(benchmark::State& State)
    {
        // Read once, ahead of the timed loop, so the disk plays no part in this figure.
        const std::string Bytes = ReadFileBytes();
        TimeLoads(State, [&](benchmark::State& S)
        {
            // The stream makes its own copy of the bytes, and that copy is not part of the load;
            // the lambda therefore needs the state to pause the clock itself.
            S.PauseTiming();
            std::istringstream Memory(Bytes);
            S.ResumeTiming();
            return std::make_unique<WorldT>(Memory, WorldFileName.c_str(), nullptr);
        });
    }

    void ReadBytes(benchmark::State& State)
    {
        for (auto _ : State) benchmark::DoNotOptimize(ReadFileBytes().data());
    }
}

// LoadFromFile is registered twice, so that it stands once beside the plain read and once beside
// the load from memory.
BENCHMARK(LoadFromFile)->Name("WorldLoadVsBytes/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBytes)->Name("WorldLoadVsBytes/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromFile)->Name("WorldLoadVsMemory/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromMemory)->Name("WorldLoadVsMemory/reference")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const zn::TempDirT Temp("zn_world_bench");
    Testing::ClientScopeT Scope;
    // The directories must exist before WriteWorld runs, as an output file stream creates the file
    // but no directories.
    WorldFileName = Temp / "Games/Bench/Worlds/Bench.zw";
    std::filesystem::create_directories(Temp.Path() / "Games/Bench/Worlds");
    // The material bears the name that MapText gives to its brushes, and it is registered before
    // the map is read, because the reader looks materials up by name.
    WriteWorld(Temp, Scope.Materials.Add("Bench/Wall", "lightmap $lightmap"));
    std::printf("world file: %ju bytes\n", uintmax_t(std::filesystem::file_size(WorldFileName)));
    return zn::Bench::RunAll(argc, argv);
}
