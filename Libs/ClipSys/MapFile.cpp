#include "MapFile.hpp"

#include "Console/Console.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/NumberPrefix.hpp"
#include "MaterialSystem/MaterialManager.hpp"

#include <cmath>
#include <cstdint>

namespace
{
    // Map files are in the editor's units; world units are 25.4 times finer. Values that are
    // stored as float are scaled by the float constant, all others by the double one.
    const double MapScale  = 25.4;
    const float  MapScaleF = 25.4f;

    using ParseError = TextParserT::ParseError;

    MaterialT* FindMaterial(const std::string& Name)
    {
        return MaterialManager != nullptr ? MaterialManager->GetMaterial(Name) : nullptr;
    }

    // Counts and seeds are 32-bit values in the file, whatever the width of the field.
    unsigned long ReadUnsigned32(TextParserT& TP)
    {
        return static_cast<uint32_t>(TP.GetNextTokenAsInt());
    }

    // "(" x y z ")", each number times Scale.
    template<class T> Vector3T<T> ReadVector(TextParserT& TP, T Scale)
    {
        TP.AssertAndSkipToken("(");
        Vector3T<T> v;
        v.x = T(TP.GetNextTokenAsFloat()) * Scale;
        v.y = T(TP.GetNextTokenAsFloat()) * Scale;
        v.z = T(TP.GetNextTokenAsFloat()) * Scale;
        TP.AssertAndSkipToken(")");
        return v;
    }

    Vector3T<double> ReadScaledVector(TextParserT& TP) { return ReadVector<double>(TP, MapScale); }
    Vector3T<float>  ReadAngles(TextParserT& TP)       { return ReadVector<float>(TP, 1.0f); }

    // The light radius in world units, as the decimal text of its integer part. Values beyond
    // the 32-bit range are clamped rather than converted undefined.
    std::string ScaleLightRadius(const std::string& Value)
    {
        const double Scaled = std::trunc(zn::ReadDoublePrefix(Value) * MapScale);
        const double Clamped = std::fmin(std::fmax(Scaled, double(INT32_MIN)), double(INT32_MAX));
        return std::to_string(static_cast<int32_t>(Clamped));
    }

    void CheckMapFileVersion(const std::string& Value)
    {
        if (Value == "11" || Value == "12") return;

        const std::string Message = "Bad map file version: Expected 11 or 12, got " + Value + ".\n";
        zn::Console->Print(Message);
        zn::Console->Print("To fix this, you can load your zmap file into ZnWE and re-save it.\n");
        zn::Console->Print("This will automatically update your file to the required version!\n");
        zn::Console->Warning(Message);
        throw ParseError();
    }
}

MapSourcePlaneT::MapSourcePlaneT(TextParserT& TP, unsigned long BrushNr, unsigned long PlaneNr)
{
    const Vector3T<double> A = ReadScaledVector(TP);
    const Vector3T<double> B = ReadScaledVector(TP);
    const Vector3T<double> C = ReadScaledVector(TP);

    try
    {
        Plane = Plane3T<double>(A, B, C, 0.1);
    }
    catch (const DivisionByZeroE&)
    {
        zn::Console->Warning(FormatString("Entity ??, brush %lu: plane %lu has colinear points.\n", BrushNr, PlaneNr));
        throw ParseError();
    }

    const std::string MaterialName = TP.GetNextToken();
    Material = FindMaterial(MaterialName);
    if (Material == nullptr)
    {
        zn::Console->Warning(FormatString("Entity ??, Brush %lu, plane %lu: Unknown material \"", BrushNr, PlaneNr) + MaterialName + "\".");
        throw ParseError();
    }

    TP.AssertAndSkipToken("(");
    TP.AssertAndSkipToken("2");
    TexParamA = TP.GetNextTokenAsFloat();
    TexParamB = TP.GetNextTokenAsFloat();
    TP.GetNextToken();   // of no use to the engine
    U = ReadScaledVector(TP);
    V = ReadScaledVector(TP);
    TP.AssertAndSkipToken(")");
}

MapSourceBrushT::MapSourceBrushT(TextParserT& TP, unsigned long BrushNr)
{
    while (true)
    {
        const std::string Token = TP.GetNextToken();
        if (Token == "}") return;

        TP.PutBack(Token);
        Planes.PushBack(MapSourcePlaneT(TP, BrushNr, Planes.Size()));
    }
}

MapSourcePatchT::MapSourcePatchT(TextParserT& TP)
{
    TP.AssertAndSkipToken("{");

    const std::string MaterialName = TP.GetNextToken();
    Material = FindMaterial(MaterialName);
    if (Material == nullptr)
    {
        zn::Console->Warning("Bezier Patch: Unknown material \"" + MaterialName + "\".\n");
        throw ParseError();
    }

    TP.SkipBlock("(", ")", false);

    TP.AssertAndSkipToken("(");
    Width       = ReadUnsigned32(TP);
    Height      = ReadUnsigned32(TP);
    SubdivsHorz = TP.GetNextTokenAsInt();
    SubdivsVert = TP.GetNextTokenAsInt();
    TP.AssertAndSkipToken(")");

    // The points are appended as they are read, so that a count larger than the file can hold
    // ends at the end of the text instead of in a huge allocation.
    const uint64_t NrOfPoints = uint64_t(Width) * Height;
    for (uint64_t n = 0; n < NrOfPoints; n++)
    {
        TP.AssertAndSkipToken("(");
        for (int k = 0; k < 5; k++)
            ControlPoints.PushBack(k < 3 ? TP.GetNextTokenAsFloat() * MapScaleF : TP.GetNextTokenAsFloat());
        TP.AssertAndSkipToken(")");
    }

    TP.AssertAndSkipToken("}");
}

MapSourceTerrainT::MapSourceTerrainT(TextParserT& TP)
{
    TP.AssertAndSkipToken("{");
    Material = FindMaterial(TP.GetNextToken());   // a terrain may lack its material
    BB.Min = ReadScaledVector(TP);
    BB.Max = ReadScaledVector(TP);

    TP.AssertAndSkipToken("(");
    SideLength = ReadUnsigned32(TP);
    TP.AssertAndSkipToken(")");

    const uint64_t NrOfValues = uint64_t(SideLength) * SideLength;
    for (uint64_t n = 0; n < NrOfValues; n++)
        HeightData.PushBack(static_cast<unsigned short>(TP.GetNextTokenAsInt()));

    TP.AssertAndSkipToken("}");
}

MapSourcePlantT::MapSourcePlantT(TextParserT& TP)
{
    TP.AssertAndSkipToken("{");
    DescrFileName = TP.GetNextToken();
    RandomSeed    = ReadUnsigned32(TP);
    Position      = ReadScaledVector(TP);
    Angles        = ReadAngles(TP);
    TP.AssertAndSkipToken("}");
}

MapSourceModelT::MapSourceModelT(TextParserT& TP)
{
    TP.AssertAndSkipToken("{");
    Name1          = TP.GetNextToken();
    Name2          = TP.GetNextToken();
    Name3          = TP.GetNextToken();
    Origin         = ReadVector<float>(TP, MapScaleF);
    Angles         = ReadAngles(TP);
    Scale          = TP.GetNextTokenAsFloat() * MapScaleF;
    SeqNumber      = TP.GetNextTokenAsInt();
    FrameOffset    = TP.GetNextTokenAsFloat();
    FrameTimeScale = TP.GetNextTokenAsFloat();
    Animate        = TP.GetNextTokenAsInt() != 0;
    TP.AssertAndSkipToken("}");
}

MapSourceEntityT::MapSourceEntityT(unsigned long MapFileIndex_, TextParserT& TP)
    : MapFileIndex(MapFileIndex_)
{
    TP.AssertAndSkipToken("{");

    while (true)
    {
        const std::string Token = TP.GetNextToken();

        if (Token == "}") return;
        if (Token == "{")          { Brushes.PushBack(MapSourceBrushT(TP, Brushes.Size())); continue; }
        if (Token == "PatchDef")   { Patches.PushBack(MapSourcePatchT(TP)); continue; }
        if (Token == "TerrainDef") { Terrains.PushBack(MapSourceTerrainT(TP)); continue; }
        if (Token == "PlantDef")   { Plants.PushBack(MapSourcePlantT(TP)); continue; }
        if (Token == "ModelDef")   { Models.PushBack(MapSourceModelT(TP)); continue; }
        if (Token == "(" || Token == ")") throw ParseError();

        // Any other token is a key, and the next one its value, whatever it looks like.
        const std::string Value = TP.GetNextToken();
        Properties[Token] = Value;

        if (Token == "light_radius") Properties[Token] = ScaleLightRadius(Value);
        if (Token == "mapfile_version") CheckMapFileVersion(Value);
    }
}
