/*
 * Resolves a model's material name through the global material manager and, when that fails, tries
 * the one replacement named by a console variable. Both lookups share a helper that gives null for
 * a missing manager too, so that case takes the same path as an unknown name. The result is null
 * when the replacement fails as well.
 */
#include "Models/ModelMd5.hpp"

#include "Console/Console.hpp"
#include "Console/ConVar.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManager.hpp"

namespace
{
    MaterialT* FindMaterial(const std::string& Name)
    {
        return MaterialManager ? MaterialManager->GetMaterial(Name) : nullptr;
    }
}

MaterialT* ModelMd5T::GetMaterial(const std::string& Name) const
{
    MaterialT* Material = FindMaterial(Name);

    if (!Material)
    {
        // Made on the first unknown material, so that it exists only where one was needed.
        static ConVarT ModelReplaceMat("modelReplaceMat", "meta/model_replacement", 0,
                                       "Replacement for unknown materials of models.", nullptr);

        // Read again on every failed lookup, so a changed value counts from the next one.
        const std::string Replacement = ModelReplaceMat.GetValueString();
        zn::Console->Warning("Model \"" + FileName + "\" refers to unknown material \"" + Name +
                             "\". Replacing the material with \"" + Replacement + "\".\n");

        Material = FindMaterial(Replacement);
        if (!Material)
        {
            zn::Console->Warning("The replacement material is also unknown - the model will NOT render!\n");
            return nullptr;
        }
    }

    // This only warns; a material with lightmaps is still returned.
    if (Material->LightMap.Type != MapCompositionT::Empty)
        zn::Console->Warning("Model \"" + FileName + "\" uses material \"" + Name + "\", which in turn has lightmaps defined.\n"
                             "It will work in the MeshInspector, but for other applications like Zenthra itself you should use a material without lightmaps.\n");

    return Material;
}
