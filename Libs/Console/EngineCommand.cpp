/*
 * Runs a command with a guard alive throughout, so IsAnyRunning() holds inside RunCommand.
 */
#include "Console/ConsoleInterpreter.hpp"

#include "Console/InstructionGuard.hpp"

bool zn::RunEngineCommand(const std::string& Command)
{
    if (ConsoleInterpreter == nullptr) return false;

    const InstructionGuardT OnBehalfOfTheEngine;
    return ConsoleInterpreter->RunCommand(Command);
}
