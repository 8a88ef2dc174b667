/*
 * Adapts the shared plug-in loader to renderers by supplying their file prefix, factory name and
 * messages. A renderer is picked either by the user's name or by rating the candidates, and both
 * ways end in the same load-and-bind step. The module handle filled in there is what the texture
 * map manager is later fetched from, so a renderer has to be loaded first.
 */
#include "LoadRendererDLL.hpp"
#include "PluginLoader.hpp"

#include "MaterialSystem/Renderer.hpp"
#include "MaterialSystem/TextureMap.hpp"

#include <type_traits>

namespace
{
    // The values are matched to the fields by position and are all strings, so a swapped pair
    // would still compile.
    const zn::PluginLoading::PluginKindT RendererKind = {
        "Renderer",
        "_GetRenderer@8",
        "FAILED - could not get the address of the GetRenderer() function.\n",
        "FAILED - could not get the renderer.\n",
        "FAILED - renderer says it's not supported.\n",
        "renderer",
        "renderers",
    };

    // The shared loader binds the factory by this type.
    static_assert(std::is_same_v<MatSys::GetRendererFuncT, MatSys::RendererI* (*)(zn::ConsoleI*, zn::FileSys::FileManI*)>);
}

MatSys::RendererI* zn::LoadRendererDLL(const std::string& Path, ModuleT*& Module)
{
    return PluginLoading::LoadPluginDLL<MatSys::RendererI>(RendererKind, Path, Module);
}

MatSys::RendererI* zn::GetBestRenderer(ModuleT*& Module, const ScanDirsT& Dirs)
{
    return PluginLoading::GetBestPlugin<MatSys::RendererI>(RendererKind, Dirs, Module);
}

MatSys::RendererI* zn::ChooseRenderer(const std::string& DesiredName, ModuleT*& Module, const ScanDirsT& Dirs)
{
    return DesiredName.empty() ? GetBestRenderer(Module, Dirs) : LoadRendererDLL(FindNamedPlugin(DesiredName, Dirs), Module);
}

MatSys::TextureMapManagerI* zn::LoadTextureMapManager(ModuleT* Module)
{
    const auto GetTexMan = GetModuleFunction<MatSys::GetTextureMapManagerFuncT>(Module, "_GetTextureMapManager@0");

    if (!GetTexMan)
    {
        std::printf("FAILED - could not get the address of the GetTextureMapManager() function.\n");
        // The module is not freed here, as the renderer bound earlier lives in it.
        return nullptr;
    }

    return GetTexMan();
}
