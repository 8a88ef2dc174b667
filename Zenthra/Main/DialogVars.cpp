/*
 * Defines the console variables that hold the start-up settings of a run, each with its console
 * name, default, flags and help text. Numbers also get a range. The defaults fit together, so that
 * a run without any setting starts client and server in one process and the client finds that
 * server.
 */
#include "DialogVars.hpp"

namespace
{
    // Adds the persistent bit to the 0x1 that the remaining variables carry alone, so the two
    // groups differ in that bit only.
    const int Persistent = ConVarT::FLAG_PERSISTENT | 0x1;
}

ConVarT dlg_RunMode             ("dlg_RunMode", 3, 0x1, "1 is client-only, 2 is server-only, 3 is both.", 1, 3);
ConVarT dlg_fmPlayerName        ("dlg_fmPlayerName", "Player", Persistent, "Player name for the Fraymark game.", nullptr);
ConVarT dlg_fmModelName         ("dlg_fmModelName", "Trooper", Persistent, "Name of the model to use for the Fraymark game.", nullptr);
ConVarT dlg_clFullScreen        ("dlg_clFullScreen", true, Persistent, "If the clients runs in full-screen or windowed mode.");
ConVarT dlg_clWindowSizeX       ("dlg_clWindowSizeX", 1024, Persistent, "The size of the client window in X direction.", 1, -1);
ConVarT dlg_clWindowSizeY       ("dlg_clWindowSizeY", 768, Persistent, "The size of the client window in Y direction.", 1, -1);
ConVarT dlg_clDesiredRenderer   ("dlg_clDesiredRenderer", "", 0x1, "If set, overrides the auto-selection of the renderer and determines which renderer is to be used instead.", nullptr);
ConVarT dlg_clDesiredSoundSystem("dlg_clDesiredSoundSystem", "", 0x1, "If set, overrides the auto-selection of the sound system and determines which sound system is to be used instead.", nullptr);
// Differs from the default of dlg_svPortNr, so that client and server in run mode 3 do not ask for
// the same port.
ConVarT dlg_clPortNr            ("dlg_clPortNr", 33000, 0x1, "The client port number.", 0, 65535);
ConVarT dlg_clRemoteName        ("dlg_clRemoteName", "127.0.0.1", Persistent, "Name or IP of the server the client connects to.", nullptr);
ConVarT dlg_clRemotePort        ("dlg_clRemotePort", 30000, Persistent, "Port number of the remote server.", 0, 65535);
ConVarT dlg_clDisplayBPP        ("dlg_clDisplayBPP", 1, 0x1, "Use 0 for 16 BPP, 1 for 32 BPP.", 0, 1);
ConVarT dlg_clTextureDetail     ("dlg_clTextureDetail", 0, Persistent, "0 high detail, 1 medium detail, 2 low detail", 0, 2);
ConVarT dlg_svGameName          ("dlg_svGameName", "Fraymark", 0x1, "Name of the game (MOD) to load.", nullptr);
ConVarT dlg_svWorldName         ("dlg_svWorldName", "Showpiece", 0x1, "Name of the world to load.", nullptr);
// The server narrows this value to uint16_t, so the upper limit must stay: 65536 would turn into
// port 0.
ConVarT dlg_svPortNr            ("dlg_svPortNr", 30000, 0x1, "Server port number.", 0, 65535);
