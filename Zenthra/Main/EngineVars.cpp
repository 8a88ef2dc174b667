/*
 * Defines the variables that an engine run reads and updates while it goes. Those at namespace
 * scope are built at program start; the two behind functions are built by the first call, and
 * later calls return the same object.
 */
#include "EngineVars.hpp"

namespace
{
    // The null entry ends the list, so a new suffix has to go before it.
    const char* ScreenSuffixes[] = { "jpg", "png", "bmp", nullptr };
}

ConVarT EngineTime  ("time", 0.0, 0x201, "The ever proceeding time, in seconds.", 1.0, -1.0);
ConVarT ScreenSuffix("screenSuffix", "jpg", 0x1,
                     "The suffix to be used for screen-shot image files. Only \"jpg\", \"png\" and \"bmp\" are allowed.",
                     ScreenSuffixes);

// The default of 125 gives each frame 1 / 125 = 0.008 seconds.
ConVarT ClientMaxFPS("cl_maxFPS", 125, 0x1,
                     "The most frames per second that the client draws; the rest of each frame's time it sleeps. 0 for no limit.", 0,
                     1000);
ConVarT ClientVSync("cl_vsync", true, 0x1, "Toggles whether each frame waits for the vertical sync of the display.");
ConVarT ClientFrameCount("cl_frameCount", 0.0, 0x1, "The number of frames that the client's main loop has run.", 1.0, -1.0);
ConVarT ClientRenderTime("cl_renderTime", 0.0, 0x1, "The seconds that the client's main loop has spent drawing its frames.", 1.0,
                         -1.0);

ConVarT& GetQuitVar()
{
    static ConVarT Quit("quit", false, 0x1, "The program quits if this variable is set to 1 (true).");
    return Quit;
}

ConVarT& GetInitialMasterVolumeVar()
{
    static ConVarT Volume("snd_InitialMasterVolume", 1.0, ConVarT::FLAG_PERSISTENT | 0x1,
                          "The master volume with which the sound system is initialized.", 0.0, 1.0);
    return Volume;
}
