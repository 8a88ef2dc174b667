#ifndef ZN_SCENEGRAPH_BSPTREENODE_HPP
#define ZN_SCENEGRAPH_BSPTREENODE_HPP

#include "GenericNode.hpp"
#include "NodeFactory.hpp"

#include "Core/Math3D/Plane3.hpp"
#include "Core/Math3D/Polygon3.hpp"

class ConVarT;

namespace zn::SceneGraph
{
    class FaceNodeT;

    // When false, every leaf counts as visible from every leaf in the draw passes.
    extern ConVarT UsePVS;

    // The root of a world's or a game entity's scene graph: a binary space partition with inner
    // and outer leaves, portals and the PVS between leaves, holding face children and other
    // children. It answers leaf, box visibility and line queries, and draws its children per pass
    // with PVS culling and one pair of light lists per light. It owns all its children. Trees
    // come from the reader, which accepts only proper trees: every inner node has at most one
    // parent, the root none, and every child, face and draw vertex index is in range.
    class BspTreeNodeT : public GenericNodeT
    {
    public:
        // An inner node; a child number is a leaf number when its IsLeaf flag is set.
        struct NodeT
        {
            Plane3T<double> Plane;
            unsigned long   FrontChild  = 0;
            unsigned long   BackChild   = 0;
            bool            FrontIsLeaf = false;
            bool            BackIsLeaf  = false;
        };

        // A leaf: inner leaves are empty space, outer leaves solid. A child may be listed in
        // several leaves.
        struct LeafT
        {
            ArrayT<unsigned long>     FaceChildrenSet;    // into FaceChildren
            ArrayT<unsigned long>     OtherChildrenSet;   // into OtherChildren
            ArrayT<Polygon3T<double>> PortalSet;
            BoundingBox3T<double>     BB;
            bool                      IsInnerLeaf = false;
        };

        BspTreeNodeT() = default;
        ~BspTreeNodeT() override;

        BspTreeNodeT(const BspTreeNodeT&) = delete;
        BspTreeNodeT& operator=(const BspTreeNodeT&) = delete;

        // The body of a "BspTree" record with all its children. NULL after printing why; stream
        // errors and indices out of range throw LoadErrorT.
        static BspTreeNodeT* Read(const NodeReadContextT& Context);

        void Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const override;

        const BoundingBox3T<double>& GetBounds() const override { return BB; }
        bool DrawsOpaque() const override { return true; }

        // Ambient: the visible children near to far. Translucent: what the last ambient pass
        // collected, far to near. Shadow and light passes: the light lists of the renderer's
        // current light, built once for both passes of a light.
        void DrawAmbientPass(const Vector3T<double>& ViewerPos) const override;
        void DrawShadowVolumes(const Vector3T<double>& LightPos, float LightRadius) const override;
        void DrawLightPass(const Vector3T<double>& ViewerPos, const Vector3T<double>& LightPos) const override;
        void DrawTranslucentPass(const Vector3T<double>& ViewerPos) const override;

        // Once before the first draw: prepares the face children's render meshes.
        void InitDrawing();

        // A tree without inner nodes is its leaf 0 alone.
        unsigned long WhatLeaf(const Vector3T<double>& Position) const;
        void WhatLeaves(ArrayT<unsigned long>& Result, const BoundingBox3T<double>& BB, unsigned long NodeNr = 0) const;
        bool IsInPVS(unsigned long LeafNr, unsigned long FromLeafNr) const;   // false for leaves out of range
        bool IsBoxVisibleFrom(const BoundingBox3T<double>& BB, unsigned long FromLeafNr) const;

        // The fraction along Start + t Dir, t in [MinFrac, MaxFrac], where the line first enters
        // an outer leaf, or MaxFrac when it never does.
        double TraceLine(const Vector3T<double>& Start, const Vector3T<double>& Dir, double MinFrac, double MaxFrac,
                         unsigned long NodeNr = 0, bool NodeIsLeaf = false) const;

        // All leaves, the side away from Position first.
        void GetLeavesOrderedBackToFront(ArrayT<unsigned long>& OrderedLeaves, const Vector3T<double>& Position) const;

        ArrayT<NodeT>             Nodes;
        ArrayT<LeafT>             Leaves;
        ArrayT<unsigned long>     PVS;   // bit LeafNr + FromLeafNr x NumLeaves
        BoundingBox3T<double>     BB;
        ArrayT<FaceNodeT*>        FaceChildren;
        ArrayT<GenericNodeT*>     OtherChildren;
        ArrayT<Vector3T<double>>  GlobalDrawVertices;

    private:
        void SizeDrawState() const;
        void SizeDrawStateIfChanged() const;
        void BuildLightLists() const;
        void CheckIndices() const;
        void OrderLeaves(ArrayT<unsigned long>& OrderedLeaves, const Vector3T<double>& Position, unsigned long NodeNr) const;

        // Drawing state of the current frame and light.
        mutable ArrayT<bool>                FaceChildDrawn;
        mutable ArrayT<bool>                OtherChildDrawn;
        mutable ArrayT<const GenericNodeT*> OpaqueChildren;
        mutable ArrayT<const GenericNodeT*> TranslucentChildren;
        mutable ArrayT<bool>                FaceChildLightTested;
        mutable ArrayT<bool>                OtherChildLightTested;
        mutable ArrayT<const GenericNodeT*> LitChildren;
        mutable ArrayT<const GenericNodeT*> ShadowCasterChildren;
        mutable bool                        LightListsStale = true;
    };
}

#endif
