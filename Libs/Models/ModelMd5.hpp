#ifndef ZN_MODELS_MODEL_MD5_HPP
#define ZN_MODELS_MODEL_MD5_HPP

#include "Models/Model.hpp"

#include "Core/Math3D/Matrix.hpp"
#include "Core/Templates/Array.hpp"
#include "MaterialSystem/Mesh.hpp"

class MaterialT;
namespace MatSys { class RenderMaterialT; }

// A skeletal model: meshes whose vertices are weighted to the joints of one skeleton, with any
// number of animation sequences. Loaded from an md5mesh file, or from a list file ("md5") naming
// the md5mesh and its md5anim files. The model owns everything it holds, its render materials
// included, which it gives back to the renderer when destroyed. After loading every index in it
// has been checked; only the pose scratch changes afterwards.
class ModelMd5T : public ModelT
{
public:
    struct JointT
    {
        std::string Name;
        int         Parent = -1;    // -1 for a root, else an earlier joint
        float       Pos[3] = {};    // bind pose in model space
        float       Qtr[3] = {};    // x, y, z of a unit quaternion whose w is not stored
    };

    struct TriangleT
    {
        int   VertexIdx[3]   = {};
        int   NeighbIdx[3]   = { -1, -1, -1 };   // across edge i (corner i to i + 1): -1 none, -2 shared by more than two
        bool  Polarity       = false;            // orientation in texture space
        mutable float Draw_Normal[3] = {};   // pose scratch, rewritten by drawing
    };

    struct VertexT
    {
        float                 u = 0.0f, v = 0.0f;
        int                   FirstWeightIdx = 0;
        int                   NumWeights     = 0;
        bool                  Polarity       = false;
        ArrayT<unsigned long> GeoDups;   // ascending: the other vertices of the mesh at the same place
        mutable float         Draw_Pos[3]      = {};   // pose scratch, rewritten by drawing
        mutable float         Draw_Normal[3]   = {};
        mutable float         Draw_Tangent[3]  = {};
        mutable float         Draw_BiNormal[3] = {};
    };

    struct WeightT
    {
        int   JointIdx = 0;
        float Weight   = 0.0f;
        float Pos[3]   = {};   // in the joint's space
    };

    struct MeshT
    {
        MaterialT*                Material       = nullptr;   // NULL without a (replacement) material
        MatSys::RenderMaterialT*  RenderMaterial = nullptr;   // NULL without a renderer
        ArrayT<TriangleT>         Triangles;
        ArrayT<VertexT>           Vertices;
        ArrayT<WeightT>           Weights;

        // True for the same vertex, and for two with equal weights (or none).
        bool AreGeoDups(unsigned long i, unsigned long j) const;
    };

    struct AnimJointT
    {
        float DefaultPos[3] = {};
        float DefaultQtr[3] = {};
        int   Flags        = 0;   // bits 0 to 5: which of pos x, y, z and quaternion x, y, z a frame overrides
        int   FirstDataIdx = 0;   // of the first overridden component in each frame's data
    };

    struct FrameT
    {
        float         BB[6] = {};
        ArrayT<float> AnimData;
    };

    struct AnimT
    {
        float              FrameRate = 24.0f;   // -1.0 marks a sequence whose file failed to load
        ArrayT<AnimJointT> AnimJoints;
        ArrayT<FrameT>     Frames;

        bool IsValid() const { return FrameRate >= 0.0f && Frames.Size() > 0; }
    };

    // Throws ModelT::LoadError when the list or the md5mesh file cannot become a model; a broken
    // md5anim file only makes its own sequence invalid.
    explicit ModelMd5T(const std::string& FileName_);
    ~ModelMd5T() override;

    ModelMd5T(const ModelMd5T&) = delete;
    ModelMd5T& operator=(const ModelMd5T&) = delete;

    const std::string& GetFileName() const override { return FileName; }
    void  Draw(int SequenceNr, float FrameNr, float LodDist, const ModelT* SuperModel) const override;
    bool  GetGuiPlane(int, float, float, Vector3T<float>&, Vector3T<float>&, Vector3T<float>&) const override { return false; }
    void  Print() const override;
    int   GetNrOfSequences() const override { return int(Anims.Size()); }
    const float* GetSequenceBB(int SequenceNr, float FrameNr) const override;
    float AdvanceFrameNr(int SequenceNr, float FrameNr, float DeltaTime, bool Loop) const override;

    const ArrayT<JointT>& GetJoints() const { return Joints; }
    const ArrayT<MeshT>&  GetMeshes() const { return Meshes; }
    const ArrayT<AnimT>&  GetAnims() const  { return Anims; }

protected:
    // For models that fill Joints and Meshes themselves, then call InitMeshes and SizeDrawMeshes.
    ModelMd5T(const std::string& FileName_, bool UseGivenTangentSpace_);

    // The material of that name, or its replacement with a warning, or NULL.
    MaterialT* GetMaterial(const std::string& Name) const;

    // The bind pose box, geometric duplicates, neighbours, polarities and seam splits.
    // Expects every index in Joints and Meshes to be valid; throws ModelT::LoadError for a mesh
    // too densely connected to prepare in reasonable time and memory.
    void InitMeshes();

    void SizeDrawMeshes();   // one joint matrix per joint, one draw mesh per mesh

    std::string    FileName;
    bool           UseGivenTangentSpace;
    ArrayT<JointT> Joints;
    ArrayT<MeshT>  Meshes;
    float          BasePoseBB[6] = {};
    ArrayT<AnimT>  Anims;

    // The pose now in the draw meshes and the Draw_ fields. Mutable: drawing computes it on demand.
    mutable ArrayT<MatrixT>       JointMatrices;
    mutable ArrayT<MatSys::MeshT> DrawMeshes;
    mutable int                   CachedSequenceNr = -1234;
    mutable float                 CachedFrameNr    = -3.1415925f;

private:
    void Load();
    void ReadMeshFile(const std::string& MeshFileName);
    void ReadAnimFile(const std::string& AnimFileName, uint64_t& AnimBytesLeft);   // pays out of the model's budget
    void CheckIndices(const std::string& MeshFileName) const;
    void FreeRenderMaterials();
    void UpdateDrawVertices(int SequenceNr, float FrameNr) const;   // the pose into the Draw_ fields and draw meshes
    void ComputeJointMatrices(int SequenceNr, float FrameNr) const;
    void ComputeTangentSpace(const MeshT& Mesh) const;
    void DrawShadowVolumes() const;
};

#endif
