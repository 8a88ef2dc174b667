/*
 * Builds a world from content held in memory: the loader looks the content up by file name and
 * copies it into a new world, whose records point into that copy. Entities live in the world's own
 * entity manager.
 */
#include "InMemoryGameWorld.hpp"

using zn::InMemoryGameWorldT;

InMemoryGameWorldT::InMemoryGameWorldT(ContentT Content_)
    : Content(std::move(Content_)),
      EntityManager(std::make_unique<EntityManagerT>(*this))
{
    // The records point into Content, which never changes after this.
    for (uint32_t i = 0; i < Content.GameEntityProperties.size(); i++)
    {
        // Record i sits at position i in both lists, which lets GetMapEntity use the file index
        // directly.
        GameEntities.push_back({ i, Vector3T<double>(), &Content.GameEntityProperties[i], nullptr, nullptr });
        MapEntities.push_back({ i, &Content.GameEntityProperties[i], nullptr, nullptr });
    }
}

InMemoryGameWorldT::~InMemoryGameWorldT()
{
    EntityManager.reset();   // the entities hold pointers to this world
}

const zn::EntityWorldI::MapEntityT* InMemoryGameWorldT::GetMapEntity(uint32_t WorldFileIndex) const
{
    return WorldFileIndex < MapEntities.size() ? &MapEntities[WorldFileIndex] : nullptr;
}

Vector3T<float> InMemoryGameWorldT::LightColorBelowBox(const BoundingBox3T<double>&, const Vector3T<double>&) const
{
    return Vector3T<float>(1.0f, 1.0f, 1.0f);   // no lightmaps: full light everywhere
}

const ArrayT<uint32_t>& InMemoryGameWorldT::ListEntityIDs() const
{
    // All callers share this one array: the next call rewrites the list behind a reference
    // returned earlier.
    EntityIDs.Clear();
    EntityManager->ListEntityIDs(EntityIDs);
    return EntityIDs;
}

uint32_t InMemoryGameWorldT::CreateEntity(const std::map<std::string, std::string>& Properties, uint32_t CreationFrameNr,
                                          const Vector3T<double>& Origin)
{
    return EntityManager->CreateEntity(Properties, nullptr, nullptr, 0xFFFFFFFF, 0xFFFFFFFF, CreationFrameNr, Origin, nullptr, nullptr);
}

std::unique_ptr<zn::ServerGameWorldI> zn::InMemoryWorldLoaderT::LoadWorld(const std::string& FileName)
{
    const auto It = Worlds.find(FileName);
    // The constructor takes its content by value, so the loader keeps its own and can load the
    // same name again.
    if (It != Worlds.end()) return std::make_unique<InMemoryGameWorldT>(It->second);
    throw LoadErrorT("Could not open world file \"" + FileName + "\".");
}
