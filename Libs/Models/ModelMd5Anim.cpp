// Sequences of a ModelMd5T: their boxes, advancing frames, and the pose of a frame.
#include "Models/ModelMd5.hpp"

#include "Models/Md5Math.hpp"

#include <cmath>
#include <cstdint>

namespace
{
    // Position x, y, z and quaternion x, y, z, w of a joint in one frame.
    void GetJointComponents(const ModelMd5T::AnimJointT& AJ, const ModelMd5T::FrameT& Frame, double Pos[3], double Qtr[4])
    {
        // The defaults fill all six components first, so a component whose flag is clear keeps its
        // base frame value.
        float Comp[6] = { AJ.DefaultPos[0], AJ.DefaultPos[1], AJ.DefaultPos[2], AJ.DefaultQtr[0], AJ.DefaultQtr[1], AJ.DefaultQtr[2] };

        // The frame stores only the overridden components, packed in bit order. With Flags 10
        // (bits 1 and 3), Comp[1] comes from AnimData[FirstDataIdx] and Comp[3] from the value
        // after it. ReadAnimFile has checked that they exist.
        for (int k = 0, n = 0; k < 6; k++)
            if (AJ.Flags & (1 << k)) Comp[k] = Frame.AnimData[AJ.FirstDataIdx + n++];

        for (int i = 0; i < 3; i++) Pos[i] = Comp[i];
        for (int i = 0; i < 3; i++) Qtr[i] = Comp[3 + i];
        Qtr[3] = zn::Models::Md5::GetQuaternionW(&Comp[3]);
    }
}

const float* ModelMd5T::GetSequenceBB(int SequenceNr, float FrameNr) const
{
    if (SequenceNr < 0 || SequenceNr >= int(Anims.Size()) || !Anims[SequenceNr].IsValid()) return BasePoseBB;

    // The frame number is taken as an unsigned 32-bit number, so negative ones wrap as well.
    const double Rounded = std::trunc(double(FrameNr) + 0.5);
    // With 10 frames, 2.6 gives frame 3, while -3.0 becomes -2, then 4294967294, and so frame 4.
    // NaN and infinity give frame 0.
    const uint32_t Frame = std::isfinite(Rounded) && std::fabs(Rounded) < 9e18 ? uint32_t(int64_t(Rounded)) : 0;

    const AnimT& Anim = Anims[SequenceNr];
    return Anim.Frames[Frame % Anim.Frames.Size()].BB;
}

float ModelMd5T::AdvanceFrameNr(int SequenceNr, float FrameNr, float DeltaTime, bool Loop) const
{
    if (SequenceNr < 0 || SequenceNr >= int(Anims.Size())) return 0.0f;

    const AnimT& Anim = Anims[SequenceNr];
    // A sequence that failed to load has no frames and ends here too.
    if (Anim.Frames.Size() <= 1) return 0.0f;

    const float NumFrames = float(Anim.Frames.Size());
    const float f         = Anim.FrameRate * DeltaTime + FrameNr;

    // With 10 frames, f = 23.5 gives 23.5 - 10 * 2 = 3.5.
    if (Loop) return f - NumFrames * std::trunc(f / NumFrames);   // wraps at NumFrames; negative stays negative
    // With 10 frames this stops at 8.99, so the pose blends frames 8 and 9 and never blends the
    // last frame back into the first.
    return f >= NumFrames - 1.0f ? NumFrames - 1.0f - 0.01f : f;
}

void ModelMd5T::ComputeJointMatrices(int SequenceNr, float FrameNr) const
{
    using namespace zn::Models::Md5;

    if (SequenceNr == -1)
    {
        for (unsigned long j = 0; j < Joints.Size(); j++)
        {
            const JointT& J = Joints[j];
            JointMatrices[j] = GetJointMatrix(J.Pos, J.Qtr[0], J.Qtr[1], J.Qtr[2], GetQuaternionW(J.Qtr));
        }
        return;
    }

    const AnimT&        Anim   = Anims[SequenceNr];
    const unsigned long Frame0 = (unsigned long)FrameNr;   // Draw keeps 0 <= FrameNr < number of frames
    // Past the last frame the blend goes to frame 0, which closes a looping sequence.
    const unsigned long Frame1 = Frame0 + 1 < Anim.Frames.Size() ? Frame0 + 1 : 0;
    const double        Frac   = double(FrameNr) - double(Frame0);

    for (unsigned long j = 0; j < Joints.Size(); j++)
    {
        double P0[3], Q0[4], P1[3], Q1[4], Q[4];
        GetJointComponents(Anim.AnimJoints[j], Anim.Frames[Frame0], P0, Q0);
        GetJointComponents(Anim.AnimJoints[j], Anim.Frames[Frame1], P1, Q1);
        zn::Models::Slerp(Q0, Q1, Frac, Q);

        float Pos[3];
        for (int i = 0; i < 3; i++) Pos[i] = float(P0[i] * (1.0 - Frac) + P1[i] * Frac);

        const MatrixT Local = GetJointMatrix(Pos, float(Q[0]), float(Q[1]), float(Q[2]), float(Q[3]));
        // A parent precedes its children, so its matrix is already in model space here. Visiting
        // joints in another order would use the previous pose's matrix.
        JointMatrices[j] = Joints[j].Parent == -1 ? Local : JointMatrices[Joints[j].Parent] * Local;
    }
}
