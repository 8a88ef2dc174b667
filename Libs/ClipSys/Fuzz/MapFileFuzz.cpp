// Feeds arbitrary text to the map file reader, entity after entity, as the collision model
// manager reads it, with a material manager that knows the materials of the seed map. Every
// entity read is built into a collision model (which may refuse its geometry with a math error,
// or refuse to grow beyond its limits) and traced with a ray, a box and a hull of its own shape.
#include "ClipSys/CollisionModelStatic.hpp"
#include "ClipSys/MapFile.hpp"
#include "ClipSys/TraceHit.hpp"

#include "Console/Console.hpp"
#include "Console/SilentConsole.hpp"
#include "Core/Math3D/Errors.hpp"
#include "Core/Testing/FuzzScriptFile.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "MaterialSystem/Testing/ScriptMaterials.hpp"

#include <cstdint>
#include <string>
#include <utility>

namespace
{
    using zn::ClipSys::SweepHullT;

    // A wedge: five corners, five faces and the nine edges between them, not a box.
    SweepHullT MakeWedge()
    {
        SweepHullT Wedge;
        for (const Vector3dT& V : { Vector3dT(-8, -8, 0), Vector3dT(8, -8, 0), Vector3dT(-8, 8, 0), Vector3dT(8, 8, 0), Vector3dT(0, 0, 16) })
            Wedge.Vertices.PushBack(V);
        const Vector3dT& A = Wedge.Vertices[0]; const Vector3dT& B = Wedge.Vertices[1]; const Vector3dT& C = Wedge.Vertices[2];
        const Vector3dT& D = Wedge.Vertices[3]; const Vector3dT& Top = Wedge.Vertices[4];
        Wedge.Planes.PushBack(Plane3T<double>(Vector3dT(0, 0, -1), 0));
        for (const auto& [P, Q] : { std::pair(B, A), std::pair(D, B), std::pair(C, D), std::pair(A, C) })
            Wedge.Planes.PushBack(Plane3T<double>(P, Q, Top, 0.1));
        const uint32_t Edges[8][2] = { { 0, 1 }, { 1, 3 }, { 3, 2 }, { 2, 0 }, { 0, 4 }, { 1, 4 }, { 2, 4 }, { 3, 4 } };
        for (const auto& E : Edges) Wedge.Edges.PushBack(SweepHullT::EdgeT{ E[0], E[1] });
        return Wedge;
    }

    void ExpectFraction(const zn::ClipSys::TraceHitT& Hit)
    {
        if (!(Hit.Fraction >= 0 && Hit.Fraction <= 1.0)) __builtin_trap();
    }

    void BuildAndTrace(const MapSourceEntityT& Entity, bool SweepBoxesAsHulls)
    {
        static const SweepHullT Box   = SweepHullT::FromBox(BoundingBox3T<double>(Vector3dT(-16, -16, 0), Vector3dT(16, 16, 72)));
        static const SweepHullT Wedge = MakeWedge();

        try
        {
            const zn::ClipSys::CollisionModelStaticT Model(Entity, ArrayT<zn::ClipSys::CollTerrainRefT>(), SweepBoxesAsHulls);
            const Vector3dT Start(10, 20, 500), Ray(30, -20, -1000);

            zn::ClipSys::TraceHitT Hit;
            Model.TraceRay(Start, Ray, 0xFF, Hit);
            ExpectFraction(Hit);
            for (const SweepHullT* Solid : { &Box, &Wedge })
            {
                zn::ClipSys::TraceHitT SolidHit;
                Model.TraceConvexSolid(*Solid, Start, Ray, 0xFF, SolidHit);
                ExpectFraction(SolidHit);
            }
            Model.ContentsAt(Vector3dT(10, 20, 0), 1, 0xFF);
        }
        catch (const Math3DErrorE&)
        {
        }
        catch (const zn::ClipSys::CollisionModelStaticT::TooLargeE&)
        {
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zn::DropStandardOutput();   // unknown materials are reported there

    static zn::SilentConsoleT Silent;
    zn::Console = &Silent;

    zn::InstallScriptMaterials("Walls/Stone { }\nTerrain/Grass { }\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    TextParserT TP(Text.c_str(), "({})", false, '\0');

    try
    {
        for (unsigned long Index = 0; !TP.IsAtEOF(); Index++)
        {
            const MapSourceEntityT Entity(Index, TP);
            for (unsigned long b = 0; b < Entity.Brushes.Size(); b++)
                for (unsigned long p = 0; p < Entity.Brushes[b].Planes.Size(); p++)
                    if (Entity.Brushes[b].Planes[p].Material == nullptr) __builtin_trap();
            for (unsigned long p = 0; p < Entity.Patches.Size(); p++)
            {
                const MapSourcePatchT& Patch = Entity.Patches[p];
                if (Patch.Material == nullptr || Patch.ControlPoints.Size() != 5 * Patch.Width * Patch.Height) __builtin_trap();
            }
            for (unsigned long t = 0; t < Entity.Terrains.Size(); t++)
                if (Entity.Terrains[t].HeightData.Size() != Entity.Terrains[t].SideLength * Entity.Terrains[t].SideLength) __builtin_trap();
            BuildAndTrace(Entity, Index % 2 == 0);
        }
    }
    catch (const TextParserT::ParseError&)
    {
    }
    return 0;
}
