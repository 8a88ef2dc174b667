#include "Models/ModelProxy.hpp"

#include "Models/ModelPool.hpp"

ModelProxyT::ModelProxyT()
    : Index(0)
{
    ModelPoolT::Get().AddRef(Index);
}

ModelProxyT::ModelProxyT(const std::string& FileName)
    : Index(ModelPoolT::Get().Acquire(FileName))
{
}

ModelProxyT::ModelProxyT(const ModelProxyT& Other)
    : ModelT(),
      Index(Other.Index)
{
    ModelPoolT::Get().AddRef(Index);
}

ModelProxyT& ModelProxyT::operator=(const ModelProxyT& Other)
{
    // The other reference is taken first, so that releasing our own model (which may hold the
    // other one, as a level-of-detail model holds its members) never deletes the model that Other
    // stands for; Other itself may go with ours, so its index is read before. Self-assignment
    // leaves the count as it was.
    ModelPoolT&         Pool     = ModelPoolT::Get();
    const unsigned long NewIndex = Other.Index;
    Pool.AddRef(NewIndex);
    Pool.Release(Index);
    Index = NewIndex;
    return *this;
}

ModelProxyT::~ModelProxyT()
{
    // A proxy in a static that goes after the pool: the pool has already deleted its model.
    if (!ModelPoolT::IsDestroyed()) ModelPoolT::Get().Release(Index);
}

ModelT* ModelProxyT::GetModel() const
{
    return ModelPoolT::Get().GetModel(Index);
}

const std::string& ModelProxyT::GetFileName() const
{
    return GetModel()->GetFileName();
}

void ModelProxyT::Draw(int SequenceNr, float FrameNr, float LodDist, const ModelT* SuperModel) const
{
    GetModel()->Draw(SequenceNr, FrameNr, LodDist, SuperModel);
}

bool ModelProxyT::GetGuiPlane(int SequenceNr, float FrameNr, float LodDist,
                              Vector3T<float>& GuiOrigin, Vector3T<float>& GuiAxisX, Vector3T<float>& GuiAxisY) const
{
    return GetModel()->GetGuiPlane(SequenceNr, FrameNr, LodDist, GuiOrigin, GuiAxisX, GuiAxisY);
}

void ModelProxyT::Print() const
{
    GetModel()->Print();
}

int ModelProxyT::GetNrOfSequences() const
{
    return GetModel()->GetNrOfSequences();
}

const float* ModelProxyT::GetSequenceBB(int SequenceNr, float FrameNr) const
{
    return GetModel()->GetSequenceBB(SequenceNr, FrameNr);
}

float ModelProxyT::AdvanceFrameNr(int SequenceNr, float FrameNr, float DeltaTime, bool Loop) const
{
    return GetModel()->AdvanceFrameNr(SequenceNr, FrameNr, DeltaTime, Loop);
}
