/*
 * Finds a free file name, writes the pixels there and reports the result on the console.
 * TakeScreenshot supplies the window's frame buffer and the configured suffix, SaveScreenshot does
 * the saving, and GetScreenshotName picks the number.
 */
#include "Screenshot.hpp"

#include "EngineVars.hpp"

#include "Console/Console.hpp"
#include "Core/Bitmap/Bitmap.hpp"
#include "Window/SingleOpenGLWindow.hpp"

#include <cstdio>

namespace
{
    bool CanBeRead(const std::string& FileName)
    {
        FILE* File = std::fopen(FileName.c_str(), "rb");
        if (!File) return false;
        std::fclose(File);
        return true;
    }
}

std::string GetScreenshotName(const std::string& Dir, const std::string& Suffix)
{
    std::string Name;
    // With pic0000 and pic0001 present the result is pic0002; a gap left by a deleted file is
    // filled first.
    for (unsigned Nr = 0; Nr < 10000; Nr++)
    {
        Name = FormatString("pic%04u.%s", Nr, Suffix.c_str());
        if (!CanBeRead(Dir + Name)) break;
    }
    return Name;   // pic9999 when all exist
}

void SaveScreenshot(const uint32_t* Pixels, unsigned Width, unsigned Height, const std::string& Dir,
                    const std::string& Suffix)
{
    // Has no directory in it, so Dir is put in front for saving, while the messages show the bare
    // name.
    const std::string Name = GetScreenshotName(Dir, Suffix);
    const BitmapT     Picture(Width, Height, Pixels);

    if (Picture.SaveToDisk((Dir + Name).c_str()))
        zn::Console->Print("Screenshot \"" + Name + "\" saved.\n");
    else
        zn::Console->Warning("Screenshot \"" + Name + "\" could not be saved.\n");
}

void TakeScreenshot(SingleOpenGLWindowT& Window)
{
    unsigned        Width  = 0;
    unsigned        Height = 0;
    const uint32_t* Pixels = Window.GetFrameBuffer(Width, Height);
    if (!Pixels) return;

    SaveScreenshot(Pixels, Width, Height, "", ScreenSuffix.GetValueString());
}
