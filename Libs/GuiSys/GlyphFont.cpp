/*
 * Measures and draws text with one of three glyph sizes, chosen by the scale. The measuring and
 * printing calls pick a size, work with that size's pixel values and turn them into virtual screen
 * units with a single factor. GetWidth and Print advance through the text by the same kerning and
 * advance steps, so a change to one has to be made in the other or measured and drawn text drift
 * apart.
 */
#include "GuiSys/GlyphFont.hpp"

#include "Console/Console.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Mesh.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <cstdarg>
#include <cstdio>

using namespace zn::GuiSys;

namespace
{
    constexpr int SizesInPixels[3] = { 12, 24, 48 };
}

GlyphFontT::GlyphFontT(const std::string& FontName)
    : Name(FontName)
{
    // This comes before the sizes are made, because each size asks the material manager for its
    // materials by name while it reads its file.
    if (MaterialManager) MaterialManager->RegisterMaterialScriptsInDir(Name, Name + "/");

    // When a later size throws, the sizes already made are destroyed with the array and free their
    // render materials.
    for (int i = 0; i < 3; i++)
        Sizes[i] = std::make_unique<GlyphFontSizeT>(Name + "/" + FormatString("FontDescr_%i.zfont", SizesInPixels[i]),
                                                    float(SizesInPixels[i]), MaterialManager, MatSys::Renderer);
}

GlyphFontT::~GlyphFontT() = default;

// The limits lie a little above 0.25 and 0.5, where the 12 and 24 pixel glyphs have their own
// size. Scale 0.3 still uses the small set, enlarged by 0.3 * 48 / 12 = 1.2; 0.31 uses the 24
// pixel set, reduced to 0.62.
const GlyphFontSizeT& GlyphFontT::GetSize(float Scale) const
{
    if (Scale <= 0.3f) return *Sizes[0];
    if (Scale <= 0.6f) return *Sizes[1];
    return *Sizes[2];
}

float GlyphFontT::GetAscender(float Scale) const
{
    const GlyphFontSizeT& Size = GetSize(Scale);
    return Size.Ascender * GetFactor(Size, Scale);
}

float GlyphFontT::GetLineSpacing(float Scale) const
{
    const GlyphFontSizeT& Size = GetSize(Scale);
    return Size.LineSpacing * GetFactor(Size, Scale);
}

bool GlyphFontT::HasGlyph(int CharCode) const
{
    // The range is checked before the cast to char, which would otherwise turn 321 into 65 and
    // answer for another character.
    if (CharCode < 0 || CharCode > 255) return false;
    for (const auto& Size : Sizes)
        if (Size->GetGlyphNr(char(CharCode)) == 0) return false;
    return true;
}

float GlyphFontT::GetWidth(const std::string& Text, float Scale) const
{
    const GlyphFontSizeT& Size = GetSize(Scale);
    float Width   = 0.0f;
    int   PrevNr  = 0;   // glyph 0 never kerns, so the first character needs no flag of its own

    for (const char c : Text)
    {
        const int GlyphNr = Size.GetGlyphNr(c);

        // A glyph 0 in the middle of the text also ends the kerning chain, as the next character
        // then sees PrevNr 0.
        Width += Size.GetKerning(PrevNr, GlyphNr) + Size.GetGlyph(GlyphNr).AdvanceX;
        PrevNr = GlyphNr;
    }

    return Width * GetFactor(Size, Scale);
}

void GlyphFontT::Print(float PosX, float PosY, float Scale, uint32_t Color, const char* Format, ...) const
{
    MatSys::RendererI* const Renderer = MatSys::Renderer;
    if (Renderer == nullptr || Format == nullptr) return;

    char Text[256];
    va_list Args;
    va_start(Args, Format);
    std::vsnprintf(Text, sizeof(Text), Format, Args);   // cuts the text at 255 characters
    va_end(Args);

    // The colour 0xFF8000 gives red 1.0, green 128 / 255 = 0.502 and blue 0.0.
    Renderer->SetAmbientLightColor(float((Color >> 16) & 0xFF) / 255.0f, float((Color >> 8) & 0xFF) / 255.0f,
                                   float(Color & 0xFF) / 255.0f);

    const GlyphFontSizeT& Size = GetSize(Scale);
    const float           f    = GetFactor(Size, Scale);
    float                 Pen  = PosX;
    int                   PrevNr = 0;

    MatSys::MeshT Mesh(MatSys::MeshT::Quads);   // one quad, refilled for each glyph
    Mesh.Vertices.PushBackEmptyExact(4);

    for (const char* c = Text; *c; c++)
    {
        const int         GlyphNr = Size.GetGlyphNr(*c);
        const GlyphInfoT& Glyph   = Size.GetGlyph(GlyphNr);

        Pen += f * Size.GetKerning(PrevNr, GlyphNr);
        PrevNr = GlyphNr;

        // Y grows downwards, so the bearing is subtracted to reach the top edge. With PosY 100,
        // factor 1, BearingY 30 and Height 40 the quad spans 70 to 110, ten units of it below the
        // baseline.
        const double x0 = Pen + f * Glyph.BearingX;
        const double y0 = PosY - f * Glyph.BearingY;
        const double x1 = x0 + f * float(Glyph.Width);
        const double y1 = y0 + f * float(Glyph.Height);

        const struct { double x, y; float s, t; } Corners[4] = {
            { x0, y0, Glyph.s1, Glyph.t1 }, { x1, y0, Glyph.s2, Glyph.t1 },
            { x1, y1, Glyph.s2, Glyph.t2 }, { x0, y1, Glyph.s1, Glyph.t2 },
        };
        for (unsigned long i = 0; i < 4; i++)
        {
            MatSys::MeshT::VertexT& V = Mesh.Vertices[i];
            V.Origin[0]       = Corners[i].x;
            V.Origin[1]       = Corners[i].y;
            V.TextureCoord[0] = Corners[i].s;
            V.TextureCoord[1] = Corners[i].t;
        }

        Renderer->SetCurrentMaterial(Glyph.RenderMat);
        Renderer->RenderMesh(Mesh);

        Pen += f * Glyph.AdvanceX;
    }
}
