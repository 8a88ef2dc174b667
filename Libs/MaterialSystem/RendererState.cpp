/*
 * Keeps the values that drawing code reads back: lights, eye position, matrices and the current
 * material. Setters overwrite the current value, while push and pop copy it to and from a stack
 * beside it. Translate, Scale and the rotations build a matrix and go through PostMultiply, which
 * is where the matrix name is checked.
 */
#include "MaterialSystem/RendererState.hpp"

#include <cmath>

using namespace MatSys;

namespace
{
    void Set3(float* v, float x, float y, float z)
    {
        v[0] = x;
        v[1] = y;
        v[2] = z;
    }

    float DegToRad(float Angle) { return Angle * 3.1415927f / 180.0f; }

    MatrixT GetRotateZMatrix(float Angle)
    {
        const float a = DegToRad(Angle);
        MatrixT     M;

        // Only the upper left 2 x 2 block is written; the rest relies on a default MatrixT being
        // the identity. For 90 degrees the first column becomes (0, 1), so the x axis turns onto
        // the y axis.
        M.m[0][0] = std::cos(a); M.m[0][1] = -std::sin(a);
        M.m[1][0] = std::sin(a); M.m[1][1] =  std::cos(a);
        return M;
    }

    MatrixT GetScaleMatrix(float s)
    {
        MatrixT M;
        M.m[0][0] = M.m[1][1] = M.m[2][2] = s;
        return M;
    }
}

void RendererStateT::SetAmbientLightColor(float r, float g, float b)    { Set3(AmbientColor, r, g, b); }
void RendererStateT::SetLightPosition(float x, float y, float z)        { Set3(Light.Position, x, y, z); }
void RendererStateT::SetLightDiffuseColor(float r, float g, float b)    { Set3(Light.DiffuseColor, r, g, b); }
void RendererStateT::SetLightSpecularColor(float r, float g, float b)   { Set3(Light.SpecularColor, r, g, b); }
void RendererStateT::SetEyePosition(float x, float y, float z)          { Set3(EyePosition, x, y, z); }

void RendererStateT::PushLightState()
{
    LightStack.push_back(Light);
}

void RendererStateT::PopLightState()
{
    if (LightStack.empty()) return;
    Light = LightStack.back();
    LightStack.pop_back();
}

const MatrixT& RendererStateT::GetMatrix(MatrixNameT MN) const
{
    // Static, so that the returned reference stays valid after the call.
    static const MatrixT Identity;
    return IsMatrixName(MN) ? Matrices[MN] : Identity;
}

const MatrixT& RendererStateT::GetModelViewMatrix() const
{
    // The right factor acts first: model to world, then world to view. The product is made anew at
    // each call and stored in one member, so a reference from an earlier call shows the new values
    // too.
    ModelView = Matrices[WorldToView] * Matrices[ModelToWorld];
    return ModelView;
}

void RendererStateT::SetMatrix(MatrixNameT MN, const MatrixT& Matrix)
{
    if (IsMatrixName(MN)) Matrices[MN] = Matrix;
}

void RendererStateT::PostMultiply(MatrixNameT MN, const MatrixT& M)
{
    // The new matrix acts on points before what is already there: Translate followed by Scale
    // scales a point first and then moves it.
    if (IsMatrixName(MN)) Matrices[MN] = Matrices[MN] * M;
}

void RendererStateT::Translate(MatrixNameT MN, float x, float y, float z) { PostMultiply(MN, MatrixT::GetTranslateMatrix(Vector3T<float>(x, y, z))); }
void RendererStateT::Scale(MatrixNameT MN, float s)                       { PostMultiply(MN, GetScaleMatrix(s)); }
void RendererStateT::RotateX(MatrixNameT MN, float Angle)                 { PostMultiply(MN, MatrixT::GetRotateXMatrix(Angle)); }
void RendererStateT::RotateY(MatrixNameT MN, float Angle)                 { PostMultiply(MN, MatrixT::GetRotateYMatrix(Angle)); }
void RendererStateT::RotateZ(MatrixNameT MN, float Angle)                 { PostMultiply(MN, GetRotateZMatrix(Angle)); }

void RendererStateT::PushMatrix(MatrixNameT MN)
{
    // The current matrix stays in place, so later calls build on it until PopMatrix brings the
    // copy back.
    if (IsMatrixName(MN)) MatrixStacks[MN].push_back(Matrices[MN]);
}

void RendererStateT::PopMatrix(MatrixNameT MN)
{
    if (!IsMatrixName(MN) || MatrixStacks[MN].empty()) return;
    Matrices[MN] = MatrixStacks[MN].back();
    MatrixStacks[MN].pop_back();
}

void RendererStateT::SetCurrentMaterial(RenderMaterialT* RenderMaterial)
{
    // While locked, a new material is dropped, not remembered for the time after unlocking.
    if (!MaterialLocked) CurrentMaterial = RenderMaterial;
}
