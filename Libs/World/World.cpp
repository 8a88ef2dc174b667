/*
 * Loads a compiled world from a binary stream and owns the result. Both public constructors go
 * through the private one, which calls Load and frees the partial contents when anything throws.
 * Load takes the records strictly in file order: header, version, settings, terrains, tree,
 * collision model, SHL representatives, player starts, point lights and game entities. The static
 * world and the entities share one serialization pool and one load budget. The terrains of a scope
 * come before its tree and collision model, because both are read with pointers to them.
 */
#include "World.hpp"

#include "WorldCollisionModel.hpp"
#include "WorldFile.hpp"

#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/Globals.hpp"
#include "SceneGraph/LoadBudget.hpp"
#include "SceneGraph/NodeFactory.hpp"
#include "SceneGraph/SerializationPool.hpp"
#include "SceneGraph/Stream.hpp"
#include "Terrain/HeightMap.hpp"

#include "Core/Math3D/Errors.hpp"
#include "Core/Util/AllocationFailure.hpp"
#include "MaterialSystem/MaterialManager.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace zn::SceneGraph;

namespace
{
    // The smallest number of bytes that one element of each list of the file takes.
    constexpr uint32_t MinTerrainBytes     = 48 + 4 + 1;
    // Three doubles for the origin and three 16-bit angles: 30 bytes.
    constexpr uint32_t MinPlayerStartBytes = 24 + 3 * 2;
    constexpr uint32_t MinPointLightBytes  = 3 * 24 + 4;
    // In file order: map file index, terrain count, tree, collision model flag, origin and
    // property count, 45 bytes in all. Both lists may be empty, so their elements add nothing
    // here.
    constexpr uint32_t MinEntityBytes      = 4 + 4 + 8 + 1 + 24 + 4;   // "BspTree" is at least 8 bytes
    // An empty key and an empty value still take one terminator each.
    constexpr uint32_t MinPropertyBytes    = 2;

    bool IsTerrainSideLength(uint32_t Side)
    {
        return Side <= TerrainT::MaxSideLength && zn::TerrainHeightMaps::GetSideExponent(Side) != 0;
    }

    // Throws when the stream has failed: a value was read past the end.
    void RequireComplete(const std::istream& InFile, const char* Message)
    {
        // A failed stream stays failed, so one check after a run of reads covers them all. Until
        // that check has passed, the values read may be meaningless.
        if (!InFile) throw WorldT::LoadErrorT(Message);
    }

    // Keeps a reference to the stream, so it must not outlive it.
    class ProgressT
    {
    public:
        ProgressT(ProgressFuncT Func_, std::istream& InFile_, std::streamoff Size_) : Func(Func_), InFile(InFile_), Size(Size_) {}

        void Report(const char* Text) const
        {
            if (!Func) return;
            const std::streamoff Pos = InFile.tellg();
            // Position 5 of 20 bytes gives 0.25. An empty stream, or a position that cannot be
            // told (tellg gives -1), reports 0 instead of dividing by zero or going negative.
            Func(Size > 0 && Pos >= 0 ? float(double(Pos) / double(Size)) : 0.0f, Text);
        }

        // Reports 1 without asking for the position, so bytes left after the last entity make no
        // difference.
        void Done() const
        {
            if (Func) Func(1.0f, "World file loaded.");
        }

    private:
        ProgressFuncT        Func;
        std::istream&        InFile;
        const std::streamoff Size;
    };

    std::unique_ptr<WorldTerrainT> ReadTerrain(std::istream& InFile)
    {
        auto Terrain = std::make_unique<WorldTerrainT>();

        const Vector3T<double> Min = ReadRawVector3d(InFile);
        const Vector3T<double> Max = ReadRawVector3d(InFile);
        Terrain->BB         = BoundingBox3T<double>(Min, Max);
        Terrain->SideLength = ReadUInt32(InFile);

        const std::string MaterialName = ReadCString(InFile);
        RequireComplete(InFile, "The world file ends inside a terrain record.");

        // The side first: its square could wrap the size of the heights.
        if (!IsTerrainSideLength(Terrain->SideLength))
            throw WorldT::LoadErrorT("A terrain of the world file has a side length that is not a power of two plus one.");

        // Widened before multiplying, so the product has 64 bits even where unsigned long has 32.
        // A side of 257 gives 66049 heights, which are 132098 bytes in the file.
        const uint64_t NumHeights = uint64_t(Terrain->SideLength) * Terrain->SideLength;
        // Must come before the array is allocated, so that the file's real size bounds the
        // allocation.
        RequireBytes(InFile, NumHeights * 2);

        // An unknown material is no error: the terrain keeps none.
        Terrain->Material = MaterialManager ? MaterialManager->GetMaterial(MaterialName) : nullptr;

        Terrain->HeightData.PushBackEmptyExact(static_cast<unsigned long>(NumHeights));
        for (unsigned long i = 0; i < Terrain->HeightData.Size(); i++) Terrain->HeightData[i] = ReadUInt16(InFile);
        RequireComplete(InFile, "The world file ends inside a terrain record.");

        // Translated so that callers of the load have a single error type to catch.
        try
        {
            Terrain->Terrain = TerrainT(&Terrain->HeightData[0], Terrain->SideLength, BoundingBox3T<float>(Terrain->BB));
        }
        catch (const TerrainT::InitError&)
        {
            throw WorldT::LoadErrorT("A terrain of the world file has a side length that is not a power of two plus one.");
        }
        return Terrain;
    }

    // Reads the terrains of one scope into Owned, and lists their terrains for the node readers.
    void ReadTerrains(std::istream& InFile, ArrayT<WorldTerrainT*>& Owned, ArrayT<TerrainT*>& TerrainPtrs)
    {
        const uint32_t Count = ReadCount(InFile, MinTerrainBytes);
        for (uint32_t i = 0; i < Count; i++)
        {
            // The unique_ptr lets go only after Owned has the pointer, so a throw while the list
            // grows loses nothing. The address of the Terrain member stays valid because each
            // record has its own heap block; growing Owned moves pointers, not records.
            std::unique_ptr<WorldTerrainT> Terrain = ReadTerrain(InFile);
            Owned.PushBack(Terrain.get());
            TerrainPtrs.PushBack(&Terrain.release()->Terrain);
        }
    }

    void DeleteTerrains(ArrayT<WorldTerrainT*>& Terrains)
    {
        for (unsigned long i = 0; i < Terrains.Size(); i++) delete Terrains[i];
        Terrains.Clear();
    }

    // The root node of a scope: it must be a BSP tree.
    BspTreeNodeT* ReadRootNode(std::istream& InFile, SerializationPoolT& Pool, WorldT& World, const ArrayT<TerrainT*>& TerrainPtrs,
                               LoadBudgetT& Budget, const char* Message)
    {
        // Held by a unique_ptr so that a node of another type is deleted when the cast fails and
        // the throw leaves. The cast also gives NULL for a NULL node, which ends in the same
        // error.
        std::unique_ptr<GenericNodeT> Node(ReadNode(InFile, Pool, World.LightMapMan, World.SHLMapMan, World.PlantDescrMan, TerrainPtrs, &Budget));
        BspTreeNodeT* const Tree = dynamic_cast<BspTreeNodeT*>(Node.get());
        if (!Tree) throw WorldT::LoadErrorT(Message);

        Node.release();
        return Tree;
    }

    // Reads one entity in file order. Each part goes straight into the entity, so a throw midway
    // frees what was read so far through its destructor.
    std::unique_ptr<MapEntityT> ReadGameEntity(std::istream& InFile, SerializationPoolT& Pool, WorldT& World, LoadBudgetT& Budget)
    {
        auto Entity = std::make_unique<MapEntityT>(ReadUInt32(InFile));

        ArrayT<TerrainT*> TerrainPtrs;
        ReadTerrains(InFile, Entity->Terrains, TerrainPtrs);

        Entity->BspTree = ReadRootNode(InFile, Pool, World, TerrainPtrs, Budget, "Could not read scene graph bsp tree node for game entity!");

        // A zero byte means that no model record follows, and CollModel stays NULL.
        if (ReadUInt8(InFile) != 0) Entity->CollModel = zn::WorldFile::ReadCollisionModel(InFile, Pool, Entity->Terrains);

        Entity->Origin = ReadRawVector3d(InFile);

        const uint32_t NumProperties = ReadCount(InFile, MinPropertyBytes);
        for (uint32_t i = 0; i < NumProperties; i++)
        {
            // Key and value need separate statements: in a single assignment the right side is
            // evaluated first, which would read the value before the key.
            const std::string Key = ReadCString(InFile);
            Entity->Properties[Key] = ReadCString(InFile);   // a repeated key keeps the later value
        }
        RequireComplete(InFile, "The world file ends inside a game entity.");
        return Entity;
    }
}

// The terrains go last, since the tree and the collision model were read with pointers to them.
MapEntityT::~MapEntityT()
{
    delete BspTree;
    zn::WorldFile::DeleteCollisionModel(CollModel);
    DeleteTerrains(Terrains);
}

WorldT::WorldT(const char* FileName, ProgressFuncT ProgressFunc)
    : WorldT(nullptr, FileName, ProgressFunc)
{
}

WorldT::WorldT(std::istream& InFile, const char* FileName, ProgressFuncT ProgressFunc)
    : WorldT(&InFile, FileName, ProgressFunc)
{
}

// An exception leaving this body means that no constructor has completed, so ~WorldT does not run.
// The handlers therefore have to call DeleteContents themselves.
WorldT::WorldT(std::istream* InFile, const char* FileName, ProgressFuncT ProgressFunc)
    : PlantDescrMan(GetWorldBaseDir(FileName))
{
    try
    {
        if (InFile) Load(*InFile, FileName, ProgressFunc);
        else        Load(FileName, ProgressFunc);
    }
    catch (const Math3DErrorE&)
    {
        // Geometry that the file's values make impossible (a zero normal, say) is a damaged file.
        DeleteContents();
        throw LoadErrorT("The world file holds invalid geometry.");
    }
    catch (...)
    {
        // Whatever a record asks for beyond the budgets ends this load alone, never the program.
        DeleteContents();
        if (zn::IsAllocationFailure()) throw LoadErrorT("The world file needs more memory than there is.");
        throw;
    }
}

WorldT::~WorldT()
{
    DeleteContents();
}

// Leaves the pointers NULL and the lists empty, so it works on a world loaded to any point and
// could be called again.
void WorldT::DeleteContents()
{
    delete BspTree;
    BspTree = nullptr;
    zn::WorldFile::DeleteCollisionModel(CollModel);
    CollModel = nullptr;
    DeleteTerrains(Terrains);

    for (unsigned long i = 0; i < GameEntities.Size(); i++) delete GameEntities[i];
    GameEntities.Clear();
}

void WorldT::Load(const char* FileName, ProgressFuncT ProgressFunc)
{
    // Only regular files: a directory would open and then read as an empty stream.
    std::error_code Error;
    // With the error code argument a missing path gives false instead of an exception of the
    // filesystem library, so it ends in the same LoadErrorT.
    if (!std::filesystem::is_regular_file(FileName, Error)) throw LoadErrorT("Unable to open Zenthra world file.");

    // A large buffer: the loader reads many small fields, and each refill is a system call.
    std::vector<char> Buffer(1 << 20);
    // Declared after Buffer and so destroyed before it: the stream uses that memory until it
    // closes. The buffer is set before open because some standard libraries ignore it afterwards.
    std::ifstream     InFile;
    InFile.rdbuf()->pubsetbuf(Buffer.data(), std::streamsize(Buffer.size()));
    InFile.open(FileName, std::ios::binary);
    if (!InFile) throw LoadErrorT("Unable to open Zenthra world file.");
    Load(InFile, FileName, ProgressFunc);
}

void WorldT::Load(std::istream& InFile, const char* FileName, ProgressFuncT ProgressFunc)
{
    // A stream that cannot seek gives a Size of -1, which the progress and the budget below both
    // treat as unknown.
    InFile.seekg(0, std::ios::end);
    const std::streamoff Size = InFile.tellg();
    InFile.seekg(0, std::ios::beg);

    const ProgressT Progress(ProgressFunc, InFile, Size);
    Progress.Report("Opening file.");

    char Header[zn::WorldFile::HeaderBytes] = {};
    InFile.read(Header, sizeof(Header));
    if (!InFile || std::memcmp(Header, zn::WorldFile::HeaderText, zn::WorldFile::HeaderCheckBytes) != 0)
        throw LoadErrorT("Invalid file header. Not a Zenthra world file.");

    const uint16_t Version = ReadUInt16(InFile);
    // Only the exact version passes; older and newer files are both refused before any record is
    // read.
    if (!InFile || Version != zn::WorldFile::Version) throw LoadErrorT("Invalid file version. Current version is 28.");

    // Pool and Budget live for the whole load and go to the static world first, then to each
    // entity, in file order.
    SerializationPoolT Pool;
    LoadBudgetT        Budget(FileName ? FileName : "", Size > 0 ? uint64_t(Size) : 0);

    LightMapPatchSize       = ReadFloat(InFile);
    SHLBands                = ReadUInt8(InFile);
    SHLPatchSize            = ReadFloat(InFile);
    SHLRepresentativesCount = ReadUInt32(InFile);
    RequireComplete(InFile, "The world file ends inside its lightmap settings.");

    ArrayT<TerrainT*> TerrainPtrs;
    ReadTerrains(InFile, Terrains, TerrainPtrs);

    BspTree   = ReadRootNode(InFile, Pool, *this, TerrainPtrs, Budget, "Could not read scene graph bsp tree node!");
    // Unlike an entity, the static world has no flag byte before its model: the record must be
    // there.
    CollModel = zn::WorldFile::ReadCollisionModel(InFile, Pool, Terrains);
    SHLMapMan.ReadSHLRepresentatives(InFile);

    const uint32_t NumStarts = ReadCount(InFile, MinPlayerStartBytes);
    Progress.Report("Reading InfoPlayerStarts.");
    for (uint32_t i = 0; i < NumStarts; i++)
    {
        PlayerStartT Start;
        Start.Origin  = ReadRawVector3d(InFile);
        Start.Heading = ReadUInt16(InFile);
        Start.Pitch   = ReadUInt16(InFile);
        Start.Bank    = ReadUInt16(InFile);
        InfoPlayerStarts.PushBack(Start);
    }
    RequireComplete(InFile, "The world file ends inside its player starts.");

    const uint32_t NumLights = ReadCount(InFile, MinPointLightBytes);
    Progress.Report("Reading PointLights.");
    for (uint32_t i = 0; i < NumLights; i++)
    {
        PointLightT Light;
        Light.A = ReadRawVector3d(InFile);
        Light.B = ReadRawVector3d(InFile);
        Light.C = ReadFloat(InFile);
        Light.D = ReadRawVector3d(InFile);
        PointLights.PushBack(Light);
    }
    RequireComplete(InFile, "The world file ends inside its point lights.");

    const uint32_t NumEntities = ReadCount(InFile, MinEntityBytes);
    Progress.Report("Reading Game Entities.");
    for (uint32_t i = 0; i < NumEntities; i++)
    {
        // An entity that fails to load frees itself; those already listed are freed by
        // DeleteContents.
        std::unique_ptr<MapEntityT> Entity = ReadGameEntity(InFile, Pool, *this, Budget);
        GameEntities.PushBack(Entity.release());
    }

    Progress.Done();
}

// Each step cuts at the last separator, or empties the string when there is none: "Worlds/Test.zw"
// becomes "Worlds", then "". Two separators in a row use up a step, so "G//Test.zw" gives "G/",
// then "G". NULL gives an empty string.
std::string GetWorldBaseDir(const char* FileName)
{
    std::string Dir = FileName ? FileName : "";

    for (int Step = 0; Step < 2; Step++)
    {
        const std::string::size_type Pos = Dir.find_last_of("/\\");
        Dir = Pos == std::string::npos ? std::string() : Dir.substr(0, Pos);
    }
    return Dir;
}
