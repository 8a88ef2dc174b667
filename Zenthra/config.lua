-- Zenthra's configuration, run at every start in the engine's run directory (Zenthra/).
-- Console variables are assigned here like Lua globals; in the engine's console, help() and
-- list() show them all. The command line (-con "..." and the other options) runs after this
-- file and overrides it.

-- Persistent settings (player name, window size, remote server, ...) saved at the last exit.
-- The file exists only after a first run; a broken one is reported and skipped.
local SavedSettings = io.open("config_p.lua", "r")
if SavedSettings then
    SavedSettings:close()
    local Ok, Error = pcall(dofile, "config_p.lua")
    if not Ok then Console.Warning("config_p.lua: " .. tostring(Error) .. "\n") end
end

-- The client calls this when it has loaded the world of a server: a place for a level's intro
-- music, e.g.   MusicLoad("Games/Fraymark/Music/Intro.ogg"); MusicPlay()
function StartLevelIntroMusic()
end

-- Your own settings go below; they override the saved ones. For example:
-- dlg_clFullScreen = false
-- dlg_clWindowSizeX = 1280
-- dlg_clWindowSizeY = 720
