// The structure listing of a ModelMdlT. Records the reader does not use are read here through
// the same checked view, so that a listing never reads outside the files either.
#include "Models/ModelMdl.hpp"

#include <cstdio>

using namespace zn::Models;

namespace
{
    // Each call returns a string of its own, so several results can stand in one printf; they live
    // until the end of that statement, which keeps their c_str() valid.
    std::string Vec(const float v[3])
    {
        // The width of 8 is a minimum: an ordinary triple takes 3 * 8 + 2 = 26 characters, and
        // snprintf cuts the text of huge values short at the end of the buffer.
        char Buf[64];
        std::snprintf(Buf, sizeof(Buf), "%8.2f %8.2f %8.2f", v[0], v[1], v[2]);
        return Buf;
    }

    std::string Six(const float v[6])
    {
        char Buf[128];
        std::snprintf(Buf, sizeof(Buf), "%8.2f %8.2f %8.2f %8.2f %8.2f %8.2f", v[0], v[1], v[2], v[3], v[4], v[5]);
        return Buf;
    }

    void Pair(const char* NumName, int32_t Num, const char* IndexName, int32_t Index)
    {
        std::printf("%-19s: %2d  %-19s: %2d\n", NumName, Num, IndexName, Index);
    }

    void PrintHeader(const Mdl::HeaderT& H)
    {
        std::printf("   HEADER            (size %u bytes)\n", unsigned(sizeof(Mdl::HeaderT)));
        std::printf("************\n");
        // The precision of 4 stops printf after the four characters of Id, so no terminating zero
        // is needed.
        std::printf("ID      : %.4s\n", H.Id);
        std::printf("Version : %u\n", unsigned(H.Version));
        std::printf("Name    : %s\n", Mdl::NameOf(H.Name).c_str());
        std::printf("FileSize: %u\n", unsigned(H.Length));
        std::printf("EyePosition: %s\n", Vec(H.EyePosition).c_str());
        std::printf("Hull    Min: %s\n", Vec(H.Min).c_str());
        std::printf("Hull    Max: %s\n", Vec(H.Max).c_str());
        std::printf("BB      Min: %s\n", Vec(H.BBMin).c_str());
        std::printf("BB      Max: %s\n", Vec(H.BBMax).c_str());
        std::printf("Flags : 0x%X\n", unsigned(H.Flags));
        Pair("NumBones", H.NumBones, "BoneIndex", H.BoneIndex);
        Pair("NumBoneControllers", H.NumBoneControllers, "BoneControllerIndex", H.BoneControllerIndex);
        Pair("NumHitBoxes", H.NumHitBoxes, "HitBoxIndex", H.HitBoxIndex);
        Pair("NumSeq", H.NumSeq, "SeqIndex", H.SeqIndex);
        Pair("NumSeqGroups", H.NumSeqGroups, "SeqGroupIndex", H.SeqGroupIndex);
        Pair("NumBodyParts", H.NumBodyParts, "BodyPartIndex", H.BodyPartIndex);
        Pair("NumAttachments", H.NumAttachments, "AttachmentIndex", H.AttachmentIndex);
        Pair("NumTransitions", H.NumTransitions, "TransitionIndex", H.TransitionIndex);
        std::printf("%-19s: %2d  %-19s: %2d  ", "NumTextures", H.NumTextures, "TextureIndex", H.TextureIndex);
        std::printf("TextureDataIndex   : %2d\n", H.TextureDataIndex);
        std::printf("NumSkinRef         : %2d\n", H.NumSkinRef);
        Pair("NumSkinFamilies", H.NumSkinFamilies, "SkinIndex", H.SkinIndex);
        Pair("SoundTable", H.SoundTable, "SoundIndex", H.SoundIndex);
        Pair("SoundGroups", H.SoundGroups, "SoundGroupIndex", H.SoundGroupIndex);
    }

    void PrintSection(const char* Title, std::size_t Size, const char* Stars)
    {
        std::printf("\n   %s             (size %u bytes)\n%s\n", Title, unsigned(Size), Stars);
    }

    // Lists the draw commands from byte Pos on: a 16-bit count, then that many CmdVertexT records,
    // again and again until a count of 0. The sign picks the kind, the size the length: -4 is a
    // fan of 4 vertices, 6 a strip of 6.
    void PrintCommands(const Mdl::FileViewT& Main, int64_t Pos)
    {
        // The loop also ends when the count itself cannot be read, so data with no closing 0 stops
        // at the end of the view.
        for (int16_t Count; Main.Read(Pos, 0, Count) && Count != 0; )
        {
            // Widened before the sign is turned: -32768 gives 32768, which an int16_t cannot hold.
            const uint32_t n = uint32_t(Count < 0 ? -int32_t(Count) : Count);
            Pos += 2;
            // The whole run is checked before any of it is printed. A run that is cut off ends the
            // listing, and the reads below need no check of their own.
            if (!Main.Has<Mdl::CmdVertexT>(Pos, n)) break;

            std::printf("%s", Count < 0 ? "FAN  " : "STRIP");
            std::printf(" %4u: ", n);
            for (uint32_t i = 0; i < n; i++)
            {
                Mdl::CmdVertexT V;
                Main.Read(Pos, i, V);
                std::printf("(%3u, %3u) ", unsigned(uint16_t(V.VertexIdx)), unsigned(uint16_t(V.NormalIdx)));
            }
            std::printf("\n");
            // With the 2 bytes already added this puts Pos on the next count; stopping short would
            // take vertex data for a count.
            Pos += int64_t(n) * int64_t(sizeof(Mdl::CmdVertexT));
        }
    }
}

// Bones, sequences, sequence groups and textures come from the arrays the model already holds;
// bone controllers, body parts with their models and meshes, and attachments are read afresh from
// ModelData.
void ModelMdlT::Print() const
{
    const Mdl::FileViewT Main(ModelData);

    PrintHeader(Header);

    PrintSection("BONES", sizeof(Mdl::BoneT), "***********");
    for (unsigned long b = 0; b < Bones.Size(); b++)
    {
        const Mdl::BoneT& B = Bones[b];
        std::printf("%2d%32s %2d 0x%08X | %2d %2d %2d %2d %2d %2d | %s | %s\n", int(b), Mdl::NameOf(B.Name).c_str(), B.Parent,
                    unsigned(B.Flags), B.BoneController[0], B.BoneController[1], B.BoneController[2], B.BoneController[3],
                    B.BoneController[4], B.BoneController[5], Six(B.Value).c_str(), Six(B.Scale).c_str());
    }

    PrintSection("BONE CONTROLLERS", sizeof(Mdl::BoneControllerT), "**********************");
    Mdl::BoneControllerT BC;
    // The count from the header is tested first, then the read, so the loop ends at whichever
    // gives out first: a header count of 8 with room for 5 records lists 5. A negative count lists
    // none. The loops over body parts, models, meshes and attachments work alike.
    for (int32_t i = 0; i < Header.NumBoneControllers && Main.Read(Header.BoneControllerIndex, i, BC); i++)
        std::printf("%2d, Bone %2u, Type 0x%08X, Start %8.2f, End %8.2f, Rest %2d, Index %2d\n", i, unsigned(BC.Bone),
                    unsigned(BC.Type), BC.Start, BC.End, BC.Rest, BC.Index);

    PrintSection("SEQUENCES", sizeof(Mdl::SequenceT), "***************");
    for (unsigned long s = 0; s < Sequences.Size(); s++)
    {
        const Mdl::SequenceT& S = Sequences[s];
        std::printf("%2d%32s, ", int(s), Mdl::NameOf(S.Label).c_str());
        std::printf("FPS %4.1f, Flags%2u, Activity %2u, ActWeight%2u, ", S.Fps, unsigned(S.Flags), unsigned(S.Activity), unsigned(S.ActWeight));
        std::printf("#Events%2u, EventIdx %2u, #Frames %2u, #Pivots%2u, PivotIdx%7u, ", unsigned(S.NumEvents), unsigned(S.EventIndex),
                    unsigned(S.NumFrames), unsigned(S.NumPivots), unsigned(S.PivotIndex));
        std::printf("MotionT %2u, MBone%2u, LinMvmnt (%6.2f, %3.1f, %3.1f), ", unsigned(S.MotionType), unsigned(S.MotionBone),
                    S.LinearMovement[0], S.LinearMovement[1], S.LinearMovement[2]);
        std::printf("AMPI%2u, AMAI%2u, ", unsigned(S.AutoMovePosIndex), unsigned(S.AutoMoveAngleIndex));
        std::printf("BB (%7.3f %7.3f %7.3f)-", S.BBMin[0], S.BBMin[1], S.BBMin[2]);
        std::printf("(%7.3f %7.3f %7.3f), ", S.BBMax[0], S.BBMax[1], S.BBMax[2]);
        std::printf("#Blends%2u, AnimIdx%7u, BType %2u %2u, ", unsigned(S.NumBlends), unsigned(S.AnimIndex), unsigned(S.BlendType[0]), unsigned(S.BlendType[1]));
        std::printf("BStart %5.1f %3.1f, BEnd %5.1f %3.1f, ", S.BlendStart[0], S.BlendStart[1], S.BlendEnd[0], S.BlendEnd[1]);
        std::printf("BParent%2u, SeqGroup%2u, EntryNode%2u, ExitNode%2u, NodeFlags%2u, NextSeq%2u\n", unsigned(S.BlendParent),
                    unsigned(S.SeqGroup), unsigned(S.EntryNode), unsigned(S.ExitNode), unsigned(S.NodeFlags), unsigned(S.NextSeq));

        // Main covers ModelData alone. A sequence of a group above 0 gets this line instead of its
        // animation offsets, and the listing goes on with the next sequence.
        if (S.SeqGroup > 0)
        {
            std::printf("ERROR! S.SeqGroup>0 !\n");
            continue;
        }

        const int64_t AnimOffset = GetAnimOffset(S);
        Mdl::AnimT    Anim;
        // One AnimT per bone follows from AnimOffset on, in the order of Bones; the first that
        // does not fit ends the rows of this sequence.
        for (unsigned long b = 0; b < Bones.Size() && Main.Read(AnimOffset, int64_t(b), Anim); b++)
        {
            std::printf("    Bone %2u, Anim.Offsets ", unsigned(b));
            for (int c = 0; c < 6; c++)
            {
                // The results of the three reads below are not tested, so the values start at 0
                // and are not printed uninitialised.
                uint8_t Bytes[2] = {};
                int16_t Value    = 0;
                // Offsets count from the bone's own AnimT, not from the first one: for bone 2 and
                // an offset of 100 the data lies at AnimOffset + 2 * sizeof(AnimT) + 100. An
                // offset of 0 has no special treatment here and shows the start of the record
                // itself.
                const int64_t At = AnimOffset + int64_t(b * sizeof(Mdl::AnimT)) + Anim.Offset[c];
                // The same two bytes are shown apart and as one 16-bit value: in little-endian
                // order 2 and 5 make 2 + 5 * 256 = 1282.
                Main.Read(At, 0, Bytes[0]);
                Main.Read(At + 1, 0, Bytes[1]);
                Main.Read(At, 0, Value);
                std::printf("%4u (%3u %3u %5d) ", unsigned(Anim.Offset[c]), unsigned(Bytes[0]), unsigned(Bytes[1]), int(Value));
            }
            std::printf("\n");
        }
    }

    PrintSection("SEQUENCE GROUPS", sizeof(Mdl::SeqGroupT), "*********************");
    // Cache goes through uint32_t first, so that it takes no more than 8 hex digits where unsigned
    // long has 64 bits.
    for (unsigned long g = 0; g < SeqGroups.Size(); g++)
        std::printf("%2d%32s %64s    CachePtr 0x%08lX    Data %4u\n", int(g), Mdl::NameOf(SeqGroups[g].Label).c_str(),
                    Mdl::NameOf(SeqGroups[g].Name).c_str(), (unsigned long)uint32_t(SeqGroups[g].Cache), unsigned(SeqGroups[g].Data));

    PrintSection("TEXTURES", sizeof(Mdl::TextureT), "**************");
    // Both limits are needed: the header's count may differ from the number of textures held, and
    // the smaller one ends the list. A header count of 0 lists none, however many are held.
    for (int32_t t = 0; t < Header.NumTextures && t < int32_t(Textures.Size()); t++)
        std::printf("%2d%64s 0x%08X, %3ux%3u, Index %8u\n", t, Mdl::NameOf(Textures[t].Name).c_str(), unsigned(Textures[t].Flags),
                    unsigned(Textures[t].Width), unsigned(Textures[t].Height), unsigned(Textures[t].Index));

    PrintSection("BODYPARTS", sizeof(Mdl::BodyPartT), "***************");
    Mdl::BodyPartT Part;
    // ModelIndex, MeshIndex and TriIndex are positions from the start of ModelData, not from the
    // parent record, so every level reads through the same view.
    for (int32_t p = 0; p < Header.NumBodyParts && Main.Read(Header.BodyPartIndex, p, Part); p++)
    {
        std::printf("%2d%64s, NumModels %4u, Base %4d, ModelIndex %8u\n", p, Mdl::NameOf(Part.Name).c_str(), unsigned(Part.NumModels),
                    Part.Base, unsigned(Part.ModelIndex));
        std::printf("       MODELS             (size %u bytes)\n    ************\n", unsigned(sizeof(Mdl::SubModelT)));

        Mdl::SubModelT M;
        for (int32_t m = 0; m < Part.NumModels && Main.Read(Part.ModelIndex, m, M); m++)
        {
            std::printf("    Model %2d%64s, Type %4u, BoundingRadius %8.2f, NumMesh %4u, MeshIndex %8u, NumGroups %4u, GroupIndex %8u\n",
                        m, Mdl::NameOf(M.Name).c_str(), unsigned(M.Type), M.BoundingRadius, unsigned(M.NumMesh), unsigned(M.MeshIndex),
                        unsigned(M.NumGroups), unsigned(M.GroupIndex));
            std::printf("    NumVerts %4u, VertInfoIndex %8u, VertIndex %8u, NumNorms %4u, NormInfoIndex %8u, NormIndex %8u\n",
                        unsigned(M.NumVerts), unsigned(M.VertInfoIndex), unsigned(M.VertIndex), unsigned(M.NumNorms),
                        unsigned(M.NormInfoIndex), unsigned(M.NormIndex));
            std::printf("           MESHES             (size %u bytes)\n        ************\n", unsigned(sizeof(Mdl::MeshT)));

            Mdl::MeshT Mesh;
            for (int32_t k = 0; k < M.NumMesh && Main.Read(M.MeshIndex, k, Mesh); k++)
            {
                std::printf("        NumTris %4u, TriIndex %8u, SkinRef %4u, NumNorms %4u, NormIndex %8u\n", unsigned(Mesh.NumTris),
                            unsigned(Mesh.TriIndex), unsigned(Mesh.SkinRef), unsigned(Mesh.NumNorms), unsigned(Mesh.NormIndex));
                // NumTris does not limit this list: it runs to its closing 0 or to the first
                // record that does not fit.
                PrintCommands(Main, Mesh.TriIndex);
            }
        }
    }

    PrintSection("ATTACHMENTS", sizeof(Mdl::AttachmentT), "*****************");
    Mdl::AttachmentT A;
    for (int32_t i = 0; i < Header.NumAttachments && Main.Read(Header.AttachmentIndex, i, A); i++)
        std::printf("%2d%64s, Type %4u, Bone %4d, Origin %s, Vec0 %s, Vec1 %s, Vec2 %s\n", i, Mdl::NameOf(A.Name).c_str(), unsigned(A.Type),
                    A.Bone, Vec(A.Org).c_str(), Vec(A.Vectors[0]).c_str(), Vec(A.Vectors[1]).c_str(), Vec(A.Vectors[2]).c_str());
    std::printf("\n");
}
