/*
 * Passes the GUI system's calls on to the client. A clock tick leaves the frame time in
 * LastFrameTime, a later Render hands that time to the client's drawing, and mouse and key events
 * go to the client's handlers, whose answer becomes the window's. Without a client nothing is
 * drawn and input counts as not handled, so the window can exist before SetClient is called.
 */
#include "ClientWindow.hpp"

#include "Client.hpp"

#include "MaterialSystem/Renderer.hpp"

#include <lua.hpp>

using zn::ClientWindowT;
using MatSys::Renderer;
using MatSys::RendererI;

namespace
{
    const luaL_Reg MethodsList[] = { { nullptr, nullptr } };   // "__gc" is WindowT's
}

const zn::TypeSys::TypeInfoT ClientWindowT::TypeInfo(GuiSys::GetWindowTIM(), "ClientWindowT", "WindowT", ClientWindowT::CreateInstance,
                                                     MethodsList);

void* ClientWindowT::CreateInstance(const TypeSys::CreateParamsT& Params)
{
    // The cast to WindowT* has to come before the conversion to void*, which drops the type: a
    // caller that casts back to WindowT* then gets the right address wherever that base lies in
    // the object.
    return static_cast<GuiSys::WindowT*>(new ClientWindowT(static_cast<const CreateParamsT&>(Params)));
}

ClientWindowT::ClientWindowT(const CreateParamsT& Params) : WindowT(Params)
{
    Rect[0] = 0.0f;
    Rect[1] = 0.0f;
    Rect[2] = 640.0f;
    Rect[3] = 480.0f;
}

void ClientWindowT::Render() const
{
    if (!Client || !Renderer) return;

    // The 3D view starts from the renderer's own matrices, not from the GUI manager's 2D ones;
    // pushing them back afterwards keeps the manager's later pops balanced.
    Renderer->PopMatrix(RendererI::Projection);
    Renderer->PopMatrix(RendererI::ModelToWorld);
    Renderer->PopMatrix(RendererI::WorldToView);

    Client->Render(LastFrameTime);

    Renderer->PushMatrix(RendererI::Projection);
    Renderer->PushMatrix(RendererI::ModelToWorld);
    Renderer->PushMatrix(RendererI::WorldToView);
}

bool ClientWindowT::OnInputEvent(const MouseEventT& ME, float, float)
{
    return Client ? Client->HandleMouse(ME) : false;
}

bool ClientWindowT::OnInputEvent(const KeyboardEventT& KE)
{
    return Client ? Client->HandleKey(KE) : false;
}

bool ClientWindowT::OnClockTickEvent(float t)
{
    LastFrameTime = t;
    return WindowT::OnClockTickEvent(t);
}

const zn::TypeSys::TypeInfoT* ClientWindowT::GetType() const
{
    return &TypeInfo;
}
