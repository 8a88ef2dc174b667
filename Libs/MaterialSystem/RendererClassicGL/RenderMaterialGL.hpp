#ifndef ZN_RENDERER_CLASSIC_GL_RENDER_MATERIAL_GL_HPP
#define ZN_RENDERER_CLASSIC_GL_RENDER_MATERIAL_GL_HPP

#include "TextureMapGL.hpp"

#include "MaterialSystem/Renderer.hpp"

#include <memory>

class MaterialT;

namespace ClassicGL
{
    // A registered material: the material (owned by the material manager, which lives longer)
    // and its own textures, made from its map compositions when it is first drawn.
    class RenderMaterialGLT final : public MatSys::RenderMaterialT
    {
    public:
        explicit RenderMaterialGLT(const MaterialT& Material_) : Material(Material_) {}

        const MaterialT&               Material;
        bool                           TexturesMade = false;
        std::unique_ptr<TextureMapGLT> DiffuseMap;
        std::unique_ptr<TextureMapGLT> LightMap;          // a lightmap image of the material's own
        bool                           UsesWorldLightMap = false;   // "$lightmap": the one the engine sets
    };
}

#endif
