#include "RunEngine.hpp"

#include "Console/Console.hpp"

// The engine's run is not built yet: start-up, configuration and the command line end cleanly.
void RunEngine()
{
    zn::Console->Print("The engine run is not available yet.\n");
}
