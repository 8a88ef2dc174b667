#ifndef ZN_CLIENT_CLIENT_GAME_WORLD_HPP
#define ZN_CLIENT_CLIENT_GAME_WORLD_HPP

#include "Core/Math3D/Vector3.hpp"

#include <memory>
#include <stdexcept>
#include <string>

namespace zn
{
    class EntityManagerT;
    namespace ClipSys { class CollisionModelT; }

    // What the client world needs of the game world it shows: the entity manager that holds the
    // entities made from baselines, the world's collision model for the game module, and the
    // drawing of the static world (its BSP tree and the scene graphs of its map entities). The
    // game world on a world file implements it; it owns everything it hands out, and deleting it
    // deletes all entities.
    class ClientGameWorldI
    {
    public:
        virtual ~ClientGameWorldI() = default;

        virtual EntityManagerT&                 GetEntityManager() = 0;
        virtual const ClipSys::CollisionModelT* GetCollisionModel() const = 0;   // the world's own

        // Prepares the BSP tree and every map entity's scene graph for drawing.
        virtual void InitDrawing() = 0;

        // The passes of the static world (the BSP tree's).
        virtual void DrawAmbientPass(const Vector3T<double>& ViewerPos) const = 0;
        virtual void DrawShadowVolumes(const Vector3T<double>& LightPos, float LightRadius) const = 0;
        virtual void DrawLightPass(const Vector3T<double>& ViewerPos, const Vector3T<double>& LightPos) const = 0;
        virtual void DrawTranslucentPass(const Vector3T<double>& ViewerPos) const = 0;
    };

    // Loads the game world of a world file for the client.
    class ClientWorldLoaderI
    {
    public:
        // Reports how far the load has come (a fraction, or -1 for a named step) and what is done.
        using ProgressFuncT = void (*)(float Progress, const char* Status);

        // The world file could not be loaded; the text says why.
        class LoadErrorT : public std::runtime_error
        {
        public:
            using std::runtime_error::runtime_error;
        };

        // Throws LoadErrorT.
        virtual std::unique_ptr<ClientGameWorldI> LoadWorld(const std::string& FileName, ProgressFuncT Progress) = 0;

    protected:
        ~ClientWorldLoaderI() = default;
    };
}

#endif
