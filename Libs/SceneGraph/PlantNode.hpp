#ifndef ZN_SCENEGRAPH_PLANTNODE_HPP
#define ZN_SCENEGRAPH_PLANTNODE_HPP

#include "GenericNode.hpp"
#include "NodeFactory.hpp"

#include "Plants/Tree.hpp"

#include <cstdint>
#include <string>

namespace zn::SceneGraph
{
    // A tree grown from a plant description and a seed, placed into the world. Trees are grown in
    // metres and drawn in millimetres, in the translucent pass only (their leaves blend). The tree
    // is the node's own; the description belongs to the world's plant description manager, which
    // must outlive the node.
    class PlantNodeT : public GenericNodeT
    {
    public:
        PlantNodeT() = default;

        // Grows the tree of the description named DescrFileName_ with RandomSeed_.
        PlantNodeT(PlantDescriptionManagerT& PDM, const std::string& DescrFileName_, uint32_t RandomSeed_);

        // The body of a "Plant" record; NULL only without a plant description manager. Stream
        // and pool errors throw LoadErrorT.
        static PlantNodeT* Read(const NodeReadContextT& Context);

        void Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const override;

        // The tree's own box: not moved to Position, not turned, not scaled.
        const BoundingBox3T<double>& GetBounds() const override { return BB; }

        bool DrawsOpaque() const override { return false; }
        void DrawTranslucentPass(const Vector3T<double>& ViewerPos) const override;

        TreeT                 Tree;
        uint32_t              RandomSeed = 0;
        Vector3T<double>      Position;
        Vector3T<float>       Angles;   // degrees about x, y and z
        std::string           DescrFileName;
        BoundingBox3T<double> BB;
    };
}

#endif
