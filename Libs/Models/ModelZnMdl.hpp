#ifndef ZN_MODELS_MODEL_ZNMDL_HPP
#define ZN_MODELS_MODEL_ZNMDL_HPP

#include "Models/ModelDummy.hpp"

// The placeholder for the engine's own "zmdl" model files and for COLLADA files: it reads
// nothing, answers to the given name with its ending replaced by ".zmdl", and otherwise behaves
// like a dummy. For a COLLADA name it makes and drops a COLLADA document object, which proves
// the library works. It cannot fail.
class ModelZnMdlT : public ModelDummyT
{
public:
    explicit ModelZnMdlT(const std::string& FileName);

    void Print() const override;

    static std::string GetZnMdlName(const std::string& FileName);   // "a/b.dae" -> "a/b.zmdl"
};

#endif
