#include "Both/GameSys/GameEntity.hpp"
#include "Both/GameSys/LoadGameDLL.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Platform/Module.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

using namespace zn::GameSys;

namespace
{
    // Catches what the loader warns on the program's console, and hands the game module a
    // console of its own.
    class LoadGameDLLTest : public testing::Test
    {
    protected:
        void SetUp() override    { Saved = zn::Console; zn::Console = &EngineOutput; Services.Console = &GameOutput; }
        void TearDown() override { zn::Console = Saved; }

        zn::ConsoleI*            Saved = nullptr;
        zn::ConsoleStringBufferT EngineOutput;
        zn::ConsoleStringBufferT GameOutput;
        GameServicesT            Services;
    };
}

TEST_F(LoadGameDLLTest, FailuresWarnAndFreeTheModule)
{
    const struct { const char* Game; const char* Warning; } Cases[] = {
        { "Missing",          "Warning: Could not load the game DLL at Games/Missing/Code/build/linux/gcc/release/Missing.so.\n" },
        { "TestGameNoExport", "Warning: Could not get the address of the GetGame() function.\n" },
        { "TestGameRefuses",  "Warning: Could not get the game implementation.\n" },
    };
    for (const auto& c : Cases)
    {
        EngineOutput = zn::ConsoleStringBufferT();
        zn::ModuleT* Module = reinterpret_cast<zn::ModuleT*>(this);   // must be overwritten

        EXPECT_EQ(LoadGameDLL(c.Game, Module, Services), nullptr) << c.Game;
        EXPECT_EQ(Module, nullptr) << c.Game;
        EXPECT_EQ(EngineOutput.GetBuffer(), c.Warning);
    }
}

TEST_F(LoadGameDLLTest, BindsTheGameAndUnloadsIt)
{
    zn::ModuleT* Module = nullptr;
    GameI*       Game   = LoadGameDLL("TestGame", Module, Services);
    ASSERT_NE(Game, nullptr) << EngineOutput.GetBuffer();
    ASSERT_NE(Module, nullptr);
    EXPECT_EQ(EngineOutput.GetBuffer(), "");

    // The module set its own console pointer to the one it was handed; the program's is untouched.
    using ConsoleSlotFuncT = zn::ConsoleI** (*)();
    const auto ConsoleSlot = zn::GetModuleFunction<ConsoleSlotFuncT>(Module, "GetTestGameConsoleSlot");
    ASSERT_NE(ConsoleSlot, nullptr);
    EXPECT_NE(ConsoleSlot(), &zn::Console);
    EXPECT_EQ(*ConsoleSlot(), &GameOutput);
    EXPECT_EQ(zn::Console, &EngineOutput);

    Game->Initialize(true, false);

    const std::map<std::string, std::string> Properties = { { "classname", "TestEntity" } };
    GameEntityI* Entity = Game->CreateGameEntity(Properties, nullptr, nullptr, 3, 12, 5, nullptr, Vector3T<double>());
    ASSERT_NE(Entity, nullptr);
    EXPECT_EQ(Entity->ID, 3u);
    EXPECT_EQ(Entity->WorldFileIndex, 12u);
    EXPECT_EQ(Entity->GetTypeNr(), 7u);
    EXPECT_EQ(Game->CreateGameEntity({}, nullptr, nullptr, 4, 0, 0, nullptr, Vector3T<double>()), nullptr);
    Game->FreeGameEntity(Entity);

    Game->Release();
    zn::FreeModule(Module);

    EXPECT_EQ(GameOutput.GetBuffer(),
              "TestGame: Initialize(client, -)\n"
              "TestGame: entity 3 freed\n"
              "TestGame: Release\n"
              "TestGame: unloaded\n");   // the module's static game object ended with the module
    EXPECT_EQ(EngineOutput.GetBuffer(), "");
}

#ifdef ZN_RUN_ROOT
// The game module holds statics of its own that own memory (its model pool with the pool's dummy):
// unloading the module must release them, or they are lost with the module's memory.
TEST_F(LoadGameDLLTest, UnloadingTheGameModuleLosesNothing)
{
    const std::filesystem::path Previous = std::filesystem::current_path();
    std::filesystem::current_path(ZN_RUN_ROOT "/Zenthra");
    zn::ModuleT* Module = nullptr;
    GameI*       Game   = LoadGameDLL("Fraymark", Module, Services);
    std::filesystem::current_path(Previous);
    ASSERT_NE(Game, nullptr) << EngineOutput.GetBuffer();

    Game->Initialize(true, true);
    GameEntityI* Player = Game->CreateGameEntity({ { "classname", "HumanPlayer" } }, nullptr, nullptr, 1, 0, 0, nullptr, Vector3T<double>());
    ASSERT_NE(Player, nullptr);
    Game->FreeGameEntity(Player);
    Game->Release();
    zn::FreeModule(Module);

#ifdef __SANITIZE_ADDRESS__
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the leak report above lists what the module left";
#endif
}
#endif
