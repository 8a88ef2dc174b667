#include "Models/ModelDlod.hpp"

#include "Models/ModelLoaders.hpp"

#include "Core/TextParser/TextParser.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
    struct MemberT
    {
        std::string Name;
        float       Start;
        float       End;
    };

    // The triples of the file, or a load error when it has none or ends inside one.
    std::vector<MemberT> ReadMembers(const std::string& FileName)
    {
        std::vector<MemberT> Members;
        try
        {
            TextParserT TP(FileName.c_str(), "", true, 0);

            while (!TP.IsAtEOF())
            {
                MemberT M;
                M.Name  = TP.GetNextToken();
                M.Start = TP.GetNextTokenAsFloat();
                M.End   = TP.GetNextTokenAsFloat();
                Members.push_back(M);
            }
        }
        catch (const TextParserT::ParseError&)
        {
            std::printf("Level-of-detail model \"%s\": a model name without its two distances.\n", FileName.c_str());
            throw ModelT::LoadError();
        }

        if (Members.empty())
        {
            std::printf("Level-of-detail model \"%s\" is missing or lists no models.\n", FileName.c_str());
            throw ModelT::LoadError();
        }
        return Members;
    }

    // The name a path is compared by: backslashes as slashes, and "." and ".." segments and
    // doubled separators taken out, so that "./a.dlod" and ".//a.dlod" are the same file.
    std::string GetNormalName(std::string Name)
    {
        std::replace(Name.begin(), Name.end(), '\\', '/');
        return std::filesystem::path(Name).lexically_normal().generic_string();
    }

    // The level-of-detail files whose members are being loaded right now, innermost last, and how
    // many member models the outermost load has made so far. A file that lists itself, directly
    // or through others, would recurse without end, and lists that name each other under many
    // spellings would load an exponential number of models.
    class NestingGuardT
    {
    public:
        explicit NestingGuardT(const std::string& FileName)
        {
            if (Loading.size() >= MaxDepth)
            {
                std::printf("Level-of-detail model \"%s\" nests more than %zu lists deep.\n", FileName.c_str(), MaxDepth);
                throw ModelT::LoadError();
            }
            if (Loading.empty()) Members = 0;
            Loading.push_back(GetNormalName(FileName));
        }

        ~NestingGuardT() { Loading.pop_back(); }

        // True for a member that is one of the lists being loaded: it would load itself again.
        static bool IsLoading(const std::string& MemberName)
        {
            return std::find(Loading.begin(), Loading.end(), GetNormalName(MemberName)) != Loading.end();
        }

        // Counts one more member model of the outermost load; a load error beyond the limit.
        static void CountMember(const std::string& FileName)
        {
            if (++Members <= MaxMembers) return;
            std::printf("Level-of-detail model \"%s\": the lists it names load more than %u models in all.\n",
                        FileName.c_str(), MaxMembers);
            throw ModelT::LoadError();
        }

        NestingGuardT(const NestingGuardT&) = delete;
        NestingGuardT& operator=(const NestingGuardT&) = delete;

    private:
        static constexpr std::size_t MaxDepth   = 32;
        static constexpr unsigned    MaxMembers = 1024;   // far above any real list of lists
        static inline std::vector<std::string> Loading;
        static inline unsigned                 Members = 0;
    };
}

ModelDlodT::ModelDlodT(const std::string& FileName_)
    : FileName(FileName_)
{
    const NestingGuardT        Guard(FileName);
    const std::vector<MemberT> Members = ReadMembers(FileName);
    const std::string          Dir     = zn::Models::GetDirectoryPart(FileName);

    for (const MemberT& M : Members)
    {
        // Never absolute: always below the list's directory (the pool takes backslashes as slashes).
        const std::string MemberName = Dir + M.Name;
        NestingGuardT::CountMember(FileName);

        if (NestingGuardT::IsLoading(MemberName))
        {
            // Only this member stands for the loop, with the pool's own dummy: nothing is pooled
            // under the list's name, which later requests get as the real list.
            std::printf("Level-of-detail model \"%s\" refers to itself through \"%s\": that member draws nothing.\n",
                        FileName.c_str(), MemberName.c_str());
            Models.PushBack(ModelProxyT());
        }
        else Models.PushBack(ModelProxyT(MemberName));

        StartRange.PushBack(M.Start);
        EndRange.PushBack(M.End);
    }
}

const ModelProxyT* ModelDlodT::GetMemberAt(float LodDist) const
{
    for (unsigned long i = 0; i < Models.Size(); i++)
        if (StartRange[i] <= LodDist && LodDist < EndRange[i]) return &Models[i];

    return nullptr;
}

void ModelDlodT::Draw(int SequenceNr, float FrameNr, float LodDist, const ModelT* SuperModel) const
{
    if (const ModelProxyT* Member = GetMemberAt(LodDist)) Member->Draw(SequenceNr, FrameNr, LodDist, SuperModel);
}

bool ModelDlodT::GetGuiPlane(int SequenceNr, float FrameNr, float LodDist,
                             Vector3T<float>& GuiOrigin, Vector3T<float>& GuiAxisX, Vector3T<float>& GuiAxisY) const
{
    const ModelProxyT* Member = GetMemberAt(LodDist);
    return Member && Member->GetGuiPlane(SequenceNr, FrameNr, LodDist, GuiOrigin, GuiAxisX, GuiAxisY);
}

void ModelDlodT::Print() const
{
    std::printf("\nThis is a discrete-steps level-of-detail model. FileName: \"%s\"\n", FileName.c_str());

    for (unsigned long i = 0; i < Models.Size(); i++)
        std::printf("%-50s %10.1f %10.1f\n", Models[i].GetFileName().c_str(), StartRange[i], EndRange[i]);
}

int ModelDlodT::GetNrOfSequences() const
{
    return Models[0].GetNrOfSequences();
}

const float* ModelDlodT::GetSequenceBB(int SequenceNr, float FrameNr) const
{
    return Models[0].GetSequenceBB(SequenceNr, FrameNr);
}

float ModelDlodT::AdvanceFrameNr(int SequenceNr, float FrameNr, float DeltaTime, bool Loop) const
{
    return Models[0].AdvanceFrameNr(SequenceNr, FrameNr, DeltaTime, Loop);
}
