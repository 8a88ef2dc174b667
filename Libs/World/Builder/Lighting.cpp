/*
 * Computes direct light at surface points and stores it in the lightmaps of scene nodes. LightNode
 * has the node split its surfaces into patches, lights each patch through Illuminate and hands the
 * meshes back to the node. The lights and the tree are held by reference, so both must outlive the
 * object.
 */
#include "Lighting.hpp"

#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/PatchMesh.hpp"

#include <algorithm>
#include <cmath>

namespace zn::WorldBuilder
{
    using namespace SceneGraph;

    void LightingT::Illuminate(const Vector3T<double>& Point, const Vector3T<double>& Normal, Vector3T<double>& Colour,
                               Vector3T<double>& LightDir) const
    {
        Colour   = Vector3T<double>(Ambient, Ambient, Ambient);
        LightDir = Normal;

        // Lifted off the surface, so that the wall it lies on does not shadow it.
        const Vector3T<double> From = Point + Normal * 2.0;

        for (unsigned long i = 0; i < Lights.Size(); i++)
        {
            const Vector3T<double> ToLight = Lights[i].Origin - Point;
            const double           Dist    = length(ToLight);
            // Skipping zero distance also protects the divisions by Dist below.
            if (Dist <= 0.0 || Dist >= Lights[i].Radius) continue;

            const double Cos = dot(Normal, ToLight) / Dist;
            if (Cos <= 0.0) continue;
            if (Tree.TraceLine(From, Lights[i].Origin - From, 0.0, 1.0) < 1.0) continue;

            // Falls off linearly: a light straight above at distance 100 with radius 400 has
            // strength 0.75, so a colour value of 200 adds 150 to the ambient 40.
            const double Strength = Cos * (1.0 - Dist / Lights[i].Radius);
            Colour   = Colour + Lights[i].Colour * Strength;
            // The sum is weighted by strength and not normalised.
            LightDir = LightDir + ToLight / Dist * Strength;
        }
        for (int c = 0; c < 3; c++) Colour[c] = std::min(Colour[c], 255.0);
    }

    void LightingT::LightNode(GenericNodeT& Node) const
    {
        Node.AllocDefaultLightMap();

        ArrayT<PatchMeshT>               Meshes;
        ArrayT<ArrayT<Vector3T<double>>> Samples;
        Node.BuildRadiosityPatches(Meshes, Samples);

        for (unsigned long m = 0; m < Meshes.Size(); m++)
        {
            for (unsigned long p = 0; p < Meshes[m].Patches.Size(); p++)
            {
                PatchT& Patch = Meshes[m].Patches[p];
                if (Patch.InsideFace) Illuminate(Patch.Coord, Patch.Normal, Patch.Colour, Patch.LightDir);
                else Patch.Colour = Vector3T<double>(Ambient, Ambient, Ambient);
            }
            Node.StoreRadiosityPatches(Meshes[m]);
        }
    }
}
