#include "FontGlyphs.hpp"

#include "Console/Console.hpp"

#include <SDL2/SDL_syswm.h>
#include <GL/gl.h>
#include <GL/glx.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{
    // The X font names to try, from the face asked for to anything the display has.
    std::vector<std::string> FontPatterns(int Height, const char* FaceName)
    {
        std::string Face = FaceName ? FaceName : "";
        for (char& c : Face)
            if (c == '-' || c == '*' || c == '?' || !std::isprint(static_cast<unsigned char>(c))) c = ' ';
            else c = char(std::tolower(static_cast<unsigned char>(c)));

        return {
            FormatString("-*-%s-bold-r-normal--%d-*-*-*-*-*-iso8859-1", Face.c_str(), Height),
            FormatString("-*-*-bold-r-normal--%d-*-*-*-*-*-iso8859-1", Height),
            FormatString("-*-*-*-r-*--%d-*-*-*-*-*-iso8859-1", Height),
            "fixed"
        };
    }
}

unsigned BuildFontGlyphs(SDL_Window* Window, int Height, const char* FaceName)
{
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    if (!Window || !SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11) return 0;
    Display* XDisplay = Info.info.x11.display;

    const GLuint First = glGenLists(256);
    if (First == 0) return 0;

    for (const std::string& Pattern : FontPatterns(Height, FaceName))
    {
        if (XFontStruct* Font = XLoadQueryFont(XDisplay, Pattern.c_str()))
        {
            glXUseXFont(Font->fid, 0, 256, int(First));
            XFreeFont(XDisplay, Font);
            return First;
        }
    }

    glDeleteLists(First, 256);
    return 0;
}
