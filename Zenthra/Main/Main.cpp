// The entry point of the engine program: console, configuration, command line, then one run of
// the engine or the launcher dialog.
#include "CommandLine.hpp"
#include "LauncherLoop.hpp"
#include "MessageBox.hpp"
#include "RunEngine.hpp"

#include "Both/Network/WinSock.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleInterpreterImpl.hpp"
#include "Console/ConFunc.hpp"
#include "Console/ConVar.hpp"
#include "GuiSys/Window.hpp"

#include <memory>

namespace
{
    // Sets the global interpreter pointer and clears it on every way out of main, so that the
    // console records destroyed at exit do not unregister from an interpreter that is gone
    // (persistent variables still write their lines then).
    class InterpreterScopeT
    {
    public:
        explicit InterpreterScopeT(ConsoleInterpreterI& Interpreter) { ConsoleInterpreter = &Interpreter; }
        ~InterpreterScopeT() { ConsoleInterpreter = nullptr; }

        InterpreterScopeT(const InterpreterScopeT&) = delete;
        InterpreterScopeT& operator=(const InterpreterScopeT&) = delete;
    };
}

int main(int argc, char** argv)
{
    // The class tree of the GUI window types, first of all.
    zn::GuiSys::GetWindowTIM().Init();

    zn::Console->Print(std::string("Zenth-Engine, ") + __DATE__ + "\n");

    static ConsoleInterpreterImplT Interpreter;
    const InterpreterScopeT InterpreterScope(Interpreter);
    ConFuncT::RegisterStaticList();
    ConVarT::RegisterStaticList();

    ConsoleInterpreter->RunCommand("dofile('config.lua');");

    bool RunImmediately = true;
    if (!ParseCommandLine(argc, argv, RunImmediately))
    {
        ShowMessageBox("Zenth-Engine", BuildCommandLineHelp(), MessageBoxKindT::Information);
        return 1;
    }

    std::unique_ptr<WinSockT> WinSock;
    try
    {
        WinSock = std::make_unique<WinSockT>(0x0002);
    }
    catch (const WinSockT::InitFailure&)
    {
        ShowFatalError("Unable to initialize WinSock 2.0.");
        return 1;
    }
    catch (const WinSockT::BadVersion&)
    {
        ShowFatalError("WinSock version 2.0 not supported.");
        return 1;
    }

    // A run that a failure ended says so to whoever started the program: a script, a service.
    if (RunImmediately) return RunEngine() ? 0 : 1;
    return RunLauncherLoop(*WinSock);
}
