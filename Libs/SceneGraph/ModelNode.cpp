/*
 * Reads, writes and draws a placed model. Read and Serialize mirror each other field by field, so
 * a change to one needs the same change in the other. Drawing advances the mutable frame number,
 * which GetBounds then uses, so the box of an animated node can change from one draw to the next.
 */
#include "ModelNode.hpp"

#include "LoadError.hpp"
#include "NodePlacement.hpp"
#include "SerializationPool.hpp"
#include "Stream.hpp"

#include "MaterialSystem/Renderer.hpp"

#include <memory>

namespace zn::SceneGraph
{
    ModelNodeT::ModelNodeT(const TimerCounterT& Counter) : Timer(Counter)
    {
    }

    ModelNodeT* ModelNodeT::Read(const NodeReadContextT& Context)
    {
        std::istream&       InFile = Context.InFile;
        SerializationPoolT& Pool   = Context.Pool;

        // The unique_ptr frees the half-read node when one of the reads throws.
        auto Node = std::make_unique<ModelNodeT>();

        Node->Model          = ModelProxyT(Pool.ReadString(InFile));
        Node->Label          = ReadCString(InFile);
        Node->Origin         = ReadRawVector3f(InFile);
        Node->Angles         = Pool.ReadVector3f(InFile);
        Node->Scale          = ReadFloat(InFile);
        Node->SeqNumber      = ReadUInt32(InFile);
        Node->FrameOffset    = ReadFloat(InFile);
        Node->FrameTimeScale = ReadFloat(InFile);
        // The current frame is not in the record; it starts at the stored offset.
        Node->FrameNr        = Node->FrameOffset;
        Node->Animate        = ReadUInt8(InFile) != 0;

        // Catches a stream that failed in one of the reads above without an exception, before the
        // node is handed out.
        if (!InFile) throw LoadErrorT("The world file ends inside a model record.");
        return Node.release();
    }

    void ModelNodeT::Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const
    {
        WriteCString(OutFile, "Model");

        Pool.WriteString(OutFile, Model.GetFileName());
        WriteCString(OutFile, Label);
        WriteRawVector3f(OutFile, Origin);
        Pool.WriteVector3f(OutFile, Angles);
        WriteFloat(OutFile, Scale);
        WriteUInt32(OutFile, SeqNumber);
        // Writes the offset, not the current frame, so an animated node gives the same record
        // however often it was drawn.
        WriteFloat(OutFile, FrameOffset);
        WriteFloat(OutFile, FrameTimeScale);
        WriteUInt8(OutFile, Animate ? 1 : 0);
    }

    const BoundingBox3T<double>& ModelNodeT::GetBounds() const
    {
        static BoundingBox3T<double> BB;

        // Six floats: the minimum corner, then the maximum.
        const float* Box = Model.GetSequenceBB(int(SeqNumber), FrameNr);
        BB.Min = Vector3T<double>(Box[0], Box[1], Box[2]);
        BB.Max = Vector3T<double>(Box[3], Box[4], Box[5]);
        return BB;
    }

    void ModelNodeT::DrawAmbientPass(const Vector3T<double>& ViewerPos) const
    {
        MatSys::RendererI* const Renderer = MatSys::Renderer;
        if (!Renderer) return;

        const float LodDist = length(Origin - Vector3T<float>(ViewerPos));

        // The animation keeps pace with real time, whatever the frame rate.
        if (Animate)
        {
            // With 0.02 seconds since the last call and a time scale of 2, the sequence advances
            // by 0.04 seconds. A second draw in the same frame adds only the time passed since the
            // first.
            const float DeltaTime = float(Timer.GetSecondsSinceLastCall());
            FrameNr = Model.AdvanceFrameNr(int(SeqNumber), FrameNr, DeltaTime * FrameTimeScale, true);
        }

        // The placement stays on the model-to-world stack until the PopMatrix below; leaving in
        // between would shift whatever is drawn next.
        PushPlacement(*Renderer, Origin, Angles, Scale);
        Model.Draw(int(SeqNumber), FrameNr, LodDist, nullptr);
        Renderer->PopMatrix(MatSys::RendererI::ModelToWorld);
    }
}
