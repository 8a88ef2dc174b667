#include "EngineGuis.hpp"

#include "Console/SilentConsole.hpp"

namespace
{
    // The GUIs until the GUI system is part of the run: there are none, so input goes nowhere,
    // nothing is drawn, and, as in a game without a console GUI, the loop's console output is
    // dropped and F1 is an ordinary key.
    class NoGuisT final : public EngineGuisI
    {
    public:
        zn::GuiSys::GuiManI* GetGuiManager() override { return nullptr; }

        void SetUpClientGuis(const std::string&, EngineClientI&) override {}
        void CallMainMenu(const char*, const char*) override {}

        zn::ConsoleI& GetLoopConsole() override { return Dropped; }

        bool CanActivateConsole() const override { return false; }
        void ActivateConsole() override {}

        void HandleKeyboardEvent(const KeyboardEventT&) override {}
        void HandleMouseEvent(const MouseEventT&) override {}
        void AdvanceGuiTime(float) override {}
        void RenderGuis() override {}

    private:
        zn::SilentConsoleT Dropped;   // the console window of a run without a console GUI
    };
}

std::unique_ptr<EngineGuisI> MakeEngineGuis()
{
    return std::make_unique<NoGuisT>();
}
