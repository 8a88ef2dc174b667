#ifndef ZN_WORLD_BUILDER_BOX_ROOM_BUILDER_HPP
#define ZN_WORLD_BUILDER_BOX_ROOM_BUILDER_HPP

#include "ClipSys/MapFile.hpp"

#include <ostream>
#include <stdexcept>
#include <string>

// A small world builder for tests and demos, in place of the outside compile tools: it turns a
// map source file whose world is made of axis-aligned box brushes into a valid world file,
// written with the engine's own node and collision model writers.
//
// The open space is what the player starts reach without passing through a brush; it must be
// closed. The BSP tree is cut along the brushes' planes into leaves that are wholly open (inner)
// or wholly solid (outer); every open leaf gets the faces of the walls around it, with the
// materials of the brush sides they lie on, portals to the open leaves it touches, and a PVS
// sampled along lines between the portals. Faces and the world's Bezier patches get lightmaps lit
// by an ambient light and the map's "light" entities ("origin", "light_radius", "light_color" in
// 0 .. 255), shadowed by the solid leaves; terrains get a lightmap of their own. Patches,
// terrains, plants and models ("ModelDef": the first name is the model file, the second its label)
// go into the open leaves they touch. Player starts take "origin" and the heading of "angles"
// (pitch heading bank, degrees). Every other entity becomes a game entity with a one-leaf tree, its
// brushes' collision model (when it has brushes), its origin and its properties. Material names
// are looked up with the global material manager.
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
    // has no player start, a world brush that is no axis-aligned box, a start in a brush, or open
    // space that reaches the edge of the map.
    void BuildBoxRoomWorld(const ArrayT<MapSourceEntityT>& Entities, std::ostream& OutFile);
}

#endif
