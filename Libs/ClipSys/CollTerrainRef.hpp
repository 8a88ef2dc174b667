#ifndef ZN_CLIPSYS_COLL_TERRAIN_REF_HPP
#define ZN_CLIPSYS_COLL_TERRAIN_REF_HPP

#include "Core/Math3D/BoundingBox3.hpp"

class MaterialT;
class TerrainT;

namespace zn::ClipSys
{
    // A terrain as a collision model sees it. The terrain belongs to the world, the material to
    // the material manager; the reference only points at them. A NULL material clips nothing.
    struct CollTerrainRefT
    {
        const TerrainT*       Terrain  = nullptr;
        MaterialT*            Material = nullptr;
        BoundingBox3T<double> BB;
        mutable unsigned long CheckCount = 0;   // the query that visited it last
    };
}

#endif
