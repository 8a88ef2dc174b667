#ifndef ZN_SANITY_SANITY_REPORTS_HPP
#define ZN_SANITY_SANITY_REPORTS_HPP

#include <string>

class WorldT;

// The reports of the world sanity tool on a loaded world, printed on standard output. They only
// read the world. Interactive steps wait through the key reader they are given.
namespace zn::Sanity
{
    // Returns the next key typed at the console (without echo), or 0 when there is none.
    using ReadKeyFuncT = int (*)();

    // Counts, tree depths, PVS, lightmap and SHL figures; then asks whether to list the faces.
    void PrintMapSummary(const WorldT& World, ReadKeyFuncT ReadKey);

    // Test 1: invalid face and portal polygons, outer leaves with faces or portals. Returns the
    // number of faults it reported.
    unsigned long CheckPolygons(const WorldT& World);

    // Test 2: PVS entries that are not mutual or that involve outer leaves. Returns the number of
    // faults it reported.
    unsigned long CheckPVS(const WorldT& World);

    // Test 3: the ten portals with the smallest distinct areas.
    void ListSmallestPortals(const WorldT& World);

    // Each leaf with the leaves it sees.
    void ExportPVS(const WorldT& World);

    // Saves each lightmap sheet as "LM_<world>_<nr>.png" in the working directory; false when a
    // sheet could not be written.
    bool ExportLightMaps(const WorldT& World, const std::string& WorldFileName);

    // Faces per material, with and without their areas.
    void PrintMaterialCounts(const WorldT& World);
}

#endif
