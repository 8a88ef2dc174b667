// Reading a ModelAseT: the tokens of the file into materials names and geometry objects.
#include "Models/ModelAse.hpp"

#include "Core/TextParser/TextParser.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
    // The fewest bytes the shortest record of each list can take ("*MESH_VERTEX 0 0 0 0" and so on).
    constexpr unsigned long MinMaterialBytes = 16;
    // Serves vertices and texture vertices alike. The shortest texture vertex, "*MESH_TVERT 0 0 0
    // 0", takes 19 characters, so 16 stays below it; a value above the true minimum would refuse
    // valid files.
    constexpr unsigned long MinVertexBytes   = 16;
    constexpr unsigned long MinFaceBytes     = 64;

    // Reads one token; anything but Token is reported and ends the parse.
    void Expect(TextParserT& TP, const std::string& Token)
    {
        const std::string Found = TP.GetNextToken();
        if (Found == Token) return;
        std::printf("Expected \"%s\", found \"%s\".\n", Token.c_str(), Found.c_str());
        throw TextParserT::ParseError();
    }

    // Base 0 also accepts hexadecimal and octal: "0x10" is 16 and "010" is 8. Reading stops at the
    // first character that does not fit, text without digits gives 0, and a number too large gives
    // the greatest unsigned long, which the callers' range checks then refuse.
    unsigned long ToULong(const std::string& Token) { return std::strtoul(Token.c_str(), nullptr, 0); }

    // Text that is no number reads as 0 and is not an error.
    double ReadDouble(TextParserT& TP) { return std::atof(TP.GetNextToken().c_str()); }

    // An unknown keyword: its value token, or its block, is passed over.
    void SkipUnknown(TextParserT& TP, const std::string& Keyword)
    {
        std::printf("Unknown token \"%s\", skipping...\n", Keyword.c_str());
        // The last argument of SkipBlock tells it that the opening brace has already been read;
        // the calls in this file pass false where it is still to come.
        if (TP.GetNextToken() == "{") TP.SkipBlock("{", "}", true);
    }

    // The index of a numbered record, which must be the running number.
    void ExpectIndex(TextParserT& TP, unsigned long Expected)
    {
        // Because the numbers must run from 0 without gaps, a record's place in its array equals
        // its number in the file, and indices can be used unchanged.
        if (ToULong(TP.GetNextToken()) != Expected) throw TextParserT::ParseError();
    }

    // A block of Count numbered records "Keyword i x y z", with y scaled by ScaleY.
    void ReadVectorList(TextParserT& TP, const char* Keyword, unsigned long Count, double ScaleY, ArrayT<Vector3T<double>>& List)
    {
        Expect(TP, "{");
        for (unsigned long i = 0; i < Count; i++)
        {
            Expect(TP, Keyword);
            ExpectIndex(TP, i);
            // Declarators are evaluated from left to right, so the tokens are taken in file order.
            // As arguments of the constructor call below, the three reads could happen in any
            // order.
            const double x = ReadDouble(TP), y = ReadDouble(TP), z = ReadDouble(TP);
            // With ScaleY = -1, "*MESH_TVERT 0 0.25 0.75 0" is stored as (0.25, -0.75, 0).
            List.PushBack(Vector3T<double>(x, y * ScaleY, z));
        }
        Expect(TP, "}");
    }
}

ModelAseT::ModelAseT(const std::string& FileName_)
    : FileName(FileName_)
{
    std::error_code Error;
    // The overload with an error code does not throw. A file whose size cannot be had counts as 0
    // bytes, and then every count above 0 is refused.
    const uintmax_t Size = std::filesystem::file_size(FileName, Error);
    FileSize = Error ? 0 : uint64_t(Size);
    // Both budgets must be set before Parse and the smoothing work, which draw on them.
    RecordBytesLeft     = FileSize;
    SmoothingChecksLeft = MaxSmoothingChecksPerModel;

    try
    {
        TextParserT TP(FileName.c_str(), ",", true, '\0');
        Parse(TP);
    }
    catch (const TextParserT::ParseError&)
    {
        // Callers have to deal with LoadError alone; the parser's own exception type stays inside.
        throw LoadError();
    }

    if (MaterialNames.Size() == 0 || GeomObjects.Size() == 0) throw LoadError();

    // The groups are settled for all objects before ComputeTangentSpace does its smoothing.
    AssignSmoothingGroups();
    for (unsigned long g = 0; g < GeomObjects.Size(); g++)
    {
        ComputeTangentSpace(GeomObjects[g]);
        FindNeighbours(GeomObjects[g]);
    }

    // This waits until the whole file is read, since a geometry object may come before the
    // material list. With two materials, 0 and 1 pass and 2 is refused. An object that names no
    // material keeps index 0.
    for (unsigned long g = 0; g < GeomObjects.Size(); g++)
        if (GeomObjects[g].MaterialIndex >= MaterialNames.Size())
        {
            std::printf("ase model error (%s): GeomObject %lu refers to material index %lu, but there are only %lu materials total.\n",
                        FileName.c_str(), g, GeomObjects[g].MaterialIndex, MaterialNames.Size());
            throw LoadError();
        }

    // A constructor that throws does not run the destructor, which is what frees the render
    // materials, so any check that can fail belongs above this call.
    InitMaterials();   // nothing throws from here on, so the render materials are always given back
    BuildMeshes();
    SortByMaterial();
    FindGuiPlane();
}

ModelAseT::~ModelAseT()
{
    FreeRenderMaterials();
}

unsigned long ModelAseT::ReadCount(TextParserT& TP, unsigned long MinRecordBytes)
{
    // A count of more records than the file could hold, besides those of the counts before it,
    // cannot be true, and must not size anything.
    const unsigned long Count = ToULong(TP.GetNextToken());
    // Dividing avoids the overflow that Count * MinRecordBytes could have, and the check keeps the
    // subtraction from wrapping. With 1600 bytes left, 100 vertices of 16 bytes pass and 101 do
    // not; after 60 vertices 640 bytes remain, enough for 10 faces of 64.
    if (Count > RecordBytesLeft / MinRecordBytes) throw TextParserT::ParseError();
    RecordBytesLeft -= uint64_t(Count) * MinRecordBytes;
    return Count;
}

void ModelAseT::Parse(TextParserT& TP)
{
    // Top-level entries are accepted in any order, so no parse step may rely on another list
    // having been read.
    while (!TP.IsAtEOF())
    {
        const std::string Token = TP.GetNextToken();

        if (Token == "*3DSMAX_ASCIIEXPORT" || Token == "*COMMENT") TP.GetNextToken();
        else if (Token == "*SCENE" || Token == "*LIGHTOBJECT" || Token == "*CAMERAOBJECT") TP.SkipBlock("{", "}", false);
        else if (Token == "*MATERIAL_LIST") ParseMaterialList(TP);
        else if (Token == "*GEOMOBJECT") ParseGeomObject(TP);
        else SkipUnknown(TP, Token);
    }
}

void ModelAseT::ParseMaterialList(TextParserT& TP)
{
    Expect(TP, "{");
    Expect(TP, "*MATERIAL_COUNT");
    const unsigned long Count = ReadCount(TP, MinMaterialBytes);

    for (unsigned long i = 0; i < Count; i++)
    {
        Expect(TP, "*MATERIAL");
        ExpectIndex(TP, i);
        Expect(TP, "{");

        for (;;)
        {
            // Tokens before the name that are not braces are passed over one by one, keywords and
            // values alike.
            const std::string Token = TP.GetNextToken();

            if (Token == "*MATERIAL_NAME")
            {
                MaterialNames.PushBack(TP.GetNextToken());
                // The rest of the material goes unread, its closing brace included, so the first
                // name is the one that counts.
                TP.SkipBlock("{", "}", true);
                break;
            }
            // A nested block ahead of the name is skipped whole; otherwise its closing brace would
            // be taken for the end of the material.
            if (Token == "{") TP.SkipBlock("{", "}", true);
            else if (Token == "}")
            {
                std::printf("Missing \"*MATERIAL_NAME\" in material %lu.\n", i);
                // The placeholder keeps names and material numbers in step, so references to later
                // materials still hit the right entry.
                MaterialNames.PushBack("NoMaterial");
                break;
            }
        }
    }
    Expect(TP, "}");
}

void ModelAseT::ParseGeomObject(TextParserT& TP)
{
    Expect(TP, "{");
    GeomObjects.PushBackEmpty();
    // The reference stays valid because nothing called in the loop adds to GeomObjects.
    GeomObjectT& GO = GeomObjects[GeomObjects.Size() - 1];

    for (std::string Token; (Token = TP.GetNextToken()) != "}"; )
    {
        if (Token == "*NODE_NAME" || Token == "*PROP_MOTIONBLUR" || Token == "*PROP_CASTSHADOW" || Token == "*PROP_RECVSHADOW") TP.GetNextToken();
        else if (Token == "*NODE_TM" || Token == "*TM_ANIMATION") TP.SkipBlock("{", "}", false);
        else if (Token == "*MATERIAL_REF") GO.MaterialIndex = ToULong(TP.GetNextToken());
        else if (Token == "*MESH") ParseMesh(TP, GO);
        else SkipUnknown(TP, Token);
    }
}

void ModelAseT::ParseMesh(TextParserT& TP, GeomObjectT& GO)
{
    Expect(TP, "{");
    // The test goes by content: an earlier mesh that left all three lists empty does not count as
    // one.
    if (GO.Vertices.Size() > 0 || GO.TexCoords.Size() > 0 || GO.Triangles.Size() > 0)
    {
        std::printf("Warning: More than one mesh per \"*GEOMOBJECT\"!? Skipping...\n");
        TP.SkipBlock("{", "}", true);
        return;
    }

    // Each count must come before its list. While NV is 0, a vertex list has to be empty and any
    // face is refused, since no index is below 0.
    unsigned long NV = 0, NF = 0, NT = 0;

    for (std::string Token; (Token = TP.GetNextToken()) != "}"; )
    {
        if (Token == "*TIMEVALUE" || Token == "*MESH_NUMCVERTEX" || Token == "*MESH_NUMCVFACES") TP.GetNextToken();
        else if (Token == "*MESH_NUMVERTEX") NV = ReadCount(TP, MinVertexBytes);
        else if (Token == "*MESH_VERTEX_LIST") ReadVectorList(TP, "*MESH_VERTEX", NV, 1.0, GO.Vertices);
        else if (Token == "*MESH_NUMFACES") NF = ReadCount(TP, MinFaceBytes);
        else if (Token == "*MESH_FACE_LIST") ParseFaceList(TP, GO, NF, NV);
        else if (Token == "*MESH_NUMTVERTEX") NT = ReadCount(TP, MinVertexBytes);
        else if (Token == "*MESH_TVERTLIST") ReadVectorList(TP, "*MESH_TVERT", NT, -1.0, GO.TexCoords);
        else if (Token == "*MESH_NUMTVFACES")
        {
            // Read without ReadCount because it sizes nothing: the texture face list is read with
            // NF records whatever stands here, so a difference only earns a warning.
            const unsigned long Count = ToULong(TP.GetNextToken());
            if (NF == 0 || Count != NF)
                std::printf("Warning: Expected number of faces: %lu, expected number of texture faces: %lu.\n", NF, Count);
        }
        else if (Token == "*MESH_TFACELIST")
        {
            Expect(TP, "{");
            // Faces and texture faces fill the same triangles, and either list may come first.
            // Whichever does creates them, and the comparison keeps the unsigned difference from
            // wrapping.
            if (GO.Triangles.Size() < NF) GO.Triangles.PushBackEmpty(NF - GO.Triangles.Size());
            for (unsigned long i = 0; i < NF; i++)
            {
                Expect(TP, "*MESH_TFACE");
                ExpectIndex(TP, i);
                for (unsigned long& Idx : GO.Triangles[i].TexCoordIdx)
                {
                    Idx = ToULong(TP.GetNextToken());
                    if (Idx >= NT) throw TextParserT::ParseError();   // only the texture vertices there are
                }
            }
            Expect(TP, "}");
        }
        else if (Token == "*MESH_MAPPINGCHANNEL")
        {
            // The channel number and its block are dropped, so texture coordinates come from the
            // mesh's own lists alone.
            TP.GetNextToken();
            TP.SkipBlock("{", "}", false);
        }
        else if (Token == "*MESH_CVERTLIST" || Token == "*MESH_CFACELIST" || Token == "*MESH_NORMALS") TP.SkipBlock("{", "}", false);
        else SkipUnknown(TP, Token);
    }

    // Indices never reach beyond the counts, so this grows the lists at most to them.
    unsigned long NumVerts = 0, NumTexCoords = 0;
    // Unset indices are 0 and still need an entry to point at: a mesh with faces but no texture
    // vertices gets one empty texture coordinate, which all its corners share.
    for (unsigned long t = 0; t < GO.Triangles.Size(); t++)
        for (int k = 0; k < 3; k++)
        {
            NumVerts     = std::max(NumVerts, GO.Triangles[t].VertexIdx[k] + 1);
            NumTexCoords = std::max(NumTexCoords, GO.Triangles[t].TexCoordIdx[k] + 1);
        }
    if (GO.Vertices.Size() < NumVerts) GO.Vertices.PushBackEmpty(NumVerts - GO.Vertices.Size());
    if (GO.TexCoords.Size() < NumTexCoords) GO.TexCoords.PushBackEmpty(NumTexCoords - GO.TexCoords.Size());
}

void ModelAseT::ParseFaceList(TextParserT& TP, GeomObjectT& GO, unsigned long NF, unsigned long NV)
{
    Expect(TP, "{");
    if (GO.Triangles.Size() < NF) GO.Triangles.PushBackEmpty(NF - GO.Triangles.Size());

    for (unsigned long i = 0; i < NF; i++)
    {
        TriangleT& Tri = GO.Triangles[i];

        Expect(TP, "*MESH_FACE");
        ExpectIndex(TP, i);   // "0:" reads as 0
        const char* const Corners[3] = { "A:", "B:", "C:" };
        for (int k = 0; k < 3; k++)
        {
            Expect(TP, Corners[k]);
            Tri.VertexIdx[k] = ToULong(TP.GetNextToken());
            if (Tri.VertexIdx[k] >= NV) throw TextParserT::ParseError();   // only the vertices there are
        }
        // The edge values are read only to get past them.
        for (const char* Edge : { "AB:", "BC:", "CA:" })
        {
            Expect(TP, Edge);
            TP.GetNextToken();
        }

        Expect(TP, "*MESH_SMOOTHING");
        // A second face list writes to the same triangles, so the groups of the first must go.
        Tri.SmoothGroups.Overwrite();
        // The groups have no count and end at the next keyword; there may be none.
        // "*MESH_SMOOTHING 1, 3 *MESH_MTLID 0" gives the groups 1 and 3.
        for (std::string Token; (Token = TP.GetNextToken()) != "*MESH_MTLID"; )
        {
            if (Token == ",") continue;
            // Repeated numbers count too. The limit bounds the work of comparing the groups of two
            // triangles.
            if (Tri.SmoothGroups.Size() == 32) throw TextParserT::ParseError();
            Tri.SmoothGroups.PushBack(ToULong(Token));
        }
        // The material number of the single face is dropped, as an object has one material, from
        // its "*MATERIAL_REF".
        TP.GetNextToken();
    }
    Expect(TP, "}");
}
