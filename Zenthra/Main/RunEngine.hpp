#ifndef ZN_MAIN_RUN_ENGINE_HPP
#define ZN_MAIN_RUN_ENGINE_HPP

// One run of the engine with the settings of the dlg_* console variables: builds what the run
// mode needs, runs the main loop and takes everything down again. Every global pointer that a
// run sets is cleared before it returns, as the launcher may start several runs in one process.
// False when a failure ended the run (it has reported it), true when it ended normally.
bool RunEngine();

#endif
