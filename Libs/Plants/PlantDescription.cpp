/*
 * Reads a plant description as keys and values from a text parser into the numbers, branch levels
 * and materials that a tree is grown from. ParseKey handles one key per call, while the current
 * branch level is carried from call to call. Tables of member pointers tie the level keys to their
 * fields, so a new key of a known type needs just a table entry. When parsing leaves something
 * essential unset, ApplyDefaults fills the gaps. Render materials registered on the way belong to
 * the description, which frees them on replacement or in its destructor.
 */
#include "PlantDescription.hpp"

#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/OutOfMemory.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <cmath>
#include <cstdio>

namespace
{
    using ProfileT     = PlantDescriptionT::ProfileT;
    using BranchLevelT = PlantDescriptionT::BranchLevelT;

    // The profile names in the order of their type numbers.
    const char* const ProfileNames[] = { "Linear", "LinearDroop", "InvLinear", "InvLinearRamp", "ConstantAvg", "Round" };

    // The keys of a branch level, by the type of their value.
    const struct { const char* Key; float BranchLevelT::* Member; } LevelFloats[] =
    {
        { "Length0", &BranchLevelT::Length0 },         { "Length1", &BranchLevelT::Length1 },
        { "LengthV", &BranchLevelT::LengthV },         { "StartAngle0", &BranchLevelT::StartAngle0 },
        { "StartAngle1", &BranchLevelT::StartAngle1 }, { "StartAngleV", &BranchLevelT::StartAngleV },
        { "Radius0", &BranchLevelT::Radius0 },         { "Radius1", &BranchLevelT::Radius1 },
        { "RadiusV", &BranchLevelT::RadiusV },         { "FirstChild", &BranchLevelT::FirstChild },
        { "LastChild", &BranchLevelT::LastChild },     { "NrOfChildren", &BranchLevelT::NrOfChildren },
    };
    // Separate from the floats because a member pointer fixes the type of the field, which also
    // decides how the token is read.
    const struct { const char* Key; int32_t BranchLevelT::* Member; } LevelInts[] =
    {
        { "NrOfSegments", &BranchLevelT::NrOfSegments }, { "CrossSectionsResolution", &BranchLevelT::CrossSectionsResolution },
    };
    const struct { const char* Key; ProfileT BranchLevelT::* Member; } LevelProfiles[] =
    {
        { "LengthProfile", &BranchLevelT::LengthProfile },
        { "StartAngleProfile", &BranchLevelT::StartAngleProfile },
        { "RadiusProfile", &BranchLevelT::RadiusProfile },
        { "AngleProfile_Segments", &BranchLevelT::AngleProfile_Segments },
        { "RadiusProfile_Segments", &BranchLevelT::RadiusProfile_Segments },
    };

    // The profile name, then its parameter.
    ProfileT ReadProfile(TextParserT& Parser)
    {
        const std::string Name = Parser.GetNextToken();

        ProfileT Profile;
        Profile.Type = ProfileT::Linear;
        bool Known = false;
        for (int32_t t = 0; t < int32_t(std::size(ProfileNames)); t++)
            if (Name == ProfileNames[t]) { Profile.Type = t; Known = true; }
        if (!Known) std::printf("Unkown profile string '%s' using 'linear' by default\n", Name.c_str());

        // Read after an unknown name too, as the number would otherwise be taken for the next key.
        // GetValue uses it for ConstantAvg only.
        Profile.Param = Parser.GetNextTokenAsFloat();
        return Profile;
    }

    // Null without a material manager, so callers must cope with a missing material.
    MaterialT* GetMaterial(const std::string& Name)
    {
        return MaterialManager != nullptr ? MaterialManager->GetMaterial(Name) : nullptr;
    }

    // Only looks the key up and consumes no token, so that ParseKey can recognise a level key
    // before checking that its level exists.
    bool IsLevelKey(const std::string& Key)
    {
        for (const auto& k : LevelFloats)   if (Key == k.Key) return true;
        for (const auto& k : LevelInts)     if (Key == k.Key) return true;
        for (const auto& k : LevelProfiles) if (Key == k.Key) return true;
        return false;
    }

    // The value of the level key Key into Level.
    void ReadLevelValue(TextParserT& Parser, const std::string& Key, BranchLevelT& Level)
    {
        // The loops do not stop at a match. This reads a single value because no key stands twice
        // in the tables; a duplicate would swallow the following token.
        for (const auto& k : LevelFloats)   if (Key == k.Key) Level.*k.Member = Parser.GetNextTokenAsFloat();
        for (const auto& k : LevelInts)     if (Key == k.Key) Level.*k.Member = Parser.GetNextTokenAsInt();
        for (const auto& k : LevelProfiles) if (Key == k.Key) Level.*k.Member = ReadProfile(Parser);
    }
}

// Blends from A to B as x goes from 0 to 1; x is not clamped. With A = 2, B = 4 and x = 0.25,
// Linear gives 0.75 * 2 + 0.25 * 4 = 2.5, LinearDroop half of that, 1.25, and InvLinear 0.75 * 4 +
// 0.25 * 2 = 3.5.
float PlantDescriptionT::ProfileT::GetValue(float x, float A, float B) const
{
    switch (Type)
    {
        case Linear:        return (1 - x) * A + x * B;
        case LinearDroop:   return ((1 - x) * A + x * B) * 0.5f;
        case InvLinear:     return (1 - x) * B + x * A;
        // The two weights add up to 1.5 for every x, so the result can lie above both ends: A = 2,
        // B = 4 and x = 0.25 give 3.5 + 1.25 = 4.75.
        case InvLinearRamp: return B * ((1 - x) * 0.5f + 0.5f) + A * (x * 0.5f + 0.5f);
        // Does not depend on x: the parameter alone sets the mix.
        case ConstantAvg:   return (1 - Param) * A + Param * B;
        case Round:
        {
            // The sine rises from 0 to 1 and falls back, so the value is A at both ends and B in
            // the middle, at x = 0.5.
            const float s = std::sin(x * 3.1415925f);
            return (1 - s) * A + s * B;
        }
        default:            return A;
    }
}

PlantDescriptionT::PlantDescriptionT(TextParserT& Parser, const std::string& FileName_)
    : FileName(FileName_)
{
    // Running out of memory ends the parsing like a syntax error: what was read so far stays.
    zn::CatchOutOfMemory([&]
    {
        try
        {
            // The loop below would accept an empty input silently; this has it reported as an
            // error.
            if (Parser.IsAtEOF()) throw TextParserT::ParseError();

            // Starts at 0, but level 0 exists only once it has been described, so level keys
            // before that are skipped.
            int Level = 0;
            while (!Parser.IsAtEOF()) ParseKey(Parser, Parser.GetNextToken(), Level);
        }
        catch (const TextParserT::ParseError&)
        {
            std::printf("Error parsing plant description from file '%s'\n", FileName.c_str());
        }
    },
    [&] { std::printf("Error parsing plant description from file '%s': it needs more memory than there is\n", FileName.c_str()); });

    // Also reached after an error, so that a half-read description gets completed. A bark name
    // that yields no material is enough to get here, even if all else was read.
    if (Size == 0 || BarkMat == nullptr || BranchLevels.Size() == 0) ApplyDefaults();
}

void PlantDescriptionT::ParseKey(TextParserT& Parser, const std::string& Key, int& Level)
{
    // A negative seed wraps around: -1 becomes 4294967295.
    if      (Key == "RandomSeed")      RandomSeed = static_cast<uint32_t>(Parser.GetNextTokenAsInt());
    else if (Key == "Size")            Size = Parser.GetNextTokenAsFloat();
    else if (Key == "SizeV")           SizeV = Parser.GetNextTokenAsFloat();
    else if (Key == "Distance0")       Distance0 = Parser.GetNextTokenAsFloat();
    else if (Key == "Distance1")       Distance1 = Parser.GetNextTokenAsFloat();
    else if (Key == "DistanceV")       DistanceV = Parser.GetNextTokenAsFloat();
    else if (Key == "LeafSize")        LeafSize = Parser.GetNextTokenAsFloat();
    else if (Key == "DistanceProfile") DistanceProfile = ReadProfile(Parser);
    else if (Key == "BarkTexName")     SetBarkMaterial(Parser.GetNextToken());
    else if (Key == "LeafTexName")     AddLeafMaterial(Parser.GetNextToken());
    else if (Key == "DescribeBranchLevel")
    {
        Level = Parser.GetNextTokenAsInt();
        // Levels have to be introduced in the order 0, 1, 2. Naming an existing level again adds
        // nothing but selects it, so later keys overwrite its values. With one level present, 1
        // appends a level, while 3 selects one that does not exist.
        if (Level >= 0 && static_cast<unsigned long>(Level) == BranchLevels.Size()) BranchLevels.PushBack(BranchLevelT());
    }
    else if (IsLevelKey(Key))
    {
        // A key of a level that was never described is skipped: its value comes next as a key.
        if (Level >= 0 && static_cast<unsigned long>(Level) < BranchLevels.Size()) ReadLevelValue(Parser, Key, BranchLevels[Level]);
    }
    else
    {
        std::printf("\nPlantDescriptionT - Warning: Unknown token '%s' in tree description string:\n", Key.c_str());
        std::printf("I'll ignore it and try to proceed, but you'd better fix this.\n");
    }
}

void PlantDescriptionT::SetBarkMaterial(const std::string& Name)
{
    // BarkMat stays null then, which makes the constructor call ApplyDefaults.
    if (MaterialManager == nullptr) return;

    BarkMat = GetMaterial(Name);
    if (MatSys::Renderer != nullptr)
    {
        // A second bark name replaces the first: its render material must not be lost. An
        // unknown name registers nothing, so that the default bark gets registered in its place.
        MatSys::Renderer->FreeMaterial(BarkRenderMat);
        BarkRenderMat = BarkMat != nullptr ? MatSys::Renderer->RegisterMaterial(BarkMat) : nullptr;
    }
}

void PlantDescriptionT::AddLeafMaterial(const std::string& Name)
{
    if (MaterialManager == nullptr) return;

    MaterialT*               Leaf       = GetMaterial(Name);
    // Without a renderer a null entry is stored all the same, so that index i means the same leaf
    // in both arrays.
    MatSys::RenderMaterialT* RenderLeaf = MatSys::Renderer != nullptr ? MatSys::Renderer->RegisterMaterial(Leaf) : nullptr;

    // The two arrays stay parallel also when one of them cannot grow.
    LeafMats.PushBack(Leaf);
    try
    {
        LeafRenderMats.PushBack(RenderLeaf);
    }
    catch (...)
    {
        // Takes back the entry just added. The render material is in no array yet, so the
        // destructor would not find it and it must be freed here.
        LeafMats.DeleteBack();
        if (MatSys::Renderer != nullptr) MatSys::Renderer->FreeMaterial(RenderLeaf);
        // Passed on so that the constructor's out-of-memory handling ends the parsing.
        throw;
    }
}

void PlantDescriptionT::ApplyDefaults()
{
    std::printf("Plant description has not been properly parsed from file '%s'\nCreating default parameters...\n", FileName.c_str());

    // Each default is set only where a value is missing; what was parsed stays.
    if (Size == 0) Size = 5.0f;
    if (BarkMat == nullptr) BarkMat = GetMaterial("Plants/Trees/AhornBark");
    // Must follow the choice of BarkMat, from which the render material is registered.
    if (BarkRenderMat == nullptr && MatSys::Renderer != nullptr) BarkRenderMat = MatSys::Renderer->RegisterMaterial(BarkMat);

    if (BranchLevels.Size() == 0)
    {
        BranchLevelT Trunk;
        Trunk.Length0                 = 1.0f;
        Trunk.StartAngle0             = 90.0f;
        Trunk.Radius0                 = 0.2f;
        Trunk.Radius1                 = 0.2f;
        Trunk.NrOfSegments            = 1;
        Trunk.CrossSectionsResolution = 8;
        // With the parameter 0.5, GetValue returns the mean of its two ends at every x.
        Trunk.AngleProfile_Segments   = { ProfileT::ConstantAvg, 0.5f };
        BranchLevels.PushBack(Trunk);
    }
}

PlantDescriptionT::~PlantDescriptionT()
{
    if (MatSys::Renderer == nullptr) return;

    MatSys::Renderer->FreeMaterial(BarkRenderMat);
    // Only render materials are given back; the materials from the manager are merely referred to
    // and not freed here.
    for (unsigned long i = 0; i < LeafRenderMats.Size(); i++) MatSys::Renderer->FreeMaterial(LeafRenderMats[i]);
}
