#ifndef ZN_SERVER_IN_MEMORY_GAME_WORLD_HPP
#define ZN_SERVER_IN_MEMORY_GAME_WORLD_HPP

#include "Server/ServerGameWorld.hpp"

#include "Both/EntityManager.hpp"
#include "Both/EntityWorld.hpp"
#include "Both/GameSys/GameWorld.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zn
{
    // A game world whose content is given in memory rather than read from a world file: player
    // starts and game entities without scene graph or collision model, in one open space where
    // every entity is seen from everywhere. It serves the tests of the server and the client,
    // which need worlds of a few lines. It owns its entity manager and so all
    // entities; collision model references are not counted, as it hands out none.
    class InMemoryGameWorldT final : public ServerGameWorldI, public EntityWorldI, public GameSys::GameWorldI
    {
    public:
        struct ContentT
        {
            std::vector<PlayerStartT>                       PlayerStarts;
            std::vector<std::map<std::string, std::string>> GameEntityProperties;   // each at the origin
        };

        explicit InMemoryGameWorldT(ContentT Content);
        ~InMemoryGameWorldT() override;

        // ServerGameWorldI
        EntityManagerT&                  GetEntityManager() override { return *EntityManager; }
        const ClipSys::CollisionModelT*  GetCollisionModel() const override { return nullptr; }
        const std::vector<GameEntityT>&  GetGameEntities() const override { return GameEntities; }
        const std::vector<PlayerStartT>& GetPlayerStarts() const override { return Content.PlayerStarts; }
        void                             AcquireModel(const ClipSys::CollisionModelT*) override {}

        // EntityWorldI
        GameSys::GameWorldI* GetGameWorld() override { return this; }
        const MapEntityT*    GetMapEntity(uint32_t WorldFileIndex) const override;
        uint32_t             WhatLeaf(const Vector3T<double>&) const override { return 0; }
        bool                 IsBoxVisibleFrom(const BoundingBox3T<double>&, uint32_t) const override { return true; }
        void                 ReleaseModel(const ClipSys::CollisionModelT*) override {}

        // GameSys::GameWorldI
        ClipSys::WorldClipGridT* GetCollisionWorld() const override { return nullptr; }
        Vector3T<float>          LightColorBelowBox(const BoundingBox3T<double>&, const Vector3T<double>&) const override;
        const ArrayT<uint32_t>&  ListEntityIDs() const override;
        GameSys::GameEntityI*    GetGameEntity(uint32_t ID) const override { return EntityManager->GetGameEntity(ID); }
        uint32_t CreateEntity(const std::map<std::string, std::string>& Properties, uint32_t CreationFrameNr,
                              const Vector3T<double>& Origin) override;
        void     RemoveEntity(uint32_t ID) override { EntityManager->RemoveEntity(ID); }

    private:
        const ContentT                  Content;
        std::vector<GameEntityT>        GameEntities;
        std::vector<MapEntityT>         MapEntities;
        mutable ArrayT<uint32_t>        EntityIDs;       // refilled by every ListEntityIDs
        std::unique_ptr<EntityManagerT> EntityManager;   // last: its entities go first
    };

    // Makes in-memory game worlds by file name; a name it was not given is a load error.
    class InMemoryWorldLoaderT final : public ServerGameWorldLoaderI
    {
    public:
        std::unique_ptr<ServerGameWorldI> LoadWorld(const std::string& FileName) override;

        std::map<std::string, InMemoryGameWorldT::ContentT> Worlds;
    };
}

#endif
