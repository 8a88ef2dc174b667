#ifndef ZN_MAIN_ENGINE_VARS_HPP
#define ZN_MAIN_ENGINE_VARS_HPP

#include "Console/ConVar.hpp"

// The console variables of an engine run. "time" and "screenSuffix" exist from before main;
// "quit" is made when a main loop is first entered and "snd_InitialMasterVolume" at the first
// sound system start, each registering then and taking over a value that config.lua or -con
// gave the same name as a plain Lua global.
extern ConVarT EngineTime;     // "time": seconds since the main loop started
extern ConVarT ScreenSuffix;   // "screenSuffix": "jpg", "png" or "bmp"

ConVarT& GetQuitVar();
ConVarT& GetInitialMasterVolumeVar();

#endif
