#ifndef ZN_BOTH_GAMESYS_GAME_ENTITY_HPP
#define ZN_BOTH_GAMESYS_GAME_ENTITY_HPP

#include "Both/GameSys/EntityStateBlock.hpp"
#include "Core/Math3D/Vector3.hpp"

#include <cstdint>

namespace zn::GameSys
{
    class GameWorldI;

    // One entity of the game module (a player, a door, a monster). The game module creates and
    // frees it through GameI; the engine only holds the pointer, reads the members below in place
    // and calls the slots from ApplyNamedValue on. The member and slot order is fixed: the engine
    // and the game module are built against this declaration. Both sides read and write State in
    // place; the engine overwrites it on the client and says so through StateChanged.
    class GameEntityI
    {
    public:
        const uint32_t    ID;              // the entity's index in its world's entity manager
        const uint32_t    WorldFileIndex;  // its map entity in the world file, or 0xFFFFFFFF
        EntityStateBlockT State;           // all zero until the game module sets it
        GameWorldI* const World;           // the world it lives in

    protected:
        GameEntityI(uint32_t ID_, uint32_t WorldFileIndex_, GameWorldI* World_)
            : ID(ID_), WorldFileIndex(WorldFileIndex_), World(World_) {}

        virtual ~GameEntityI() = default;   // the game module frees its entities through a class of its own

    public:
        // Four more operations of the game module among its own entities; the engine never calls them.
        virtual void OnTouch(GameEntityI* /*Other*/) {}                     // another entity touched this one
        virtual void OnUse(GameEntityI* /*User*/) {}                        // a button, a door
        virtual void OnDamage(GameEntityI* /*Source*/, float /*Amount*/) {}
        virtual void OnGameMessage(const char* /*Name*/, const void* /*Data*/) {}

        // "PlayerName", "ModelName" (Data is the text) or "PlayerCommand" (Data is a PlayerCommandT).
        virtual void ApplyNamedValue(const void* Data, const char* Name) = 0;

        // ServerFrameNr 0 on the client: FrameTime -1.0 predicts one command, -2.0 replays them.
        virtual void Think(float FrameTime, uint32_t ServerFrameNr) = 0;

        virtual void StateChanged() = 0;                 // the engine overwrote the state block
        virtual void ProcessEvent(uint32_t EventNr) = 0; // once per toggled event bit

        // Colours as 0x00BBGGRR. False when the entity is no light source now.
        virtual bool GetLightSourceInfo(uint32_t& DiffuseColor, uint32_t& SpecularColor, Vector3T<double>& Position,
                                        float& Radius, bool& CastsShadows) = 0;

        virtual bool CanInterpolate() const = 0;         // may its origin be interpolated for drawing
        virtual void Draw(bool FirstPersonView, float LodDistance) = 0;
        virtual void AfterDraw(float FrameTime, bool FirstPersonView) = 0;

        virtual void OnWorldEnd() {}                     // the game module's; the engine never calls it
        virtual uint32_t GetTypeNr() const = 0;          // the entity class, as the baselines carry it
    };
}

#endif
