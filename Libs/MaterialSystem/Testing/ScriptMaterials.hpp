#ifndef ZN_MATSYS_TESTING_SCRIPTMATERIALS_HPP
#define ZN_MATSYS_TESTING_SCRIPTMATERIALS_HPP

#include "Core/Testing/TempDir.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <string>

namespace zn
{
    // Makes a material manager that knows the materials of the material script Script the
    // global MaterialManager, for the rest of the run, and returns it. For fuzzers, which set up
    // once and never tear down: call it once, as the manager is one for the program.
    inline MaterialManagerImplT& InstallScriptMaterials(const std::string& Script)
    {
        const TempDirT Temp("zn_fuzz");
        static MaterialManagerImplT Materials;

        Materials.RegisterMaterialScript(Temp.Write("Fuzz.zmat", Script), "");
        MaterialManager = &Materials;
        return Materials;
    }
}

#endif
