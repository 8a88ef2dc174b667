/*
 * Draws the ring of per-frame samples as one column per frame: a grey line for the frame rate and
 * a coloured point each for heading, y and z. Clearing and drawing map a frame number to its slot
 * in the same way, so the samples of a frame must be in place before Draw is called with its
 * number. Without a renderer no material is registered and nothing is drawn.
 */
#include "Graphs.hpp"

#include "ScreenSize.hpp"

#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <cmath>

using zn::GraphsT;
using MatSys::Renderer;
using MatSys::RendererI;

namespace
{
    const MatSys::RendererI::MatrixNameT Matrices[] = { RendererI::ModelToWorld, RendererI::WorldToView, RendererI::Projection };

    void AddVertex(MatSys::MeshT& Mesh, float x, float y, float r, float g, float b)
    {
        MatSys::MeshT::VertexT V;
        V.Origin[0] = x;
        V.Origin[1] = y;
        V.Color[0]  = r;
        V.Color[1]  = g;
        V.Color[2]  = b;
        V.Color[3]  = 1.0f;
        Mesh.Vertices.PushBack(V);
    }
}

GraphsT::GraphsT()
    : RenderMat(Renderer && MaterialManager ? Renderer->RegisterMaterial(MaterialManager->GetMaterial("Gui/Default")) : nullptr)
{
}

GraphsT::~GraphsT()
{
    if (Renderer) Renderer->FreeMaterial(RenderMat);
}

void GraphsT::ClearSample(uint32_t FrameNr)
{
    // The mask stands for a modulo only because NrOfSamples is a power of two: frame 513 uses slot
    // 1 again.
    const uint32_t s = FrameNr & (NrOfSamples - 1);
    FPS[s] = 0.0f;
    Heading[s] = PosY[s] = PosZ[s] = 0;
}

void GraphsT::Draw(uint32_t FrameNr)
{
    if (!Renderer) return;
    const ScreenSizeT Screen = ScreenSizeT::OfWindow();

    for (const RendererI::MatrixNameT M : Matrices) Renderer->PushMatrix(M);
    Renderer->SetMatrix(RendererI::ModelToWorld, MatrixT());
    Renderer->SetMatrix(RendererI::WorldToView, MatrixT());
    Renderer->SetMatrix(RendererI::Projection, Screen.GetPixelProjection());

    Lines.Vertices.Overwrite();
    Points.Vertices.Overwrite();

    // In a window 800 pixels wide the strip begins at (800 - 512) / 2 = 144.
    const float Left   = (Screen.Width - float(NrOfSamples)) / 2.0f;
    const float Bottom = Screen.Height - 10.0f;

    for (uint32_t n = NrOfSamples; n-- > 0;)
    {
        // Column 511 shows FrameNr and column 0 the frame 511 before it. Early frames wrap around
        // as unsigned numbers and still meet a valid slot: with FrameNr 5, column 0 gives 5 - 511,
        // which the mask turns into 6.
        const uint32_t s = (FrameNr - (NrOfSamples - 1 - n)) & (NrOfSamples - 1);
        const float    x = Left + float(n);

        AddVertex(Lines, x, Bottom, 0.5f, 0.5f, 0.5f);
        AddVertex(Lines, x, Bottom - FPS[s], 0.5f, 0.5f, 0.5f);

        AddVertex(Points, x, Bottom - float(Heading[s]), 1.0f, 0.0f, 1.0f);
        AddVertex(Points, x, Bottom - float(PosY[s]), 0.0f, 1.0f, 0.0f);
        AddVertex(Points, x, Bottom - float(PosZ[s]), 0.0f, 0.0f, 1.0f);
    }

    Renderer->SetCurrentMaterial(RenderMat);
    Renderer->RenderMesh(Lines);
    Renderer->RenderMesh(Points);

    for (const RendererI::MatrixNameT M : Matrices) Renderer->PopMatrix(M);
}

uint16_t zn::GraphsT::PositionSample(double Coordinate)
{
    const double Scaled = std::trunc(Coordinate / 20.0);
    // The range is checked before the cast because converting a double that does not fit an
    // int64_t is undefined. A comparison with NaN is false, hence the negated form.
    if (!(std::fabs(Scaled) < 1.0e15)) return 0;   // also NaN
    // Negative values wrap into the 9 bits: -50 is scaled to -2.5, truncated to -2 and stored as
    // 510.
    return uint16_t(int64_t(Scaled) & 511);
}
