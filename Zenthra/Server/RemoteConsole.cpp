#include "RemoteConsole.hpp"

#include "Console/ConVar.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleInterpreter.hpp"
#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Util/ScopedOverride.hpp"

namespace
{
    ConVarT sv_rc_password("sv_rc_password", "", 0x1, "The password the server requires for remote console access.", nullptr);

    // Takes as long for every wrong password of a length, so the time of an answer does not
    // tell how much of a guess was right.
    bool SamePassword(const std::string& Given, const std::string& Expected)
    {
        if (Given.size() != Expected.size()) return false;

        unsigned char Difference = 0;
        for (std::size_t i = 0; i < Given.size(); i++) Difference |= static_cast<unsigned char>(Given[i] ^ Expected[i]);
        return Difference == 0;
    }

    // What the console printed while Command ran, also printed on the console itself.
    std::string RunCaptured(const std::string& Command)
    {
        zn::ConsoleStringBufferT Captured;
        {
            const zn::ScopedOverrideT<zn::ConsoleI*> Capture(zn::Console, &Captured);   // for this one command only
            if (ConsoleInterpreter) ConsoleInterpreter->RunCommand(Command);
        }

        zn::Console->Print(Captured.GetBuffer());
        return Captured.GetBuffer();
    }
}

std::string zn::AnswerRemoteCommand(bool IsComplete, const std::string& Password, const std::string& Command)
{
    std::string Refusal;
    if (sv_rc_password.GetValueString().empty())
        Refusal = "Server rcon password not set.\n";
    else if (!IsComplete || !SamePassword(Password, sv_rc_password.GetValueString()))
        Refusal = "Invalid password.\n";

    if (Refusal.empty()) return RunCaptured(Command);

    zn::Console->Print(Refusal);
    return Refusal;
}
