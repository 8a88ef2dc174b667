#ifndef ZN_CORE_PLATFORM_MODULE_HPP
#define ZN_CORE_PLATFORM_MODULE_HPP

#include <string>
#include <string_view>

namespace zn
{
    // A loaded module (a shared object). The handle is opaque: LoadModule makes it, FreeModule
    // ends it. Objects that a module made are released through the module before it is freed.
    struct ModuleT;

    // The build directory below which the engine finds its modules.
    inline constexpr std::string_view ModuleBuildDir = "build/linux/gcc/release";

    // Loads the module at Path, resolving all its symbols now and keeping them to itself. A file
    // name without extension gets ".so", a bare file name is looked up as "./name", and "\" is
    // taken as "/". NULL on failure (see GetLastModuleError).
    ModuleT* LoadModule(std::string_view Path);

    // The address of an exported entry point, or NULL. A decorated name such as "_GetGame@40"
    // looks up the plain name "GetGame".
    void* GetModuleSymbol(ModuleT* Module, std::string_view Name);

    // GetModuleSymbol, typed as the entry point's function pointer type.
    template<class FuncT> FuncT GetModuleFunction(ModuleT* Module, std::string_view Name)
    {
        return reinterpret_cast<FuncT>(GetModuleSymbol(Module, Name));
    }

    // Unloads the module; its globals and function statics are destroyed. NULL is allowed.
    void FreeModule(ModuleT* Module);

    // What the last failed call of this layer reported; empty after a successful call.
    const std::string& GetLastModuleError();

    // The plain name of a decorated one ("_GetGame@40" -> "GetGame"); other names unchanged.
    std::string_view GetPlainSymbolName(std::string_view Name);

    // The path that LoadModule opens for Path.
    std::string GetModuleLoadPath(std::string_view Path);
}

#endif
