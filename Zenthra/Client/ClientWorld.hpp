#ifndef ZN_CLIENT_CLIENT_WORLD_HPP
#define ZN_CLIENT_CLIENT_WORLD_HPP

#include "Client/ClientGameWorld.hpp"

#include "Both/GameSys/EntityStateBlock.hpp"
#include "Both/GameSys/PlayerCommand.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <memory>
#include <string>

class ConVarT;
class NetDataT;

namespace zn
{
    // The client's side of the world a server named: the game world loaded from the same world
    // file, its entities made from baselines, a ring of the last 16 server frames decoded (frame F
    // at index F AND 15) and the drawing of the world with the entities of the newest frame and
    // their lights. It owns the game world; deleting it deletes all entities, then tells the game
    // module that the client's world ended. A frame that could not be decoded whole is invalid.
    class ClientWorldT
    {
    public:
        static constexpr uint32_t NoFrame   = 0xDEADBEAF;   // ServerFrameNr before the first frame
        static constexpr uint32_t NrOfFrames = 16;

        // One server frame as the client decoded it.
        struct FrameInfoT
        {
            bool             IsValid       = false;
            uint32_t         ServerFrameNr = 0;
            uint32_t         DeltaFrameNr  = 0;
            ArrayT<uint32_t> EntityIDsInPVS;   // ascending: the entities of the frame
        };

        // Throws ClientWorldLoaderI::LoadErrorT when the world cannot be loaded.
        ClientWorldT(ClientWorldLoaderI& Loader, const char* FileName, ClientWorldLoaderI::ProgressFuncT ProgressCallback,
                     uint32_t OwnEntityID);
        ~ClientWorldT();

        ClientWorldT(const ClientWorldT&) = delete;
        ClientWorldT& operator=(const ClientWorldT&) = delete;

        // InData stands behind the type byte of an SC1_EntityBaseLine.
        bool ReadEntityBaseLine(NetDataT& InData);

        // InData stands behind the type byte of an SC1_ServerFrame; it is left behind the frame's
        // last SC1_EntityDelta. The frame's number when it is valid, else 0 (the diagnostic queue
        // says why), which asks the server for a frame relative to the baselines.
        uint32_t ReadServerFrame(NetDataT& InData);

        void PredictOwnEntity(const GameSys::PlayerCommandT& Cmd, uint32_t Nr);
        bool RepredictOwnEntity(uint32_t LastAckedNr, uint32_t CurrentNr);

        // The own entity's predicted state, or its state as the server sent it; NULL while it
        // does not exist.
        const GameSys::EntityStateBlockT* GetOwnEntityState(bool UsePrediction) const;

        // The world seen from OwnState with the entities and lights of the newest frame.
        void Draw(float FrameTime, const GameSys::EntityStateBlockT& OwnState) const;

        // The console variable cl_maxLights, made at its first use.
        static ConVarT& GetMaxLightsVar();

        uint32_t          GetOwnEntityID() const { return OwnEntityID; }
        uint32_t          GetServerFrameNr() const { return ServerFrameNr; }
        const FrameInfoT& GetFrame(uint32_t FrameNr) const { return Frames[FrameNr & (NrOfFrames - 1)]; }

    private:
        // Whether the next unread byte of InData is the type of an SC1_EntityDelta; consumes it if so.
        static bool NextIsEntityDelta(NetDataT& InData);

        void DrawLights(const FrameInfoT& Frame, const Vector3T<double>& Origin) const;

        std::unique_ptr<ClientGameWorldI> World;
        EntityManagerT*                   EntityManager;
        const uint32_t                    OwnEntityID;
        uint32_t                          ServerFrameNr = NoFrame;
        ArrayT<FrameInfoT>                Frames;
    };
}

#endif
