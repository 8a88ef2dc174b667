#ifndef ZN_MODELS_FUZZ_EXERCISE_MODEL_HPP
#define ZN_MODELS_FUZZ_EXERCISE_MODEL_HPP

#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"
#include "Models/Model.hpp"

#include <cstdio>
#include <string>

namespace zn::Models
{
    // Uses everything a loaded model offers, so that every index its reader let through is
    // followed: each sequence (and one past either end) over a few frames, boxes, drawing in every
    // pass on a recording renderer (the last frame with SuperModel, when given, attached), GUI
    // plane, advancing with and without looping, and the listing.
    inline void ExerciseModel(const ModelT& Model, const ModelT* SuperModel = nullptr)
    {
        MatSys::RecordingRendererT Renderer;
        MatSys::RendererI* const   Prev = MatSys::Renderer;
        MatSys::Renderer = &Renderer;

        Renderer.SetLightPosition(1.0f, 2.0f, 3.0f);
        Renderer.SetLightRadius(1.0e30f);

        for (int Seq = -1; Seq <= Model.GetNrOfSequences(); Seq++)
        {
            float Frame = 0.0f;
            for (int Step = 0; Step < 3; Step++)
            {
                Model.GetSequenceBB(Seq, Frame);
                Vector3T<float> Origin, AxisX, AxisY;
                Model.GetGuiPlane(Seq, Frame, 0.0f, Origin, AxisX, AxisY);
                for (int Pass = 0; Pass < 3; Pass++)
                {
                    Renderer.SetCurrentRenderPass(MatSys::RendererI::RenderPassT(Pass));
                    Model.Draw(Seq, Frame, 0.0f, Step == 2 ? SuperModel : nullptr);
                }
                Frame = Model.AdvanceFrameNr(Seq, Frame, 0.37f, Step != 1) + (Step == 1 ? 1000.0f : 0.0f);
            }
        }
        Model.Print();
        std::fflush(stdout);

        Renderer.Draws.clear();
        MatSys::Renderer = Prev;
    }

    // Loads FileName as a ModelClassT and, when that succeeds, exercises it (attached to itself
    // when AttachItself). A file the loader refuses is no finding.
    template<class ModelClassT> void LoadAndExercise(const std::string& FileName, bool AttachItself = false)
    {
        try
        {
            const ModelClassT Model(FileName);
            ExerciseModel(Model, AttachItself ? &Model : nullptr);
        }
        catch (const ModelT::LoadError&)
        {
        }
    }
}

#endif
