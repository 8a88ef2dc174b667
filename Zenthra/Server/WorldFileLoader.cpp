/*
 * Turns a world file into the game world the server works with. LoadWorld builds a ZenthraWorldT
 * and hands it to FileGameWorldT, which owns it, builds the entity and start lists once and
 * forwards the other calls to it. The records borrow from the loaded world, so they are valid only
 * as long as it lives.
 */
#include "WorldFileLoader.hpp"

#include "Both/ZenthraWorld.hpp"
#include "ClipSys/CollisionModelStatic.hpp"
#include "SceneGraph/BspTreeNode.hpp"

namespace
{
    // The game world of a world file as the server sees it: the file's game entities and player
    // starts, copied once into the server's records, which point into the loaded world.
    class FileGameWorldT final : public zn::ServerGameWorldI
    {
    public:
        // World_ must not be null, as it is used at once. The loader passes the result of
        // make_unique, which never is.
        explicit FileGameWorldT(std::unique_ptr<zn::ZenthraWorldT> World_)
            : World(std::move(World_))
        {
            const ArrayT<::MapEntityT*>& Entities = World->GetMapEntities();
            for (unsigned long i = 0; i < Entities.Size(); i++)
            {
                const ::MapEntityT& E = *Entities[i];
                // The properties are stored by address, not copied, so the map entities must stay
                // in place while these records are in use.
                GameEntities.push_back({ uint32_t(E.MapFileIndex), E.Origin, &E.Properties, E.BspTree, E.CollModel });
            }

            const ArrayT<::PlayerStartT>& Starts = World->GetPlayerStarts();
            for (unsigned long i = 0; i < Starts.Size(); i++) PlayerStarts.push_back({ Starts[i].Origin, Starts[i].Heading });
        }

        zn::EntityManagerT&                  GetEntityManager() override { return World->GetEntityManager(); }
        const zn::ClipSys::CollisionModelT*  GetCollisionModel() const override { return World->GetCollisionModel(); }
        const std::vector<GameEntityT>&      GetGameEntities() const override { return GameEntities; }
        const std::vector<PlayerStartT>&     GetPlayerStarts() const override { return PlayerStarts; }
        void AcquireModel(const zn::ClipSys::CollisionModelT* Model) override { World->AcquireModel(Model); }

    private:
        // Declared before the lists and so destroyed after them: the records never outlive the
        // world they point into.
        std::unique_ptr<zn::ZenthraWorldT> World;
        std::vector<GameEntityT>           GameEntities;
        std::vector<PlayerStartT>          PlayerStarts;
    };
}

std::unique_ptr<zn::ServerGameWorldI> zn::WorldFileLoaderT::LoadWorld(const std::string& FileName)
{
    try
    {
        return std::make_unique<FileGameWorldT>(std::make_unique<ZenthraWorldT>(FileName.c_str(), false, nullptr));
    }
    catch (const WorldT::LoadErrorT& E)
    {
        // Callers know only the loader interface, so the world's own error type is replaced by the
        // interface's and just the message is carried over. Other exceptions pass through
        // unchanged.
        throw LoadErrorT(E.what());
    }
}
