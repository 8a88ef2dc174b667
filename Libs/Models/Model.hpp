#ifndef ZN_MODELS_MODEL_HPP
#define ZN_MODELS_MODEL_HPP

#include "Core/Math3D/Vector3.hpp"

#include <string>

// What every drawable model offers, whatever file it came from. Callers reach models only
// through a ModelProxyT, which owns a reference into the model pool; a model never deletes
// itself. Drawing uses the renderer's current pass and model-to-world matrix.
class ModelT
{
public:
    // Thrown by every loader when a file cannot become a model. The loader prints its details
    // first, so the exception itself carries nothing.
    class LoadError {};

    virtual const std::string& GetFileName() const = 0;   // the name the model answers to in the pool

    virtual void Draw(int SequenceNr, float FrameNr, float LodDist, const ModelT* SuperModel) const = 0;

    // True when the model has a GUI surface; only then are the three outputs written.
    virtual bool GetGuiPlane(int SequenceNr, float FrameNr, float LodDist,
                             Vector3T<float>& GuiOrigin, Vector3T<float>& GuiAxisX, Vector3T<float>& GuiAxisY) const = 0;

    virtual void Print() const = 0;   // a description on standard output
    virtual int  GetNrOfSequences() const = 0;

    // Min x, y, z then max x, y, z at that sequence and frame; the storage belongs to the model.
    virtual const float* GetSequenceBB(int SequenceNr, float FrameNr) const = 0;

    virtual float AdvanceFrameNr(int SequenceNr, float FrameNr, float DeltaTime, bool Loop) const = 0;

    virtual ~ModelT() = default;
};

#endif
