#ifndef ZN_MAIN_ENGINE_CONSOLE_FUNCTIONS_HPP
#define ZN_MAIN_ENGINE_CONSOLE_FUNCTIONS_HPP

// The engine's console functions: music and master volume through the run's sound system,
// "glInfo" and "VideoGetModes", "forceRM" for a render material that replaces all others, and
// "CleanupPersistentConfig". What they make during a run belongs to the run's sound system and
// renderer: this scope, made once both are bound, gives the music sound and the forced material
// back at its end, before the sound system and the renderer are released.
class ConsoleFunctionObjectsScopeT
{
public:
    ConsoleFunctionObjectsScopeT() = default;
    ~ConsoleFunctionObjectsScopeT();

    ConsoleFunctionObjectsScopeT(const ConsoleFunctionObjectsScopeT&) = delete;
    ConsoleFunctionObjectsScopeT& operator=(const ConsoleFunctionObjectsScopeT&) = delete;
};

#endif
