#ifndef ZN_CLIPSYS_MAP_FILE_HPP
#define ZN_CLIPSYS_MAP_FILE_HPP

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Math3D/Plane3.hpp"
#include "Core/Templates/Array.hpp"

#include <map>
#include <string>

class MaterialT;
class TextParserT;

// The records of one entity of a map source file (".zmap"), as its text describes them with
// lengths converted to world units (times 25.4). Each record reads itself from a parser whose
// delimiters are "({})" and whose comments start with "//"; every syntax error, unknown brush or
// patch material and collinear brush plane throws TextParserT::ParseError, after the console
// message that belongs to it, and nothing half-read is kept. Materials belong to the material
// manager; the records only point at them.

// One bounding plane of a brush with its material and texture axes.
class MapSourcePlaneT
{
public:
    Plane3T<double>  Plane;
    MaterialT*       Material = nullptr;   // never NULL once read
    Vector3T<double> U;                    // texture axes, scaled
    Vector3T<double> V;
    double           TexParamA = 0;        // the two numbers of the texture group, unscaled
    double           TexParamB = 0;

    MapSourcePlaneT() = default;

    // Reads one plane; BrushNr and PlaneNr only go into the messages.
    MapSourcePlaneT(TextParserT& TP, unsigned long BrushNr, unsigned long PlaneNr);
};

// A convex brush: its planes in file order (none for an empty brush).
class MapSourceBrushT
{
public:
    ArrayT<MapSourcePlaneT> Planes;

    MapSourceBrushT() = default;

    // Reads the planes after the brush's opening "{" up to and including its "}".
    MapSourceBrushT(TextParserT& TP, unsigned long BrushNr);
};

// A Bezier patch as its control points; the collision model subdivides it.
class MapSourcePatchT
{
public:
    unsigned long Width = 0;         // control points per row
    unsigned long Height = 0;        // rows
    int           SubdivsHorz = 0;   // 0 or less: chosen by the curve error
    int           SubdivsVert = 0;
    MaterialT*    Material = nullptr;
    ArrayT<float> ControlPoints;     // x, y, z (scaled), s, t per point, row after row

    MapSourcePatchT() = default;
    explicit MapSourcePatchT(TextParserT& TP);   // after "PatchDef"
};

// A heightmap terrain with its box; its material may be NULL.
class MapSourceTerrainT
{
public:
    BoundingBox3T<double>  BB;
    MaterialT*             Material = nullptr;
    unsigned long          SideLength = 0;
    ArrayT<unsigned short> HeightData;   // SideLength x SideLength values

    MapSourceTerrainT() = default;
    explicit MapSourceTerrainT(TextParserT& TP);   // after "TerrainDef"
};

// A plant: its description file, its seed and its placement.
class MapSourcePlantT
{
public:
    std::string      DescrFileName;
    unsigned long    RandomSeed = 0;
    Vector3T<double> Position;   // scaled
    Vector3T<float>  Angles;

    MapSourcePlantT() = default;
    explicit MapSourcePlantT(TextParserT& TP);   // after "PlantDef"
};

// A model placement. The three names are kept as read and used by nothing.
class MapSourceModelT
{
public:
    std::string     Name1;
    std::string     Name2;
    std::string     Name3;
    Vector3T<float> Origin;   // scaled
    Vector3T<float> Angles;
    float           Scale = 0;   // scaled
    int             SeqNumber = 0;
    float           FrameOffset = 0;
    float           FrameTimeScale = 0;
    bool            Animate = false;

    MapSourceModelT() = default;
    explicit MapSourceModelT(TextParserT& TP);   // after "ModelDef"
};

// One entity: its key/value properties and everything it is made of.
class MapSourceEntityT
{
public:
    unsigned long                      MapFileIndex = 0;   // the entity's number in the file
    ArrayT<MapSourceBrushT>            Brushes;
    ArrayT<MapSourcePatchT>            Patches;
    ArrayT<MapSourceTerrainT>          Terrains;
    ArrayT<MapSourcePlantT>            Plants;
    ArrayT<MapSourceModelT>            Models;
    std::map<std::string, std::string> Properties;

    MapSourceEntityT() = default;

    // Reads the entity at the parser's position and leaves the parser after its closing "}".
    // A "mapfile_version" other than 11 or 12 is reported on the console and refused.
    MapSourceEntityT(unsigned long MapFileIndex, TextParserT& TP);
};

#endif
