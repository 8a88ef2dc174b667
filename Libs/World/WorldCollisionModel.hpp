#ifndef ZN_WORLD_WORLD_COLLISION_MODEL_HPP
#define ZN_WORLD_WORLD_COLLISION_MODEL_HPP

#include "Core/Templates/Array.hpp"

#include <istream>

struct WorldTerrainT;
namespace zn::ClipSys { class CollisionModelStaticT; }
namespace zn::SceneGraph { class SerializationPoolT; }

// The collision model record of one scope of a world file (the world or a game entity), read
// with the scope's terrains; the caller owns the result. Damaged records throw the world's
// LoadErrorT.
namespace zn::WorldFile
{
    ClipSys::CollisionModelStaticT* ReadCollisionModel(std::istream& InFile, SceneGraph::SerializationPoolT& Pool,
                                                       const ArrayT<WorldTerrainT*>& Terrains);

    void DeleteCollisionModel(ClipSys::CollisionModelStaticT* Model);
}

#endif
