/*
 * Draws an animated model on top of a window and lets Lua scripts choose the model, its sequence,
 * its placement and the camera. The Lua setters only store values in the members, clock ticks
 * advance the frame number, and Render reads all of it when it draws. The numbers can also be
 * reached as script variables bound to the same members, so both ways change the same state.
 */
#include "GuiSys/ModelWindow.hpp"

#include "GuiSys/WindowLua.hpp"

#include "MaterialSystem/Renderer.hpp"

#include <lua.hpp>

#include <algorithm>

using namespace zn::GuiSys;

const luaL_Reg ModelWindowT::MethodsList[] = {
    { "SetModel",        ModelWindowT::SetModel },
    { "GetModelNrOfSqs", ModelWindowT::GetModelNrOfSqs },
    { "SetModelSequNr",  ModelWindowT::SetModelSequNr },
    { "SetModelPos",     ModelWindowT::SetModelPos },
    { "SetModelScale",   ModelWindowT::SetModelScale },
    { "SetModelAngles",  ModelWindowT::SetModelAngles },
    { "SetCameraPos",    ModelWindowT::SetCameraPos },
    { nullptr,           nullptr }   // "__gc" is WindowT's
};

const zn::TypeSys::TypeInfoT ModelWindowT::TypeInfo(GetWindowTIM(), "ModelWindowT", "WindowT", ModelWindowT::CreateInstance,
                                                    ModelWindowT::MethodsList);

void* ModelWindowT::CreateInstance(const TypeSys::CreateParamsT& Params)
{
    return static_cast<WindowT*>(new ModelWindowT(static_cast<const CreateParamsT&>(Params)));
}

namespace
{
    void Copy3(float To[3], const float From[3])
    {
        std::copy(From, From + 3, To);
    }

    // Three numbers from the arguments that start at FirstArgNr; a non-number counts as 0.
    void ToVector3(lua_State* L, int FirstArgNr, float Out[3])
    {
        // A missing argument counts as 0 as well, so SetModelPos(1, 2) gives (1, 2, 0).
        for (int i = 0; i < 3; i++) Out[i] = float(lua_tonumber(L, FirstArgNr + i));
    }
}

ModelWindowT::ModelWindowT(const CreateParamsT& Params)
    : WindowT(Params),
      Model(std::string())
{
    FillModelMemberVars();
}

// The copy continues at the sequence and frame of its source. Its script variables are bound anew,
// so that they reach the copy's own members.
ModelWindowT::ModelWindowT(const ModelWindowT& Window, bool Recursive)
    : WindowT(Window, Recursive),
      Model(Window.Model),
      ModelSequNr(Window.ModelSequNr),
      ModelFrameNr(Window.ModelFrameNr),
      ModelScale(Window.ModelScale)
{
    Copy3(ModelPos, Window.ModelPos);
    Copy3(ModelAngles, Window.ModelAngles);
    Copy3(CameraPos, Window.CameraPos);
    FillModelMemberVars();
}

ModelWindowT* ModelWindowT::Clone(bool Recursive) const
{
    return new ModelWindowT(*this, Recursive);
}

const zn::TypeSys::TypeInfoT* ModelWindowT::GetType() const
{
    return &TypeInfo;
}

void ModelWindowT::FillModelMemberVars()
{
    MemberVars["modelSequNr"]   = MemberVarT(ModelSequNr);
    MemberVars["modelFrameNr"]  = MemberVarT(ModelFrameNr);
    // Vectors are exposed one component at a time, so a script can change modelPos.z alone, while
    // SetModelPos replaces all three.
    MemberVars["modelPos.x"]    = MemberVarT(ModelPos[0]);
    MemberVars["modelPos.y"]    = MemberVarT(ModelPos[1]);
    MemberVars["modelPos.z"]    = MemberVarT(ModelPos[2]);
    MemberVars["modelScale"]    = MemberVarT(ModelScale);
    MemberVars["modelAngles.x"] = MemberVarT(ModelAngles[0]);
    MemberVars["modelAngles.y"] = MemberVarT(ModelAngles[1]);
    MemberVars["modelAngles.z"] = MemberVarT(ModelAngles[2]);
    MemberVars["cameraPos.x"]   = MemberVarT(CameraPos[0]);
    MemberVars["cameraPos.y"]   = MemberVarT(CameraPos[1]);
    MemberVars["cameraPos.z"]   = MemberVarT(CameraPos[2]);
}

bool ModelWindowT::OnClockTickEvent(float t)
{
    // ShowWindow plays no part here: the animation of a hidden window goes on, and the window
    // reappears at the frame reached by then.
    ModelFrameNr = Model.AdvanceFrameNr(ModelSequNr, ModelFrameNr, t, true);
    return WindowT::OnClockTickEvent(t);
}

void ModelWindowT::Render() const
{
    WindowT::Render();
    if (ShowWindow && MatSys::Renderer) RenderModel();   // a hidden window draws nothing, as every window
}

void ModelWindowT::RenderModel() const
{
    using R = MatSys::RendererI;
    R* const Renderer = MatSys::Renderer;

    // All three matrices are replaced below, so they are saved first. Without the matching pops at
    // the end, whatever is drawn next would use the camera and perspective of the model.
    Renderer->PushMatrix(R::Projection);
    Renderer->PushMatrix(R::ModelToWorld);
    Renderer->PushMatrix(R::WorldToView);

    // Starts from a new matrix, so the placement follows from the model's own members and not from
    // the position of the window.
    Renderer->SetMatrix(R::ModelToWorld, MatrixT());
    Renderer->Translate(R::ModelToWorld, ModelPos[0], ModelPos[1], ModelPos[2]);
    Renderer->Scale(R::ModelToWorld, ModelScale);
    if (ModelAngles[0] != 0.0f) Renderer->RotateX(R::ModelToWorld, ModelAngles[0]);
    if (ModelAngles[1] != 0.0f) Renderer->RotateY(R::ModelToWorld, ModelAngles[1]);
    if (ModelAngles[2] != 0.0f) Renderer->RotateZ(R::ModelToWorld, ModelAngles[2]);

    // The camera looks along +y with z up.
    Renderer->SetMatrix(R::WorldToView, MatrixT::GetRotateXMatrix(-90.0f));
    // Moving the world by the negated camera position puts the camera at the origin: with the
    // default (0, -200, 0), a model at (0, 0, 0) lies 200 units ahead of it.
    Renderer->Translate(R::WorldToView, -CameraPos[0], -CameraPos[1], -CameraPos[2]);

    // Over the whole screen: the model is not clipped to the window.
    Renderer->SetMatrix(R::Projection, MatrixT::GetProjPerspectiveMatrix(67.5f, 1.3333334f, 10.0f, 10000.0f));

    // The model is drawn in the ambient pass alone under full white light, so no light source has
    // to be set up.
    Renderer->SetCurrentRenderPass(R::Ambient);
    Renderer->SetAmbientLightColor(1.0f, 1.0f, 1.0f);
    Renderer->SetEyePosition(CameraPos[0], CameraPos[1], CameraPos[2]);

    Model.Draw(ModelSequNr, ModelFrameNr, 0.0f, nullptr);

    Renderer->PopMatrix(R::Projection);
    Renderer->PopMatrix(R::ModelToWorld);
    Renderer->PopMatrix(R::WorldToView);
}

ModelWindowT* ModelWindowT::CheckModelWindow(lua_State* L)
{
    return static_cast<ModelWindowT*>(WindowLua::CheckArg(L, 1, TypeInfo));
}

int ModelWindowT::SetModel(lua_State* L)
{
    ModelWindowT* const Window = CheckModelWindow(L);
    // A wrong argument raises its Lua error before the assignment, so the old model stays. The
    // sequence and frame numbers are kept when the model changes.
    Window->Model = ModelProxyT(std::string(luaL_checkstring(L, 2)));
    return 0;
}

int ModelWindowT::GetModelNrOfSqs(lua_State* L)
{
    lua_pushinteger(L, CheckModelWindow(L)->Model.GetNrOfSequences());
    return 1;
}

int ModelWindowT::SetModelSequNr(lua_State* L)
{
    ModelWindowT* const Window = CheckModelWindow(L);
    // Unlike the vector setters, this one raises a Lua error when the number is missing.
    Window->ModelSequNr = int(luaL_checkinteger(L, 2));
    return 0;
}

// The numbers start at argument 2, because argument 1 is the window.
int ModelWindowT::SetModelPos(lua_State* L)    { ToVector3(L, 2, CheckModelWindow(L)->ModelPos);    return 0; }
int ModelWindowT::SetModelAngles(lua_State* L) { ToVector3(L, 2, CheckModelWindow(L)->ModelAngles); return 0; }
int ModelWindowT::SetCameraPos(lua_State* L)   { ToVector3(L, 2, CheckModelWindow(L)->CameraPos);   return 0; }

int ModelWindowT::SetModelScale(lua_State* L)
{
    ModelWindowT* const Window = CheckModelWindow(L);
    // A missing argument or a non-number gives the scale 0, without an error.
    Window->ModelScale = float(lua_tonumber(L, 2));
    return 0;
}
