/*
 * Shares loaded worlds between callers through a list of reference-counted entries. Acquiring
 * searches the list by file name and loads on a miss; releasing searches it by world pointer and
 * deletes the world at count zero. Lightmap textures are made at most once per entry, from console
 * variables read at that moment, so a later change of those variables does not reach a world
 * already prepared.
 */
#include "WorldManager.hpp"

#include "Console/ConVar.hpp"

WorldManagerT WorldMan;

namespace
{
    // The lightmap settings of the next world to be prepared; made on first use, kept for the
    // rest of the process.
    struct LightMapSettingsT
    {
        // A minimum above the maximum: no range.
        ConVarT Gamma   { "cl_gamma_lm", 1.0, 0x1, "The gamma correction value that is applied to lightmaps on the next map load.", 1.0, -1.0 };
        ConVarT AmbientR{ "cl_lm_ambient_r", 0, 0x1, "The red component of the lightmaps ambient (==minimum) color.", 1, -1 };
        ConVarT AmbientG{ "cl_lm_ambient_g", 0, 0x1, "The green component of the lightmaps ambient (==minimum) color.", 1, -1 };
        ConVarT AmbientB{ "cl_lm_ambient_b", 0, 0x1, "The blue component of the lightmaps ambient (==minimum) color.", 1, -1 };
    };

    const LightMapSettingsT& GetLightMapSettings()
    {
        static const LightMapSettingsT Settings;
        return Settings;
    }
}

WorldT* WorldManagerT::AcquireWorld(const char* FileName, bool InitLightMaps, ProgressFuncT ProgressFunc)
{
    for (unsigned long i = 0; i < Entries.Size(); i++)
    {
        EntryT& Entry = Entries[i];
        if (Entry.FileName != FileName) continue;

        Entry.RefCount++;
        // A world first acquired without lightmaps gets them here, when a later caller asks for
        // them.
        if (InitLightMaps && !Entry.LightMapsPrepared) PrepareLightMaps(Entry);
        return Entry.World;
    }

    EntryT Entry;
    Entry.FileName = FileName;
    Entry.RefCount = 1;
    // Loading comes before PushBack, so a constructor that throws leaves Entries unchanged.
    Entry.World    = new WorldT(FileName, ProgressFunc);
    Entries.PushBack(Entry);

    // PrepareLightMaps must get the element in Entries: the flag it sets on the local Entry would
    // be lost.
    if (InitLightMaps) PrepareLightMaps(Entries[Entries.Size() - 1]);
    return Entries[Entries.Size() - 1].World;
}

void WorldManagerT::ReleaseWorld(WorldT* World)
{
    for (unsigned long i = 0; i < Entries.Size(); i++)
    {
        if (Entries[i].World != World) continue;

        // Two acquires and one release leave the count at 1, and the world stays loaded.
        if (--Entries[i].RefCount > 0) return;

        delete Entries[i].World;
        Entries.RemoveAt(i);   // the last entry takes its place
        return;
    }
}

void WorldManagerT::PrepareLightMaps(EntryT& Entry)
{
    const LightMapSettingsT& Settings = GetLightMapSettings();

    Entry.World->LightMapMan.InitTextures(float(Settings.Gamma.GetValueDouble()), Settings.AmbientR.GetValueInt(),
                                          Settings.AmbientG.GetValueInt(), Settings.AmbientB.GetValueInt());
    Entry.LightMapsPrepared = true;
}
