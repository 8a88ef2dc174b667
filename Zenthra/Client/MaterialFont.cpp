/*
 * Turns a format and its arguments into a text of limited length and draws it as one textured quad
 * per character. Print is complete in itself, while AccPrint relies on the matrices that
 * AccPrintBegin has set, so that several texts can share one setup. AccPrintEnd must follow each
 * AccPrintBegin, or the matrix stacks stay one level too deep. Without a renderer these calls draw
 * nothing.
 */
#include "MaterialFont.hpp"

#include "ScreenSize.hpp"

#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Mesh.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <cstdarg>
#include <cstdio>

using zn::MaterialFontT;
using MatSys::Renderer;
using MatSys::RendererI;

namespace
{
    const MatSys::RendererI::MatrixNameT Matrices[] = { RendererI::Projection, RendererI::ModelToWorld, RendererI::WorldToView };

    // The text of a format, cut to what the font draws.
    std::string Format(const char* Fmt, va_list Args)
    {
        char Buffer[MaterialFontT::MaxChars + 1];
        // vsnprintf writes at most the buffer's size including the terminating zero, so longer
        // texts are cut after 255 characters.
        std::vsnprintf(Buffer, sizeof(Buffer), Fmt, Args);
        return Buffer;
    }

    void AddCorner(MatSys::MeshT& Mesh, float x, float y, float s, float t)
    {
        MatSys::MeshT::VertexT V;
        V.Origin[0]       = x;
        V.Origin[1]       = y;
        V.TextureCoord[0] = s;
        V.TextureCoord[1] = t;
        Mesh.Vertices.PushBack(V);
    }
}

MaterialFontT::MaterialFontT(const std::string& MaterialName)
    : RenderMat(Renderer && MaterialManager ? Renderer->RegisterMaterial(MaterialManager->GetMaterial(MaterialName)) : nullptr)
{
}

MaterialFontT::~MaterialFontT()
{
    if (Renderer) Renderer->FreeMaterial(RenderMat);
}

void MaterialFontT::AccPrintBegin()
{
    if (!Renderer) return;
    // ModelToWorld is saved too although it is not set here: DrawText overwrites it for each text.
    for (const RendererI::MatrixNameT M : Matrices) Renderer->PushMatrix(M);

    Renderer->SetMatrix(RendererI::Projection, ScreenSizeT::OfWindow().GetPixelProjection());
    Renderer->SetMatrix(RendererI::WorldToView, MatrixT());
}

void MaterialFontT::AccPrintEnd()
{
    if (!Renderer) return;
    for (const RendererI::MatrixNameT M : Matrices) Renderer->PopMatrix(M);
}

void MaterialFontT::AccPrint(int PosX, int PosY, uint32_t Color, const char* Fmt, ...)
{
    va_list Args;
    va_start(Args, Fmt);
    const std::string Text = Format(Fmt, Args);
    va_end(Args);

    DrawText(PosX, PosY, Color, Text.c_str());
}

void MaterialFontT::Print(int PosX, int PosY, uint32_t Color, const char* Fmt, ...)
{
    va_list Args;
    va_start(Args, Fmt);
    const std::string Text = Format(Fmt, Args);
    va_end(Args);

    AccPrintBegin();
    DrawText(PosX, PosY, Color, Text.c_str());   // as it is: it is no format any more
    AccPrintEnd();
}

void MaterialFontT::DrawText(int PosX, int PosY, uint32_t Color, const char* Text)
{
    if (!Renderer) return;

    // The position goes into the matrix, so the vertices below start at 0 for each text.
    Renderer->SetMatrix(RendererI::ModelToWorld, MatrixT::GetTranslateMatrix(Vector3T<float>(float(PosX), float(PosY), 0.0f)));
    // The colour's bytes are scaled to 0 to 1: 0xBBDDFF has red 0xBB = 187, which gives about
    // 0.73.
    Renderer->SetAmbientLightColor(float((Color >> 16) & 0xFF) / 255.0f, float((Color >> 8) & 0xFF) / 255.0f,
                                   float(Color & 0xFF) / 255.0f);
    Renderer->SetCurrentMaterial(RenderMat);

    // The mesh is shared by all fonts, so it must be emptied before each text.
    static MatSys::MeshT Mesh(MatSys::MeshT::Quads);   // keeps its capacity from text to text
    Mesh.Vertices.Overwrite();

    const float Cell = 1.0f / 16.0f;
    for (int k = 0; Text[k] != 0; k++)
    {
        // A plain char may be signed; without the cast, characters from 128 up could give a
        // negative row. For 'A' (65) the column is 1 and the row 4, so s is 0.0625 and t is 0.25.
        const unsigned char c = static_cast<unsigned char>(Text[k]);
        const float         s = float(c & 15) * Cell;
        const float         t = float(c >> 4) * Cell;
        // Each quad is 16 pixels wide but the next starts after 10, so neighbours overlap by 6.
        const float         x = float(10 * k);

        AddCorner(Mesh, x,         0.0f,  s,        t);
        AddCorner(Mesh, x + 16.0f, 0.0f,  s + Cell, t);
        AddCorner(Mesh, x + 16.0f, 16.0f, s + Cell, t + Cell);
        AddCorner(Mesh, x,         16.0f, s,        t + Cell);
    }

    Renderer->RenderMesh(Mesh);
}
