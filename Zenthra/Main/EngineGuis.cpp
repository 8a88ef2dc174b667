#include "EngineGuis.hpp"

#include "Console/Console.hpp"
#include "Core/TypeSys/TypeInfoMan.hpp"
#include "Core/Util/ScopedOverride.hpp"
#include "GuiSys/ConsoleByWindow.hpp"
#include "GuiSys/GuiImpl.hpp"
#include "GuiSys/GuiManImpl.hpp"
#include "GuiSys/Window.hpp"

#include <optional>

namespace
{
    // The client's 3D view: one full-screen window of the client's own class, without a mouse.
    const char* const ClientGuiCode =
        "Cl=gui:new('ClientWindowT'); gui:SetRootWindow(Cl); gui:showMouse(false); gui:setMousePos(320, 240); "
        "gui:setFocus(Cl); Cl:SetName('Client');";

    // What the user sees when the game's main menu could not be built.
    const char* const MainMenuErrorCode =
        "Err=gui:new('WindowT'); gui:SetRootWindow(Err); gui:activate(true); gui:setInteractive(true); "
        "gui:showMouse(true); Err:set('rect', 0, 0, 640, 480); "
        "Err:set('text', 'Error loading MainMenu_main.zgui,\\nsee console <F1> for details.');";

    // A GUI built from Code, or NULL when the code set no root window (the GUI said why).
    zn::GuiSys::GuiI* MakeInlineGui(const char* Code)
    {
        try
        {
            return new zn::GuiSys::GuiImplT(Code, true);
        }
        catch (const zn::GuiSys::GuiImplT::InitErrorT&)
        {
            return nullptr;
        }
    }

    // The GUIs of an engine run: the run's GUI manager, published as the global GuiManager while
    // it exists, and in a client run the client's GUI, the game's main menu and console. The
    // manager owns the GUIs; the console that writes into the console GUI's output window is
    // ours and is installed only for the main loop, which ends before the manager goes.
    class EngineGuisT final : public EngineGuisI
    {
    public:
        EngineGuisT()
        {
            zn::GuiSys::GuiManager = &GuiMan;
            GuiMan.SetOnGuiDeleted([this](zn::GuiSys::GuiI* Old, zn::GuiSys::GuiI* Replacement) { OnGuiDeleted(Old, Replacement); });
        }

        zn::GuiSys::GuiManI* GetGuiManager() override { return &GuiMan; }

        void SetUpClientGuis(const std::string& GameName, EngineClientI&) override
        {
            SetUpClientGui();
            SetUpMainMenu("Games/" + GameName + "/GUIs/MainMenu/MainMenu_main.zgui");
            SetUpConsole("Games/" + GameName + "/GUIs/Console.zgui");
        }

        void CallMainMenu(const char* Name, const char* Arg) override
        {
            if (MainMenu) MainMenu->CallLuaFunc(Name, "s", Arg);
        }

        zn::GuiSys::WindowT* GetClientWindow() override { return ClientWindow; }
        zn::GuiSys::GuiI*    GetMainMenu() override { return MainMenu; }

        zn::ConsoleI& GetLoopConsole() override { return LoopConsole ? *LoopConsole : Dropped; }

        bool CanActivateConsole() const override { return ConsoleGui && !ConsoleGui->GetIsActive(); }

        void ActivateConsole() override
        {
            if (!ConsoleGui) return;
            ConsoleGui->Activate(true);
            GuiMan.RaiseGui(ConsoleGui);
        }

        void HandleKeyboardEvent(const KeyboardEventT& KE) override { GuiMan.HandleKeyboardEvent(KE); }
        void HandleMouseEvent(const MouseEventT& ME) override       { GuiMan.HandleMouseEvent(ME); }
        void AdvanceGuiTime(float FrameTime) override               { GuiMan.AdvanceGuiTime(FrameTime); }
        void RenderGuis() override                                  { GuiMan.RenderGuis(); }

    private:
        // The client's window class comes with the client; a build without it has no 3D view
        // to show, so there is no client GUI rather than a broken one.
        void SetUpClientGui()
        {
            if (!zn::GuiSys::GetWindowTIM().FindTypeInfoByName("ClientWindowT")) return;

            ClientGui = MakeInlineGui(ClientGuiCode);
            if (!ClientGui) return;
            GuiMan.AddGui(ClientGui);

            const zn::GuiSys::WindowPtrT Root = ClientGui->GetRootWindow();
            ClientWindow = Root ? Root->Find(std::string("Client")) : nullptr;
        }

        void SetUpMainMenu(const std::string& ScriptName)
        {
            MainMenu = GuiMan.FindGui(ScriptName, true);
            if (MainMenu) return;

            MainMenu = MakeInlineGui(MainMenuErrorCode);
            if (MainMenu) GuiMan.AddGui(MainMenu);
        }

        // Without a console GUI, or without its window "ConsoleOutput", the loop's output is dropped.
        void SetUpConsole(const std::string& ScriptName)
        {
            ConsoleGui = GuiMan.FindGui(ScriptName, true);
            LoopConsole.emplace(FindConsoleOutput(ConsoleGui));
        }

        static zn::GuiSys::WindowT* FindConsoleOutput(zn::GuiSys::GuiI* Gui)
        {
            const zn::GuiSys::WindowPtrT Root = Gui ? Gui->GetRootWindow() : zn::GuiSys::WindowPtrT();
            return Root ? Root->Find(std::string("ConsoleOutput")) : nullptr;
        }

        // The game module or a script may delete or reload any GUI: our pointers into it move to
        // the GUI that replaces it, or are dropped.
        void OnGuiDeleted(zn::GuiSys::GuiI* Old, zn::GuiSys::GuiI* Replacement)
        {
            if (Old == MainMenu) MainMenu = Replacement;
            if (Old == ClientGui)
            {
                ClientGui    = Replacement;
                ClientWindow = nullptr;
            }
            if (Old == ConsoleGui)
            {
                ConsoleGui = Replacement;
                if (LoopConsole) LoopConsole->SetWindow(FindConsoleOutput(Replacement));
            }
        }

        // The global pointer is cleared only after the manager and its GUIs are gone.
        const zn::ScopedOverrideT<zn::GuiSys::GuiManI*>      GuiManScope{ zn::GuiSys::GuiManager, nullptr };
        zn::GuiSys::GuiManImplT                              GuiMan;
        zn::GuiSys::GuiI*                                    MainMenu   = nullptr;   // owned by GuiMan
        zn::GuiSys::GuiI*                                    ConsoleGui = nullptr;   // owned by GuiMan
        zn::GuiSys::GuiI*                                    ClientGui  = nullptr;   // owned by GuiMan
        zn::GuiSys::WindowT*                                 ClientWindow = nullptr; // held by the client's GUI
        std::optional<zn::GuiSys::ConsoleByWindowT>          LoopConsole;
        zn::GuiSys::ConsoleByWindowT                         Dropped{ nullptr };
    };
}

std::unique_ptr<EngineGuisI> MakeEngineGuis()
{
    return std::make_unique<EngineGuisT>();
}
