#ifndef ZN_MAIN_RUN_SCOPES_HPP
#define ZN_MAIN_RUN_SCOPES_HPP

#include "Core/Platform/Module.hpp"
#include "Core/Util/ScopedOverride.hpp"

// What an engine run builds step by step and undoes in reverse order on every way out: each step
// is a scope object (this one, or zn::ScopedOverrideT for a global pointer), so a failure part-way
// unwinds exactly what was built.

// An object that a module made (renderer, sound system, game), published through its global
// pointer. At the end of the scope the object is released through its own interface, the pointer
// is cleared, and only then is the module freed, so nothing the module made outlives it.
template<class ObjectT> class RunPluginT
{
public:
    RunPluginT(ObjectT*& Global_, ObjectT* Object, zn::ModuleT* Module_) : Global(Global_), Module(Module_) { Global = Object; }

    ~RunPluginT()
    {
        if (Global) Global->Release();
        Global = nullptr;
        zn::FreeModule(Module);
    }

    RunPluginT(const RunPluginT&) = delete;
    RunPluginT& operator=(const RunPluginT&) = delete;

    ObjectT* operator->() const { return Global; }

private:
    ObjectT*&    Global;
    zn::ModuleT* Module;
};

#endif
