#ifndef ZN_MATERIALSYSTEM_MESH_HPP
#define ZN_MATERIALSYSTEM_MESH_HPP

#include "Core/Templates/Array.hpp"

#include <cstdint>

namespace MatSys
{
    // Geometry that the engine fills and a renderer draws with its current state. The record
    // crosses into the renderer module, so the field order and types are fixed. The mesh owns its
    // vertices; a renderer reads them only during RenderMesh and keeps no pointer into them.
    class MeshT
    {
    public:
        enum TypeT : int32_t { Points = 0, Lines = 1, Triangles = 4, TriangleStrip = 5, TriangleFan = 6, Quads = 7, QuadStrip = 8 };
        enum WindingT : int32_t { CW = 0, CCW = 1 };   // CCW: the other winding

        // One vertex, plain data.
        struct VertexT
        {
            double Origin[4]        = { 0.0, 0.0, 0.0, 1.0 };   // w 0 for far shadow-volume vertices
            float  Color[4]         = { 1.0f, 1.0f, 1.0f, 1.0f };
            float  TextureCoord[2]  = {};
            float  LightMapCoord[2] = {};
            float  SHLMapCoord[2]   = {};
            float  Normal[3]        = {};
            float  Tangent[3]       = {};
            float  Bitangent[3]     = {};
        };

        MeshT() = default;
        explicit MeshT(TypeT Type_, WindingT Winding_ = CW) : Type(Type_), Winding(Winding_) {}

        TypeT           Type    = Points;
        WindingT        Winding = CW;
        ArrayT<VertexT> Vertices;
    };

    static_assert(sizeof(MeshT::VertexT) == 112, "the vertex record crosses the renderer module boundary");
}

#endif
