/*
 * Builds a whole model file in memory as one string of bytes. The header is first laid down as
 * zeros; each block of records is then appended, its position noted, and its count and offset
 * patched back into the header. Data that a record points at is written before that record, so its
 * offset is already known. WriteModel makes the main file, while WriteTextureFile and
 * WriteSeqGroupFile put textures or animations into files of their own, sharing WriteTextures and
 * WriteAnims with it.
 */
#ifndef ZN_MODELS_BUILDER_MDL_WRITER_HPP
#define ZN_MODELS_BUILDER_MDL_WRITER_HPP

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Writes small studio model files for the tests and the game's own models, field by field in
// little-endian order, with no help from the reader's own records: a layout mistake on either
// side shows as a failing test.
namespace MdlWriter
{
    // The bytes of a file, appended one field at a time.
    class BytesT
    {
    public:
        void I32(int32_t v) { Raw(&v, 4); }
        void U32(uint32_t v) { Raw(&v, 4); }
        void F32(float v) { Raw(&v, 4); }
        void I16(int16_t v) { Raw(&v, 2); }
        void U16(uint16_t v) { Raw(&v, 2); }
        void U8(uint8_t v) { Raw(&v, 1); }
        void Vec(const std::array<float, 3>& v) { for (float f : v) F32(f); }
        // Fills exactly n bytes: a shorter name is padded with zeros, a longer one is cut. A name
        // of n or more characters leaves no room for a closing zero.
        void Name(const std::string& s, std::size_t n) { std::string f = s; f.resize(n, '\0'); Data += f; }
        void Zeros(std::size_t n) { Data.append(n, '\0'); }

        // The offset from the start of the file, which is the form in which most records refer to
        // each other.
        int32_t Pos() const { return int32_t(Data.size()); }
        // Overwrites bytes that are already there and never grows the data, so the whole field
        // must have been appended before. The position is not checked.
        void    PatchI32(int32_t At, int32_t v) { std::memcpy(&Data[At], &v, 4); }
        void    PatchI16(int32_t At, int16_t v) { std::memcpy(&Data[At], &v, 2); }
        void    PatchU16(int32_t At, uint16_t v) { std::memcpy(&Data[At], &v, 2); }

        std::string Data;

    private:
        void Raw(const void* p, std::size_t n) { Data.append(static_cast<const char*>(p), n); }   // the test hosts are little-endian
    };

    // Where the header's fields lie: the counts, and the offset right after each count.
    enum HeaderFieldT : int32_t
    {
        // A count's offset field is reached as the count plus 4, for example 144 for the bones.
        // The skins differ: two counts, at 192 and 196, share the one offset at 200. H_Size is the
        // first byte after the header.
        H_NumBones = 140, H_NumBoneControllers = 148, H_NumHitBoxes = 156, H_NumSeq = 164, H_NumSeqGroups = 172,
        H_NumTextures = 180, H_TextureDataIndex = 188, H_NumSkinRef = 192, H_NumSkinFamilies = 196, H_SkinIndex = 200,
        H_NumBodyParts = 204, H_NumAttachments = 212, H_NumTransitions = 236, H_Size = 244
    };

    struct BoneT
    {
        // Value and Scale hold six channels in the same order as the channel numbers in
        // SequenceT::Channels. A parent of -1 means that the bone has none.
        std::string          Name;
        int32_t              Parent = -1;
        std::array<float, 6> Value  = {};
        std::array<float, 6> Scale  = { 1, 1, 1, 1, 1, 1 };
    };

    // One run-length coded run: the values, and how many frames it covers (at least their number).
    struct RunT
    {
        std::vector<int16_t> Values;
        uint8_t              Frames = 0;   // 0: as many as values
    };

    struct SequenceT
    {
        std::string          Label = "idle";
        float                Fps = 10.0f;
        int32_t              NumFrames = 1;
        int32_t              MotionType = 0, MotionBone = 0;
        std::array<float, 3> BBMin = { -100, -100, -100 }, BBMax = { 100, 100, 100 };
        // Group 0 keeps its animation in the main file; any other group needs a file from
        // WriteSeqGroupFile.
        int32_t              SeqGroup = 0;
        std::map<std::pair<int, int>, std::vector<RunT>> Channels;   // (bone, channel 0..5) -> runs; others unanimated
    };

    struct TextureT
    {
        std::string Name = "skin.bmp";
        int32_t     Width = 64, Height = 32;
    };

    struct CmdVertexT
    {
        int16_t Vertex, Normal, S, T;
    };

    struct CommandT
    {
        bool                    Fan = false;
        std::vector<CmdVertexT> Vertices;
    };

    struct MeshT
    {
        int32_t               SkinRef = 0;
        std::vector<CommandT> Commands;
    };

    struct BodyPartT
    {
        std::string                         Name = "body";
        std::vector<std::array<float, 3>>   Vertices;
        // When not empty, it needs one entry for each vertex; NormalBones likewise for the
        // normals.
        std::vector<uint8_t>                VertexBones;   // empty: all bone 0
        std::vector<std::array<float, 3>>   Normals;
        std::vector<uint8_t>                NormalBones;
        std::vector<MeshT>                  Meshes;
    };

    struct FileT
    {
        std::string            Name = "test";
        std::vector<BoneT>     Bones = { BoneT{ "root" } };
        std::vector<SequenceT> Sequences = { SequenceT{} };
        int32_t                NumSeqGroups = 1;
        std::vector<TextureT>  Textures = { TextureT{} };   // empty: in the "T.mdl" file
        std::vector<int16_t>   Skins = { 0 };               // family 0, one entry per skin reference
        std::vector<BodyPartT> BodyParts;
    };

    // Positions of records in a written file, for tests that break them.
    struct LayoutT
    {
        // A position of 0 can stand for "not written", because the header takes up the start of
        // the file. Textures and Skins stay 0 when the model has no textures of its own.
        int32_t Bones = 0, Sequences = 0, Textures = 0, Skins = 0, BodyParts = 0, SubModels = 0, Meshes = 0, Commands = 0;
        int32_t Anims = 0;   // of sequence 0
        int32_t VertInfo = 0;   // the bone bytes of body part 0's vertices
    };

    // The animation records of the sequences of one group with their runs; returns the offset of
    // each sequence's records (-1 for sequences of other groups).
    inline std::vector<int32_t> WriteAnims(BytesT& B, const FileT& M, int32_t Group)
    {
        std::vector<int32_t> At(M.Sequences.size(), -1);
        for (std::size_t s = 0; s < M.Sequences.size(); s++)
        {
            const SequenceT& Seq = M.Sequences[s];
            if (Seq.SeqGroup != Group) continue;

            At[s] = B.Pos();
            // Six 16-bit offsets for each bone, 12 bytes in all, where 0 means that the channel is
            // not animated. The records of all bones come before the runs, so bone b is found at
            // At[s] + 12 * b.
            for (std::size_t b = 0; b < M.Bones.size(); b++) for (int c = 0; c < 6; c++) B.U16(0);

            for (const auto& [Key, Runs] : Seq.Channels)
            {
                const int32_t Record = At[s] + 12 * Key.first;
                // The offset counts from the bone's own record, not from the file. With two bones,
                // the first run lies 24 bytes after At[s]; for bone 1, channel 3 the value 24 - 12
                // = 12 goes to At[s] + 18. The bone must exist and the distance must fit into 16
                // bits.
                B.PatchU16(Record + 2 * Key.second, uint16_t(B.Pos() - Record));
                for (const RunT& Run : Runs)
                {
                    B.U8(uint8_t(Run.Values.size()));
                    // Both counts are single bytes, so a run holds at most 255 values. Eight
                    // values with Frames left at 0 give the bytes 8, 8 and then 16 bytes of
                    // values.
                    B.U8(Run.Frames ? Run.Frames : uint8_t(Run.Values.size()));
                    for (int16_t v : Run.Values) B.I16(v);
                }
            }
        }
        return At;
    }

    // TextureIndexField is the header field for the offset of the texture records; their count
    // goes 4 bytes before it. The header must already be in B, as its fields are patched here.
    inline void WriteTextures(BytesT& B, const FileT& M, int32_t TextureIndexField, LayoutT& L)
    {
        L.Textures = B.Pos();
        for (const TextureT& T : M.Textures)
        {
            B.Name(T.Name, 64);
            B.I32(0); B.I32(T.Width); B.I32(T.Height); B.I32(0);
        }
        L.Skins = B.Pos();
        for (int16_t s : M.Skins) B.I16(s);
        B.PatchI32(TextureIndexField - 4, int32_t(M.Textures.size()));
        B.PatchI32(TextureIndexField, L.Textures);
        // The whole skin table is written as a single family, so its length is also the number of
        // skin references.
        B.PatchI32(H_NumSkinRef, int32_t(M.Skins.size()));
        B.PatchI32(H_NumSkinFamilies, 1);
        B.PatchI32(H_SkinIndex, L.Skins);
    }

    // The main file. With no textures in M, WriteTextureFile gives the "T.mdl" file.
    inline std::string WriteModel(const FileT& M, LayoutT* Layout = nullptr)
    {
        LayoutT L;
        BytesT  B;
        B.Name("IDST", 4);
        B.I32(10);
        B.Name(M.Name, 64);
        // 72 bytes are written so far, so 172 zeros complete the header. Counts that are not
        // patched later, such as those of hit boxes and attachments, stay 0.
        B.Zeros(H_Size - B.Pos());

        L.Bones = B.Pos();
        for (const BoneT& Bone : M.Bones)
        {
            B.Name(Bone.Name, 32);
            B.I32(Bone.Parent); B.I32(0);
            for (int i = 0; i < 6; i++) B.I32(-1);
            for (float v : Bone.Value) B.F32(v);
            for (float v : Bone.Scale) B.F32(v);
        }
        B.PatchI32(H_NumBones, int32_t(M.Bones.size()));
        B.PatchI32(H_NumBones + 4, L.Bones);

        const int32_t SeqGroupsAt = B.Pos();
        for (int32_t g = 0; g < M.NumSeqGroups; g++)
        {
            B.Name("default", 32); B.Name("", 64); B.I32(0); B.I32(0);
        }
        B.PatchI32(H_NumSeqGroups, M.NumSeqGroups);
        B.PatchI32(H_NumSeqGroups + 4, SeqGroupsAt);

        // Comes before the sequence records because they store these offsets. Sequences of other
        // groups get -1 here, which the choice below keeps out of the file.
        const std::vector<int32_t> AnimAt = WriteAnims(B, M, 0);
        L.Anims = AnimAt.empty() ? 0 : AnimAt[0];

        L.Sequences = B.Pos();
        for (std::size_t s = 0; s < M.Sequences.size(); s++)
        {
            const SequenceT& Seq = M.Sequences[s];
            B.Name(Seq.Label, 32);
            // The zeros hold the places of fields that are not used here, so that the later ones
            // keep their offsets: NumFrames lands at 32 + 24 = 56, and a record is 176 bytes long.
            B.F32(Seq.Fps); B.I32(0); B.I32(0); B.I32(0); B.I32(0); B.I32(0);
            B.I32(Seq.NumFrames); B.I32(0); B.I32(0);
            B.I32(Seq.MotionType); B.I32(Seq.MotionBone);
            B.Vec({ 0, 0, 0 }); B.I32(0); B.I32(0);
            B.Vec(Seq.BBMin); B.Vec(Seq.BBMax);
            B.I32(1);
            B.I32(Seq.SeqGroup == 0 ? AnimAt[s] : H_Size);   // group files hold their animations after a header's room
            B.Zeros(24);
            B.I32(0); B.I32(Seq.SeqGroup); B.Zeros(16);
        }
        B.PatchI32(H_NumSeq, int32_t(M.Sequences.size()));
        B.PatchI32(H_NumSeq + 4, L.Sequences);

        // Without textures, the texture and skin fields of the header stay 0.
        if (!M.Textures.empty()) WriteTextures(B, M, H_NumTextures + 4, L);

        // Vertices, normals and commands before the records that point at them.
        struct PartAt { int32_t VertInfo, Verts, NormInfo, Norms; std::vector<int32_t> Cmds; };
        std::vector<PartAt> Parts;
        for (const BodyPartT& P : M.BodyParts)
        {
            PartAt A;
            A.VertInfo = B.Pos();
            // Only the first position is kept, as 0 means "not set yet"; Commands below works the
            // same way.
            if (!L.VertInfo) L.VertInfo = B.Pos();
            for (std::size_t i = 0; i < P.Vertices.size(); i++) B.U8(P.VertexBones.empty() ? 0 : P.VertexBones[i]);
            A.Verts = B.Pos();
            for (const auto& v : P.Vertices) B.Vec(v);
            A.NormInfo = B.Pos();
            for (std::size_t i = 0; i < P.Normals.size(); i++) B.U8(P.NormalBones.empty() ? 0 : P.NormalBones[i]);
            A.Norms = B.Pos();
            for (const auto& n : P.Normals) B.Vec(n);
            for (const MeshT& Mesh : P.Meshes)
            {
                A.Cmds.push_back(B.Pos());
                if (!L.Commands) L.Commands = B.Pos();
                for (const CommandT& C : Mesh.Commands)
                {
                    // The sign tells the kind of command: a fan of four vertices starts with -4, a
                    // strip of four with 4.
                    B.I16(int16_t(C.Fan ? -int(C.Vertices.size()) : int(C.Vertices.size())));
                    for (const CmdVertexT& V : C.Vertices) { B.I16(V.Vertex); B.I16(V.Normal); B.I16(V.S); B.I16(V.T); }
                }
                // A zero count ends the mesh's command list. A command without vertices would
                // write the same zero and end the list early.
                B.I16(0);
            }
            Parts.push_back(A);
        }

        // Where each body part's mesh records begin. They follow one another in the order of
        // Meshes, the same order in which Cmds was filled.
        std::vector<int32_t> MeshesAt;
        L.Meshes = B.Pos();
        for (std::size_t p = 0; p < M.BodyParts.size(); p++)
        {
            MeshesAt.push_back(B.Pos());
            for (std::size_t m = 0; m < M.BodyParts[p].Meshes.size(); m++)
            {
                B.I32(1); B.I32(Parts[p].Cmds[m]); B.I32(M.BodyParts[p].Meshes[m].SkinRef); B.I32(0); B.I32(0);
            }
        }

        L.SubModels = B.Pos();
        for (std::size_t p = 0; p < M.BodyParts.size(); p++)
        {
            const BodyPartT& P = M.BodyParts[p];
            // Each body part gets exactly one submodel. The record takes 64 + 48 = 112 bytes, the
            // step used for the body parts below; a change to its fields must change that number
            // too.
            B.Name(P.Name + "_ref", 64);
            B.I32(0); B.F32(1.0f);
            B.I32(int32_t(P.Meshes.size())); B.I32(MeshesAt[p]);
            B.I32(int32_t(P.Vertices.size())); B.I32(Parts[p].VertInfo); B.I32(Parts[p].Verts);
            B.I32(int32_t(P.Normals.size())); B.I32(Parts[p].NormInfo); B.I32(Parts[p].Norms);
            B.I32(0); B.I32(0);
        }

        L.BodyParts = B.Pos();
        for (std::size_t p = 0; p < M.BodyParts.size(); p++)
        {
            B.Name(M.BodyParts[p].Name, 64);
            B.I32(1); B.I32(1); B.I32(L.SubModels + int32_t(p) * 112);
        }
        B.PatchI32(H_NumBodyParts, int32_t(M.BodyParts.size()));
        B.PatchI32(H_NumBodyParts + 4, L.BodyParts);

        // Has to come last, when nothing more is appended.
        B.PatchI32(72, B.Pos());   // the file's length
        if (Layout) *Layout = L;
        return B.Data;
    }

    // M is taken by value, so the caller's model keeps its empty texture list while this copy gets
    // the textures. The skin table still comes from M.
    inline std::string WriteTextureFile(FileT M, const std::vector<TextureT>& Textures)
    {
        M.Textures = Textures;
        BytesT B;
        B.Name("IDST", 4);
        B.Zeros(H_Size - B.Pos());
        LayoutT L;
        WriteTextures(B, M, H_NumTextures + 4, L);
        return B.Data;
    }

    // A sequence-group file with the animations of the sequences of that group.
    inline std::string WriteSeqGroupFile(const FileT& M, int32_t Group)
    {
        BytesT B;
        B.Name("IDSQ", 4);
        // Pads to H_Size so that the animations start at 244, the offset that WriteModel stores
        // for sequences outside group 0.
        B.Zeros(H_Size - B.Pos());
        WriteAnims(B, M, Group);
        return B.Data;
    }
}

#endif
