#ifndef ZN_MODELS_MODEL_LOADERS_HPP
#define ZN_MODELS_MODEL_LOADERS_HPP

#include <memory>
#include <string>

class ModelT;

namespace zn::Models
{
    // Builds the model for FileName with the loader that its ending selects (a plain,
    // case-sensitive suffix test in a fixed order, so "zmdl" wins over "mdl"). Throws
    // ModelT::LoadError when no ending matches or the loader fails, also when it runs out of
    // memory: no other exception of a model file leaves.
    std::unique_ptr<ModelT> LoadModelFile(const std::string& FileName);

    // FileName up to and including its last "/" or "\", or "" when it has neither: what the
    // names inside a model file are relative to.
    std::string GetDirectoryPart(const std::string& FileName);
}

#endif
