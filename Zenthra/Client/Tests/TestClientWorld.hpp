#ifndef ZN_CLIENT_TESTS_TEST_CLIENT_WORLD_HPP
#define ZN_CLIENT_TESTS_TEST_CLIENT_WORLD_HPP

// A client game world for tests: an entity manager over the test entity world and a record of
// the static world's draw passes, loaded by a loader that knows only the names it was given.
#include "Client/ClientGameWorld.hpp"

#include "Both/EntityManager.hpp"
#include "Both/Tests/TestGame.hpp"

#include <set>
#include <string>
#include <vector>

namespace zn::Testing
{
    class TestClientGameWorldT final : public ClientGameWorldI
    {
    public:
        explicit TestClientGameWorldT(std::vector<std::string>& Passes_) : Passes(Passes_) {}

        EntityManagerT&                 GetEntityManager() override { return EntityManager; }
        const ClipSys::CollisionModelT* GetCollisionModel() const override { return nullptr; }
        void                            InitDrawing() override { Passes.push_back("init"); }

        void DrawAmbientPass(const Vector3T<double>&) const override { Passes.push_back("ambient"); }
        void DrawShadowVolumes(const Vector3T<double>&, float) const override { Passes.push_back("shadows"); }
        void DrawLightPass(const Vector3T<double>&, const Vector3T<double>&) const override { Passes.push_back("light"); }
        void DrawTranslucentPass(const Vector3T<double>&) const override { Passes.push_back("translucent"); }

    private:
        std::vector<std::string>& Passes;
        TestEntityWorldT          EntityWorld;
        EntityManagerT            EntityManager{ EntityWorld };
    };

    class TestClientWorldLoaderT final : public ClientWorldLoaderI
    {
    public:
        std::unique_ptr<ClientGameWorldI> LoadWorld(const std::string& FileName, ProgressFuncT Progress) override
        {
            Loaded.push_back(FileName);
            if (!AcceptAll && !Known.count(FileName)) throw LoadErrorT("Unable to open Zenthra world file.");
            if (Progress) Progress(0.5f, "Reading");
            auto World = std::make_unique<TestClientGameWorldT>(Passes);
            Last = World.get();
            return World;
        }

        // The test entity of that ID in the world made last; NULL when there is none.
        TestEntityT* Entity(uint32_t ID) const
        {
            return Last ? static_cast<TestEntityT*>(Last->GetEntityManager().GetGameEntity(ID)) : nullptr;
        }

        std::set<std::string>    Known;
        bool                     AcceptAll = false;   // every name gives a world
        std::vector<std::string> Loaded;
        std::vector<std::string> Passes;   // of every world it made
        TestClientGameWorldT*    Last = nullptr;   // the world made last; the client world owns it
    };
}

#endif
