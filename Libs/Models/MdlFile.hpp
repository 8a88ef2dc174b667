#ifndef ZN_MODELS_MDL_FILE_HPP
#define ZN_MODELS_MDL_FILE_HPP

#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

// The records of studio model files as they lie on disk (little-endian, 32-bit fields), and a
// bounded view of a loaded file that hands out copies of them: the data carries no alignment
// promise, so records are never read in place through a cast.
namespace zn::Models::Mdl
{
    struct HeaderT
    {
        char    Id[4];
        int32_t Version;
        char    Name[64];
        int32_t Length;
        float   EyePosition[3];
        float   Min[3], Max[3];       // the hull
        float   BBMin[3], BBMax[3];   // the clipping box
        int32_t Flags;
        int32_t NumBones, BoneIndex;
        int32_t NumBoneControllers, BoneControllerIndex;
        int32_t NumHitBoxes, HitBoxIndex;
        int32_t NumSeq, SeqIndex;
        int32_t NumSeqGroups, SeqGroupIndex;
        int32_t NumTextures, TextureIndex, TextureDataIndex;
        int32_t NumSkinRef, NumSkinFamilies, SkinIndex;
        int32_t NumBodyParts, BodyPartIndex;
        int32_t NumAttachments, AttachmentIndex;
        int32_t SoundTable, SoundIndex;
        int32_t SoundGroups, SoundGroupIndex;
        int32_t NumTransitions, TransitionIndex;
    };

    struct BoneT
    {
        char    Name[32];
        int32_t Parent;            // -1 for a root
        int32_t Flags;
        int32_t BoneController[6];
        float   Value[6];          // position x, y, z and rotation x, y, z without animation
        float   Scale[6];          // of the animation values of each channel
    };

    struct BoneControllerT
    {
        int32_t Bone, Type;
        float   Start, End;
        int32_t Rest, Index;
    };

    struct SequenceT
    {
        char    Label[32];
        float   Fps;
        int32_t Flags, Activity, ActWeight;
        int32_t NumEvents, EventIndex;
        int32_t NumFrames;
        int32_t NumPivots, PivotIndex;
        int32_t MotionType, MotionBone;
        float   LinearMovement[3];
        int32_t AutoMovePosIndex, AutoMoveAngleIndex;
        float   BBMin[3], BBMax[3];
        int32_t NumBlends, AnimIndex;
        int32_t BlendType[2];
        float   BlendStart[2], BlendEnd[2];
        int32_t BlendParent, SeqGroup, EntryNode, ExitNode, NodeFlags, NextSeq;
    };

    struct SeqGroupT
    {
        char    Label[32];
        char    Name[64];
        int32_t Cache;   // a pointer's room in the file, never used
        int32_t Data;    // of group 0: where its animations start in the main file
    };

    struct TextureT
    {
        char    Name[64];
        int32_t Flags, Width, Height, Index;
    };

    struct BodyPartT
    {
        char    Name[64];
        int32_t NumModels, Base, ModelIndex;
    };

    struct SubModelT
    {
        char    Name[64];
        int32_t Type;
        float   BoundingRadius;
        int32_t NumMesh, MeshIndex;
        int32_t NumVerts, VertInfoIndex, VertIndex;   // bone bytes and positions
        int32_t NumNorms, NormInfoIndex, NormIndex;   // bone bytes and normals
        int32_t NumGroups, GroupIndex;
    };

    struct MeshT
    {
        int32_t NumTris, TriIndex, SkinRef, NumNorms, NormIndex;
    };

    struct AttachmentT
    {
        char    Name[32];
        int32_t Type, Bone;
        float   Org[3];
        float   Vectors[3][3];
    };

    struct VectorT
    {
        float x, y, z;
    };

    struct AnimT
    {
        uint16_t Offset[6];   // per channel, from this record to its run-length data; 0 for none
    };

    struct CmdVertexT
    {
        int16_t VertexIdx, NormalIdx;
        int16_t S, T;   // in texels
    };

    static_assert(sizeof(HeaderT) == 244 && sizeof(BoneT) == 112 && sizeof(BoneControllerT) == 24 &&
                  sizeof(SequenceT) == 176 && sizeof(SeqGroupT) == 104 && sizeof(TextureT) == 80 &&
                  sizeof(BodyPartT) == 76 && sizeof(SubModelT) == 112 && sizeof(MeshT) == 20 &&
                  sizeof(AttachmentT) == 88 && sizeof(AnimT) == 12 && sizeof(VectorT) == 12 && sizeof(CmdVertexT) == 8,
                  "the records are those of the file");

    // A fixed-size name field, which need not hold a terminating NUL.
    template<std::size_t N> std::string NameOf(const char (&Field)[N])
    {
        return std::string(Field, strnlen(Field, N));
    }

    // A loaded file, read only through checked offsets. The view does not own the data.
    class FileViewT
    {
    public:
        explicit FileViewT(const ArrayT<char>& Data_) : Data(Data_) {}

        uint64_t Size() const { return Data.Size(); }

        // True when Count records of RecordT starting at Offset lie wholly inside the data.
        template<class RecordT> bool Has(int64_t Offset, int64_t Count = 1) const
        {
            if (Offset < 0 || Count < 0 || uint64_t(Offset) > Size()) return false;
            return uint64_t(Count) <= (Size() - uint64_t(Offset)) / sizeof(RecordT);
        }

        // Record Index of the array at Offset; false (and Out untouched) when outside the data.
        template<class RecordT> bool Read(int64_t Offset, int64_t Index, RecordT& Out) const
        {
            static_assert(std::is_trivially_copyable_v<RecordT>);
            if (Offset < 0 || Index < 0 || uint64_t(Index) > Size() / sizeof(RecordT)) return false;
            const uint64_t At = uint64_t(Offset) + uint64_t(Index) * sizeof(RecordT);   // cannot wrap
            if (At > Size() || Size() - At < sizeof(RecordT)) return false;
            std::memcpy(&Out, &Data[0] + At, sizeof(RecordT));
            return true;
        }

    private:
        const ArrayT<char>& Data;
    };
}

#endif
