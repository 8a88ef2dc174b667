#ifndef ZN_MODELS_MODEL_PROXY_HPP
#define ZN_MODELS_MODEL_PROXY_HPP

#include "Models/Model.hpp"

// The handle by which all code holds a model: it names a slot of the global model pool and keeps
// one reference on it, so the model lives as long as any proxy refers to it. Constructing a
// proxy never fails for a bad file: the pool then hands out a dummy cached under that name.
// Every ModelT operation is passed on unchanged to the pooled model.
class ModelProxyT : public ModelT
{
public:
    ModelProxyT();   // the pool's own dummy, "dummy" in slot 0
    explicit ModelProxyT(const std::string& FileName);
    ModelProxyT(const ModelProxyT& Other);
    ModelProxyT& operator=(const ModelProxyT& Other);
    ~ModelProxyT() override;

    ModelT* GetModel() const;   // the pooled model itself

    const std::string& GetFileName() const override;
    void  Draw(int SequenceNr, float FrameNr, float LodDist, const ModelT* SuperModel) const override;
    bool  GetGuiPlane(int SequenceNr, float FrameNr, float LodDist,
                      Vector3T<float>& GuiOrigin, Vector3T<float>& GuiAxisX, Vector3T<float>& GuiAxisY) const override;
    void  Print() const override;
    int   GetNrOfSequences() const override;
    const float* GetSequenceBB(int SequenceNr, float FrameNr) const override;
    float AdvanceFrameNr(int SequenceNr, float FrameNr, float DeltaTime, bool Loop) const override;

private:
    unsigned long Index;   // the pool slot
};

#endif
