// The GUIs of an engine run with the game's own scripts (Games/Fraymark/GUIs) and materials, the
// recording renderer and the console interpreter, driven with the events of the main loop.
#include "Main/EngineClient.hpp"
#include "Main/EngineGuis.hpp"
#include "Main/EngineVars.hpp"

#include "Console/Tests/InterpreterFixture.hpp"
#include "Core/Util/ScopedOverride.hpp"
#include "GuiSys/Gui.hpp"
#include "GuiSys/GuiMan.hpp"
#include "GuiSys/Window.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"
#include "Window/KeyboardEvent.hpp"
#include "Window/MouseEvent.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
    namespace fs = std::filesystem;

    const int ScanCodeF1 = 0x3B;

    class IdleClientT final : public EngineClientI
    {
    public:
        void SetMainMenu(EngineGuisI&) override {}
        void MainLoop(float) override {}
    };

    // The run directory of the source tree (the game and the fonts) as the working directory,
    // the recording renderer and a material manager with the game's materials.
    class EngineGuisTest : public InterpreterTest
    {
    protected:
        void SetUp() override
        {
            InterpreterTest::SetUp();
            PreviousDir = fs::current_path();
            fs::current_path(fs::path(ZN_SOURCE_DIR) / "Zenthra");
            MatMan.RegisterMaterialScriptsInDir("Games/Fraymark/Materials", "Games/Fraymark/", true);
        }

        void TearDown() override
        {
            Guis.reset();
            fs::current_path(PreviousDir);
            InterpreterTest::TearDown();
        }

        EngineGuisI& SetUpGuis(const std::string& GameName)
        {
            Guis = MakeEngineGuis();
            Guis->SetUpClientGuis(GameName, Client);
            return *Guis;
        }

        static KeyboardEventT Key(int Type, int Key) { return { Type, Key }; }

        void Type(const std::string& Text)
        {
            for (const char c : Text) Guis->HandleKeyboardEvent(Key(KeyboardEventT::CHARACTER, static_cast<unsigned char>(c)));
        }

        static std::string WindowText(zn::GuiSys::GuiI* Gui, const char* Name)
        {
            zn::GuiSys::WindowT* const W = Gui->GetRootWindow()->Find(std::string(Name));
            return W ? W->Text : "(no window " + std::string(Name) + ")";
        }

        zn::GuiSys::GuiI* ConsoleGui() const
        {
            return zn::GuiSys::GuiManager->FindGui("Games/Fraymark/GUIs/Console.zgui", false);
        }

        zn::GuiSys::GuiI* MainMenu() const
        {
            return zn::GuiSys::GuiManager->FindGui("Games/Fraymark/GUIs/MainMenu/MainMenu_main.zgui", false);
        }

        MatSys::RecordingRendererT                       Renderer;
        MaterialManagerImplT                             MatMan;
        const zn::ScopedOverrideT<MatSys::RendererI*>    RendererScope{ MatSys::Renderer, &Renderer };
        const zn::ScopedOverrideT<MaterialManagerI*>     MatManScope{ ::MaterialManager, &MatMan };
        IdleClientT                                      Client;
        std::unique_ptr<EngineGuisI>                     Guis;
        fs::path                                         PreviousDir;
    };
}

TEST_F(EngineGuisTest, TheGameMenuAndConsoleLoadQuietlyAndTheMenuDrawsInTheVirtualScreen)
{
    EngineGuisI& G = SetUpGuis("Fraymark");
    EXPECT_EQ(TakeOutput(), "");
    EXPECT_EQ(zn::GuiSys::GuiManager, G.GetGuiManager());

    ASSERT_NE(MainMenu(), nullptr);
    EXPECT_TRUE(MainMenu()->GetIsActive());
    EXPECT_EQ(G.GetClientWindow(), nullptr);   // this build has no client window class
    ASSERT_NE(ConsoleGui(), nullptr);
    EXPECT_FALSE(ConsoleGui()->GetIsActive());

    // The chat line is loaded when a player opens it in game.
    zn::GuiSys::GuiI* const Chat = G.GetGuiManager()->FindGui("Games/Fraymark/GUIs/ChatInput.zgui", true);
    ASSERT_NE(Chat, nullptr);
    EXPECT_EQ(TakeOutput(), "");
    G.GetGuiManager()->DeleteGui(Chat);

    G.RenderGuis();
    ASSERT_FALSE(Renderer.Draws.empty());
    const MatSys::RecordedDrawT& Backdrop = Renderer.Draws.front();
    ASSERT_NE(Backdrop.Material, nullptr);
    EXPECT_EQ(Backdrop.Material->Name, "Gui/MainMenu/Background");
    EXPECT_EQ(Backdrop.Mesh.Vertices[2].Origin[0], 640.0);
    EXPECT_EQ(Backdrop.Mesh.Vertices[2].Origin[1], 480.0);
    EXPECT_FLOAT_EQ(Backdrop.Projection.m[1][1], -2.0f / 480.0f);   // y grows downwards

    bool DrewWithDefault = false;
    for (const auto& D : Renderer.Draws) DrewWithDefault |= D.Material && D.Material->Name == "Gui/Default";
    EXPECT_TRUE(DrewWithDefault);   // the buttons' borders and the cursor

    Guis.reset();
    EXPECT_EQ(zn::GuiSys::GuiManager, nullptr);
}

TEST_F(EngineGuisTest, TheLoopConsoleWritesIntoTheConsoleGuiThatF1OpensAndClosesAndThatRunsTypedCommands)
{
    EngineGuisI& G = SetUpGuis("Fraymark");
    zn::GuiSys::GuiI* const Console = ConsoleGui();
    ASSERT_NE(Console, nullptr);

    // The engine writes into "ConsoleOutput"; the script shows the lines in its view.
    G.GetLoopConsole().Print("hello\n");
    G.GetLoopConsole().Warning("careful\n");
    EXPECT_EQ(WindowText(Console, "ConsoleOutput"), "hello\nWarning: careful\n");
    G.AdvanceGuiTime(0.02f);
    EXPECT_EQ(WindowText(Console, "ConsoleOutput"), "");
    EXPECT_EQ(WindowText(Console, "ConsoleView"), "hello\nWarning: careful");

    ASSERT_TRUE(G.CanActivateConsole());
    G.ActivateConsole();
    EXPECT_TRUE(Console->GetIsActive());
    EXPECT_FALSE(G.CanActivateConsole());
    EXPECT_EQ(G.GetGuiManager()->GetInputGui(), Console);   // raised above the menu

    // While it is open, typing goes to it; the output goes where the loop console writes.
    const zn::ScopedOverrideT<zn::ConsoleI*> LoopConsole(zn::Console, &G.GetLoopConsole());
    Type("GuiTypedValue = 6 + 1\r");
    EXPECT_TRUE(Run("assert(GuiTypedValue == 7)"));
    G.AdvanceGuiTime(0.02f);
    EXPECT_NE(WindowText(Console, "ConsoleView").find("\n> GuiTypedValue = 6 + 1"), std::string::npos);
    EXPECT_EQ(WindowText(Console, "ConsoleInput"), "> _");

    // F1 is an ordinary key while the console is open: the console takes it and closes.
    G.HandleKeyboardEvent(Key(KeyboardEventT::KEY_DOWN, ScanCodeF1));
    EXPECT_FALSE(Console->GetIsActive());
    EXPECT_TRUE(G.CanActivateConsole());
    EXPECT_EQ(G.GetGuiManager()->GetInputGui(), MainMenu());
}

TEST_F(EngineGuisTest, TheConsoleViewShowsTheNewestLinesOfALargeOutputAndScrollsBack)
{
    EngineGuisI& G = SetUpGuis("Fraymark");
    zn::GuiSys::GuiI* const Console = ConsoleGui();
    ASSERT_NE(Console, nullptr);

    // More lines at once than one script call may go through: they come in over a few frames.
    std::string Output;
    for (int i = 1; i <= 1500; i++) Output += "line " + std::to_string(i) + "\n";
    G.GetLoopConsole().Print(Output + "no end yet");
    for (int Frame = 0; Frame < 30; Frame++) G.AdvanceGuiTime(0.02f);
    EXPECT_EQ(TakeOutput(), "");   // no script error

    std::string Expected;
    for (int i = 1490; i <= 1500; i++) Expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(WindowText(Console, "ConsoleView"), Expected + "no end yet");

    G.ActivateConsole();
    G.HandleKeyboardEvent(Key(KeyboardEventT::KEY_DOWN, 0xC9));   // Page Up: six lines back
    Expected.clear();
    for (int i = 1483; i <= 1494; i++) Expected += "line " + std::to_string(i) + (i < 1494 ? "\n" : "");
    EXPECT_EQ(WindowText(Console, "ConsoleView"), Expected);
}

TEST_F(EngineGuisTest, TabInTheConsoleCompletesTheLastWordOfTheLineAndShowsACandidatesChoice)
{
    const ConVarT Name("egtRemoteName", "", 0x1, "", nullptr);
    const ConVarT Port("egtRemotePort", 0, 0x1, "", 1, -1);

    EngineGuisI& G = SetUpGuis("Fraymark");
    zn::GuiSys::GuiI* const Console = ConsoleGui();
    ASSERT_NE(Console, nullptr);
    G.ActivateConsole();
    const zn::ScopedOverrideT<zn::ConsoleI*> LoopConsole(zn::Console, &G.GetLoopConsole());

    Type("x = egtR\t");
    EXPECT_EQ(WindowText(Console, "ConsoleInput"), "> x = egtRemote_");
    EXPECT_NE(WindowText(Console, "ConsoleOutput").find("egtRemoteName  egtRemotePort\n"), std::string::npos);

    Type("N\t");
    EXPECT_EQ(WindowText(Console, "ConsoleInput"), "> x = egtRemoteName_");
}

TEST_F(EngineGuisTest, TheMenuFollowsTheClientStateAndItsQuitButtonSetsQuit)
{
    EngineGuisI& G = SetUpGuis("Fraymark");
    ConVarT& Quit = GetQuitVar();

    G.CallMainMenu("OnClientStateChanged", "ingame");
    EXPECT_FALSE(MainMenu()->GetIsActive());
    G.CallMainMenu("OnClientStateChanged", "idle");
    EXPECT_TRUE(MainMenu()->GetIsActive());

    // The cursor starts in the middle of the screen; the Quit button is 80 units further down.
    G.HandleMouseEvent({ MouseEventT::AXIS_Y, 80 });
    G.HandleMouseEvent({ MouseEventT::BUTTON0, 1 });
    EXPECT_TRUE(Quit.GetValueBool());
    Quit.SetValue(false);
    EXPECT_EQ(TakeOutput(), "");
}

TEST_F(EngineGuisTest, AGameWithoutGuisShowsTheErrorWindowAndDropsTheLoopOutput)
{
    EngineGuisI& G = SetUpGuis("NoSuchGame");
    TakeOutput();   // the reasons why the scripts did not load

    zn::GuiSys::GuiI* const Error = G.GetGuiManager()->GetInputGui();   // the only GUI
    ASSERT_NE(Error, nullptr);
    EXPECT_EQ(Error->GetScriptName(), "");
    EXPECT_EQ(Error->GetRootWindow()->Text, "Error loading MainMenu_main.zgui,\nsee console <F1> for details.");
    EXPECT_TRUE(Error->IsMouseShown());

    EXPECT_FALSE(G.CanActivateConsole());
    G.ActivateConsole();   // nothing to activate
    G.GetLoopConsole().Print("dropped\n");
    EXPECT_EQ(Error->GetRootWindow()->Text.find("dropped"), std::string::npos);
}

// The game module or a script may reload or delete the run's own GUIs: the run follows them to
// the reloaded ones and forgets deleted ones, and never writes into a GUI that is gone.
TEST_F(EngineGuisTest, TheRunFollowsItsGuisThroughReloadsAndForgetsDeletedOnes)
{
    EngineGuisI& G = SetUpGuis("Fraymark");
    zn::GuiSys::GuiManI& Man = *G.GetGuiManager();
    const zn::GuiSys::GuiI* const OldConsole = ConsoleGui();

    Man.ReloadGuiScripts();
    ASSERT_NE(ConsoleGui(), OldConsole);
    EXPECT_EQ(G.GetMainMenu(), MainMenu());
    G.GetLoopConsole().Print("after reload\n");
    EXPECT_EQ(WindowText(ConsoleGui(), "ConsoleOutput"), "after reload\n");
    ASSERT_TRUE(G.CanActivateConsole());
    G.ActivateConsole();
    EXPECT_EQ(Man.GetInputGui(), ConsoleGui());

    Man.DeleteGui(ConsoleGui());
    Man.DeleteGui(MainMenu());
    EXPECT_EQ(G.GetMainMenu(), nullptr);
    EXPECT_FALSE(G.CanActivateConsole());
    G.ActivateConsole();
    G.GetLoopConsole().Print("dropped\n");
    G.CallMainMenu("OnClientStateChanged", "idle");
    EXPECT_EQ(Man.GetInputGui(), nullptr);
    EXPECT_EQ(TakeOutput(), "");
}
