#ifndef ZN_MATSYS_MATERIAL_MANAGER_HPP
#define ZN_MATSYS_MATERIAL_MANAGER_HPP

#include "Core/Templates/Array.hpp"

#include <string>

class MaterialT;

// The registry of every material that the engine and the game module draw with. The game module
// is built against this interface, so the slot order is fixed. Materials handed out stay valid
// until the manager is destroyed; a lookup that fails returns NULL and every caller copes.
class MaterialManagerI
{
public:
    // Reads one script file; returns the materials it newly registered. BaseDir (with a trailing
    // "/") is what the file names in the script's map compositions are relative to.
    virtual ArrayT<MaterialT*> RegisterMaterialScript(const std::string& FileName, const std::string& BaseDir) = 0;

    // Registers every ".zmat" file of a directory, with Recurse also of its subdirectories.
    virtual ArrayT<MaterialT*> RegisterMaterialScriptsInDir(const std::string& DirName, const std::string& BaseDir,
                                                            bool Recurse = true) = 0;

    // The material of exactly that name, or NULL (which is reported on standard output).
    virtual MaterialT* GetMaterial(const std::string& MaterialName) = 0;

    virtual ~MaterialManagerI() = default;
};

// Points at the process-wide material manager (a static object of the start-up code).
extern MaterialManagerI* MaterialManager;

#endif
