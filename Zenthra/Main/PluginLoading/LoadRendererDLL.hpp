#ifndef ZN_MAIN_PLUGIN_LOADING_LOAD_RENDERER_DLL_HPP
#define ZN_MAIN_PLUGIN_LOADING_LOAD_RENDERER_DLL_HPP

#include "PluginDLLs.hpp"

#include <string>

namespace MatSys { class RendererI; class TextureMapManagerI; }

namespace zn
{
    struct ModuleT;

    // The renderer loaders. Each returns the renderer uninitialised; on success Module holds its
    // module, which the caller frees after releasing the renderer. On failure a "FAILED" line went
    // to standard output, the module is already freed, Module is NULL and the result is NULL.

    // The renderer module at Path (a name without suffix gets ".so", a bare name is looked up in
    // the working directory), whatever its preference.
    MatSys::RendererI* LoadRendererDLL(const std::string& Path, ModuleT*& Module);

    // The supported renderer with the highest preference of the scan directories.
    MatSys::RendererI* GetBestRenderer(ModuleT*& Module, const ScanDirsT& Dirs = GetRendererScanDirs());

    // The renderer named by the user (a bare name also in the scan directories, FindNamedPlugin),
    // or the best one when DesiredName is empty. A named renderer that fails is not replaced by
    // the automatic choice.
    MatSys::RendererI* ChooseRenderer(const std::string& DesiredName, ModuleT*& Module,
                                      const ScanDirsT& Dirs = GetRendererScanDirs());

    // The texture map manager of a loaded renderer module, or NULL (with a "FAILED" line); the
    // module stays loaded either way.
    MatSys::TextureMapManagerI* LoadTextureMapManager(ModuleT* Module);
}

#endif
