/*
 * Writes the model's meshes to standard output as text, for each mesh first the triangles, then
 * the vertices, and changes nothing. After InitMeshes the vertices include the copies split off at
 * polarity seams.
 */
#include "Models/ModelMd5.hpp"

#include <cstdio>

void ModelMd5T::Print() const
{
    std::printf("\nThis is an md5 model. FileName: \"%s\"\n", FileName.c_str());

    for (unsigned long m = 0; m < Meshes.Size(); m++)
    {
        const MeshT& Mesh = Meshes[m];

        std::printf("\n### Mesh %lu ####\n", m);
        std::printf("Triangles:\n");
        for (unsigned long t = 0; t < Mesh.Triangles.Size(); t++)
        {
            const TriangleT& Tri = Mesh.Triangles[t];
            // A neighbour of -1 means none across that edge, -2 that more than two triangles share
            // it.
            std::printf("%lu: Vertices (%i %i %i), Neighbours (%i %i %i), Polarity %c\n", t,
                        Tri.VertexIdx[0], Tri.VertexIdx[1], Tri.VertexIdx[2],
                        Tri.NeighbIdx[0], Tri.NeighbIdx[1], Tri.NeighbIdx[2], Tri.Polarity ? '+' : '-');
        }

        std::printf("Vertices:\n");
        for (unsigned long v = 0; v < Mesh.Vertices.Size(); v++)
        {
            const VertexT& Vertex = Mesh.Vertices[v];
            // First weight index, then count: "wgt: 12 3" covers weights 12 to 14.
            std::printf("%lu: uv (%g, %g), wgt: %i %i, geodups [", v, Vertex.u, Vertex.v, Vertex.FirstWeightIdx, Vertex.NumWeights);
            for (unsigned long d = 0; d < Vertex.GeoDups.Size(); d++) std::printf(" %lu", Vertex.GeoDups[d]);
            std::printf("], Polarity %c\n", Vertex.Polarity ? '+' : '-');
        }
    }
}
