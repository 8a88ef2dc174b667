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
}

zn::RemoteAccessT zn::CheckRemoteAccess(bool IsComplete, const std::string& Password)
{
    if (sv_rc_password.GetValueString().empty()) return RemoteAccessT::NoPasswordSet;
    if (!IsComplete || !SamePassword(Password, sv_rc_password.GetValueString())) return RemoteAccessT::Refused;
    return RemoteAccessT::Granted;
}

std::string zn::RunRemoteCommand(const std::string& Command)
{
    zn::ConsoleStringBufferT Captured;
    {
        const zn::ScopedOverrideT<zn::ConsoleI*> Capture(zn::Console, &Captured);   // for this one command only
        if (ConsoleInterpreter) ConsoleInterpreter->RunCommand(Command);
    }

    zn::Console->Print(Captured.GetBuffer());
    return Captured.GetBuffer();
}
