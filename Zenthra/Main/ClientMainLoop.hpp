#ifndef ZN_MAIN_CLIENT_MAIN_LOOP_HPP
#define ZN_MAIN_CLIENT_MAIN_LOOP_HPP

class EngineClientI;
class EngineGuisI;
class EngineServerI;
class SingleOpenGLWindowT;

// Runs the client's main loop until the window reports a quit or the console variable "quit" is
// set (it is false again afterwards). Each frame: the frame time advances "time"; key-downs of F1
// (with a console GUI that is not active) and F5 (screenshot) are taken, all other keyboard and
// mouse events go to the GUIs; the GUIs' clock ticks; unless the window is minimised the renderer
// draws a frame of the GUIs and the window swaps buffers; then the sound system, the client and
// the local server (if any) update, and the frame sleeps what is left of its time at "cl_maxFPS"
// (the local server's wait is part of that time). Vertical sync follows "cl_vsync". Uses the run's
// global renderer and sound system.
void RunClientMainLoop(SingleOpenGLWindowT& Window, EngineGuisI& Guis, EngineClientI& Client, EngineServerI* Server);

#endif
