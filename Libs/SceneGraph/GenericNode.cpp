/*
 * Gives the hooks of the node base their empty bodies, so that a derived node overrides just those
 * it takes part in.
 */
#include "GenericNode.hpp"

namespace zn::SceneGraph
{
    // Writes not even a type string, so a node type without its own override leaves no trace in
    // the file.
    void GenericNodeT::Serialize(std::ostream& /*OutFile*/, SerializationPoolT& /*Pool*/) const {}

    const BoundingBox3T<double>& GenericNodeT::GetBounds() const
    {
        // Made on the first call and kept until the program ends, so the returned reference stays
        // valid.
        static const BoundingBox3T<double> Uninitialised;
        return Uninitialised;
    }

    bool GenericNodeT::DrawsOpaque() const { return true; }

    void GenericNodeT::DrawAmbientPass(const Vector3T<double>& /*ViewerPos*/) const {}
    void GenericNodeT::DrawShadowVolumes(const Vector3T<double>& /*LightPos*/, float /*LightRadius*/) const {}
    void GenericNodeT::DrawLightPass(const Vector3T<double>& /*ViewerPos*/, const Vector3T<double>& /*LightPos*/) const {}
    void GenericNodeT::DrawTranslucentPass(const Vector3T<double>& /*ViewerPos*/) const {}

    void GenericNodeT::AllocDefaultLightMap() {}
    void GenericNodeT::BuildRadiosityPatches(ArrayT<PatchMeshT>& /*PatchMeshes*/, ArrayT<ArrayT<Vector3T<double>>>& /*SampleCoords*/) {}
    void GenericNodeT::StoreRadiosityPatches(const PatchMeshT& /*PatchMesh*/) {}
}
