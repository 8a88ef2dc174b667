#ifndef ZN_SCENEGRAPH_GENERICNODE_HPP
#define ZN_SCENEGRAPH_GENERICNODE_HPP

#include "PatchMesh.hpp"

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"

#include <ostream>

namespace zn::SceneGraph
{
    class SerializationPoolT;

    // The base of every scene graph node: how the BSP tree draws its children, how a node writes
    // its world-file record, and the hooks of the outside lightmap and radiosity tools. It holds
    // no data; every operation defaults to doing nothing, and only derived nodes are made. The
    // game module calls these through the vtable, so their order is fixed: never insert, remove
    // or reorder one.
    class GenericNodeT
    {
    public:
        virtual ~GenericNodeT() = default;

        // The node's complete record: its type string (plain str0), then its body in the order
        // that its reader reads it.
        virtual void Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const;

        // By default one shared, uninitialised box for every node.
        virtual const BoundingBox3T<double>& GetBounds() const;

        // True puts the node in the ambient pass (near to far), false in the translucent pass.
        virtual bool DrawsOpaque() const;

        virtual void DrawAmbientPass(const Vector3T<double>& ViewerPos) const;
        virtual void DrawShadowVolumes(const Vector3T<double>& LightPos, float LightRadius) const;
        virtual void DrawLightPass(const Vector3T<double>& ViewerPos, const Vector3T<double>& LightPos) const;
        virtual void DrawTranslucentPass(const Vector3T<double>& ViewerPos) const;

        virtual void AllocDefaultLightMap();
        virtual void BuildRadiosityPatches(ArrayT<PatchMeshT>& PatchMeshes, ArrayT<ArrayT<Vector3T<double>>>& SampleCoords);
        virtual void StoreRadiosityPatches(const PatchMeshT& PatchMesh);

    protected:
        GenericNodeT() = default;
        GenericNodeT(const GenericNodeT&) = default;
        GenericNodeT& operator=(const GenericNodeT&) = default;
    };
}

#endif
