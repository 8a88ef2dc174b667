// Reading the list file, the md5mesh file and the md5anim files into a ModelMd5T.
#include "Models/ModelMd5.hpp"

#include "Models/ModelLoaders.hpp"

#include "Core/TextParser/TextParser.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
    // A rule of the md5anim format that the file breaks.
    class AnimRuleBrokenT {};

    // Every "tri", "vert" or "weight" line, every "frame" block and every number of a frame takes
    // at least this many bytes of text: counts beyond what the file can hold (all meshes of the
    // file together) are refused before anything is allocated.
    constexpr uint64_t MinBytesPerMeshEntry = 8;
    constexpr uint64_t MinBytesPerFrame     = 8;
    constexpr uint64_t MinBytesPerAnimValue = 2;

    // What all animations of one model may take together, far above any real model: a list that
    // names large animations many times fails instead of filling the memory.
    constexpr uint64_t MaxAnimBytesPerModel = uint64_t(256) << 20;

    // A size that cannot be read counts as 0, which makes the readers refuse every count above
    // zero.
    uint64_t GetTextSize(const std::string& FileName)
    {
        std::error_code Error;
        const uintmax_t Size = std::filesystem::file_size(FileName, Error);
        return Error ? 0 : uint64_t(Size);
    }

    bool IsInRange(int Index, unsigned long Size) { return Index >= 0 && uint64_t(Index) < Size; }

    // The md5mesh file, then the md5anim files, as the model's file name says.
    std::vector<std::string> GetFileList(const std::string& FileName)
    {
        // A lone md5mesh file gives a list of one entry and so a model without sequences. A name
        // ending in "md5anim" passes neither test and is refused.
        if (EndsWith(FileName, "md5mesh")) return { FileName };
        if (!EndsWith(FileName, "md5")) throw ModelT::LoadError();   // an animation needs its mesh

        std::vector<std::string> Files;
        const std::string        Dir = zn::Models::GetDirectoryPart(FileName);
        try
        {
            TextParserT TP(FileName.c_str(), "", true, 0);

            while (!TP.IsAtEOF())
            {
                const std::string Entry = TP.GetNextToken();
                // An entry with a colon as its second character, such as c:\m\a.md5mesh, is used
                // without the list's directory and becomes c:/m/a.md5mesh. Other entries are
                // appended to that directory.
                std::string       Name  = Entry.size() >= 2 && Entry[1] == ':' ? Entry : Dir + Entry;

                std::replace(Name.begin(), Name.end(), '\\', '/');
                Files.push_back(Name);
            }
        }
        catch (const TextParserT::ParseError&)
        {
            throw ModelT::LoadError();
        }

        // Load takes the first entry as the mesh file without asking, so the list must not be
        // empty.
        if (Files.empty()) throw ModelT::LoadError();
        return Files;
    }

    // The "(" x y z ")" of both file kinds.
    void ReadTriple(TextParserT& TP, float Out[3])
    {
        TP.AssertAndSkipToken("(");
        for (int i = 0; i < 3; i++) Out[i] = TP.GetNextTokenAsFloat();
        TP.AssertAndSkipToken(")");
    }

    // After an unknown keyword: its value, or the whole braced block that follows it.
    void SkipUnknown(TextParserT& TP, const std::string& Token)
    {
        std::printf("Unknown token \"%s\", skipping...\n", Token.c_str());
        // Reading the token already consumes a plain value, so only a brace needs more work. A
        // keyword with two plain values leaves the second to be read as the next keyword.
        if (TP.GetNextToken() == "{") TP.SkipBlock("{", "}", true);
    }

    // Sizes an empty array to the count that follows; false for a second count, a negative one
    // or one that the text cannot hold together with the counts before it (EntriesLeft).
    template<class T> bool ReadArraySize(TextParserT& TP, uint64_t& EntriesLeft, ArrayT<T>& Array)
    {
        const int Count = TP.GetNextTokenAsInt();

        // The sign is tested before the cast, which would turn -1 into a huge number. A file of
        // 800 bytes starts with 100 entries: after "numtris 60" only 40 are left, and "numverts
        // 50" is refused.
        if (Array.Size() > 0 || Count < 0 || uint64_t(Count) > EntriesLeft) return false;
        EntriesLeft -= uint64_t(Count);
        Array.PushBackEmptyExact(uint32_t(Count));
        return true;
    }

    // The index after "tri", "vert" or "weight"; a load error unless it is below the count.
    int ReadEntryIndex(TextParserT& TP, unsigned long Size)
    {
        const int Index = TP.GetNextTokenAsInt();
        // An entry that comes before its count fails here as well, because the array is still
        // empty.
        if (!IsInRange(Index, Size)) throw ModelT::LoadError();
        return Index;
    }
}

ModelMd5T::ModelMd5T(const std::string& FileName_)
    : FileName(FileName_),
      UseGivenTangentSpace(false)
{
    // The arrays clean up after themselves when loading fails, but render materials belong to the
    // renderer's bookkeeping and must be handed back explicitly.
    try
    {
        Load();
    }
    catch (...)
    {
        FreeRenderMaterials();   // the destructor does not run for a model that never was
        throw;
    }
}

// Once this constructor has finished, the base part is complete. If the derived constructor throws
// after that, the destructor below does run and gives back the render materials registered so far.
ModelMd5T::ModelMd5T(const std::string& FileName_, bool UseGivenTangentSpace_)
    : FileName(FileName_),
      UseGivenTangentSpace(UseGivenTangentSpace_)
{
}

ModelMd5T::~ModelMd5T()
{
    FreeRenderMaterials();
}

void ModelMd5T::FreeRenderMaterials()
{
    for (unsigned long m = 0; m < Meshes.Size(); m++)
    {
        if (MatSys::Renderer) MatSys::Renderer->FreeMaterial(Meshes[m].RenderMaterial);
        // Clearing the pointer keeps a second call from giving the same material back twice.
        Meshes[m].RenderMaterial = nullptr;
    }
}

void ModelMd5T::Load()
{
    const std::vector<std::string> Files = GetFileList(FileName);

    try
    {
        ReadMeshFile(Files[0]);
    }
    catch (const TextParserT::ParseError&)
    {
        throw LoadError();
    }

    // The order matters from here on: InitMeshes follows indices without checking them, the
    // animations are compared with the finished joints, and the draw meshes are sized from the
    // final triangle counts.
    CheckIndices(Files[0]);
    InitMeshes();

    uint64_t AnimBytesLeft = MaxAnimBytesPerModel;
    // Entry 0 was the mesh, so entry i of the list becomes sequence i - 1.
    for (std::size_t i = 1; i < Files.size(); i++) ReadAnimFile(Files[i], AnimBytesLeft);

    SizeDrawMeshes();
}

void ModelMd5T::ReadMeshFile(const std::string& MeshFileName)
{
    TextParserT TP(MeshFileName.c_str(), "{()}", true, 0);
    // One allowance covers all meshes of the file, so many meshes with modest counts cannot add up
    // to more than the text could describe.
    uint64_t    EntriesLeft = GetTextSize(MeshFileName) / MinBytesPerMeshEntry;

    while (!TP.IsAtEOF())
    {
        const std::string Token = TP.GetNextToken();

        if (Token == "MD5Version")
        {
            if (TP.GetNextToken() != "10") throw LoadError();
        }
        else if (Token == "commandline" || Token == "numJoints" || Token == "numMeshes")
        {
            TP.GetNextToken();   // the counts are not needed: the blocks say it all
        }
        else if (Token == "joints")
        {
            TP.AssertAndSkipToken("{");
            for (std::string Name = TP.GetNextToken(); Name != "}"; Name = TP.GetNextToken())
            {
                JointT Joint;
                Joint.Name   = Name;
                Joint.Parent = TP.GetNextTokenAsInt();
                ReadTriple(TP, Joint.Pos);
                ReadTriple(TP, Joint.Qtr);

                // Joints.Size() is the number this joint is about to get, so joint 4 may name -1
                // or 0 to 3. ComputeJointMatrices multiplies by the parent's matrix in a single
                // forward pass and depends on this.
                if (Joint.Parent != -1 && !IsInRange(Joint.Parent, Joints.Size()))
                {
                    std::printf("WARNING: Bad bone order!  %lu bones read so far, and the next (name \"%s\") is referring to parent %i.\n",
                                Joints.Size(), Joint.Name.c_str(), Joint.Parent);
                    throw LoadError();
                }
                Joints.PushBack(Joint);
            }
        }
        else if (Token == "mesh")
        {
            Meshes.PushBackEmpty();
            // The reference holds for the whole block because no other mesh is appended before its
            // closing brace.
            MeshT& Mesh = Meshes[Meshes.Size() - 1];

            TP.AssertAndSkipToken("{");
            for (std::string Key = TP.GetNextToken(); Key != "}"; Key = TP.GetNextToken())
            {
                if (Key == "numtris")
                {
                    if (!ReadArraySize(TP, EntriesLeft, Mesh.Triangles)) throw LoadError();
                }
                else if (Key == "numverts")
                {
                    if (!ReadArraySize(TP, EntriesLeft, Mesh.Vertices)) throw LoadError();
                }
                else if (Key == "numweights")
                {
                    if (!ReadArraySize(TP, EntriesLeft, Mesh.Weights)) throw LoadError();
                }
                else if (Key == "shader")
                {
                    const std::string Name = TP.GetNextToken();

                    if (MatSys::Renderer) MatSys::Renderer->FreeMaterial(Mesh.RenderMaterial);   // of an earlier "shader" line
                    Mesh.Material       = GetMaterial(Name);
                    // The render material is stored in the mesh at once, so the constructor's
                    // cleanup finds it if a later line of the file throws.
                    Mesh.RenderMaterial = MatSys::Renderer ? MatSys::Renderer->RegisterMaterial(Mesh.Material) : nullptr;
                }
                else if (Key == "tri")
                {
                    // The index in the line decides the place, so entries may come in any order
                    // and a repeated one overwrites the first. A triangle that the file leaves out
                    // keeps corners 0, 0, 0.
                    TriangleT& Tri = Mesh.Triangles[ReadEntryIndex(TP, Mesh.Triangles.Size())];
                    for (int c = 0; c < 3; c++) Tri.VertexIdx[c] = TP.GetNextTokenAsInt();
                }
                else if (Key == "vert")
                {
                    VertexT& Vertex = Mesh.Vertices[ReadEntryIndex(TP, Mesh.Vertices.Size())];
                    TP.AssertAndSkipToken("(");
                    Vertex.u = TP.GetNextTokenAsFloat();
                    Vertex.v = TP.GetNextTokenAsFloat();
                    TP.AssertAndSkipToken(")");
                    // The weights usually follow the vertices in the file, so this range cannot be
                    // checked yet. CheckIndices does it at the end.
                    Vertex.FirstWeightIdx = TP.GetNextTokenAsInt();
                    Vertex.NumWeights     = TP.GetNextTokenAsInt();
                }
                else if (Key == "weight")
                {
                    WeightT& Weight = Mesh.Weights[ReadEntryIndex(TP, Mesh.Weights.Size())];
                    Weight.JointIdx = TP.GetNextTokenAsInt();
                    Weight.Weight   = TP.GetNextTokenAsFloat();
                    ReadTriple(TP, Weight.Pos);
                }
                else
                {
                    // Unlike SkipUnknown this drops just the one token, so values after an unknown
                    // key are taken as keys themselves and reported one by one.
                    std::printf("Unknown token \"%s\", skipping...\n", Key.c_str());
                }
            }
        }
        else
        {
            SkipUnknown(TP, Token);
        }
    }

    if (Joints.Size() == 0 || Meshes.Size() == 0) throw LoadError();
}

// The file's counts were never compared with what it filled in, and the cross references are
// only complete at its end: every later step relies on this check.
void ModelMd5T::CheckIndices(const std::string& MeshFileName) const
{
    for (unsigned long m = 0; m < Meshes.Size(); m++)
    {
        const MeshT& Mesh = Meshes[m];
        // The first problem in a mesh ends its remaining loops, and the message names that kind of
        // reference only.
        const char*  Problem = nullptr;

        for (unsigned long t = 0; t < Mesh.Triangles.Size() && !Problem; t++)
            for (int c = 0; c < 3; c++)
                if (!IsInRange(Mesh.Triangles[t].VertexIdx[c], Mesh.Vertices.Size())) Problem = "a triangle refers to a vertex";

        for (unsigned long v = 0; v < Mesh.Vertices.Size() && !Problem; v++)
        {
            const VertexT& Vertex = Mesh.Vertices[v];
            // The sum is taken in 64 bits because two large ints could overflow. First weight 10
            // with 3 weights needs at least 13 in the mesh. A vertex without weights may have any
            // first index, since none is read.
            if (Vertex.NumWeights < 0 || (Vertex.NumWeights > 0 && (Vertex.FirstWeightIdx < 0 ||
                int64_t(Vertex.FirstWeightIdx) + Vertex.NumWeights > int64_t(Mesh.Weights.Size())))) Problem = "a vertex refers to a weight";
        }

        for (unsigned long w = 0; w < Mesh.Weights.Size() && !Problem; w++)
            if (!IsInRange(Mesh.Weights[w].JointIdx, Joints.Size())) Problem = "a weight refers to a joint";

        if (Problem)
        {
            std::printf("md5 model \"%s\": in mesh %lu of \"%s\", %s that does not exist.\n",
                        FileName.c_str(), m, MeshFileName.c_str(), Problem);
            throw LoadError();
        }
    }
}

// The sequence is built in a local object and appended once at the end. A parse error or a broken
// rule spoils this sequence alone, while exceeding the memory budget throws LoadError, which is
// not caught here and fails the whole model.
void ModelMd5T::ReadAnimFile(const std::string& AnimFileName, uint64_t& AnimBytesLeft)
{
    TextParserT    TP(AnimFileName.c_str(), "", true, 0);
    const uint64_t TextSize = GetTextSize(AnimFileName);
    AnimT          Anim;
    bool           Failed = false;

    // Pays for what the animation is about to allocate out of the whole model's budget; a failed
    // animation frees it all and gets it back.
    uint64_t   Paid = 0;
    const auto Pay  = [&](uint64_t Bytes)
    {
        // Comparing before subtracting keeps the unsigned budget from wrapping below zero.
        if (Bytes <= AnimBytesLeft) { AnimBytesLeft -= Bytes; Paid += Bytes; return; }
        std::printf("md5 model \"%s\": with \"%s\" its animations take more than %llu bytes in all.\n", FileName.c_str(),
                    AnimFileName.c_str(), (unsigned long long)MaxAnimBytesPerModel);
        throw LoadError();
    };

    try
    {
        while (!TP.IsAtEOF())
        {
            const std::string Token = TP.GetNextToken();

            if (Token == "MD5Version")
            {
                if (TP.GetNextToken() != "10") throw AnimRuleBrokenT();
            }
            else if (Token == "commandline")
            {
                TP.GetNextToken();
            }
            else if (Token == "frameRate")
            {
                Anim.FrameRate = TP.GetNextTokenAsFloat();
            }
            else if (Token == "numFrames")
            {
                const int Count = TP.GetNextTokenAsInt();
                if (Anim.Frames.Size() > 0 || Count < 0 || uint64_t(Count) > TextSize / MinBytesPerFrame) throw AnimRuleBrokenT();
                // Payment comes before the allocation, so a count that is too large never reaches
                // the array.
                Pay(uint64_t(Count) * sizeof(FrameT));
                Anim.Frames.PushBackEmptyExact(uint32_t(Count));
            }
            else if (Token == "numJoints")
            {
                const int Count = TP.GetNextTokenAsInt();
                // AnimJoints[j] animates Joints[j], so both arrays must have the same length.
                if (Count < 0 || uint64_t(Count) != Joints.Size())
                {
                    std::printf("%lu joints in md5anim file, %lu joints in md5mesh.\n", (unsigned long)uint32_t(Count), Joints.Size());
                    throw AnimRuleBrokenT();
                }
                if (Anim.AnimJoints.Size() > 0)
                {
                    std::printf("Anim.AnimJoints.Size()==%lu\n", Anim.AnimJoints.Size());
                    throw AnimRuleBrokenT();
                }
                Pay(uint64_t(Count) * sizeof(AnimJointT));
                Anim.AnimJoints.PushBackEmptyExact(uint32_t(Count));
            }
            else if (Token == "numAnimatedComponents")
            {
                const int      Count   = TP.GetNextTokenAsInt();
                // The line may occur more than once, each adding to the frames' data, so the limit
                // applies to the new total. For a negative count this value wraps, but the test of
                // Count below throws whatever it is. 100 frames of 30 components need at least
                // 6000 bytes of text.
                const uint64_t NewSize = Anim.Frames.Size() == 0 ? 0 : Anim.Frames[0].AnimData.Size() + uint64_t(Count);

                if (Anim.Frames.Size() == 0 || Count < 0 || NewSize * Anim.Frames.Size() > TextSize / MinBytesPerAnimValue) throw AnimRuleBrokenT();
                Pay(uint64_t(Count) * Anim.Frames.Size() * sizeof(float));
                // All frames grow alike, which is why the final check can look at frame 0 alone.
                for (unsigned long f = 0; f < Anim.Frames.Size(); f++) Anim.Frames[f].AnimData.PushBackEmptyExact(uint32_t(Count));
            }
            else if (Token == "hierarchy")
            {
                TP.AssertAndSkipToken("{");
                // The number of entries comes from "numJoints", which therefore has to stand
                // before this block. Names and parents must match the mesh file in the same order,
                // since joints are paired by number alone.
                for (unsigned long j = 0; j < Anim.AnimJoints.Size(); j++)
                {
                    if (TP.GetNextToken() != Joints[j].Name) throw AnimRuleBrokenT();
                    if (TP.GetNextTokenAsInt() != Joints[j].Parent) throw AnimRuleBrokenT();
                    // These two are only stored here: the size of the frame data may not be known
                    // yet, so they are checked after the whole file is read.
                    Anim.AnimJoints[j].Flags        = TP.GetNextTokenAsInt();
                    Anim.AnimJoints[j].FirstDataIdx = TP.GetNextTokenAsInt();
                }
                TP.AssertAndSkipToken("}");
            }
            else if (Token == "bounds")
            {
                TP.AssertAndSkipToken("{");
                for (unsigned long f = 0; f < Anim.Frames.Size(); f++)
                {
                    // The first triple fills BB[0] to BB[2], the second BB[3] to BB[5].
                    ReadTriple(TP, &Anim.Frames[f].BB[0]);
                    ReadTriple(TP, &Anim.Frames[f].BB[3]);
                }
                TP.AssertAndSkipToken("}");
            }
            else if (Token == "baseframe")
            {
                TP.AssertAndSkipToken("{");
                for (unsigned long j = 0; j < Anim.AnimJoints.Size(); j++)
                {
                    ReadTriple(TP, Anim.AnimJoints[j].DefaultPos);
                    ReadTriple(TP, Anim.AnimJoints[j].DefaultQtr);
                }
                TP.AssertAndSkipToken("}");
            }
            else if (Token == "frame")
            {
                const int FrameNr = TP.GetNextTokenAsInt();
                if (!IsInRange(FrameNr, Anim.Frames.Size())) throw AnimRuleBrokenT();

                // The frame number picks the place, so the blocks may come in any order. Each must
                // hold exactly as many values as "numAnimatedComponents" announced, or the closing
                // brace is not where it is expected.
                ArrayT<float>& Data = Anim.Frames[FrameNr].AnimData;
                TP.AssertAndSkipToken("{");
                for (unsigned long i = 0; i < Data.Size(); i++) Data[i] = TP.GetNextTokenAsFloat();
                TP.AssertAndSkipToken("}");
            }
            else
            {
                SkipUnknown(TP, Token);
            }
        }

        // Drawing reads every joint's flagged components from each frame: all must be there.
        if (Anim.Frames.Size() > 0)
        {
            // This catches a file with frames but no "numJoints" line. A file without frames needs
            // no check, because IsValid already rules it out for drawing.
            if (Anim.AnimJoints.Size() != Joints.Size()) throw AnimRuleBrokenT();

            for (unsigned long j = 0; j < Anim.AnimJoints.Size(); j++)
            {
                const AnimJointT& AJ = Anim.AnimJoints[j];
                // The mask keeps the six bits that GetJointComponents looks at. Flags 42 (bits 1,
                // 3 and 5) with first index 10 reads values 10 to 12, so each frame needs at least
                // 13.
                if (AJ.FirstDataIdx < 0 ||
                    uint64_t(AJ.FirstDataIdx) + std::popcount(uint32_t(AJ.Flags) & 0x3Fu) > Anim.Frames[0].AnimData.Size())
                    throw AnimRuleBrokenT();
            }
        }
    }
    catch (const TextParserT::ParseError&)
    {
        Failed = true;
    }
    catch (const AnimRuleBrokenT&)
    {
        Failed = true;
    }

    if (Failed)
    {
        // The refund matches the memory released by the next line, so a broken file leaves the
        // full remaining budget to those after it.
        AnimBytesLeft += Paid;
        Anim = AnimT();
        // IsValid is now false, so Draw shows the bind pose for this sequence and GetSequenceBB
        // returns the bind pose box.
        Anim.FrameRate = -1.0f;
        std::printf("WARNING: Loading animation sequence file %s failed just before input byte %lu!\n",
                    AnimFileName.c_str(), (unsigned long)TP.GetReadPosByte());
    }

    Anims.PushBack(Anim);   // also when it failed: sequence numbers keep matching list positions
}

void ModelMd5T::SizeDrawMeshes()
{
    // Clearing first makes the sizes exact even if the function is called again, instead of
    // appending to what is there.
    JointMatrices.Clear();
    JointMatrices.PushBackEmptyExact(Joints.Size());

    DrawMeshes.Clear();
    DrawMeshes.PushBackEmptyExact(Meshes.Size());
    for (unsigned long m = 0; m < Meshes.Size(); m++)
    {
        DrawMeshes[m] = MatSys::MeshT(MatSys::MeshT::Triangles, MatSys::MeshT::CW);
        // Three vertices per triangle with no sharing: 200 triangles take 600. UpdateDrawVertices
        // writes into these places and never grows the array, so the triangle count must not
        // change after this.
        DrawMeshes[m].Vertices.PushBackEmptyExact(3 * Meshes[m].Triangles.Size());
    }
}
