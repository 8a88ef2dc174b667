#ifndef ZN_WORLD_WORLD_HPP
#define ZN_WORLD_WORLD_HPP

#include "SceneGraph/LightMapMan.hpp"
#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/SHLMapMan.hpp"

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"
#include "Plants/PlantDescriptionManager.hpp"
#include "Terrain/Terrain.hpp"

#include <istream>
#include <map>
#include <string>

class MaterialT;

namespace zn::ClipSys { class CollisionModelStaticT; }
namespace zn::SceneGraph { class BspTreeNodeT; }

// Reports how far a load has come: the fraction of the file read and what is being read.
using ProgressFuncT = void (*)(float Fraction, const char* Text);

// One terrain of a world file: its heights as stored and the terrain built from them. The
// material belongs to the material manager and is NULL when the name was unknown.
struct WorldTerrainT
{
    BoundingBox3T<double>  BB;
    unsigned long          SideLength = 0;
    ArrayT<unsigned short> HeightData;   // SideLength squared heights, row by row
    MaterialT*             Material = nullptr;
    TerrainT               Terrain;
};

// Where a player may enter the world; angles in 65536 units to the full turn.
struct PlayerStartT
{
    Vector3T<double> Origin;
    unsigned short   Heading = 0;
    unsigned short   Pitch   = 0;
    unsigned short   Bank    = 0;
};

// A point light of the compiler, kept as stored for the world's users.
struct PointLightT
{
    Vector3T<double> A;
    Vector3T<double> B;
    float            C = 0.0f;
    Vector3T<double> D;
};

// One game entity of the map: its own scene graph, terrains and (possibly no) collision model,
// and its keys and values. It owns its tree, collision model and terrains.
class MapEntityT
{
public:
    explicit MapEntityT(unsigned long MapFileIndex_) : MapFileIndex(MapFileIndex_) {}
    ~MapEntityT();

    MapEntityT(const MapEntityT&) = delete;
    MapEntityT& operator=(const MapEntityT&) = delete;

    unsigned long                      MapFileIndex;   // the entity's index in the map source file
    Vector3T<double>                   Origin;
    ArrayT<WorldTerrainT*>             Terrains;
    zn::SceneGraph::BspTreeNodeT*          BspTree  = nullptr;
    zn::ClipSys::CollisionModelStaticT*    CollModel = nullptr;   // NULL when the entity has none
    std::map<std::string, std::string> Properties;
};

// A compiled world loaded from its file: the terrains and scene graph of the static world, its
// collision model, player starts, point lights and game entities, and the lightmap, SHL and
// plant managers that its nodes share. It owns everything it holds and is immutable once
// loaded, except that the lightmap textures may be made once (WorldManagerT). Loading sets the
// process-wide scene graph settings, so one load must end before the next starts.
class WorldT
{
public:
    // Every failure of the load: a file that is not a world file, a damaged or truncated one,
    // a record whose indices point outside. what() is the message.
    using LoadErrorT = zn::SceneGraph::LoadErrorT;

    // Loads the file by its path on the local disk; ProgressFunc may be NULL. On a throw nothing
    // of the world is left.
    WorldT(const char* FileName, ProgressFuncT ProgressFunc);

    // Loads the world from the bytes of an open stream (for tools and benchmarks that hold a
    // world file in memory); FileName only gives the game directory of the world's plants.
    WorldT(std::istream& InFile, const char* FileName, ProgressFuncT ProgressFunc);
    ~WorldT();

    WorldT(const WorldT&) = delete;
    WorldT& operator=(const WorldT&) = delete;

    ArrayT<WorldTerrainT*>          Terrains;
    zn::SceneGraph::BspTreeNodeT*       BspTree   = nullptr;
    zn::ClipSys::CollisionModelStaticT* CollModel = nullptr;
    ArrayT<PlayerStartT>            InfoPlayerStarts;
    ArrayT<PointLightT>             PointLights;
    ArrayT<MapEntityT*>             GameEntities;
    zn::SceneGraph::LightMapManT        LightMapMan;
    zn::SceneGraph::SHLMapManT          SHLMapMan;
    PlantDescriptionManagerT        PlantDescrMan;

private:
    WorldT(std::istream* InFile, const char* FileName, ProgressFuncT ProgressFunc);   // the file by name when NULL
    void Load(const char* FileName, ProgressFuncT ProgressFunc);
    void Load(std::istream& InFile, const char* FileName, ProgressFuncT ProgressFunc);
    void DeleteContents();
};

// The file name without its last two path components ("Games/G/Worlds/Test.zw" gives
// "Games/G"): the game directory of a world file. '/' and '\' both separate.
std::string GetWorldBaseDir(const char* FileName);

#endif
