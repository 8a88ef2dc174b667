#ifndef ZN_PLANTS_PLANT_DESCRIPTION_HPP
#define ZN_PLANTS_PLANT_DESCRIPTION_HPP

#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <string>

class MaterialT;
class TextParserT;
namespace MatSys { class RenderMaterialT; }

// How to grow one kind of tree, as a plant description file says: its size, bark and leaf
// materials, leaf distances and one block of parameters per branch level. Parsing never fails:
// every problem is reported on standard output and leaves a usable description with defaults.
// The description owns its render materials (freed through the installed renderer); the
// materials belong to the material manager. Immutable after construction, never copied.
class PlantDescriptionT
{
public:
    // How a value changes from its "0" value A to its "1" value B along a branch (x in 0 .. 1).
    struct ProfileT
    {
        enum TypeT : int32_t { Linear = 0, LinearDroop, InvLinear, InvLinearRamp, ConstantAvg, Round };

        int32_t Type  = Linear;
        float   Param = 0;   // of ConstantAvg only

        float GetValue(float x, float A, float B) const;
    };

    // The parameters of one branch level: "0" at the start of the branch or at its first child,
    // "1" at the end or at the last child, "V" the random variation.
    struct BranchLevelT
    {
        float    Length0 = 0, Length1 = 0, LengthV = 0;
        ProfileT LengthProfile;
        float    StartAngle0 = 0, StartAngle1 = 0, StartAngleV = 0;   // degrees
        ProfileT StartAngleProfile;
        float    Radius0 = 0, Radius1 = 0, RadiusV = 0;
        ProfileT RadiusProfile;
        int32_t  NrOfSegments = 0;
        int32_t  CrossSectionsResolution = 0;
        ProfileT AngleProfile_Segments;
        ProfileT RadiusProfile_Segments;
        float    FirstChild = 0, LastChild = 0;
        float    NrOfChildren = 0;   // a float: the children per unit of relative length
    };

    std::string                     FileName;   // the name it was requested under
    uint32_t                        RandomSeed = 0;
    float                           Size = 0;
    float                           SizeV = 0;
    MaterialT*                      BarkMat = nullptr;
    MatSys::RenderMaterialT*        BarkRenderMat = nullptr;
    ArrayT<BranchLevelT>            BranchLevels;
    float                           Distance0 = 0, Distance1 = 0, DistanceV = 0;
    ProfileT                        DistanceProfile;
    ArrayT<MaterialT*>              LeafMats;         // parallel to LeafRenderMats
    ArrayT<MatSys::RenderMaterialT*> LeafRenderMats;
    float                           LeafSize = 0;

    // Reads the key/value pairs of Parser (whitespace-separated tokens) up to its end.
    PlantDescriptionT(TextParserT& Parser, const std::string& FileName);
    ~PlantDescriptionT();

    PlantDescriptionT(const PlantDescriptionT&) = delete;
    PlantDescriptionT& operator=(const PlantDescriptionT&) = delete;

private:
    void ParseKey(TextParserT& Parser, const std::string& Key, int& Level);
    void SetBarkMaterial(const std::string& Name);
    void AddLeafMaterial(const std::string& Name);
    void ApplyDefaults();
};

#endif
