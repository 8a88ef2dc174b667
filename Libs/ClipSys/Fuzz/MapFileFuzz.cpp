// Feeds arbitrary text to the map file reader, entity after entity, as the collision model
// manager reads it, with a material manager that knows the materials of the seed map. Every
// entity read is built into a collision model (which may refuse its geometry with a math error)
// and traced.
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

namespace
{
    void BuildAndTrace(const MapSourceEntityT& Entity, bool SweepBoxesAsHulls)
    {
        try
        {
            const zn::ClipSys::CollisionModelStaticT Model(Entity, ArrayT<zn::ClipSys::CollTerrainRefT>(), SweepBoxesAsHulls);
            zn::ClipSys::TraceHitT Hit;
            Model.TraceRay(Vector3dT(10, 20, 500), Vector3dT(30, -20, -1000), 0xFF, Hit);
            if (!(Hit.Fraction >= 0 && Hit.Fraction <= 1.0)) __builtin_trap();
            Model.ContentsAt(Vector3dT(10, 20, 0), 1, 0xFF);
        }
        catch (const Math3DErrorE&)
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
