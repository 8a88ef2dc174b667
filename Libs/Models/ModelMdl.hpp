#ifndef ZN_MODELS_MODEL_MDL_HPP
#define ZN_MODELS_MODEL_MDL_HPP

#include "Models/MdlFile.hpp"
#include "Models/Model.hpp"

#include "Core/Math3D/Matrix.hpp"
#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"

#include <string>

class MaterialT;
namespace MatSys { class RenderMaterialT; }

// A skeletal model of the studio model format: the main file with its optional texture file
// ("T.mdl") and sequence-group files ("01.mdl", ...), all read whole. Every count, offset and
// index in them is checked when the model loads, so drawing reads nothing outside the files. The
// model owns its render materials and gives them back to the renderer when destroyed. A second
// studio model passed as SuperModel is drawn attached, following the bones of matching names.
class ModelMdlT : public ModelT
{
public:
    // The three corners of a triangle, copied from its triangle command.
    struct TriangleT
    {
        zn::Models::Mdl::CmdVertexT Verts[3]   = {};
        int32_t         NeighbIdx[3] = { -1, -1, -1 };   // across edge k (corner k to k + 1): -1 none, -2 shared by more than two
        int16_t         TextureIdx = 0;                  // from the skin table
    };

    // One triangle fan or strip of a mesh: NumVertices command vertices from FirstVertex.
    struct CommandT
    {
        bool     IsFan       = false;
        uint32_t FirstVertex = 0;
        uint32_t NumVertices = 0;
    };

    struct MeshInfoT
    {
        int16_t          TextureIdx = 0;
        ArrayT<CommandT> Commands;
    };

    // The first model of a body part, the only one this reader uses.
    struct BodyPartInfoT
    {
        ArrayT<zn::Models::Mdl::CmdVertexT>        CmdVertices;   // of all commands of all meshes
        ArrayT<MeshInfoT>              Meshes;
        ArrayT<TriangleT>              Triangles;
        ArrayT<ArrayT<uint32_t>>       TrisOfNormal;  // per normal index, the triangles that use it
        ArrayT<Vector3T<float>>        Positions;     // per vertex, in its bone's space
        ArrayT<uint8_t>                VertexBones;
        ArrayT<Vector3T<float>>        Normals;       // per normal index, in its bone's space
        ArrayT<uint8_t>                NormalBones;
        uint32_t                       FirstVertex = 0;   // into the skinned positions of all body parts
        uint32_t                       FirstNormal = 0;   // into the rotated normals and tangents
    };

    // Throws ModelT::LoadError (after printing why) when a file cannot be read or is inconsistent.
    explicit ModelMdlT(const std::string& FileName_);
    ~ModelMdlT() override;

    ModelMdlT(const ModelMdlT&) = delete;
    ModelMdlT& operator=(const ModelMdlT&) = delete;

    const std::string& GetFileName() const override { return FileName; }
    void  Draw(int SequenceNr, float FrameNr, float LodDist, const ModelT* SuperModel) const override;
    bool  GetGuiPlane(int, float, float, Vector3T<float>&, Vector3T<float>&, Vector3T<float>&) const override { return false; }
    void  Print() const override;
    int   GetNrOfSequences() const override { return int(Sequences.Size()); }
    const float* GetSequenceBB(int SequenceNr, float FrameNr) const override;
    float AdvanceFrameNr(int SequenceNr, float FrameNr, float DeltaTime, bool Loop) const override;

    const ArrayT<BodyPartInfoT>&     GetBodyParts() const { return BodyParts; }
    const ArrayT<zn::Models::Mdl::BoneT>&        GetBones() const     { return Bones; }
    const ArrayT<MatSys::RenderMaterialT*>& GetRenderMaterials() const { return RenderMaterials; }

private:
    // The bones of a model that another one is attached to: names and their matrices.
    struct BoneListT
    {
        const ArrayT<zn::Models::Mdl::BoneT>*  Bones;
        const ArrayT<MatrixT>*     Matrices;
    };

    // A (sequence, frame) for which a stage's results are kept.
    struct CacheKeyT
    {
        int   SequenceNr = -1;
        float FrameNr    = -1.0f;

        bool Is(int s, float f) const { return SequenceNr == s && FrameNr == f; }
        void Set(int s, float f) { SequenceNr = s; FrameNr = f; }
    };

    void ReadFiles();
    void CheckBones();
    void CheckSequences();
    void CheckTextures();
    void LoadBodyParts();
    void LoadBodyPart(const zn::Models::Mdl::BodyPartT& Part);
    void InitMaterials();
    void FreeRenderMaterials();
    [[noreturn]] void Fail(const std::string& Why) const;

    // The animation records of a sequence's first blend, and the file they are in.
    const ArrayT<char>& GetAnimData(const zn::Models::Mdl::SequenceT& Seq) const;
    int64_t             GetAnimOffset(const zn::Models::Mdl::SequenceT& Seq) const;

    bool DrawOne(int SequenceNr, float FrameNr, const BoneListT* BoneList) const;   // false when culled by the light
    void SetupBones(int SequenceNr, float FrameNr, const BoneListT* BoneList) const;
    void SkinPositions() const;
    void RotateNormals() const;
    void ComputeTangents() const;
    void DrawShadowVolumes() const;
    void DrawMeshes(bool LightingPass, bool WithTangents) const;

    std::string                    FileName;
    ArrayT<char>                   ModelData;
    ArrayT<char>                   TextureData;    // empty when the main file holds the textures
    ArrayT<ArrayT<char>>           SeqGroupData;   // entry 0 unused
    ArrayT<MaterialT*>             Materials;      // per texture
    ArrayT<MatSys::RenderMaterialT*> RenderMaterials;

    // Copies of the checked records.
    zn::Models::Mdl::HeaderT                   Header = {};
    zn::Models::Mdl::HeaderT                   TextureHeader = {};   // of the "T.mdl" file, or the main header
    ArrayT<zn::Models::Mdl::BoneT>             Bones;
    ArrayT<zn::Models::Mdl::SequenceT>         Sequences;
    ArrayT<zn::Models::Mdl::SeqGroupT>         SeqGroups;
    ArrayT<zn::Models::Mdl::TextureT>          Textures;
    ArrayT<BodyPartInfoT>          BodyParts;
    uint32_t                       NumAllVertices = 0;
    uint32_t                       NumAllNormals  = 0;
    uint64_t                       UsedBytes      = 0;   // by the body parts, while loading

    // Draw results, each kept for the last (sequence, frame) it was made for.
    mutable CacheKeyT                BonesKey, PositionsKey, NormalsKey, TangentsKey;
    mutable ArrayT<MatrixT>          BoneMatrices;
    mutable ArrayT<Vector3T<float>>  SkinnedPositions;
    mutable ArrayT<Vector3T<float>>  RotatedNormals;
    mutable ArrayT<Vector3T<float>>  Tangents;
    mutable ArrayT<Vector3T<float>>  BiTangents;
};

#endif
