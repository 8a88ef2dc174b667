// Reads a collision model record from arbitrary bytes, as the world loader does. Every path must
// end in a model or a LoadErrorT. A model that was read is written, read back and written again:
// both writings must be the same bytes. Then it is traced and queried, and its physics shape
// walks its triangles, which must not fail.
#include "ClipSys/CollisionModelStatic.hpp"
#include "ClipSys/CollisionModelStaticBulletAdapter.hpp"
#include "ClipSys/SweepHull.hpp"
#include "ClipSys/TraceHit.hpp"

#include "Console/Console.hpp"
#include "Core/Testing/FuzzScriptFile.hpp"
#include "MaterialSystem/Testing/ScriptMaterials.hpp"
#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/SerializationPool.hpp"
#include "Terrain/Terrain.hpp"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

using namespace zn::ClipSys;

namespace
{
    // Filled once by LLVMFuzzerInitialize and then passed to every Read, so a model and its copy
    // read back are built with the same terrain list.
    ArrayT<CollTerrainRefT> Terrains;

    // Turns a LoadErrorT into null, the accepted outcome for a bad record. No other exception is
    // caught here, so one of another type ends the run as a failure.
    std::unique_ptr<CollisionModelStaticT> Read(const std::string& Bytes)
    {
        std::istringstream In(Bytes);
        zn::SceneGraph::SerializationPoolT Pool;
        try
        {
            return std::make_unique<CollisionModelStaticT>(In, Pool, Terrains);
        }
        catch (const zn::SceneGraph::LoadErrorT&)
        {
            return nullptr;
        }
    }

    // Each writing starts with a pool of its own, so nothing left from an earlier writing can
    // influence the bytes that are compared.
    std::string Write(const CollisionModelStaticT& Model)
    {
        std::ostringstream Out;
        zn::SceneGraph::SerializationPoolT Pool;
        Model.Serialize(Out, Pool);
        return Out.str();
    }

    SweepHullT MakeBox(double h)
    {
        SweepHullT Hull;
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: i = 5 gives (h, -h, h). The edge
        // loop below relies on this numbering.
        for (int i = 0; i < 8; i++) Hull.Vertices.PushBack(Vector3dT(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h));
        for (int a = 0; a < 3; a++)
            for (const double s : { -1.0, 1.0 })
            {
                Vector3dT N;
                N[a] = s;
                // The distance is h for both signs because it is measured along the outward
                // normal: for a = 0 and s = -1 the plane is x = -h.
                Hull.Planes.PushBack(Plane3dT(N, h));
            }
        // Corners whose numbers differ in one bit share an edge. Starting only from the corner
        // where that bit is clear yields each of the 12 edges once: corner 1 is joined to 3 and 5,
        // while its edge to 0 was added from 0.
        for (uint32_t i = 0; i < 8; i++)
            for (uint32_t Bit = 1; Bit < 8; Bit <<= 1)
                if ((i & Bit) == 0) Hull.Edges.PushBack(SweepHullT::EdgeT{ i, i | Bit });
        return Hull;
    }

    struct CountTrianglesT : public btTriangleCallback
    {
        void processTriangle(btVector3*, int, int) override { Count++; }

        unsigned long Count = 0;
    };
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zn::DropStandardOutput();   // unknown materials are reported there

    MaterialManagerImplT& Materials = zn::InstallScriptMaterials("Walls/Stone { }\nWalls/Glass { twoSided }\n");

    static const unsigned short Heights[9] = { 0, 0, 0, 0, 65535, 0, 0, 0, 0 };
    // Static because Terrains keeps the address of this object after the function returns.
    static const TerrainT Terrain(Heights, 3, BoundingBox3fT(Vector3fT(3000, 0, 0), Vector3fT(4000, 1000, 100)));
    CollTerrainRefT Ref;
    Ref.Terrain  = &Terrain;
    Ref.Material = Materials.GetMaterial("Walls/Stone");
    Ref.BB       = BoundingBox3dT(Terrain.GetBox());
    Terrains.PushBack(Ref);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::unique_ptr<CollisionModelStaticT> Model = Read(std::string(reinterpret_cast<const char*>(Data), Size));
    if (!Model) return 0;

    const std::string Once = Write(*Model);
    const std::unique_ptr<CollisionModelStaticT> Again = Read(Once);
    // The null test comes first, so Write never dereferences a failed reading. A record that this
    // program wrote itself must be readable, hence null is a failure here, unlike for the input.
    if (!Again || Write(*Again) != Once) __builtin_trap();

    static const SweepHullT Box = MakeBox(16);
    for (const Vector3dT& Start : { Vector3dT(10, 10, 50), Vector3dT(-500, 50, 50), Vector3dT(3500, 500, 500) })
    {
        TraceHitT RayHit;
        Model->TraceRay(Start, Vector3dT(1000, 20, -400), 0xFF, RayHit);
        TraceHitT BoxHit;
        Model->TraceConvexSolid(Box, Start, Vector3dT(1000, 20, -400), 0xFF, BoxHit);
        // Written as a negated range test so that a NaN fraction, for which every comparison is
        // false, traps too.
        if (!(RayHit.Fraction >= 0 && RayHit.Fraction <= 1.0 && BoxHit.Fraction >= 0 && BoxHit.Fraction <= 1.0)) __builtin_trap();
        Model->ContentsAt(Start, 10, 0xFF);
    }

    // The cast is unchecked: GetPhysicsShape must return a shape derived from btConcaveShape,
    // which is what provides processAllTriangles.
    const btConcaveShape& Shape = *static_cast<const btConcaveShape*>(Model->GetPhysicsShape());
    btVector3 Min, Max;
    Shape.getAabb(btTransform::getIdentity(), Min, Max);
    CountTrianglesT Triangles;
    Shape.processAllTriangles(&Triangles, btVector3(-1e6f, -1e6f, -1e6f), btVector3(1e6f, 1e6f, 1e6f));
    return 0;
}
