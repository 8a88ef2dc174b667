#ifndef ZN_BOTH_ZENTHRA_WORLD_HPP
#define ZN_BOTH_ZENTHRA_WORLD_HPP

#include "Both/EntityManager.hpp"
#include "Both/EntityWorld.hpp"
#include "Both/GameSys/GameWorld.hpp"
#include "World/World.hpp"

#include <memory>
#include <vector>

namespace zn
{
    namespace ClipSys { class WorldClipGridT; }

    // The game world on a loaded world file: what the game module sees of the world (its clip
    // grid, the light below an entity, its entities) and what the entity manager needs of it
    // (map entities, PVS, collision model references). The world file is shared through the
    // world cache and released there at the end; the clip grid and the entity manager, and so all
    // entities, are its own. Its world's collision model is held through the collision model
    // manager for as long as it lives.
    class ZenthraWorldT final : public GameSys::GameWorldI, public EntityWorldI
    {
    public:
        // Throws WorldT::LoadErrorT before anything is built when the file cannot be loaded.
        ZenthraWorldT(const char* FileName, bool PrepareForGraphics, ProgressFuncT ProgressFunc);
        ~ZenthraWorldT() override;

        ZenthraWorldT(const ZenthraWorldT&) = delete;
        ZenthraWorldT& operator=(const ZenthraWorldT&) = delete;

        // The members of the world file, for the server and client worlds.
        const WorldT&                       GetWorld() const { return *World; }
        const SceneGraph::BspTreeNodeT&     GetBspTree() const { return *World->BspTree; }
        ClipSys::CollisionModelT*           GetCollisionModel() const;
        const ArrayT<::PlayerStartT>&       GetPlayerStarts() const { return World->InfoPlayerStarts; }
        const ArrayT<::MapEntityT*>&        GetMapEntities() const { return World->GameEntities; }
        EntityManagerT&                     GetEntityManager() { return *EntityManager; }

        // GameSys::GameWorldI
        ClipSys::WorldClipGridT* GetCollisionWorld() const override { return ClipWorld.get(); }
        Vector3T<float>          LightColorBelowBox(const BoundingBox3T<double>& BB, const Vector3T<double>& Origin) const override;
        const ArrayT<uint32_t>&  ListEntityIDs() const override;
        GameSys::GameEntityI*    GetGameEntity(uint32_t ID) const override { return EntityManager->GetGameEntity(ID); }
        uint32_t CreateEntity(const std::map<std::string, std::string>& Properties, uint32_t CreationFrameNr,
                              const Vector3T<double>& Origin) override;
        void     RemoveEntity(uint32_t ID) override { EntityManager->RemoveEntity(ID); }

        // EntityWorldI
        GameSys::GameWorldI* GetGameWorld() override { return this; }
        const MapEntityT*    GetMapEntity(uint32_t WorldFileIndex) const override;
        uint32_t             WhatLeaf(const Vector3T<double>& Point) const override;
        bool                 IsBoxVisibleFrom(const BoundingBox3T<double>& Box, uint32_t Leaf) const override;
        void                 AcquireModel(const ClipSys::CollisionModelT* Model) override;
        void                 ReleaseModel(const ClipSys::CollisionModelT* Model) override;

    private:
        // The point a little above the first solid below Point, and the leaf that holds it.
        struct GroundT
        {
            Vector3T<double> Point;
            unsigned long    Leaf;
        };

        GroundT GroundBelow(const Vector3T<double>& Point) const;

        WorldT* const                            World;           // the world cache's
        std::vector<EntityWorldI::MapEntityT>    MapEntities;     // by world file index
        std::unique_ptr<ClipSys::WorldClipGridT> ClipWorld;
        mutable ArrayT<uint32_t>                 EntityIDs;       // refilled by every ListEntityIDs
        std::unique_ptr<EntityManagerT>          EntityManager;   // last: its entities go first
    };
}

#endif
