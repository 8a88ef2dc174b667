#ifndef ZN_MAIN_DIALOG_VARS_HPP
#define ZN_MAIN_DIALOG_VARS_HPP

#include "Console/ConVar.hpp"

// The engine settings that the command line and the launcher dialog set, and every other part
// of the engine reads (here or by name through the console interpreter).
extern ConVarT dlg_RunMode;                // 1 client only, 2 dedicated server, 3 both
extern ConVarT dlg_fmPlayerName;
extern ConVarT dlg_fmModelName;
extern ConVarT dlg_clFullScreen;
extern ConVarT dlg_clWindowSizeX;
extern ConVarT dlg_clWindowSizeY;
extern ConVarT dlg_clDesiredRenderer;      // empty: choose automatically
extern ConVarT dlg_clDesiredSoundSystem;   // empty: choose automatically
extern ConVarT dlg_clPortNr;
extern ConVarT dlg_clRemoteName;
extern ConVarT dlg_clRemotePort;
extern ConVarT dlg_clDisplayBPP;
extern ConVarT dlg_clTextureDetail;
extern ConVarT dlg_svGameName;
extern ConVarT dlg_svWorldName;
extern ConVarT dlg_svPortNr;

#endif
