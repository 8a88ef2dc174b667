// Sequences of a ModelMdlT: their boxes, advancing frames, and the bone matrices of a frame.
#include "Models/ModelMdl.hpp"

#include "Models/Md5Math.hpp"

#include <cmath>
#include <strings.h>

using namespace zn::Models;

namespace
{
    // The value of one animated channel at frame k, from the run-length data at Pos: runs of
    // (number of values, number of frames) and the values; a run's frames past its values
    // repeat its last one. Loading checked that the runs cover every frame asked for.
    int16_t DecodeValue(const Mdl::FileViewT& View, int64_t Pos, int64_t k)
    {
        for (;;)
        {
            uint8_t Valid = 0, Total = 0;
            if (!View.Read(Pos, 0, Valid) || !View.Read(Pos + 1, 0, Total) || Total == 0) return 0;

            if (k < Total)
            {
                int16_t Value = 0;
                View.Read(Pos + 2 * (k < Valid ? k + 1 : int64_t(Valid)), 0, Value);
                return Value;
            }
            k   -= Total;
            Pos += 2 * (int64_t(Valid) + 1);
        }
    }

    // Euler angles (radians, about x, y and z) as a quaternion x, y, z, w.
    void AnglesToQuaternion(const float Angles[3], double Q[4])
    {
        const double sr = std::sin(Angles[0] * 0.5), cr = std::cos(Angles[0] * 0.5);
        const double sp = std::sin(Angles[1] * 0.5), cp = std::cos(Angles[1] * 0.5);
        const double sy = std::sin(Angles[2] * 0.5), cy = std::cos(Angles[2] * 0.5);

        Q[0] = sr * cp * cy - cr * sp * sy;
        Q[1] = cr * sp * cy + sr * cp * sy;
        Q[2] = cr * cp * sy - sr * sp * cy;
        Q[3] = cr * cp * cy + sr * sp * sy;
    }
}

const float* ModelMdlT::GetSequenceBB(int SequenceNr, float /*FrameNr*/) const
{
    static float BB[6];

    for (float& b : BB) b = 0.0f;
    if (SequenceNr >= 0 && SequenceNr < int(Sequences.Size()))
    {
        const Mdl::SequenceT& Seq = Sequences[SequenceNr];
        for (int i = 0; i < 3; i++)
        {
            BB[i]     = Seq.BBMin[i];
            BB[i + 3] = Seq.BBMax[i];
        }
    }
    return BB;
}

float ModelMdlT::AdvanceFrameNr(int SequenceNr, float FrameNr, float DeltaTime, bool Loop) const
{
    if (SequenceNr < 0 || SequenceNr >= int(Sequences.Size())) return 0.0f;

    const Mdl::SequenceT& Seq  = Sequences[SequenceNr];
    const int32_t         Last = Seq.NumFrames - 1;   // frame n - 1 is frame 0 again
    if (Last < 1) return 0.0f;

    const float f = FrameNr + Seq.Fps * DeltaTime;
    if (Loop) return f - float(Last) * std::trunc(f / float(Last));
    return f >= float(Last) ? float(Last) - 0.01f : f;
}

void ModelMdlT::SetupBones(int SequenceNr, float FrameNr, const BoneListT* BoneList) const
{
    if (!BoneList && BonesKey.Is(SequenceNr, FrameNr)) return;

    // The frames to interpolate, held within the sequence: only its frames were checked.
    const Mdl::SequenceT* Seq  = SequenceNr < int(Sequences.Size()) ? &Sequences[SequenceNr] : nullptr;
    const int64_t         Last = Seq && Seq->NumFrames > 1 ? Seq->NumFrames - 1 : 0;
    const float           Trunc = std::trunc(FrameNr);
    const int64_t         f0   = Trunc <= 0.0f ? 0 : Trunc >= float(Last) ? Last : int64_t(Trunc);
    const int64_t         f1   = f0 < Last ? f0 + 1 : Last;
    const float           s    = std::fmin(std::fmax(FrameNr - Trunc, 0.0f), 1.0f);

    const Mdl::FileViewT View(Seq ? GetAnimData(*Seq) : ModelData);
    const int64_t        AnimOffset = Seq ? GetAnimOffset(*Seq) : 0;

    for (unsigned long b = 0; b < Bones.Size(); b++)
    {
        const Mdl::BoneT& Bone = Bones[b];
        float             Frame0[6], Frame1[6];

        for (int c = 0; c < 6; c++)
        {
            Frame0[c] = Frame1[c] = Bone.Value[c];
            Mdl::AnimT Anim = {};
            if (Seq && View.Read(AnimOffset, int64_t(b), Anim) && Anim.Offset[c] != 0)
            {
                const int64_t Pos = AnimOffset + int64_t(b * sizeof(Mdl::AnimT)) + Anim.Offset[c];
                Frame0[c] += DecodeValue(View, Pos, f0) * Bone.Scale[c];
                Frame1[c] += DecodeValue(View, Pos, f1) * Bone.Scale[c];
            }
        }

        float Pos[3];
        for (int c = 0; c < 3; c++) Pos[c] = Frame0[c] + (Frame1[c] - Frame0[c]) * s;
        if (Seq && int32_t(b) == Seq->MotionBone)
            for (int c = 0; c < 3; c++)
                if (Seq->MotionType & (1 << c)) Pos[c] = 0.0f;

        double Q0[4], Q[4];
        AnglesToQuaternion(&Frame0[3], Q0);
        bool Differ = false;
        for (int c = 3; c < 6; c++) Differ = Differ || std::fabs(Frame0[c] - Frame1[c]) > 0.001f;
        if (Differ)
        {
            double Q1[4];
            AnglesToQuaternion(&Frame1[3], Q1);
            zn::Models::Slerp(Q0, Q1, s, Q);
        }
        else for (int i = 0; i < 4; i++) Q[i] = Q0[i];

        const MatrixT Local = zn::Models::Md5::GetJointMatrix(Pos, float(Q[0]), float(Q[1]), float(Q[2]), float(Q[3]));
        BoneMatrices[b] = Bone.Parent < 0 ? Local : BoneMatrices[Bone.Parent] * Local;

        // The model this one is attached to moves the bones they have in common.
        if (BoneList)
            for (unsigned long i = 0; i < BoneList->Bones->Size(); i++)
                if (strcasecmp(Mdl::NameOf(Bone.Name).c_str(), Mdl::NameOf((*BoneList->Bones)[i].Name).c_str()) == 0)
                {
                    BoneMatrices[b] = (*BoneList->Matrices)[i];
                    break;
                }
    }

    if (BoneList) BonesKey = CacheKeyT();
    else BonesKey.Set(SequenceNr, FrameNr);
}
