#ifndef ZN_BOTH_GAMESYS_GAME_HPP
#define ZN_BOTH_GAMESYS_GAME_HPP

#include "Core/Math3D/Vector3.hpp"

#include <cstdint>
#include <map>
#include <string>

class ConsoleInterpreterI;
class MaterialManagerI;
class SingleOpenGLWindowT;
class SoundShaderManagerI;
class SoundSysI;
namespace MatSys { class RendererI; class TextureMapManagerI; }

namespace zn
{
    class ConsoleI;
    namespace ClipSys    { class CollisionModelT; class CollModelManI; }
    namespace GuiSys     { class GuiManI; }
    namespace SceneGraph { class GenericNodeT; }
}

namespace zn::GameSys
{
    class GameEntityI;
    class GameWorldI;

    // The game module's rules: the engine binds one game object per run, tells it when worlds
    // begin and end and around each server think, and has it create and free the entities. The
    // object and its entities belong to the game module and are released through this interface
    // before the module is freed. The slot order is fixed: the game module is built against it.
    class GameI
    {
    public:
        virtual void Initialize(bool AsClient, bool AsServer) = 0;   // once after loading
        virtual void Release() = 0;                                  // before the module is freed

        virtual void ServerWorldBegin(const char* WorldFileName, const ClipSys::CollisionModelT* WorldCollisionModel) = 0;
        virtual void ServerWorldReady(const char* WorldFileName) = 0;
        virtual void ServerThinkBegin(float FrameTime) = 0;
        virtual void ServerThinkEnd() = 0;
        virtual void ServerWorldEnd() = 0;

        virtual void ClientWorldBegin(const char* WorldFileName, const ClipSys::CollisionModelT* WorldCollisionModel) = 0;
        virtual void ClientWorldEnd() = 0;

        // NULL refuses the entity; the engine then releases CollisionModel.
        virtual GameEntityI* CreateGameEntity(const std::map<std::string, std::string>& Properties,
                                              const SceneGraph::GenericNodeT* RootNode,
                                              const ClipSys::CollisionModelT* CollisionModel,
                                              uint32_t ID, uint32_t WorldFileIndex, uint32_t MapFileIndex,
                                              GameWorldI* World, const Vector3T<double>& Origin) = 0;

        // The client's creation from a baseline; the origin comes with the baseline's state.
        virtual GameEntityI* CreateGameEntityFromTypeNr(uint32_t TypeNr,
                                                        const std::map<std::string, std::string>& Properties,
                                                        const SceneGraph::GenericNodeT* RootNode,
                                                        const ClipSys::CollisionModelT* CollisionModel,
                                                        uint32_t ID, uint32_t WorldFileIndex, uint32_t MapFileIndex,
                                                        GameWorldI* World) = 0;

        virtual void FreeGameEntity(GameEntityI* Entity) = 0;

    protected:
        ~GameI() = default;
    };

    // The game object of the current engine run, NULL outside a run.
    extern GameI* Game;

    // The game module's entry point "GetGame": it keeps the pointers it was handed and returns its
    // game object, or NULL.
    using GetGameFuncT = GameI* (*)(SingleOpenGLWindowT* Window, MatSys::RendererI* Renderer,
                                    MatSys::TextureMapManagerI* TextureMapManager, MaterialManagerI* MaterialManager,
                                    GuiSys::GuiManI* GuiManager, ConsoleI* Console, ConsoleInterpreterI* ConsoleInterpreter,
                                    ClipSys::CollModelManI* CollisionManager, SoundSysI* SoundSystem,
                                    SoundShaderManagerI* SoundShaderManager);
}

#endif
