#ifndef ZN_WORLD_WORLD_MANAGER_HPP
#define ZN_WORLD_WORLD_MANAGER_HPP

#include "World.hpp"

#include <string>

// The process-wide cache of loaded worlds, so that the client and the server of one process
// share one world per file name (compared exactly, case-sensitive). It owns the worlds it loaded
// and deletes each when its last user releases it; worlds still held at its end are left alone.
class WorldManagerT
{
public:
    WorldManagerT() = default;

    WorldManagerT(const WorldManagerT&) = delete;
    WorldManagerT& operator=(const WorldManagerT&) = delete;

    // The world of that file, loaded on first use; with InitLightMaps its lightmap textures are
    // made once. A load error propagates and nothing is cached.
    WorldT* AcquireWorld(const char* FileName, bool InitLightMaps, ProgressFuncT ProgressFunc);

    // Gives up one use of the world; a world that this manager does not hold is ignored.
    void ReleaseWorld(WorldT* World);

private:
    struct EntryT
    {
        std::string   FileName;
        unsigned long RefCount          = 0;
        bool          LightMapsPrepared = false;
        WorldT*       World             = nullptr;
    };

    void PrepareLightMaps(EntryT& Entry);

    ArrayT<EntryT> Entries;
};

extern WorldManagerT WorldMan;

#endif
