#ifndef ZN_MAIN_RUN_STEPS_HPP
#define ZN_MAIN_RUN_STEPS_HPP

#include "EngineGuis.hpp"
#include "RunScopes.hpp"

#include "Both/GameSys/LoadGameDLL.hpp"

#include <memory>
#include <optional>
#include <string>

// Steps that the dedicated server's run and the client's run share.

// Registers the material scripts of "Games/<GameName>/Materials" and the sound shader scripts of
// "Games/<GameName>/SoundShader" with the global managers, relative to "Games/<GameName>/".
void RegisterGameScripts(const std::string& GameName);

// Limits the texture size by dlg_clTextureDetail: 1 to 256, 2 to 128, 0 leaves it.
void ApplyTextureDetail();

// What the game module is handed: the run's global pointers as they are now.
zn::GameSys::GameServicesT GetGameServices(EngineGuisI& Guis);

// The GUIs of a run and the game module, loaded with the run's pointers and published as the
// global Game; when the module does not load, "Sorry, could not load the game dll." is printed
// and there is no game. At the end the game is released and its module freed, then the GUIs go.
class RunGameT
{
public:
    explicit RunGameT(const std::string& GameName);

    bool         HasGame() const { return Game.has_value(); }
    EngineGuisI& GetGuis() const { return *Guis; }

private:
    const std::unique_ptr<EngineGuisI>            Guis;
    std::optional<RunPluginT<zn::GameSys::GameI>> Game;
};

#endif
