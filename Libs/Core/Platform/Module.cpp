/*
 * Loads shared objects with dlopen, finds their entry points with dlsym and unloads them with
 * dlclose. The three share LastError, which a failure fills and a success clears; freeing null
 * leaves it alone. Paths and symbol names are first brought into the form that the loader expects.
 */
#include "Core/Platform/Module.hpp"

#include <dlfcn.h>

#include <algorithm>

namespace
{
    std::string LastError;

    void SetLastError(const char* Fallback)
    {
        // Read once only, because dlerror forgets its text when it returns it; a second call would
        // give null.
        const char* Text = dlerror();
        LastError = Text ? Text : Fallback;
    }
}

std::string zn::GetModuleLoadPath(std::string_view Path)
{
    std::string Result(Path);
    std::replace(Result.begin(), Result.end(), '\\', '/');

    const std::size_t Slash = Result.rfind('/');
    const std::size_t Start = Slash == std::string::npos ? 0 : Slash + 1;

    // The dot is searched after the last slash, so "a.b/Game" still becomes "a.b/Game.so".
    if (Result.find('.', Start) == std::string::npos) Result += ".so";
    if (Slash == std::string::npos) Result = "./" + Result;
    return Result;
}

zn::ModuleT* zn::LoadModule(std::string_view Path)
{
    void* Handle = dlopen(GetModuleLoadPath(Path).c_str(), RTLD_NOW | RTLD_LOCAL);

    if (!Handle) SetLastError("the module could not be loaded");
    else LastError.clear();

    return static_cast<ModuleT*>(Handle);
}

std::string_view zn::GetPlainSymbolName(std::string_view Name)
{
    const std::size_t At = Name.rfind('@');

    // At < 2 refuses a name with nothing between "_" and "@", such as "_@40".
    if (Name.size() < 3 || Name[0] != '_' || At == std::string_view::npos || At < 2 || At + 1 == Name.size())
        return Name;

    for (std::size_t i = At + 1; i < Name.size(); i++)
        if (Name[i] < '0' || Name[i] > '9') return Name;

    return Name.substr(1, At - 1);
}

void* zn::GetModuleSymbol(ModuleT* Module, std::string_view Name)
{
    if (!Module)
    {
        LastError = "no module";
        return nullptr;
    }

    const std::string Plain(GetPlainSymbolName(Name));

    // Drops an older error, so that the text read after a failed lookup belongs to this dlsym.
    dlerror();
    void* Address = dlsym(Module, Plain.c_str());

    if (!Address) SetLastError("the symbol is not defined");
    else LastError.clear();

    return Address;
}

void zn::FreeModule(ModuleT* Module)
{
    if (!Module) return;

    if (dlclose(Module) != 0) SetLastError("the module could not be freed");
    else LastError.clear();
}

const std::string& zn::GetLastModuleError()
{
    return LastError;
}
