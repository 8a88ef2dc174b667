#ifndef ZN_MODELS_MODEL_DUMMY_HPP
#define ZN_MODELS_MODEL_DUMMY_HPP

#include "Models/Model.hpp"

// The empty model that stands in the pool for every file that could not be loaded (and, named
// "dummy", for no model at all): it draws nothing, has one sequence and an all-zero box.
// It reads no file and cannot fail.
class ModelDummyT : public ModelT
{
public:
    explicit ModelDummyT(const std::string& FileName_) : FileName(FileName_) {}

    const std::string& GetFileName() const override { return FileName; }
    void  Draw(int, float, float, const ModelT*) const override {}
    bool  GetGuiPlane(int, float, float, Vector3T<float>&, Vector3T<float>&, Vector3T<float>&) const override { return false; }
    void  Print() const override;
    int   GetNrOfSequences() const override { return 1; }
    const float* GetSequenceBB(int, float) const override { return ZeroBB; }
    float AdvanceFrameNr(int, float, float, bool) const override { return 0.0f; }

private:
    const std::string FileName;
    const float       ZeroBB[6] = {};
};

#endif
