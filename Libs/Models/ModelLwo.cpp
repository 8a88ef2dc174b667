/*
 * Converts a LightWave object into the joints, weights and meshes of the ModelMd5T base class,
 * which then handles it like its own data. A single root joint carries the whole model, and the
 * points of a layer become full weights on it. The constructor reads the object, lets AddLayer
 * append one mesh per surface of each layer's faces, and calls InitMeshes and SizeDrawMeshes once
 * the meshes are complete. Points are split into several vertices where their texture coordinates
 * differ.
 */
#include "Models/ModelLwo.hpp"

#include "Models/LightWave/LwoObject.hpp"
#include "Models/Md5Math.hpp"

#include "Console/Console.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
    using Vec3 = Vector3T<float>;

    // Each mesh weights all points of its layer: beyond this many weights in all, the surfaces
    // and points of a file would take memory far beyond any real model.
    constexpr uint64_t MaxWeights = uint64_t(1) << 22;

    // Text beyond 255 characters is cut off. Arguments that the format does not use are ignored,
    // hence the defaults.
    std::string Format(const char* Fmt, long a, long b = 0, long c = 0)
    {
        char Buf[256];
        std::snprintf(Buf, sizeof(Buf), Fmt, a, b, c);
        return Buf;
    }

    // Unpacks the four characters from the highest byte down: 0x46414345 becomes "FACE".
    std::string TypeName(uint32_t Type)
    {
        return { char(Type >> 24), char(Type >> 16), char(Type >> 8), char(Type) };
    }

    // The two values of a "TXUV" entry, or false (with the warning of its kind) for one that is
    // not usable. Entries lie inside their map, or they are passed over.
    bool GetUV(const LwoVMapRefT& Ref, bool WantPerPoly, bool& Found, float& u, float& v)
    {
        const LwoVMapT* Map = Ref.VMap;
        if (!Map || Map->Type != LwoId("TXUV")) return false;

        const char* Kind = WantPerPoly ? "VMad" : "VMap";
        // Per-polygon and per-point maps are asked for in separate passes, so an entry of the
        // other kind is reported and not used.
        if (Map->PerPoly != WantPerPoly)
        {
            zn::Console->Warning(WantPerPoly ? "VMad is really a VMap - ignored.\n" : "VMap is really a VMad - ignored.\n");
            return false;
        }
        if (Map->Dim != 2)
        {
            zn::Console->Warning(std::string(Kind) + Format(" of type TXUV has %li dimensions (2 expected, ", Map->Dim) + Kind + " ignored).\n");
            return false;
        }
        // Found is input as well as output: the first usable entry wins and later ones only cause
        // a warning. On a false return u and v are left untouched.
        if (Found)
        {
            zn::Console->Warning(WantPerPoly ? "Multiple VMads of type TXUV per polygon point found. VMad ignored.\n"
                                             : "Multiple VMaps of type TXUV per point found. VMap ignored.\n");
            return false;
        }
        // An entry takes two values, so index 3 needs at least (3 + 1) * 2 = 8 of them.
        if (Ref.Index < 0 || Ref.Index >= Map->Count() || Map->Val.size() < std::size_t(Ref.Index + 1) * 2) return false;

        u     = Map->Value(Ref.Index)[0];
        v     = Map->Value(Ref.Index)[1];
        Found = true;
        return true;
    }
}

ModelLwoT::ModelLwoT(const std::string& FileName_)
    : ModelMd5T(FileName_, true)
{
    const LwoObjectPtrT Object(LoadLwoObject(FileName.c_str(), nullptr, nullptr));
    if (!Object)
    {
        zn::Console->Warning("Model \"" + FileName + "\" could not be loaded.\n");
        throw LoadError();
    }

    // The weights made in AddLayer refer to joint 0, which is this one.
    JointT Root;
    Root.Name = "root";
    Joints.PushBack(Root);

    for (const auto& Layer : Object->Layers) AddLayer(*Layer);
    // A file whose layers hold no face with a surface leaves nothing to draw and counts as a
    // failed load.
    if (Meshes.Size() == 0) throw LoadError();

    InitMeshes();
    SizeDrawMeshes();
}

// Values given for this polygon corner take precedence over those of the point. The point's maps
// are consulted only when the corner has none that is usable, and if both fail the result is (0,
// 0) with a warning.
void ModelLwoT::GetTexCoords(const LwoLayerT& Layer, int PolyNr, const LwoPolVertT& Corner, int CornerNr, float& u, float& v) const
{
    bool Found = false;
    u = v = 0.0f;

    for (const LwoVMapRefT& Ref : Corner.VMaps) GetUV(Ref, true, Found, u, v);
    if (Found) return;

    for (const LwoVMapRefT& Ref : Layer.Points[Corner.Index].VMaps) GetUV(Ref, false, Found, u, v);
    if (Found) return;

    zn::Console->Warning(Format("Layer %li, polygon %li: No TXUV data found for vertex %li.\n", Layer.Index, PolyNr, CornerNr));
}

// Both checks that can reject the layer, the corner indices and the weight limit, come before its
// first mesh is added.
void ModelLwoT::AddLayer(const LwoLayerT& Layer)
{
    const int NumPoints = int(Layer.Points.size());

    // The corners must name points of the layer: only then do they become weights and vertices.
    for (const LwoPolygonT& Pol : Layer.Polygons)
        for (const LwoPolVertT& Corner : Pol.Vertices)
            if (Corner.Index < 0 || Corner.Index >= NumPoints)
            {
                zn::Console->Warning("Model \"" + FileName + "\" could not be loaded.\n");
                throw LoadError();
            }

    // One mesh per surface of the layer's faces, in the order they first appear. Polygons
    // without a resolved surface have no name to take a material from and are passed over.
    std::vector<const LwoSurfaceT*> Surfaces;
    for (const LwoPolygonT& Pol : Layer.Polygons)
        if (Pol.Type == LwoId("FACE") && Pol.Surface && std::find(Surfaces.begin(), Surfaces.end(), Pol.Surface) == Surfaces.end())
            Surfaces.push_back(Pol.Surface);

    // Counted in 64 bits, and with the meshes of earlier layers, so the limit holds for the whole
    // file. For example, 100000 points with 50 surfaces need 5000000 weights, above the limit of
    // 4194304, and are refused.
    uint64_t Weights = uint64_t(NumPoints) * Surfaces.size();
    for (unsigned long m = 0; m < Meshes.Size(); m++) Weights += Meshes[m].Weights.Size();
    if (Weights > MaxWeights)
    {
        zn::Console->Warning("Model \"" + FileName + "\" has too many surfaces and points to be loaded.\n");
        throw LoadError();
    }

    // All meshes of the layer (and the warnings of their materials) come before the note that
    // the layer was split, and that before the warnings of the polygons.
    const unsigned long FirstMesh = Meshes.Size();
    for (const LwoSurfaceT* Surface : Surfaces)
    {
        Meshes.PushBackEmpty();
        // This reference is good only until the array grows again, so the second loop fetches the
        // meshes anew by index.
        MeshT& Mesh = Meshes[Meshes.Size() - 1];
        Mesh.Material       = GetMaterial(Surface->Name);
        Mesh.RenderMaterial = MatSys::Renderer ? MatSys::Renderer->RegisterMaterial(Mesh.Material) : nullptr;

        // Weight i must be point i of the layer, because the vertices below use the point's index
        // as their weight index. Each mesh therefore gets the full list, including points that its
        // surface does not touch.
        for (const LwoPointT& Point : Layer.Points)
        {
            WeightT W;
            W.JointIdx = 0;
            W.Weight   = 1.0f;
            for (int c = 0; c < 3; c++) W.Pos[c] = Point.Pos[c];
            Mesh.Weights.PushBack(W);
        }
    }

    if (Surfaces.size() > 1)
        zn::Console->Warning(Format("LWO layer uses %lu materials and thus has been duplicated into %lu meshes.\n", long(Surfaces.size()), long(Surfaces.size())));

    for (std::size_t s = 0; s < Surfaces.size(); s++)
    {
        const LwoSurfaceT* const Surface = Surfaces[s];
        MeshT&                   Mesh    = Meshes[FirstMesh + s];

        // Lists for each point the vertices made from it so far, so that the search for a match
        // stays short. It starts empty for each surface because vertex numbers count within one
        // mesh.
        std::vector<std::vector<int>> VerticesOfPoint(NumPoints);

        for (int p = 0; p < int(Layer.Polygons.size()); p++)
        {
            const LwoPolygonT& Pol = Layer.Polygons[p];
            if (Pol.Surface != Surface) continue;
            if (Pol.Type != LwoId("FACE"))
            {
                zn::Console->Warning("Polygon of unsupported type " + TypeName(Pol.Type) + " ignored.\n");
                continue;
            }

            // A corner shares a vertex of its point made before with the same texture coordinates.
            std::vector<int> Corners;
            for (int k = 0; k < int(Pol.Vertices.size()); k++)
            {
                const LwoPolVertT& Corner = Pol.Vertices[k];
                float u, v;
                GetTexCoords(Layer, p, Corner, k, u, v);

                int Vertex = -1;
                // The stored v is already flipped, so the comparison flips the new one in the same
                // way. Only texture coordinates are compared: a shared vertex keeps the normal of
                // the corner that created it.
                for (const int Other : VerticesOfPoint[Corner.Index])
                    if (Mesh.Vertices[Other].u == u && Mesh.Vertices[Other].v == 1.0f - v) Vertex = Other;

                if (Vertex < 0)
                {
                    VertexT V;
                    V.u              = u;
                    // The vertical texture axis is reversed, so 0.25 is stored as 0.75.
                    V.v              = 1.0f - v;
                    V.FirstWeightIdx = Corner.Index;
                    V.NumWeights     = 1;
                    for (int c = 0; c < 3; c++)
                    {
                        V.Draw_Pos[c]    = Layer.Points[Corner.Index].Pos[c];
                        V.Draw_Normal[c] = Corner.Normal[c];
                    }
                    Vertex = int(Mesh.Vertices.Size());
                    Mesh.Vertices.PushBack(V);
                    VerticesOfPoint[Corner.Index].push_back(Vertex);
                }
                Corners.push_back(Vertex);
            }

            Vec3 SumS, SumT;
            // Splits the polygon into a fan around its first corner, with the winding reversed:
            // corners 0, 1, 2, 3 give (0, 2, 1) and (0, 3, 2). Polygons with fewer than three
            // corners give no triangles.
            for (std::size_t k = 2; k < Corners.size(); k++)
            {
                TriangleT Tri;
                Tri.VertexIdx[0] = Corners[0];
                Tri.VertexIdx[1] = Corners[k];
                Tri.VertexIdx[2] = Corners[k - 1];
                for (int c = 0; c < 3; c++) Tri.Draw_Normal[c] = Pol.Normal[c];

                Vec3  P[3];
                float u[3], v[3];
                for (int c = 0; c < 3; c++)
                {
                    const VertexT& V = Mesh.Vertices[Tri.VertexIdx[c]];
                    P[c] = Vec3(V.Draw_Pos[0], V.Draw_Pos[1], V.Draw_Pos[2]);
                    u[c] = V.u;
                    v[c] = V.v;
                }
                Vec3 S, T;
                zn::Models::Md5::GetTriangleTangents(P, u, v, S, T);
                SumS += S;
                SumT += T;
                Mesh.Triangles.PushBack(Tri);
            }

            // Normalizing here gives each polygon the same weight at its vertices, however many
            // triangles it was split into. A sum that is nearly zero becomes zero and adds
            // nothing.
            const Vec3 S = SumS.GetNormalizedOrZero(0.000001f), T = SumT.GetNormalizedOrZero(0.000001f);
            for (const int Vertex : Corners)
                for (int c = 0; c < 3; c++)
                {
                    Mesh.Vertices[Vertex].Draw_Tangent[c]  += S[c];
                    Mesh.Vertices[Vertex].Draw_BiNormal[c] += T[c];
                }
        }

        // Vertices shared between polygons hold sums of several unit vectors, so they can be
        // normalized only after the last polygon of the surface. Directions that cancel out leave
        // a zero vector.
        for (unsigned long i = 0; i < Mesh.Vertices.Size(); i++)
        {
            VertexT&   V = Mesh.Vertices[i];
            const Vec3 S = Vec3(V.Draw_Tangent[0], V.Draw_Tangent[1], V.Draw_Tangent[2]).GetNormalizedOrZero(0.000001f);
            const Vec3 T = Vec3(V.Draw_BiNormal[0], V.Draw_BiNormal[1], V.Draw_BiNormal[2]).GetNormalizedOrZero(0.000001f);
            for (int c = 0; c < 3; c++)
            {
                V.Draw_Tangent[c]  = S[c];
                V.Draw_BiNormal[c] = T[c];
            }
        }
    }
}
