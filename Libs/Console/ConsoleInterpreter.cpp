/*
 * Holds the process-wide interpreter pointer, null until start-up code sets it.
 */
#include "ConsoleInterpreter.hpp"

ConsoleInterpreterI* ConsoleInterpreter = nullptr;
