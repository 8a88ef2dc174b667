/*
 * Draws a window and its subtree through MatSys::Renderer, with positions in absolute coordinates
 * where y grows downwards. Render() goes from back to front: background, border, text, children,
 * then RenderAfterChildren(), all between PushRotation() and PopRotation(), so children turn with
 * their parent. The text functions use Font unchecked and may be called only when it is set.
 */
#include "GuiSys/Window.hpp"

#include "GuiSys/GlyphFont.hpp"
#include "GuiSys/GuiMan.hpp"

#include "MaterialSystem/Mesh.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <algorithm>
#include <cstdint>

using namespace zn::GuiSys;

namespace
{
    // Appends the quad (x1, y1)-(x2, y2) with its corners from the top left clockwise.
    void AddQuad(MatSys::MeshT& Mesh, float x1, float y1, float x2, float y2, const float Color[4])
    {
        const struct { float x, y, s, t; } Corners[4] = {
            { x1, y1, 0.0f, 0.0f }, { x2, y1, 1.0f, 0.0f }, { x2, y2, 1.0f, 1.0f }, { x1, y2, 0.0f, 1.0f },
        };

        for (const auto& c : Corners)
        {
            MatSys::MeshT::VertexT V;

            V.Origin[0]       = c.x;
            V.Origin[1]       = c.y;
            V.TextureCoord[0] = c.s;
            V.TextureCoord[1] = c.t;
            for (int i = 0; i < 4; i++) V.Color[i] = Color[i];
            Mesh.Vertices.PushBack(V);
        }
    }

    MatSys::RenderMaterialT* GetDefaultMaterial()
    {
        return GuiManager ? GuiManager->GetDefaultMaterial() : nullptr;
    }

}

// The result has alpha in the top byte, then red, green and blue. Fractions are cut off: (1, 0.5,
// 0, 1) gives the bytes 255, 127, 0, 255 and so 0xFFFF7F00.
uint32_t WindowT::PackColor(const float Color[4])
{
    // Scripts may set any value, so each channel is kept within 0..255.
    const auto Byte = [](float c) { return uint32_t(std::clamp(c * 255.0f, 0.0f, 255.0f)); };
    return (Byte(Color[3]) << 24) | (Byte(Color[0]) << 16) | (Byte(Color[1]) << 8) | Byte(Color[2]);
}

void WindowT::Render() const
{
    MatSys::RendererI* const Renderer = MatSys::Renderer;
    // Leaving here also hides all children, whatever their own ShowWindow says.
    if (!ShowWindow || Renderer == nullptr) return;

    float x1, y1;
    GetAbsolutePos(x1, y1);
    const float x2 = x1 + Rect[2];
    const float y2 = y1 + Rect[3];
    const float b  = BorderWidth;

    PushRotation();

    MatSys::MeshT Back(MatSys::MeshT::Quads);
    // The background is inset by the border, so the two do not overlap: from x1 = 10 with width
    // 100 and border 2 it spans 12 to 108.
    AddQuad(Back, x1 + b, y1 + b, x2 - b, y2 - b, BackColor);
    Renderer->SetCurrentMaterial(BackRenderMat ? BackRenderMat : GetDefaultMaterial());
    Renderer->RenderMesh(Back);

    if (b > 0.0f)
    {
        MatSys::MeshT Border(MatSys::MeshT::Quads);
        // The left and right strips take the full height and the other two fit between them, so no
        // corner is drawn twice, which would show with a translucent colour.
        AddQuad(Border, x1,     y1,     x1 + b, y2,     BorderColor);   // left
        AddQuad(Border, x1 + b, y1,     x2 - b, y1 + b, BorderColor);   // top
        AddQuad(Border, x2 - b, y1,     x2,     y2,     BorderColor);   // right
        AddQuad(Border, x1 + b, y2 - b, x2 - b, y2,     BorderColor);   // bottom
        Renderer->SetCurrentMaterial(GetDefaultMaterial());
        Renderer->RenderMesh(Border);
    }

    if (Font) RenderText();

    for (unsigned long i = 0; i < Children.Size(); i++) Children[i]->Render();
    RenderAfterChildren();

    PopRotation();
}

// Shifting by the centre around the rotation makes the window turn about its own middle, not the
// origin; at (100, 50) with size 40 x 20 that is (120, 60). PopRotation() repeats the test of
// RotAngle, so the angle must not change between the two calls or the matrix stack loses its
// balance.
void WindowT::PushRotation() const
{
    MatSys::RendererI* const Renderer = MatSys::Renderer;
    if (RotAngle == 0.0f || Renderer == nullptr) return;

    float x1, y1;
    GetAbsolutePos(x1, y1);
    const float cx = x1 + Rect[2] / 2.0f;
    const float cy = y1 + Rect[3] / 2.0f;

    Renderer->PushMatrix(MatSys::RendererI::ModelToWorld);
    Renderer->Translate(MatSys::RendererI::ModelToWorld, cx, cy, 0.0f);
    Renderer->RotateZ(MatSys::RendererI::ModelToWorld, RotAngle);
    Renderer->Translate(MatSys::RendererI::ModelToWorld, -cx, -cy, 0.0f);
}

void WindowT::PopRotation() const
{
    if (RotAngle != 0.0f && MatSys::Renderer) MatSys::Renderer->PopMatrix(MatSys::RendererI::ModelToWorld);
}

// "a\nb" gives 2, "a\n" gives 1. The empty text is handled apart because end() - 1 would be
// invalid for it.
int WindowT::GetNrOfTextLines() const
{
    // A newline at the very end starts no line of its own.
    return Text.empty() ? 1 : 1 + int(std::count(Text.begin(), Text.end() - 1, '\n'));
}

void WindowT::GetTextLineOrigin(int LineNr, int NrOfLines, float Width, float& x, float& y) const
{
    float x1, y1;
    GetAbsolutePos(x1, y1);
    const float b           = BorderWidth;
    const float LineSpacing = Font->GetLineSpacing(TextScale);

    x = x1 + b;
    if (TextAlignHor == RIGHT)  x = x1 + Rect[2] - b - Width;
    if (TextAlignHor == CENTER) x = x1 + (Rect[2] - Width) / 2.0f;

    y = y1 + LineNr * LineSpacing;
    switch (TextAlignVer)
    {
        case BOTTOM: y += Rect[3] - b - (NrOfLines - 1) * LineSpacing; break;
        case MIDDLE: y += (Rect[3] - NrOfLines * LineSpacing) / 2.0f + Font->GetAscender(TextScale); break;
        default:     y += b + Font->GetAscender(TextScale); break;
    }
}

void WindowT::RenderText() const
{
    const int      NrOfLines = GetNrOfTextLines();
    const uint32_t Color     = PackColor(TextColor);

    std::string::size_type LineStart = 0;
    for (int LineNr = 0; LineStart <= Text.size(); LineNr++)
    {
        // Without a further newline find() returns npos; limiting it to the size makes LineStart
        // end up past the text and stops the loop, whereas npos + 1 would wrap to 0 and start
        // over.
        const std::string::size_type LineEnd = std::min(Text.find('\n', LineStart), Text.size());
        const std::string            Line    = Text.substr(LineStart, LineEnd - LineStart);

        float x, y;
        GetTextLineOrigin(LineNr, NrOfLines, Font->GetWidth(Line, TextScale), x, y);
        // The "%s" keeps percent signs in the text from being read as format directives.
        Font->Print(x, y, TextScale, Color, "%s", Line.c_str());
        LineStart = LineEnd + 1;
    }
}
