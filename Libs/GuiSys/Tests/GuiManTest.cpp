/*
 * Checks the GUI stack manager and the window console with Google Test, without loading real GUI
 * scripts. The manager under test gets LoadFakeGui as its loader, so the GUIs it stacks are fakes
 * that append each observed call to a shared Log. A test typically builds a stack from bottom to
 * top, clears Log, makes one call on the manager and compares Log with the exact sequence
 * expected. Rendering, materials and printed messages are observed through the test environment in
 * the fixture. The console tests at the end use a fixture of their own and read the window's text
 * directly.
 */
#include "GuiSys/ConsoleByWindow.hpp"
#include "GuiSys/GlyphFont.hpp"
#include "GuiSys/Gui.hpp"
#include "GuiSys/GuiManImpl.hpp"
#include "GuiSys/Tests/TestGui.hpp"

#include "Window/KeyboardEvent.hpp"
#include "Window/MouseEvent.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace zn::GuiSys;
using namespace zn::GuiSys::Testing;

namespace
{
    std::vector<std::string> Log;   // what the fake GUIs were asked to do, in order

    // A GUI that logs its calls as "<name> <what>". Render draws an empty mesh, so that the
    // recording renderer keeps the matrices it was drawn with.
    class FakeGuiT : public GuiI
    {
    public:
        explicit FakeGuiT(const std::string& Name_, bool Active_ = true, bool FullCover_ = false)
            : Name(Name_), Active(Active_), FullCover(FullCover_) {}
        // Makes deletions and their order visible in Log. Anything destroyed before a check shows
        // up there, so tests clear Log after their setup.
        ~FakeGuiT() override { Log.push_back(Name + " deleted"); }

        const std::string& GetScriptName() const override { return ScriptName; }
        WindowPtrT GetRootWindow() override  { return WindowPtrT(); }
        WindowPtrT GetFocusWindow() override { return WindowPtrT(); }
        void Activate(bool doActivate) override     { Active = doActivate; }
        bool GetIsActive() const override           { return Active; }
        void SetInteractive(bool Is) override       { Interactive = Is; }
        bool GetIsInteractive() const override      { return Interactive; }
        bool GetIsFullCover() const override        { return FullCover; }
        void SetMousePos(float, float) override     {}
        void SetShowMouse(bool) override            {}
        bool IsMouseShown() const override          { return false; }

        void Render() override
        {
            Log.push_back(Name + " render");
            MatSys::Renderer->RenderMesh(MatSys::MeshT());
        }

        bool ProcessDeviceEvent(const MouseEventT& ME) override
        {
            Log.push_back(Name + " mouse " + std::to_string(ME.Type));
            return true;
        }

        bool ProcessDeviceEvent(const KeyboardEventT& KE) override
        {
            Log.push_back(Name + " key " + std::to_string(KE.Type) + " " + std::to_string(KE.Key));
            // Only a KEY_DOWN can count as handled, and only while the flag is set. Characters and
            // releases are logged but report false.
            return HandlesKeyPresses && KE.Type == KeyboardEventT::KEY_DOWN;
        }

        // Logs whole milliseconds, because the cast truncates: 0.5f becomes "tick 500".
        void DistributeClockTickEvents(float t) override { Log.push_back(Name + " tick " + std::to_string(int(t * 1000))); }

        bool CallLuaFunc(const char*, const char*, ...) override                 { return false; }
        bool CallLuaMethod(WindowPtrT, const char*, const char*, ...) override   { return false; }
        void SetEntityInfo(const char*, void*) override                          {}
        void RegisterScriptLib(const char*, const luaL_Reg[]) override           {}

        std::string Name;
        std::string ScriptName;   // empty: made from code
        bool        Active;
        bool        Interactive = true;
        bool        FullCover;
        bool        HandlesKeyPresses = false;
    };

    // Builds a FakeGuiT named after the script and the number of the load, unless the script is
    // listed as broken.
    std::set<std::string> BrokenScripts;
    int                   LoadCount = 0;

    GuiI* LoadFakeGui(const std::string& ScriptName)
    {
        // Counted before the broken check, so a failed load uses up a number too. The number in a
        // GUI's name tells which load made it, which lets a test tell a reloaded GUI from the one
        // it replaced.
        LoadCount++;
        if (BrokenScripts.count(ScriptName)) return nullptr;

        FakeGuiT* Gui   = new FakeGuiT(ScriptName + "#" + std::to_string(LoadCount));
        Gui->ScriptName = ScriptName;
        return Gui;
    }

    class GuiManTest : public testing::Test
    {
    protected:
        // Log, BrokenScripts and LoadCount are globals that outlive a test, so they are reset here
        // for each one. The material must be written and registered before the manager is made, as
        // the manager takes it up for GetDefaultMaterial().
        GuiManTest()
        {
            Log.clear();
            BrokenScripts.clear();
            LoadCount = 0;
            WriteFile(Dir / "Default.zmat", "Gui/Default\n{\n    diffusemap White.png\n}\n");
            Env.MatMan.RegisterMaterialScript(Dir / "Default.zmat", Dir.Path().string() + "/");
            GuiMan = std::make_unique<GuiManImplT>(LoadFakeGui);
        }

        FakeGuiT* Add(const std::string& Name, bool Active = true, bool FullCover = false)
        {
            // The manager takes ownership and deletes the GUI. The returned pointer is for
            // adjusting the fake and dangles once the manager has deleted it.
            FakeGuiT* Gui = new FakeGuiT(Name, Active, FullCover);
            GuiMan->AddGui(Gui);
            return Gui;
        }

        static KeyboardEventT Key(int Type, int Code) { return KeyboardEventT{ Type, Code }; }

        // Members are destroyed in reverse order, so the manager goes first and can still release
        // its materials through the renderer in Env.
        GuiTestEnvT                  Env;
        zn::TempDirT                 Dir{"zn_guiman"};
        std::unique_ptr<GuiManImplT> GuiMan;   // made once "Gui/Default" exists
    };

    using LogT = std::vector<std::string>;
}

TEST_F(GuiManTest, DefaultMaterialIsRegisteredAndFreed)
{
    ASSERT_NE(GuiMan->GetDefaultMaterial(), nullptr);
    EXPECT_EQ(MatSys::RecordingRendererT::GetMaterial(GuiMan->GetDefaultMaterial()), Env.MatMan.GetMaterial("Gui/Default"));

    Add("a");
    Add("b");
    GuiMan.reset();
    EXPECT_EQ(Log, (LogT{ "a deleted", "b deleted" }));
    EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), 0u);
}

TEST_F(GuiManTest, FullCoverGuisHideTheOnesBelow)
{
    // Guis below the topmost active full-cover GUI are skipped. In "lower covers" the upper one is
    // still drawn, since covering works downwards only; in "inactive upper covers" the upper GUI
    // neither draws nor hides anything.
    const struct { const char* Case; bool LowerCovers, UpperCovers, UpperActive; LogT Drawn; } Cases[] = {
        { "upper covers",          false, true,  true,  { "upper render" } },
        { "lower covers",          true,  false, true,  { "lower render", "upper render" } },
        { "inactive upper covers", false, true,  false, { "lower render" } },
        { "none covers",           false, false, true,  { "lower render", "upper render" } },
    };
    for (const auto& c : Cases)
    {
        SCOPED_TRACE(c.Case);
        GuiManImplT Manager(LoadFakeGui);
        Manager.AddGui(new FakeGuiT("lower", true, c.LowerCovers));
        Manager.AddGui(new FakeGuiT("upper", c.UpperActive, c.UpperCovers));
        // Also drops the "deleted" entries left by the previous case, whose manager died at the
        // end of its iteration.
        Log.clear();

        Manager.RenderGuis();
        EXPECT_EQ(Log, c.Drawn);
    }

    // Each GUI is drawn in the 640 x 480 screen with y down; the matrices are restored after.
    Env.Renderer.Draws.clear();
    Add("a");
    GuiMan->RenderGuis();
    ASSERT_EQ(Env.Renderer.Draws.size(), 1u);
    const MatrixT Ortho = MatrixT::GetProjOrthoMatrix(0, 640, 480, 0, 0, 1);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
        {
            EXPECT_EQ(Env.Renderer.Draws[0].Projection.m[r][c], Ortho.m[r][c]);
            EXPECT_EQ(Env.Renderer.Draws[0].ModelToWorld.m[r][c], r == c ? 1.0f : 0.0f);
            // Draws[0] holds the matrices at the time of the draw, while this reads the renderer's
            // current one. Identity here shows that the projection was put back after rendering.
            EXPECT_EQ(Env.Renderer.GetMatrix(MatSys::RendererI::Projection).m[r][c], r == c ? 1.0f : 0.0f);
        }

    GuiManImplT Empty(LoadFakeGui);
    Empty.RenderGuis();   // nothing to draw
}

TEST_F(GuiManTest, InputGoesToTheTopmostActiveInteractiveGui)
{
    FakeGuiT* Lower = Add("lower");
    FakeGuiT* Upper = Add("upper", false);
    // The stack is now lower (active), upper (inactive), top (active but not interactive). Input
    // has to fall past both upper entries, each for a different reason, to reach lower.
    Add("top")->Interactive = false;

    EXPECT_EQ(GuiMan->GetInputGui(), Lower);
    GuiMan->HandleMouseEvent(MouseEventT{ MouseEventT::AXIS_X, 5 });
    EXPECT_EQ(Log, (LogT{ "lower mouse 200" }));

    Upper->Activate(true);
    EXPECT_EQ(GuiMan->GetInputGui(), Upper);
    Lower->Activate(false);
    Upper->Activate(false);
    // "top" is still active, but without being interactive it gets no input, so the events below
    // are dropped.
    EXPECT_EQ(GuiMan->GetInputGui(), nullptr);

    Log.clear();
    GuiMan->HandleMouseEvent(MouseEventT{ MouseEventT::BUTTON0, 1 });
    GuiMan->HandleKeyboardEvent(Key(KeyboardEventT::KEY_DOWN, 30));
    EXPECT_TRUE(Log.empty());

    // The clock reaches every GUI, active or not, bottom to top.
    GuiMan->AdvanceGuiTime(0.5f);
    EXPECT_EQ(Log, (LogT{ "lower tick 500", "upper tick 500", "top tick 500" }));
}

TEST_F(GuiManTest, AHandledKeyPressSuppressesTheNextCharacter)
{
    FakeGuiT* Gui = Add("g");
    using K = KeyboardEventT;

    Gui->HandlesKeyPresses = true;
    GuiMan->HandleKeyboardEvent(Key(K::KEY_DOWN, 30));
    GuiMan->HandleKeyboardEvent(Key(K::CHARACTER, 'a'));   // dropped
    GuiMan->HandleKeyboardEvent(Key(K::CHARACTER, 'b'));   // only one is suppressed
    GuiMan->HandleKeyboardEvent(Key(K::KEY_DOWN, 31));
    GuiMan->HandleKeyboardEvent(Key(K::KEY_UP, 31));       // a release ends the suppression
    GuiMan->HandleKeyboardEvent(Key(K::CHARACTER, 'c'));
    GuiMan->HandleKeyboardEvent(Key(7, 0));                // no such type: ignored

    Gui->HandlesKeyPresses = false;
    GuiMan->HandleKeyboardEvent(Key(K::KEY_DOWN, 32));
    GuiMan->HandleKeyboardEvent(Key(K::CHARACTER, 'd'));   // an unhandled press suppresses nothing

    // The entries are "key <type> <code>", with 0 for a press, 1 for a character and 2 for a
    // release. 'a' (97) is missing because the handled press of 30 swallowed it; 'b' (98), 'c'
    // (99) and 'd' (100) arrive, and type 7 never reaches the GUI.
    EXPECT_EQ(Log, (LogT{ "g key 0 30", "g key 1 98", "g key 0 31", "g key 2 31", "g key 1 99", "g key 0 32", "g key 1 100" }));
}

TEST_F(GuiManTest, FindLoadRaiseAndDelete)
{
    EXPECT_EQ(GuiMan->FindGui("Menu.zgui", false), nullptr);
    EXPECT_EQ(LoadCount, 0);   // not loaded when not asked to

    GuiI* Menu = GuiMan->FindGui("Menu.zgui", true);
    ASSERT_NE(Menu, nullptr);
    // The second lookup finds the GUI already in the stack, so the loader is not called again and
    // LoadCount stays at 1.
    EXPECT_EQ(GuiMan->FindGui("Menu.zgui", true), Menu);
    EXPECT_EQ(LoadCount, 1);

    BrokenScripts.insert("Broken.zgui");
    EXPECT_EQ(GuiMan->LoadGui("Broken.zgui"), nullptr);
    EXPECT_EQ(Env.GetOutput(), "GUI \"Broken.zgui\" not registered due to GuiImplT::InitErrorT exception.\n");

    FakeGuiT* A = Add("a");
    FakeGuiT* B = Add("b");
    // With b inactive, deleting Menu must pass input down to a, even though b lies above it.
    B->Active = false;
    GuiMan->RaiseGui(Menu);   // now a, b, Menu
    EXPECT_EQ(GuiMan->GetInputGui(), Menu);

    // Lives on the stack of this function, so DeleteGui must leave a GUI it doesn't hold alone:
    // deleting this one would be undefined behaviour.
    FakeGuiT Stranger("stranger");
    GuiMan->RaiseGui(&Stranger);   // not in the stack: nothing happens
    GuiMan->DeleteGui(&Stranger);

    GuiMan->DeleteGui(Menu);
    EXPECT_EQ(GuiMan->GetInputGui(), A);
    EXPECT_EQ(GuiMan->FindGui("Menu.zgui", false), nullptr);

    B->Active = true;
    GuiMan->RaiseGui(A);
    GuiMan->RaiseGui(A);   // already on top
    Log.clear();
    GuiMan->RenderGuis();
    EXPECT_EQ(Log, (LogT{ "b render", "a render" }));
}

TEST_F(GuiManTest, ReloadKeepsTheGuisThatFailAndThoseMadeFromCode)
{
    GuiMan->LoadGui("One.zgui");
    Add("code");
    GuiMan->LoadGui("Two.zgui");
    // Marked broken only after its first load, so that the GUI exists and just the reload fails.
    BrokenScripts.insert("Two.zgui");
    Log.clear();

    GuiMan->ReloadGuiScripts();

    EXPECT_EQ(Log, (LogT{ "One.zgui#1 deleted" }));
    EXPECT_EQ(Env.GetOutput(), "GUI \"Two.zgui\" not reloaded due to GuiImplT::InitErrorT exception.\n");

    Log.clear();
    GuiMan->RenderGuis();
    // The first loads took numbers 1 and 2. Reloading One.zgui is load 3 and replaces #1 in its
    // slot; load 4 fails, so Two.zgui#2 stays. The GUI made from code is never passed to the
    // loader.
    EXPECT_EQ(Log, (LogT{ "One.zgui#3 render", "code render", "Two.zgui#2 render" }));   // in their places
}

TEST_F(GuiManTest, FontsAreCachedAndMissingOnesFallBack)
{
    const TestFontT Files;

    EXPECT_EQ(GuiMan->GetFontByName("NoSuchFont"), nullptr);   // nothing cached to fall back to
    EXPECT_NE(Env.GetOutput().find("Warning: Failed to load font \"NoSuchFont\".\n"), std::string::npos);

    GlyphFontT* Font = GuiMan->GetFontByName(Files.Name());
    ASSERT_NE(Font, nullptr);
    EXPECT_EQ(Font->GetName(), Files.Name());
    EXPECT_EQ(GuiMan->GetFontByName(Files.Name()), Font);

    const std::size_t Live = Env.Renderer.GetLiveMaterialCount();
    // With a font cached, a missing name yields that font instead of null. The unchanged material
    // count shows that the failed attempt left no material behind.
    EXPECT_EQ(GuiMan->GetFontByName("NoSuchFont"), Font);
    EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), Live);

    GuiMan.reset();
    EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), 0u);   // the fonts went with the manager
}

namespace
{
    // A console on the text of a window "out" of a test GUI.
    class ConsoleByWindowTest : public testing::Test
    {
    protected:
        // The order of these members matters: GuiMan needs the renderer in Env, W comes from Gui,
        // and Console writes to W.
        GuiTestEnvT      Env;
        TestGuiManT      GuiMan{ Env.Renderer };
        TestGuiT         Gui;
        WindowT*         W = Gui.New("out");
        ConsoleByWindowT Console{ W };
    };
}

TEST_F(ConsoleByWindowTest, AppendsToTheWindowsText)
{
    Console.Print("a\n");
    Console.DevPrint("b\n");
    Console.Warning("c\n");
    Console.DevWarning("d\n");
    EXPECT_EQ(W->Text, "a\n[Dev] b\nWarning: c\n[Dev] Warning: d\n");

    // Without a window the text is discarded. There is nothing to compare, so the test passes if
    // these calls simply return.
    ConsoleByWindowT Nowhere(nullptr);
    Nowhere.Print("lost");
    Nowhere.Warning("lost");
}

TEST_F(ConsoleByWindowTest, KeepsTheNewestLinesWithinItsBound)
{
    // A flood of lines: the text stays bounded, begins with a whole line and ends with the newest.
    for (int i = 0; i < 20000; i++) Console.Warning("line " + std::to_string(i) + "\n");
    EXPECT_LE(W->Text.size(), ConsoleByWindowT::MaxTextSize);
    EXPECT_EQ(W->Text.rfind("Warning: line 19999\n"), W->Text.size() - 20);
    // A match at position 0 shows that the old text was cut at the start of a line, not in the
    // middle of one.
    EXPECT_EQ(W->Text.find("Warning: line "), 0u);

    // One line longer than the bound is cut within; output that follows it is kept whole.
    Console.Print(std::string(3 * ConsoleByWindowT::MaxTextSize, 'x'));
    Console.Print("\nafter\n");
    EXPECT_LE(W->Text.size(), ConsoleByWindowT::MaxTextSize);
    // "\nafter\n" is 7 characters long. It must survive whole although the long line before it
    // offers no line break to cut at.
    EXPECT_EQ(W->Text.substr(W->Text.size() - 7), "\nafter\n");
}
