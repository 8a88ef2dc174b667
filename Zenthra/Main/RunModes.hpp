#ifndef ZN_MAIN_RUN_MODES_HPP
#define ZN_MAIN_RUN_MODES_HPP

#include <string>

// The two paths of an engine run, after the file manager and the script managers are set up.
// Each builds what it needs, runs its loop, and unwinds everything it built, also after a failure
// part-way (which it reports). True when the run ended normally (its loop ended by "quit", a
// signal or the window), false when a failure ended it.

// Run mode 2: the null renderer, the silent sound system (not initialised), the game as server
// only, and the server's loop until "quit" is set (also by SIGINT or SIGTERM).
bool RunDedicatedServer(const std::string& GameName);

// Run modes 1 and 3: the window, the chosen renderer and sound system, the game, a local server,
// the client and its GUIs, and the client's main loop.
bool RunClient(const std::string& GameName);

#endif
