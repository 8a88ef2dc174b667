/*
 * Turns a file name into a loaded model by matching its ending against a table of constructors.
 * LoadModelFile runs the first match under an out-of-memory guard, so running out of memory ends
 * in the same LoadError as an unknown ending.
 */
#include "Models/ModelLoaders.hpp"

#include "Models/ModelAse.hpp"
#include "Models/ModelDlod.hpp"
#include "Models/ModelLwo.hpp"
#include "Models/ModelMd5.hpp"
#include "Models/ModelMdl.hpp"
#include "Models/ModelZnMdl.hpp"

#include "Core/TextParser/EndsWith.hpp"
#include "Core/Util/OutOfMemory.hpp"

#include <cstdio>

namespace
{
    using LoaderFuncT = std::unique_ptr<ModelT> (*)(const std::string& FileName);

    // Gives the constructors one common signature, so that they fit in the table as plain function
    // pointers. The constructor does the loading, and what it throws passes through.
    template<class ModelClassT> std::unique_ptr<ModelT> Load(const std::string& FileName)
    {
        return std::make_unique<ModelClassT>(FileName);
    }

    struct LoaderT
    {
        const char* Suffix;
        LoaderFuncT Func;
    };

    // The first matching suffix decides; the order is part of the file name rules.
    const LoaderT Loaders[] = {
        { "ase",     Load<ModelAseT> },
        { "zmdl",    Load<ModelZnMdlT> },
        { "collada", Load<ModelZnMdlT> },
        { "dae",     Load<ModelZnMdlT> },
        { "dlod",    Load<ModelDlodT> },
        { "mdl",     Load<ModelMdlT> },
        { "md5",     Load<ModelMd5T> },
        { "md5mesh", Load<ModelMd5T> },
        { "md5anim", Load<ModelMd5T> },
        { "lwo",     Load<ModelLwoT> },
    };
}

std::unique_ptr<ModelT> zn::Models::LoadModelFile(const std::string& FileName)
{
    for (const LoaderT& Loader : Loaders)
        if (EndsWith(FileName, Loader.Suffix))
        {
            // A file that needs more memory than there is fails like a broken one.
            return zn::CatchOutOfMemory([&] { return Loader.Func(FileName); }, [&]() -> std::unique_ptr<ModelT>
            {
                std::printf("Model \"%s\" needs more memory than there is.\n", FileName.c_str());
                throw ModelT::LoadError();
            });
        }

    throw ModelT::LoadError();
}

std::string zn::Models::GetDirectoryPart(const std::string& FileName)
{
    // The separator is kept so that a member name can be appended directly: "a/b\c.dlod" gives
    // "a/b\". The last separator of either kind counts.
    const std::size_t Sep = FileName.find_last_of("/\\");
    return Sep == std::string::npos ? std::string() : FileName.substr(0, Sep + 1);
}
