#ifndef ZN_SCENEGRAPH_TERRAINNODE_HPP
#define ZN_SCENEGRAPH_TERRAINNODE_HPP

#include "GenericNode.hpp"
#include "NodeFactory.hpp"

#include <cstdint>
#include <string>

class TerrainT;
namespace MatSys
{
    class RenderMaterialT;
    class TextureMapI;
}

namespace zn::SceneGraph
{
    // Draws one of the terrains of its world or entity in the ambient pass: the terrain's strip
    // for the current view with the terrain's material and one lightmap texture over the whole
    // terrain box. The terrain belongs to the world; the node owns its renderer material and
    // lightmap texture (given back through the renderer and texture map manager).
    class TerrainNodeT : public GenericNodeT
    {
    public:
        TerrainNodeT();
        ~TerrainNodeT() override;

        TerrainNodeT(const TerrainNodeT&) = delete;
        TerrainNodeT& operator=(const TerrainNodeT&) = delete;

        // The body of a "Terrain" record. Never NULL; a terrain index beyond the scope's terrains,
        // and stream errors, throw LoadErrorT.
        static TerrainNodeT* Read(const NodeReadContextT& Context);

        void Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const override;

        const BoundingBox3T<double>& GetBounds() const override { return BB; }
        bool DrawsOpaque() const override { return true; }
        void DrawAmbientPass(const Vector3T<double>& ViewerPos) const override;

        // Makes the lightmap texture and the renderer material anew. Does nothing without a
        // renderer, a texture map manager, a terrain or more than 2 lightmap bytes.
        void InitRendering();

        // The side of the square lightmap that LightMap holds.
        unsigned GetLightMapSide() const;

        BoundingBox3T<double>    BB;
        TerrainT*                Terrain = nullptr;   // the scope's terrain at TerrainIndex
        uint32_t                 TerrainIndex = 0;
        std::string              MaterialName;
        ArrayT<char>             LightMap;            // RGB texels, row by row, of a square
        ArrayT<uint32_t>         ExtraValues;         // kept and written back, never interpreted
        MatSys::RenderMaterialT* RenderMaterial = nullptr;
        MatSys::TextureMapI*     LightMapTexture = nullptr;

    private:
        void ReleaseRendering();
    };
}

#endif
