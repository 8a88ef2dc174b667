#ifndef ZN_MODELS_MODEL_ASE_HPP
#define ZN_MODELS_MODEL_ASE_HPP

#include "Models/Model.hpp"

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Templates/Array.hpp"
#include "MaterialSystem/Mesh.hpp"

#include <string>

class MaterialT;
class TextParserT;
namespace MatSys { class RenderMaterialT; }

// A static model of the ASCII scene export text format: a material list and geometry objects of
// triangles, with smoothed normals and tangent space, shadow-volume neighbours and one ready mesh
// per object, all made when it loads; an object with the GUI material gives a GUI plane. Every
// index in the model has been checked once it loaded. The model owns its render materials and
// gives them back to the renderer when destroyed.
class ModelAseT : public ModelT
{
public:
    // Smoothing looks at a triangle's groups against those of every triangle at each corner: all
    // objects of a model together may take this many looks, far more than any real model needs.
    static constexpr uint64_t MaxSmoothingChecksPerModel = uint64_t(1) << 24;

    struct TriangleT
    {
        unsigned long         VertexIdx[3]   = {};
        unsigned long         TexCoordIdx[3] = {};
        ArrayT<unsigned long> SmoothGroups;    // at most 32
        Vector3T<double>      Normal;
        Vector3T<double>      VertexNormals[3];
        Vector3T<double>      VertexTangents[3];
        Vector3T<double>      VertexBiNormals[3];
        int                   NeighbTriIdx[3] = { -1, -1, -1 };   // across edge k (corner k to k + 1): -1 none, -2 shared by more than two
    };

    struct GeomObjectT
    {
        ArrayT<Vector3T<double>> Vertices;
        ArrayT<Vector3T<double>> TexCoords;     // (u, -v, w)
        ArrayT<TriangleT>        Triangles;
        unsigned long            MaterialIndex = 0;
        MatSys::MeshT            Mesh { MatSys::MeshT::Triangles, MatSys::MeshT::CCW };
        BoundingBox3T<double>    BB;            // uninitialised for an object without vertices
    };

    // Throws ModelT::LoadError (after printing what the reader found, if anything) when the file
    // cannot become a model.
    explicit ModelAseT(const std::string& FileName_);
    ~ModelAseT() override;

    ModelAseT(const ModelAseT&) = delete;
    ModelAseT& operator=(const ModelAseT&) = delete;

    const std::string& GetFileName() const override { return FileName; }
    void  Draw(int SequenceNr, float FrameNr, float LodDist, const ModelT* SuperModel) const override;
    bool  GetGuiPlane(int SequenceNr, float FrameNr, float LodDist,
                      Vector3T<float>& GuiOrigin_, Vector3T<float>& GuiAxisX_, Vector3T<float>& GuiAxisY_) const override;
    void  Print() const override;
    int   GetNrOfSequences() const override { return 1; }
    const float* GetSequenceBB(int SequenceNr, float FrameNr) const override;
    float AdvanceFrameNr(int, float, float, bool) const override { return 0.0f; }

    const ArrayT<GeomObjectT>&              GetGeomObjects() const         { return GeomObjects; }
    const ArrayT<std::string>&              GetMaterialNames() const       { return MaterialNames; }
    const ArrayT<MatSys::RenderMaterialT*>& GetRenderMaterials() const     { return RenderMaterials; }
    const ArrayT<unsigned long>&            GetGeomObjectsByMaterial() const { return GeomObjectsByMaterial; }

private:
    void Parse(TextParserT& TP);
    void ParseMaterialList(TextParserT& TP);
    void ParseGeomObject(TextParserT& TP);
    void ParseMesh(TextParserT& TP, GeomObjectT& GO);
    void ParseFaceList(TextParserT& TP, GeomObjectT& GO, unsigned long NF, unsigned long NV);
    unsigned long ReadCount(TextParserT& TP, unsigned long MinRecordBytes);   // pays out of RecordBytesLeft

    void AssignSmoothingGroups();
    void ComputeTangentSpace(GeomObjectT& GO);   // pays out of SmoothingChecksLeft
    void FindNeighbours(GeomObjectT& GO) const;
    void InitMaterials();
    void BuildMeshes();
    void SortByMaterial();
    void FindGuiPlane();
    void FreeRenderMaterials();
    void DrawShadowVolume(const GeomObjectT& GO) const;

    std::string                      FileName;
    uint64_t                         FileSize = 0;   // bounds every count read from the file
    // What is left of the budget of the whole load: the bytes that the records of the counts
    // read so far need (all objects together), and the smoothing checks of all objects.
    uint64_t                         RecordBytesLeft     = 0;
    uint64_t                         SmoothingChecksLeft = 0;
    ArrayT<std::string>              MaterialNames;
    ArrayT<MaterialT*>               Materials;
    ArrayT<MatSys::RenderMaterialT*> RenderMaterials;
    ArrayT<GeomObjectT>              GeomObjects;
    ArrayT<unsigned long>            GeomObjectsByMaterial;
    int                              GuiGeomObjectNr = -1;
    Vector3T<float>                  GuiOrigin, GuiAxisX, GuiAxisY;
};

#endif
