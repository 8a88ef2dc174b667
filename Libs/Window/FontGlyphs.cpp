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
            "fixed"
        };
    }

    // The metrics of character c, or NULL when the font lacks it.
    const XCharStruct* CharMetrics(const XFontStruct& Font, unsigned c)
    {
        if (!Font.per_char) return &Font.max_bounds;
        if (Font.min_byte1 != 0 || c < Font.min_char_or_byte2 || c > Font.max_char_or_byte2) return nullptr;
        return &Font.per_char[c - Font.min_char_or_byte2];
    }

    bool HasInk(const XCharStruct* Metrics)
    {
        return Metrics && Metrics->rbearing > Metrics->lbearing && Metrics->ascent + Metrics->descent > 0;
    }

    // A glyph without ink (the space, a character the font lacks) only advances the raster
    // position. It is one blank pixel: the driver takes a bitmap of no pixels for a failed
    // allocation, in its own glyph builder too, which is therefore given glyphs with ink alone.
    void BuildBlankGlyph(GLuint List, const XCharStruct* Metrics)
    {
        static const GLubyte Blank[4] = {};

        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
        glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

        glNewList(List, GL_COMPILE);
        glBitmap(1, 1, 0.0f, 0.0f, Metrics ? float(Metrics->width) : 0.0f, 0.0f, Blank);
        glEndList();

        glPopClientAttrib();
    }

    void BuildGlyphs(const XFontStruct& Font, GLuint First)
    {
        for (unsigned c = 0; c < 256;)
        {
            if (!HasInk(CharMetrics(Font, c)))
            {
                BuildBlankGlyph(First + c, CharMetrics(Font, c));
                c++;
                continue;
            }

            unsigned End = c + 1;
            while (End < 256 && HasInk(CharMetrics(Font, End))) End++;
            glXUseXFont(Font.fid, int(c), int(End - c), int(First + c));
            c = End;
        }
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
            BuildGlyphs(*Font, First);
            XFreeFont(XDisplay, Font);
            return First;
        }
    }

    glDeleteLists(First, 256);
    return 0;
}
