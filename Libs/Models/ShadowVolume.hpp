#ifndef ZN_MODELS_SHADOW_VOLUME_HPP
#define ZN_MODELS_SHADOW_VOLUME_HPP

#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"
#include "MaterialSystem/Mesh.hpp"

namespace zn::Models
{
    // A vertex of a shadow volume: w 1 on the model, 0 at infinity.
    template<class T> void AppendShadowVertex(MatSys::MeshT& Mesh, const Vector3T<T>& P, double w)
    {
        MatSys::MeshT::VertexT V;
        V.Origin[0] = P.x; V.Origin[1] = P.y; V.Origin[2] = P.z; V.Origin[3] = w;
        Mesh.Vertices.PushBack(V);
    }

    // Fills Silhouette (quads) and Caps (triangles) with the stencil shadow volume of the
    // triangles marked in FacesLight, cast from the light at L. Pos(t, k) is corner k (0 to 2) of
    // triangle t, Neighbour(t, k) the triangle across its edge from corner k to k + 1 (negative
    // for none or many). An edge casts when the triangle across it does not face the light too.
    template<class T, class PosT, class NeighbourT>
    void BuildShadowVolume(const ArrayT<bool>& FacesLight, const Vector3T<T>& L, PosT Pos, NeighbourT Neighbour,
                           MatSys::MeshT& Silhouette, MatSys::MeshT& Caps)
    {
        Silhouette.Vertices.Overwrite();
        Caps.Vertices.Overwrite();

        for (unsigned long t = 0; t < FacesLight.Size(); t++)
        {
            if (!FacesLight[t]) continue;

            for (int k = 0; k < 3; k++)
            {
                const int N = Neighbour(t, k);
                if (N >= 0 && FacesLight[N]) continue;

                const Vector3T<T> A = Pos(t, k), B = Pos(t, (k + 1) % 3);
                AppendShadowVertex(Silhouette, B, 1.0);
                AppendShadowVertex(Silhouette, A, 1.0);
                AppendShadowVertex(Silhouette, A - L, 0.0);
                AppendShadowVertex(Silhouette, B - L, 0.0);
            }

            // The near cap in the triangle's own order, the far cap at infinity reversed.
            for (int k = 0; k < 3; k++) AppendShadowVertex(Caps, Pos(t, k), 1.0);
            for (int k = 2; k >= 0; k--) AppendShadowVertex(Caps, Pos(t, k) - L, 0.0);
        }
    }
}

#endif
