/*
 * Turns a stored pixel copy into an OpenGL texture object when it is first bound. The constructor
 * makes no OpenGL call; Bind runs Upload as long as Name is 0, and Upload makes the object, sets
 * its sampling, hands over the pixels and then drops them. Deleting a texture that was made calls
 * OpenGL too, so its context must still be current then.
 */
#include "TextureMapGL.hpp"

#include "MaterialSystem/MapComposition.hpp"

#include <GL/gl.h>

using namespace ClassicGL;

namespace
{
    GLint GetGLFilter(int Filter)
    {
        switch (Filter)
        {
            case MapCompositionT::Nearest:                return GL_NEAREST;
            case MapCompositionT::Nearest_MipMap_Nearest: return GL_NEAREST_MIPMAP_NEAREST;
            case MapCompositionT::Nearest_MipMap_Linear:  return GL_NEAREST_MIPMAP_LINEAR;
            case MapCompositionT::Linear_MipMap_Nearest:  return GL_LINEAR_MIPMAP_NEAREST;
            case MapCompositionT::Linear_MipMap_Linear:   return GL_LINEAR_MIPMAP_LINEAR;
            default:                                      return GL_LINEAR;
        }
    }

    GLint GetGLWrap(int Wrap)
    {
        switch (Wrap)
        {
            case MapCompositionT::Clamp:       return GL_CLAMP;
            case MapCompositionT::ClampToEdge: return GL_CLAMP_TO_EDGE;
            default:                           return GL_REPEAT;
        }
    }

    bool IsMipMapFilter(GLint Filter) { return Filter != GL_NEAREST && Filter != GL_LINEAR; }
}

TextureMapGLT::TextureMapGLT(uint32_t Width_, uint32_t Height_, std::vector<uint32_t> Pixels_, const MapCompositionT& MapComp)
    : Width(Width_), Height(Height_), Pixels(std::move(Pixels_)),
      MinFilter(MapComp.MinFilter), MagFilter(MapComp.MagFilter), WrapS(MapComp.WrapS), WrapT(MapComp.WrapT)
{
}

TextureMapGLT::~TextureMapGLT()
{
    if (Name != 0) glDeleteTextures(1, &Name);
}

void TextureMapGLT::Bind()
{
    if (Name == 0) Upload();
    glBindTexture(GL_TEXTURE_2D, Name);
}

void TextureMapGLT::Upload()
{
    glGenTextures(1, &Name);
    if (Name == 0) return;   // no current context: the pixels wait for the next Bind
    glBindTexture(GL_TEXTURE_2D, Name);

    const GLint Min = GetGLFilter(MinFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Min);
    // Magnification has no mipmap modes in OpenGL, so a composition code such as
    // Nearest_MipMap_Nearest ends up as GL_LINEAR here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagFilter == MapCompositionT::Nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GetGLWrap(WrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GetGLWrap(WrapT));
    // Must be set before glTexImage2D, because specifying level 0 is what builds the smaller
    // levels. Without them a mipmap filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, IsMipMapFilter(Min) ? GL_TRUE : GL_FALSE);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(Width), GLsizei(Height), 0, GL_RGBA, GL_UNSIGNED_BYTE, Pixels.data());

    // Swapping with a temporary frees the memory, whereas clear() would keep the capacity.
    std::vector<uint32_t>().swap(Pixels);   // OpenGL keeps its own copy now
}
