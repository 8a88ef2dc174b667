#ifndef ZN_MATSYS_MATERIAL_MANAGER_IMPL_HPP
#define ZN_MATSYS_MATERIAL_MANAGER_IMPL_HPP

#include "MaterialManager.hpp"

#include <map>

class TableT;

// The material manager: reads material scripts and keeps every table and material they define.
// It owns all of them until it is destroyed; registration only ever adds, a file is read once,
// and a duplicate material name keeps its first definition. Script problems are reported on
// standard output and never stop the program.
class MaterialManagerImplT : public MaterialManagerI
{
public:
    MaterialManagerImplT();   // creates the built-in tables
    ~MaterialManagerImplT() override;

    MaterialManagerImplT(const MaterialManagerImplT&) = delete;
    MaterialManagerImplT& operator=(const MaterialManagerImplT&) = delete;

    ArrayT<MaterialT*> RegisterMaterialScript(const std::string& FileName, const std::string& BaseDir) override;
    ArrayT<MaterialT*> RegisterMaterialScriptsInDir(const std::string& DirName, const std::string& BaseDir,
                                                    bool Recurse = true) override;
    MaterialT* GetMaterial(const std::string& MaterialName) override;

private:
    // The definitions of one script into the manager and NewMaterials.
    void ReadScript(const std::string& FileName, const std::string& BaseDir, ArrayT<TableT*>& VisibleTables,
                    ArrayT<MaterialT*>& NewMaterials);

    ArrayT<std::string>               ScriptFileNames;   // every file processed, as passed in
    ArrayT<TableT*>                   Tables;            // the four built-in ones first
    std::map<std::string, MaterialT*> Materials;
};

#endif
