// Loading a ModelMdlT: the files, the checks of every count, offset and index in them, the
// triangles of the body parts with their neighbours, and the materials.
#include "Models/ModelMdl.hpp"

#include "Models/TriangleNeighbours.hpp"

#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

using namespace zn::Models;

namespace
{
    constexpr int32_t  MaxBones        = 128;             // the bone matrices a model can have
    constexpr uint64_t MaxAnimRunSteps = uint64_t(1) << 24;   // beyond any real model's animations

    // The whole of a regular file; false when it cannot be opened or read.
    bool ReadWholeFile(const std::string& Name, ArrayT<char>& Data)
    {
        std::error_code Error;
        // The overload with an error code reports failure by returning false instead of throwing,
        // and directories are turned away before they are opened.
        if (!std::filesystem::is_regular_file(Name, Error)) return false;

        std::ifstream File(Name, std::ios::binary);
        File.seekg(0, std::ios::end);
        const std::streamoff Size = File.tellg();
        File.seekg(0, std::ios::beg);
        // A failed tellg gives -1, caught here. The upper limit keeps the size within an unsigned
        // long where that has only 32 bits.
        if (!File || Size < 0 || uint64_t(Size) >= UINT32_MAX) return false;

        Data.Clear();
        Data.PushBackEmptyExact((unsigned long)Size);
        // An empty file has no element 0 to read into. It still counts as read, and the header
        // check then refuses it.
        if (Size > 0) File.read(&Data[0], Size);
        return File.gcount() == Size;
    }

    // Whether the run-length coded values of one channel, from Pos on, cover NumFrames frames
    // within the data, each run with at least one frame. Steps counts down the runs looked at.
    bool CheckRuns(const Mdl::FileViewT& View, int64_t Pos, int64_t NumFrames, uint64_t& Steps)
    {
        // For 10 frames, the runs (3 values, 6 frames) and (1 value, 4 frames) cover 6 and then 10
        // and pass. The step between them is 2 * (3 + 1) = 8 bytes: the pair of counts and three
        // values of two bytes. DecodeValue walks the data in the same way and relies on this
        // check.
        for (int64_t Covered = 0; ; )
        {
            if (Steps == 0) return false;
            Steps--;

            uint8_t Run[2];   // number of values, number of frames
            if (!View.Read(Pos, 0, Run[0]) || !View.Read(Pos + 1, 0, Run[1])) return false;
            // A run of zero frames would bring the cover no further, and DecodeValue gives up on
            // one.
            if (Run[1] == 0 || !View.Has<int16_t>(Pos + 2, Run[0])) return false;

            Covered += Run[1];
            if (Covered >= NumFrames) return true;
            Pos += 2 * (int64_t(Run[0]) + 1);
        }
    }
}

// The order of the steps matters: sequences and body parts are checked against the bone count, and
// body parts also against the textures. The arrays that drawing fills get their size once, after
// LoadBodyParts has summed up the vertices and normals.
ModelMdlT::ModelMdlT(const std::string& FileName_)
    : FileName(FileName_)
{
    // The methods that build other names from this one cut off the last four characters, so the
    // extension must be there.
    if (FileName.size() < 4 || FileName.compare(FileName.size() - 4, 4, ".mdl") != 0) throw LoadError();

    ReadFiles();
    CheckBones();
    CheckSequences();
    CheckTextures();
    LoadBodyParts();

    BoneMatrices.PushBackEmptyExact(Bones.Size());
    SkinnedPositions.PushBackEmptyExact(NumAllVertices);
    RotatedNormals.PushBackEmptyExact(NumAllNormals);
    Tangents.PushBackEmptyExact(NumAllNormals);
    BiTangents.PushBackEmptyExact(NumAllNormals);

    InitMaterials();   // last: nothing may throw once render materials are registered
}

// Runs only for a completely constructed model. After an exception in the constructor it does not
// run, and registered render materials would stay behind.
ModelMdlT::~ModelMdlT()
{
    FreeRenderMaterials();
}

// Never returns, so the code after a failed check can take the checked values as valid.
void ModelMdlT::Fail(const std::string& Why) const
{
    std::printf("Studio model \"%s\": %s\n", FileName.c_str(), Why.c_str());
    throw LoadError();
}

// From "a.mdl" come the names "aT.mdl" for the textures and "a01.mdl", "a02.mdl" and so on for the
// sequence groups. A file that cannot be read ends the loading without a message; bad contents go
// through Fail.
void ModelMdlT::ReadFiles()
{
    const std::string Base = FileName.substr(0, FileName.size() - 4);

    if (!ReadWholeFile(FileName, ModelData)) throw LoadError();
    const Mdl::FileViewT Main(ModelData);
    if (!Main.Read(0, 0, Header)) Fail("the file is too short for its header.");

    if (Header.NumTextures < 0) Fail("the texture count is negative.");
    // No textures in the main file means that they are in the texture file. TextureData then is
    // not empty, by which CheckTextures and LoadBodyPart choose the file to read; otherwise both
    // headers are the same.
    if (Header.NumTextures == 0)
    {
        if (!ReadWholeFile(Base + "T.mdl", TextureData)) throw LoadError();
        if (!Mdl::FileViewT(TextureData).Read(0, 0, TextureHeader)) Fail("the texture file is too short for its header.");
    }
    else TextureHeader = Header;

    // The group records are checked first, so that their count cannot ask for absurd numbers of files.
    if (!Main.Has<Mdl::SeqGroupT>(Header.SeqGroupIndex, Header.NumSeqGroups)) Fail("its sequence groups lie outside the file.");
    SeqGroups.PushBackEmptyExact((unsigned long)Header.NumSeqGroups);
    for (int32_t g = 0; g < Header.NumSeqGroups; g++) Main.Read(Header.SeqGroupIndex, g, SeqGroups[g]);

    // Indexed by group number. Slot 0 stays empty, because the animations of group 0 are in the
    // main file, so the files start with group 1.
    SeqGroupData.PushBackEmptyExact(Header.NumSeqGroups > 1 ? (unsigned long)Header.NumSeqGroups : 1);
    for (int32_t g = 1; g < Header.NumSeqGroups; g++)
    {
        char Number[16];
        // Two digits are the minimum, not the limit: 1 gives "01" and 100 gives "100".
        std::snprintf(Number, sizeof(Number), "%02d", int(g));
        if (!ReadWholeFile(Base + Number + ".mdl", SeqGroupData[g])) throw LoadError();
    }
}

void ModelMdlT::CheckBones()
{
    if (Header.NumBones < 0 || Header.NumBones > MaxBones) Fail("it has " + std::to_string(Header.NumBones) + " bones, from 0 to 128 are possible.");

    const Mdl::FileViewT Main(ModelData);
    if (!Main.Has<Mdl::BoneT>(Header.BoneIndex, Header.NumBones)) Fail("its bones lie outside the file.");

    ArrayT<Mdl::BoneT>& Out = Bones;
    Out.PushBackEmptyExact((unsigned long)Header.NumBones);
    for (int32_t b = 0; b < Header.NumBones; b++)
    {
        Main.Read(Header.BoneIndex, b, Out[b]);
        // SetupBones multiplies by the parent's matrix in a single pass, so the parent must come
        // first; this also rules out cycles. Bone 0 can only have -1, which marks a bone without a
        // parent.
        if (Out[b].Parent < -1 || Out[b].Parent >= b) Fail("bone " + std::to_string(b) + " has no earlier bone as its parent.");
    }
}

// SeqGroup is used as an index unchecked, so CheckSequences tests it before the first call.
const ArrayT<char>& ModelMdlT::GetAnimData(const Mdl::SequenceT& Seq) const
{
    return Seq.SeqGroup == 0 ? ModelData : SeqGroupData[Seq.SeqGroup];
}

// Group 0 counts from its data's place in the main file, the other groups from the start of their
// own file. With Data = 1000 and AnimIndex = 500 that is 1500 for group 0 and 500 for group 2.
// Widening before the addition keeps large values from the file from overflowing.
int64_t ModelMdlT::GetAnimOffset(const Mdl::SequenceT& Seq) const
{
    return Seq.SeqGroup == 0 ? int64_t(SeqGroups[0].Data) + Seq.AnimIndex : int64_t(Seq.AnimIndex);
}

// Decoding does no checks of its own that could report an error while drawing, so every run it can
// reach is walked here once.
void ModelMdlT::CheckSequences()
{
    const Mdl::FileViewT Main(ModelData);
    if (Header.NumSeq < 0 || !Main.Has<Mdl::SequenceT>(Header.SeqIndex, Header.NumSeq)) Fail("its sequences lie outside the file.");

    Sequences.PushBackEmptyExact((unsigned long)Header.NumSeq);
    // One budget for all sequences together: many channels that point at the same long data cannot
    // make loading endless.
    uint64_t Steps = MaxAnimRunSteps;

    for (int32_t s = 0; s < Header.NumSeq; s++)
    {
        Mdl::SequenceT& Seq = Sequences[s];
        Main.Read(Header.SeqIndex, s, Seq);

        const std::string Which = "sequence " + std::to_string(s);
        if (Seq.SeqGroup < 0 || Seq.SeqGroup >= Header.NumSeqGroups) Fail(Which + " is in no sequence group of the model.");
        if (Seq.NumFrames < 0) Fail(Which + " has a negative frame count.");
        // The lowest three bits name the axes, x, y and z, on which SetupBones holds the motion
        // bone at 0. Without any of them the bone number does not matter here.
        if ((Seq.MotionType & 7) && (Seq.MotionBone < 0 || Seq.MotionBone >= Header.NumBones)) Fail(Which + " moves a bone that does not exist.");
        if (Header.NumBones == 0) continue;

        const Mdl::FileViewT View(GetAnimData(Seq));
        const int64_t        AnimOffset = GetAnimOffset(Seq);
        // The animation starts with one record of six channel offsets for each bone.
        if (!View.Has<Mdl::AnimT>(AnimOffset, Header.NumBones)) Fail(Which + " has its animation outside the file.");

        // Every frame that drawing may decode, of every animated channel.
        const int64_t NumFrames = Seq.NumFrames > 1 ? Seq.NumFrames : 1;
        // At least one frame is checked even if the sequence claims none, because SetupBones still
        // decodes frame 0 then.
        for (int32_t b = 0; b < Header.NumBones; b++)
        {
            Mdl::AnimT Anim;
            View.Read(AnimOffset, b, Anim);
            // Offset 0 marks a channel that is not animated and keeps the bone's own value. Other
            // offsets count from the bone's own record, not from the start of the animation.
            // SetupBones computes the same position, and the two must stay alike.
            for (int c = 0; c < 6; c++)
                if (Anim.Offset[c] != 0 && !CheckRuns(View, AnimOffset + b * int64_t(sizeof(Mdl::AnimT)) + Anim.Offset[c], NumFrames, Steps))
                    Fail(Which + " has animation values outside the file" + (Steps == 0 ? " or too many of them." : "."));
        }
    }
}

void ModelMdlT::CheckTextures()
{
    const Mdl::FileViewT Tex(TextureData.Size() > 0 ? TextureData : ModelData);
    const Mdl::HeaderT&  H = TextureHeader;

    if (H.NumTextures < 0 || !Tex.Has<Mdl::TextureT>(H.TextureIndex, H.NumTextures)) Fail("its textures lie outside the file.");
    // Multiplied in 64 bits, as the product of two counts from the file may not fit in 32: 70000 *
    // 70000 is 4900000000.
    if (H.NumSkinRef < 0 || H.NumSkinFamilies < 0 || !Tex.Has<int16_t>(H.SkinIndex, int64_t(H.NumSkinRef) * H.NumSkinFamilies))
        Fail("its skin table lies outside the file.");

    ArrayT<Mdl::TextureT>& Out = Textures;
    Out.PushBackEmptyExact((unsigned long)H.NumTextures);
    for (int32_t t = 0; t < H.NumTextures; t++)
    {
        Tex.Read(H.TextureIndex, t, Out[t]);
        // DrawMeshes divides texture coordinates by these.
        if (Out[t].Width <= 0 || Out[t].Height <= 0) Fail("texture " + std::to_string(t) + " has no size.");
    }
}

void ModelMdlT::LoadBodyParts()
{
    const Mdl::FileViewT Main(ModelData);
    if (Header.NumBodyParts < 0 || !Main.Has<Mdl::BodyPartT>(Header.BodyPartIndex, Header.NumBodyParts)) Fail("its body parts lie outside the file.");

    for (int32_t p = 0; p < Header.NumBodyParts; p++)
    {
        Mdl::BodyPartT Part;
        Main.Read(Header.BodyPartIndex, p, Part);
        LoadBodyPart(Part);
    }
}

// Loads the first model of the body part only. It copies the data, checks every index that drawing
// uses without a test, and turns the triangle commands into single triangles with neighbours,
// which tangents and shadows need.
void ModelMdlT::LoadBodyPart(const Mdl::BodyPartT& Part)
{
    const Mdl::FileViewT Main(ModelData);
    const Mdl::FileViewT Tex(TextureData.Size() > 0 ? TextureData : ModelData);

    BodyParts.PushBackEmpty();
    // The reference holds because BodyParts does not grow again during this call.
    BodyPartInfoT& Info = BodyParts[BodyParts.Size() - 1];
    Info.FirstVertex = NumAllVertices;
    Info.FirstNormal = NumAllNormals;

    if (Part.NumModels < 0) Fail("a body part has a negative model count.");
    // The part stays in the list with empty arrays, so the drawing loops simply pass over it.
    if (Part.NumModels == 0) return;

    Mdl::SubModelT M;
    if (!Main.Read(Part.ModelIndex, 0, M)) Fail("a body part has its model outside the file.");
    if (M.NumVerts < 0 || !Main.Has<uint8_t>(M.VertInfoIndex, M.NumVerts) || !Main.Has<Mdl::VectorT>(M.VertIndex, M.NumVerts) ||
        M.NumNorms < 0 || !Main.Has<uint8_t>(M.NormInfoIndex, M.NumNorms) || !Main.Has<Mdl::VectorT>(M.NormIndex, M.NumNorms) ||
        M.NumMesh < 0 || !Main.Has<Mdl::MeshT>(M.MeshIndex, M.NumMesh))
        Fail("a model has its vertices, normals or meshes outside the file.");

    // Each body part's data lies in the file beside the others': more than it holds is refused,
    // so that records pointing at the same data cannot multiply what is copied.
    UsedBytes += uint64_t(M.NumVerts) * 13 + uint64_t(M.NumNorms) * 13;
    // 13 bytes are one for the bone number and twelve for three coordinates: 100 vertices and 80
    // normals count as 2340. Tested before the arrays below are allocated.
    if (UsedBytes > ModelData.Size()) Fail("its body parts use more data than the file holds.");

    const auto ReadPoints = [&](int32_t Count, int32_t InfoIndex, int32_t Index, ArrayT<uint8_t>& BoneOf, ArrayT<Vector3T<float>>& Points)
    {
        BoneOf.PushBackEmptyExact((unsigned long)Count);
        Points.PushBackEmptyExact((unsigned long)Count);
        for (int32_t i = 0; i < Count; i++)
        {
            Mdl::VectorT V;
            Main.Read(InfoIndex, i, BoneOf[i]);
            Main.Read(Index, i, V);
            // Skinning uses this number as an index into BoneMatrices without a further check.
            if (BoneOf[i] >= Bones.Size()) Fail("a vertex or normal refers to a bone that does not exist.");
            Points[i] = Vector3T<float>(V.x, V.y, V.z);
        }
    };
    ReadPoints(M.NumVerts, M.VertInfoIndex, M.VertIndex, Info.VertexBones, Info.Positions);
    ReadPoints(M.NumNorms, M.NormInfoIndex, M.NormIndex, Info.NormalBones, Info.Normals);

    for (int32_t m = 0; m < M.NumMesh; m++)
    {
        Mdl::MeshT Mesh;
        Main.Read(M.MeshIndex, m, Mesh);

        MeshInfoT MeshInfo;
        if (Mesh.SkinRef < 0 || Mesh.SkinRef >= TextureHeader.NumSkinRef || TextureHeader.NumSkinFamilies < 1)
            Fail("a mesh refers to a skin that does not exist.");
        // SkinRef picks an entry in the first row of the skin table, so the first skin family is
        // the one that is drawn.
        Tex.Read(TextureHeader.SkinIndex, Mesh.SkinRef, MeshInfo.TextureIdx);
        if (MeshInfo.TextureIdx < 0 || MeshInfo.TextureIdx >= int32_t(Textures.Size())) Fail("a skin refers to a texture that does not exist.");

        // Each command is a count followed by its vertices, and a count of 0 ends the list. A
        // negative count means a fan, a positive one a strip: -5 is a fan of five vertices, which
        // makes three triangles.
        for (int64_t Pos = Mesh.TriIndex; ; )
        {
            int16_t Count;
            if (!Main.Read(Pos, 0, Count)) Fail("a mesh has its triangle commands outside the file.");
            Pos += 2;
            if (Count == 0) break;

            CommandT Cmd;
            Cmd.IsFan       = Count < 0;
            Cmd.FirstVertex = uint32_t(Info.CmdVertices.Size());
            // Widened first, because the absolute value of -32768 does not fit in 16 bits.
            Cmd.NumVertices = uint32_t(std::abs(int32_t(Count)));
            if (!Main.Has<Mdl::CmdVertexT>(Pos, Cmd.NumVertices)) Fail("a mesh has its triangle commands outside the file.");

            // Meshes that share the same commands are counted each time, so the copies cannot
            // outgrow the file.
            UsedBytes += 2 + uint64_t(Cmd.NumVertices) * sizeof(Mdl::CmdVertexT);
            if (UsedBytes > ModelData.Size()) Fail("its body parts use more data than the file holds.");

            for (uint32_t i = 0; i < Cmd.NumVertices; i++)
            {
                Mdl::CmdVertexT V;
                Main.Read(Pos, i, V);
                if (V.VertexIdx < 0 || V.VertexIdx >= M.NumVerts || V.NormalIdx < 0 || V.NormalIdx >= M.NumNorms)
                    Fail("a triangle command refers to a vertex or normal that does not exist.");
                Info.CmdVertices.PushBack(V);
            }
            Pos += int64_t(Cmd.NumVertices) * int64_t(sizeof(Mdl::CmdVertexT));

            // Fans turn around their first vertex; strips flip every other triangle to keep the winding.
            const Mdl::CmdVertexT* V = &Info.CmdVertices[Cmd.FirstVertex];
            // Written as i + 2 because NumVertices is unsigned: with one vertex, NumVertices - 2
            // would wrap around to a huge number. Commands of fewer than three vertices make no
            // triangle.
            for (uint32_t i = 0; i + 2 < Cmd.NumVertices; i++)
            {
                TriangleT Tri;
                Tri.TextureIdx = MeshInfo.TextureIdx;
                Tri.Verts[0] = Cmd.IsFan ? V[0] : V[i];
                Tri.Verts[1] = V[i + 1];
                Tri.Verts[2] = V[i + 2];
                // A strip a, b, c, d gives (a, b, c) and, after the swap, (c, b, d); a fan gives
                // (a, b, c) and (a, c, d). Shadows and tangents rely on the corners running the
                // same way round.
                if (!Cmd.IsFan && (i & 1)) std::swap(Tri.Verts[0], Tri.Verts[1]);
                Info.Triangles.PushBack(Tri);
            }
            MeshInfo.Commands.PushBack(Cmd);
        }
        Info.Meshes.PushBack(MeshInfo);
    }

    // Only vertex indices count here, not normals or texture coordinates, so triangles of
    // different commands and meshes are neighbours too if they share an edge.
    std::vector<uint32_t> Corners;
    for (unsigned long t = 0; t < Info.Triangles.Size(); t++)
        for (const Mdl::CmdVertexT& V : Info.Triangles[t].Verts) Corners.push_back(uint32_t(V.VertexIdx));

    std::vector<int32_t> Neighbours;
    if (!FindTriangleNeighbours(Corners, uint32_t(M.NumVerts), Neighbours)) Fail("a body part is too densely connected.");
    for (unsigned long t = 0; t < Info.Triangles.Size(); t++)
        for (int k = 0; k < 3; k++) Info.Triangles[t].NeighbIdx[k] = Neighbours[3 * t + k];

    // The way back from a normal to its triangles, over which ComputeTangents sums. A triangle
    // that uses a normal at two corners is entered twice and so weighs double.
    Info.TrisOfNormal.PushBackEmptyExact((unsigned long)M.NumNorms);
    for (unsigned long t = 0; t < Info.Triangles.Size(); t++)
        for (const Mdl::CmdVertexT& V : Info.Triangles[t].Verts) Info.TrisOfNormal[V.NormalIdx].PushBack(uint32_t(t));

    // Raised only at the end, as these totals are where the next body part's vertices and normals
    // begin.
    NumAllVertices += uint32_t(M.NumVerts);
    NumAllNormals  += uint32_t(M.NumNorms);
}

// For "Data/Models/x/y.mdl" and a texture "skin.bmp" the material is "Models/x/y/skin". Without
// "Models" in the path the whole of it is used.
void ModelMdlT::InitMaterials()
{
    const std::string Base   = FileName.substr(0, FileName.size() - 4);
    const std::size_t Models = Base.find("Models");
    const std::string Prefix = Models == std::string::npos ? Base : Base.substr(Models);

    for (unsigned long i = 0; i < Textures.Size(); i++)
    {
        std::string Name = Prefix + "/" + Mdl::NameOf(Textures[i].Name);
        for (char& c : Name)
            if (c == '\\') c = '/';

        const std::size_t Dot = Name.find_last_of('.');
        // Cuts the extension only if the dot comes after the last slash, so a dot in a directory
        // name does not shorten the path.
        if (Dot != std::string::npos && Dot > Name.find_last_of('/')) Name.resize(Dot);

        MaterialT* Material = MaterialManager ? MaterialManager->GetMaterial(Name) : nullptr;
        // A null pointer is stored as well, so that Materials and RenderMaterials keep the same
        // indices as Textures. Code that uses a material has to test it.
        Materials.PushBack(Material);
        RenderMaterials.PushBack(MatSys::Renderer ? MatSys::Renderer->RegisterMaterial(Material) : nullptr);
    }
}

// Clearing the list makes a second call free nothing. The renderer is tested too, since it may be
// absent when the model is destroyed.
void ModelMdlT::FreeRenderMaterials()
{
    for (unsigned long i = 0; i < RenderMaterials.Size(); i++)
        if (RenderMaterials[i] && MatSys::Renderer) MatSys::Renderer->FreeMaterial(RenderMaterials[i]);
    RenderMaterials.Clear();
}
