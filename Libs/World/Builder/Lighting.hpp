#ifndef ZN_WORLD_BUILDER_LIGHTING_HPP
#define ZN_WORLD_BUILDER_LIGHTING_HPP

#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"

namespace zn::SceneGraph { class BspTreeNodeT; class GenericNodeT; }

namespace zn::WorldBuilder
{
    struct LightT
    {
        Vector3T<double> Origin;
        Vector3T<double> Colour;   // 0 .. 255
        double           Radius = 0.0;
    };

    // Direct light at points of the world: the ambient light everywhere, and each point light
    // within its radius that the tree's solid leaves do not hide.
    class LightingT
    {
    public:
        static constexpr double Ambient = 40.0;   // of 255, where no light reaches

        LightingT(const ArrayT<LightT>& Lights_, const SceneGraph::BspTreeNodeT& Tree_) : Lights(Lights_), Tree(Tree_) {}

        // The colour (0 .. 255) and the direction of the incoming light at a point with a normal.
        void Illuminate(const Vector3T<double>& Point, const Vector3T<double>& Normal, Vector3T<double>& Colour,
                        Vector3T<double>& LightDir) const;

        // Fills the node's lightmap (faces and Bezier patches).
        void LightNode(SceneGraph::GenericNodeT& Node) const;

    private:
        const ArrayT<LightT>&             Lights;
        const SceneGraph::BspTreeNodeT&   Tree;
    };
}

#endif
