#ifndef ZN_MAIN_ENGINE_VARS_HPP
#define ZN_MAIN_ENGINE_VARS_HPP

#include "Console/ConVar.hpp"

// The console variables of an engine run. "time" and "screenSuffix" exist from before main;
// "quit" is made when a main loop is first entered and "snd_InitialMasterVolume" at the first
// sound system start, each registering then and taking over a value that config.lua or -con
// gave the same name as a plain Lua global.
extern ConVarT EngineTime;     // "time": seconds since the main loop started
extern ConVarT ScreenSuffix;   // "screenSuffix": "jpg", "png" or "bmp"

// The client's frame pacing: "cl_maxFPS" caps the frame rate (0: no cap), "cl_vsync" asks the
// window to wait for the display's vertical sync; "cl_frameCount" counts the main loop's frames
// and "cl_renderTime" sums the seconds of their drawing (for watching the rate and what drawing
// takes of it from a console or a benchmark).
extern ConVarT ClientMaxFPS;
extern ConVarT ClientVSync;
extern ConVarT ClientFrameCount;
extern ConVarT ClientRenderTime;

ConVarT& GetQuitVar();
ConVarT& GetInitialMasterVolumeVar();

#endif
