#ifndef ZN_FRAYMARK_GAME_HPP
#define ZN_FRAYMARK_GAME_HPP

#include "Both/GameSys/Game.hpp"

namespace Fraymark
{
    // The Fraymark game's rules as the engine sees them. One object lives in the module for as
    // long as the module is loaded. It makes human players, player starts and speakers and refuses
    // every other entity; it owns the entities it made until the engine hands them back.
    class GameT final : public zn::GameSys::GameI
    {
    public:
        void Initialize(bool AsClient, bool AsServer) override;
        void Release() override;

        void ServerWorldBegin(const char* WorldFileName, const zn::ClipSys::CollisionModelT* WorldCollisionModel) override;
        void ServerWorldReady(const char* WorldFileName) override;
        void ServerThinkBegin(float FrameTime) override;
        void ServerThinkEnd() override;
        void ServerWorldEnd() override;

        void ClientWorldBegin(const char* WorldFileName, const zn::ClipSys::CollisionModelT* WorldCollisionModel) override;
        void ClientWorldEnd() override;

        zn::GameSys::GameEntityI* CreateGameEntity(const std::map<std::string, std::string>& Properties,
                                                   const zn::SceneGraph::GenericNodeT* RootNode,
                                                   const zn::ClipSys::CollisionModelT* CollisionModel,
                                                   uint32_t ID, uint32_t WorldFileIndex, uint32_t MapFileIndex,
                                                   zn::GameSys::GameWorldI* World, const Vector3T<double>& Origin) override;

        zn::GameSys::GameEntityI* CreateGameEntityFromTypeNr(uint32_t TypeNr,
                                                             const std::map<std::string, std::string>& Properties,
                                                             const zn::SceneGraph::GenericNodeT* RootNode,
                                                             const zn::ClipSys::CollisionModelT* CollisionModel,
                                                             uint32_t ID, uint32_t WorldFileIndex, uint32_t MapFileIndex,
                                                             zn::GameSys::GameWorldI* World) override;

        void FreeGameEntity(zn::GameSys::GameEntityI* Entity) override;

    private:
        bool IsClient = false;
        bool IsServer = false;
    };
}

#endif
