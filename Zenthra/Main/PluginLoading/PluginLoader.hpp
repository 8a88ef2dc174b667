#ifndef ZN_MAIN_PLUGIN_LOADING_PLUGIN_LOADER_HPP
#define ZN_MAIN_PLUGIN_LOADING_PLUGIN_LOADER_HPP

#include "PluginDLLs.hpp"

#include "Console/Console.hpp"
#include "Core/Platform/Module.hpp"
#include "FileSys/FileMan.hpp"

#include <cstdio>
#include <string>

// Loading, rating and binding of plug-in modules, shared by the renderer and the sound system
// loaders: PluginT is the plug-in's interface (IsSupported, GetPreferenceNr), and its module's
// factory takes the console and the file manager. Every message goes to standard output.
namespace zn::PluginLoading
{
    // What tells one kind of plug-in from the other in names and messages.
    struct PluginKindT
    {
        const char* Prefix;            // of the module file names
        const char* FactoryName;       // decorated, as the module layer accepts it
        const char* NoFactoryText;     // complete lines
        const char* NoPluginText;
        const char* UnsupportedText;
        const char* Singular;          // "renderer"
        const char* Plural;            // "renderers"
    };

    // Plug-ins below this preference are never chosen automatically.
    constexpr int MinAutoPreference = 10;

    // Loads the module at Path and binds its plug-in, handing it the global console and file
    // manager as they are now. On success Module holds the module; on failure the module is
    // already freed, Module is NULL and the result is NULL.
    template<class PluginT> PluginT* LoadPluginDLL(const PluginKindT& Kind, const std::string& Path, ModuleT*& Module)
    {
        using FactoryT = PluginT* (*)(ConsoleI* Console, FileSys::FileManI* FileMan);

        Module = LoadModule(Path);
        if (!Module)
        {
            std::printf("FAILED - could not load the library at %s.\n", Path.c_str());
            return nullptr;
        }

        const auto Factory = GetModuleFunction<FactoryT>(Module, Kind.FactoryName);
        PluginT*   Plugin  = Factory ? Factory(Console, FileSys::FileManager) : nullptr;

        const char* Failure = !Factory              ? Kind.NoFactoryText
                            : !Plugin               ? Kind.NoPluginText
                            : !Plugin->IsSupported() ? Kind.UnsupportedText
                            : nullptr;
        if (!Failure) return Plugin;

        std::fputs(Failure, stdout);
        FreeModule(Module);
        Module = nullptr;
        return nullptr;
    }

    // Rates every candidate of the scan directories by loading it, asking its preference and
    // freeing it again, then loads the one with the highest preference for good (ties keep the
    // first by name). Candidates below MinAutoPreference are listed but never chosen.
    template<class PluginT> PluginT* GetBestPlugin(const PluginKindT& Kind, const ScanDirsT& Dirs, ModuleT*& Module)
    {
        Module = nullptr;

        std::printf("\n");
        std::printf("Scanning cwd for all available %s...\n", Kind.Plural);

        ArrayT<std::string> DLLs;
        GetDLLs(Dirs.First, Kind.Prefix, DLLs);

        if (DLLs.Size() == 0)
        {
            std::printf("Scanning %s for all available %s...\n", Dirs.Second.c_str(), Kind.Plural);
            GetDLLs(Dirs.Second, Kind.Prefix, DLLs);
        }

        unsigned long BestIndex = 0;
        int           BestPref  = -1;

        for (unsigned long i = 0; i < DLLs.Size(); i++)
        {
            std::printf("%s ... ", DLLs[i].c_str());

            ModuleT*       Candidate = nullptr;
            const PluginT* Plugin    = LoadPluginDLL<PluginT>(Kind, DLLs[i], Candidate);
            if (!Plugin) continue;   // it printed why

            // Rated only: the plug-in is neither initialised nor released before its module goes.
            const int Pref = Plugin->GetPreferenceNr();
            FreeModule(Candidate);

            if (Pref < MinAutoPreference)
            {
                std::printf("SUCCESS - but excluded from auto-selection (Pref# %i).\n", Pref);
            }
            else if (Pref > BestPref)
            {
                std::printf("SUCCESS - %s %s (Pref# %i).\n", BestPref == -1 ? "first supported" : "higher preference",
                            Kind.Singular, Pref);
                BestIndex = i;
                BestPref  = Pref;
            }
            else
            {
                std::printf("SUCCESS - but no higher preference (Pref# %i).\n", Pref);
            }
        }

        if (BestPref == -1)
        {
            std::printf("No %s qualified.\n", Kind.Singular);
            return nullptr;
        }

        std::printf("Reloading previously auto-selected %s %s ... \n", Kind.Singular, DLLs[BestIndex].c_str());
        return LoadPluginDLL<PluginT>(Kind, DLLs[BestIndex], Module);
    }
}

#endif
