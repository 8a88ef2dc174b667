// The entry points of the classic OpenGL renderer module.
#include "RendererClassicGL.hpp"
#include "TextureMapManagerGL.hpp"

#include "Console/Console.hpp"
#include "FileSys/FileMan.hpp"

#include <type_traits>

namespace
{
    // Both live as long as the module is loaded.
    ClassicGL::TextureMapManagerGLT TheTextureMapManager;
    ClassicGL::RendererClassicGLT   TheRenderer(TheTextureMapManager);
}

extern "C" [[gnu::visibility("default")]] MatSys::RendererI* GetRenderer(zn::ConsoleI* Console_, zn::FileSys::FileManI* FileMan_)
{
    // The module's own copies of the globals: image files are read and warnings printed through them.
    if (Console_) zn::Console = Console_;
    zn::FileSys::FileManager = FileMan_;
    return &TheRenderer;
}

extern "C" [[gnu::visibility("default")]] MatSys::TextureMapManagerI* GetTextureMapManager()
{
    return &TheTextureMapManager;
}

static_assert(std::is_same_v<decltype(&GetRenderer), MatSys::GetRendererFuncT>);
static_assert(std::is_same_v<decltype(&GetTextureMapManager), MatSys::GetTextureMapManagerFuncT>);
