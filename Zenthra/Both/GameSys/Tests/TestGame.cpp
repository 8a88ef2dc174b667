// A game module for the game module loader's tests. It keeps the console it was handed, reports
// every call there, and makes entities of one type. Built three times: as a working game, with a
// GetGame that refuses (ZN_TEST_GAME_REFUSES), and without the GetGame export (ZN_TEST_GAME_NO_EXPORT).
#include "Both/GameSys/Game.hpp"
#include "Both/GameSys/GameEntity.hpp"
#include "Console/Console.hpp"

#include <string>

namespace
{
    using namespace zn::GameSys;

    // The console that GetGame handed over. The module's own zn::Console is not used at unload:
    // the console object it points to by default may be destroyed before the game object is.
    zn::ConsoleI* GivenConsole = nullptr;

    void Report(const std::string& s)
    {
        if (GivenConsole) GivenConsole->Print(s);
    }

    class TestEntityT : public GameEntityI
    {
    public:
        TestEntityT(uint32_t ID_, uint32_t WorldFileIndex_, GameWorldI* World_) : GameEntityI(ID_, WorldFileIndex_, World_) {}
        ~TestEntityT() override { Report(FormatString("TestGame: entity %u freed\n", unsigned(ID))); }

        void ApplyNamedValue(const void*, const char*) override {}
        void Think(float, uint32_t) override {}
        void StateChanged() override {}
        void ProcessEvent(uint32_t) override {}
        bool GetLightSourceInfo(uint32_t&, uint32_t&, Vector3T<double>&, float&, bool&) override { return false; }
        bool CanInterpolate() const override { return true; }
        void Draw(bool, float) override {}
        void AfterDraw(float, bool) override {}
        uint32_t GetTypeNr() const override { return 7; }
    };

    class TestGameT : public GameI
    {
    public:
        ~TestGameT() { Report("TestGame: unloaded\n"); }

        void Initialize(bool AsClient, bool AsServer) override
        {
            Report(FormatString("TestGame: Initialize(%s, %s)\n", AsClient ? "client" : "-", AsServer ? "server" : "-"));
        }

        void Release() override { Report("TestGame: Release\n"); }

        void ServerWorldBegin(const char*, const zn::ClipSys::CollisionModelT*) override {}
        void ServerWorldReady(const char*) override {}
        void ServerThinkBegin(float) override {}
        void ServerThinkEnd() override {}
        void ServerWorldEnd() override {}
        void ClientWorldBegin(const char*, const zn::ClipSys::CollisionModelT*) override {}
        void ClientWorldEnd() override {}

        GameEntityI* CreateGameEntity(const std::map<std::string, std::string>& Properties, const zn::SceneGraph::GenericNodeT*,
                                      const zn::ClipSys::CollisionModelT*, uint32_t ID, uint32_t WorldFileIndex, uint32_t,
                                      GameWorldI* World, const Vector3T<double>&) override
        {
            const auto Class = Properties.find("classname");
            if (Class == Properties.end() || Class->second != "TestEntity") return nullptr;
            return new TestEntityT(ID, WorldFileIndex, World);
        }

        GameEntityI* CreateGameEntityFromTypeNr(uint32_t TypeNr, const std::map<std::string, std::string>&,
                                                const zn::SceneGraph::GenericNodeT*, const zn::ClipSys::CollisionModelT*,
                                                uint32_t ID, uint32_t WorldFileIndex, uint32_t, GameWorldI* World) override
        {
            return TypeNr == 7 ? new TestEntityT(ID, WorldFileIndex, World) : nullptr;
        }

        void FreeGameEntity(GameEntityI* Entity) override { delete static_cast<TestEntityT*>(Entity); }
    };

    TestGameT TheGame;   // destroyed when the module is unloaded
}

#ifndef ZN_TEST_GAME_NO_EXPORT
extern "C" [[gnu::visibility("default")]]
GameI* GetGame(SingleOpenGLWindowT*, MatSys::RendererI*, MatSys::TextureMapManagerI*, MaterialManagerI*,
               zn::GuiSys::GuiManI*, zn::ConsoleI* Console, ConsoleInterpreterI*, zn::ClipSys::CollModelManI*,
               SoundSysI*, SoundShaderManagerI*)
{
    zn::Console  = Console;   // the module's own global: the program's stays as it was
    GivenConsole = Console;

#ifdef ZN_TEST_GAME_REFUSES
    return nullptr;
#else
    return &TheGame;
#endif
}
#endif

// Tells the test where this module's console pointer lives, to compare it with the program's.
extern "C" [[gnu::visibility("default")]] zn::ConsoleI** GetTestGameConsoleSlot()
{
    return &zn::Console;
}
