#ifndef ZN_WORLD_BUILDER_BOX_ROOM_BUILDER_HPP
#define ZN_WORLD_BUILDER_BOX_ROOM_BUILDER_HPP

#include "ClipSys/MapFile.hpp"

#include <ostream>
#include <stdexcept>
#include <string>

// A small world builder for tests and demos, in place of the outside compile tools: it turns a
// map source file whose world is one box-shaped room into a valid world file, written with the
// engine's own node and collision model writers.
//
// The room is the box around the first "info_player_start" that the worldspawn brushes enclose,
// found by looking from the start along the six axes. It becomes a BSP tree of six inner nodes
// with one inner leaf (the room, holding its six faces) and six outer leaves. The faces take the
// materials of the brush sides they lie on and get lightmaps lit by the map's "light" entities
// ("origin", "light_radius", "light_color" in 0 .. 255). Player starts take "origin" and the
// heading of "angles" (pitch heading bank, degrees). Every other entity becomes a game entity
// with a one-leaf tree, its brushes' collision model (when it has brushes), its origin and its
// properties. Material names are looked up with the global material manager.
namespace zn::WorldBuilder
{
    class BuildErrorT : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // All entities of a map source file, in file order. Throws BuildErrorT when the file cannot
    // be read or parsed (the map reader has printed why).
    ArrayT<MapSourceEntityT> ReadMapSourceFile(const std::string& FileName);

    // Writes the world of the entities (the first is worldspawn). Throws BuildErrorT when the map
    // has no player start or no closed box room around it.
    void BuildBoxRoomWorld(const ArrayT<MapSourceEntityT>& Entities, std::ostream& OutFile);
}

#endif
