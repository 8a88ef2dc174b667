#ifndef ZN_MODELS_MODEL_DLOD_HPP
#define ZN_MODELS_MODEL_DLOD_HPP

#include "Models/ModelProxy.hpp"

#include "Core/Templates/Array.hpp"

// A discrete level-of-detail model: a ".dlod" text file lists other models, each with the
// distance range [start, end) in which it is drawn. The member proxies keep the members alive in
// the pool for as long as this model exists. Sequences and boxes are always those of the first
// member. The constructor throws ModelT::LoadError for a broken or empty file.
class ModelDlodT : public ModelT
{
public:
    explicit ModelDlodT(const std::string& FileName_);

    const std::string& GetFileName() const override { return FileName; }
    void  Draw(int SequenceNr, float FrameNr, float LodDist, const ModelT* SuperModel) const override;
    bool  GetGuiPlane(int SequenceNr, float FrameNr, float LodDist,
                      Vector3T<float>& GuiOrigin, Vector3T<float>& GuiAxisX, Vector3T<float>& GuiAxisY) const override;
    void  Print() const override;
    int   GetNrOfSequences() const override;
    const float* GetSequenceBB(int SequenceNr, float FrameNr) const override;
    float AdvanceFrameNr(int SequenceNr, float FrameNr, float DeltaTime, bool Loop) const override;

    // The first member whose range holds LodDist, NULL in a gap: what Draw and GetGuiPlane use.
    const ModelProxyT* GetMemberAt(float LodDist) const;

private:
    std::string         FileName;
    ArrayT<ModelProxyT> Models;
    ArrayT<float>       StartRange;
    ArrayT<float>       EndRange;
};

#endif
