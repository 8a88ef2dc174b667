/*
 * Runs a GUI script in its own Lua state and turns engine events into script callbacks on the
 * windows the script made. Mouse movement decides which window is under the pointer, a button
 * press can move the focus there, and key events start at the focus window and climb through its
 * parents. Callbacks may change windows, focus and pointer target while an event is being handled,
 * so the code holds window pointers across each call and reads members again where the new state
 * matters. Window pointers must be released before the Lua state is closed.
 */
#include "GuiSys/GuiImpl.hpp"

#include "GuiSys/Choice.hpp"
#include "GuiSys/EditWindow.hpp"
#include "GuiSys/GuiLuaMethods.hpp"
#include "GuiSys/GuiMan.hpp"
#include "GuiSys/ListBox.hpp"
#include "GuiSys/LuaCall.hpp"
#include "GuiSys/ModelWindow.hpp"
#include "GuiSys/Window.hpp"
#include "GuiSys/WindowLua.hpp"

#include "Console/Console.hpp"
#include "Console/ConsoleInterpreterLuaLib.hpp"
#include "Console/InstructionGuard.hpp"
#include "Console/ConsoleLuaLib.hpp"
#include "Console/StandardLuaLibs.hpp"
#include "MaterialSystem/Mesh.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "Window/KeyboardEvent.hpp"
#include "Window/MouseEvent.hpp"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <new>

using namespace zn::GuiSys;

const zn::TypeSys::TypeInfoT* const zn::GuiSys::BuiltInWindowClasses[] = {
    &WindowT::TypeInfo, &ChoiceT::TypeInfo, &ListBoxT::TypeInfo, &EditWindowT::TypeInfo, &ModelWindowT::TypeInfo, nullptr
};

namespace
{
    // The main chunk of a script is not bounded by the Part's per-call limit (building a large
    // GUI takes many instructions), but an endless loop in it must not hang the engine.
    constexpr long MaxInstructionsInMainChunk = 10000000;
}

// A script error alone does not fail the GUI: RunScript only reports it, and the test for a root
// window decides. A script that sets its root window and then fails still yields a GUI.
GuiImplT::GuiImplT(const std::string& ScriptNameOrCode, bool IsInlineCode)
    : ScriptName(IsInlineCode ? "" : ScriptNameOrCode)
{
    CreateLuaState();
    RunScript(ScriptNameOrCode, IsInlineCode);

    if (!RootWindow)
    {
        Console->Warning("No root window set for GUI \"" + ScriptNameOrCode + "\"!\n");
        // Done by hand because the destructor does not run for an object whose constructor throws.
        CloseLuaState();
        throw InitErrorT();
    }

    CallOnAllWindows("OnInit");
}

GuiImplT::~GuiImplT()
{
    CloseLuaState();
}

// Only a missing root window becomes NULL; other exceptions, such as the std::bad_alloc of
// CreateLuaState, reach the caller.
GuiI* GuiImplT::LoadFromFile(const std::string& ScriptName)
{
    try
    {
        return new GuiImplT(ScriptName);
    }
    catch (const InitErrorT&)
    {
        return nullptr;
    }
}

void GuiImplT::CreateLuaState()
{
    LuaState = LuaMemory.NewState();
    if (LuaState == nullptr) throw std::bad_alloc();
    lua_State* const L = LuaState;

    zn::OpenStandardLuaLibs(L);
    zn::InstructionGuardT::RegisterLuaFunctions(L);
    RegisterConsoleLuaLib(L);
    RegisterConsoleInterpreterLuaLib(L);

    GuiLuaMethodsT::CreateMetatable(L);
    WindowLua::CreateClassMetatables(L);
    GuiLuaMethodsT::PushGuiObject(L, this);
    lua_setglobal(L, "gui");

    // The table sits in the registry, where scripts have no direct access to it and its entries
    // keep waiting threads from being collected.
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, LuaCall::PendingCoroutinesName);

    // Makes "wait" and "waitFrame" two names for coroutine.yield. The stack holds the coroutine
    // table, yield and a copy of yield; each lua_setglobal pops one value and the last pop removes
    // the table.
    lua_getglobal(L, "coroutine");
    lua_getfield(L, -1, "yield");
    lua_pushvalue(L, -1);
    lua_setglobal(L, "wait");
    lua_setglobal(L, "waitFrame");
    lua_pop(L, 1);
}

void GuiImplT::CloseLuaState()
{
    // The window pointers keep tables in the state: they go first.
    MouseOverWindow = WindowPtrT();
    FocusWindow     = WindowPtrT();
    RootWindow      = WindowPtrT();

    if (LuaState) lua_close(LuaState);
    LuaState = nullptr;
    // The entries point to threads that went away with the state, so none may stay in the list.
    PendingCoroutines.Clear();
}

void GuiImplT::RunScript(const std::string& ScriptNameOrCode, bool IsInlineCode)
{
    lua_State* const L = LuaState;

    // Loading only compiles the code. A failed load and a failed lua_pcall both leave one message
    // on the stack, so the block at the end can report either.
    int Result = IsInlineCode ? luaL_loadbuffer(L, ScriptNameOrCode.data(), ScriptNameOrCode.size(), ScriptNameOrCode.c_str())
                              : luaL_loadfile(L, ScriptNameOrCode.c_str());

    if (Result == 0)
    {
        // The guard lives only in this block, so the large limit covers the main chunk and not the
        // callbacks that run later.
        const zn::InstructionGuardT Guard(L, MaxInstructionsInMainChunk);
        Result = lua_pcall(L, 0, 0, 0);
    }

    if (Result != 0)
    {
        Console->Warning("Lua script \"" + ScriptNameOrCode + "\" could not be loaded\n");
        Console->Print(std::string("(").append(LuaCall::ErrorText(L, -1)).append(").\n"));
        lua_pop(L, 1);
    }
}

std::vector<WindowPtrT> GuiImplT::GetAllWindows() const
{
    std::vector<WindowPtrT> All;
    if (!RootWindow) return All;

    ArrayT<WindowT*> Below;
    RootWindow->GetChildren(Below, true);

    All.reserve(Below.Size() + 1);
    All.push_back(RootWindow);
    // The raw pointers become holding ones here, before the caller runs any callback that could
    // remove a window.
    for (unsigned long i = 0; i < Below.Size(); i++) All.push_back(WindowPtrT(Below[i]));
    return All;
}

void GuiImplT::CallOnAllWindows(const char* MethodName)
{
    // Works on a snapshot: a window that a callback adds is not called in this round, and one that
    // it removes still is.
    for (const WindowPtrT& Window : GetAllWindows()) Window->CallLuaMethod(MethodName);
}

void GuiImplT::Activate(bool doActivate)
{
    // Set before the callbacks, so that a script asking for the state within them gets the new
    // one.
    IsActive = doActivate;
    CallOnAllWindows(doActivate ? "OnActivate" : "OnDeactivate");
}

void GuiImplT::SetEntityInfo(const char* EntityName_, void*)
{
    EntityName = EntityName_ ? EntityName_ : "";
}

void GuiImplT::RegisterScriptLib(const char* LibName, const luaL_Reg Functions[])
{
    luaL_register(LuaState, LibName, Functions);
    // luaL_register leaves the library table on the stack; without the pop the stack would grow
    // with every call.
    lua_pop(LuaState, 1);
}

void GuiImplT::SetMousePos(float x, float y)
{
    // Has to come before the clamping, because std::clamp hands a NaN back unchanged. Finite
    // values are limited: x = 700 becomes 640 and y = -5 becomes 0.
    if (!std::isfinite(x) || !std::isfinite(y)) return;   // the position stays where it was

    MousePosX = std::clamp(x, 0.0f, 640.0f);
    MousePosY = std::clamp(y, 0.0f, 480.0f);

    const WindowPtrT Over(RootWindow ? RootWindow->Find(MousePosX, MousePosY, true) : nullptr);
    // Moving within the same window calls nothing. Moving off all windows calls only
    // "OnMouseLeave", as Over is then empty.
    if (Over == MouseOverWindow) return;

    // The copy keeps the old window alive during its callback, even if the script removes it.
    // "OnMouseLeave" runs while MouseOverWindow still names the old window, "OnMouseEnter" when it
    // names the new one.
    const WindowPtrT Old = MouseOverWindow;
    if (Old) Old->CallLuaMethod("OnMouseLeave");
    MouseOverWindow = Over;
    if (Over) Over->CallLuaMethod("OnMouseEnter");
}

// Follows the same order as the change of the window under the mouse. An empty Window takes the
// focus away from the old one without giving it to another.
void GuiImplT::SetFocus(const WindowPtrT& Window)
{
    if (Window == FocusWindow) return;

    const WindowPtrT Old = FocusWindow;
    if (Old) Old->CallLuaMethod("OnFocusLose");
    FocusWindow = Window;
    if (Window) Window->CallLuaMethod("OnFocusGain");
}

bool GuiImplT::ProcessDeviceEvent(const MouseEventT& ME)
{
    switch (ME.Type)
    {
        case MouseEventT::BUTTON0:
        case MouseEventT::BUTTON1:
        case MouseEventT::BUTTON2:
        case MouseEventT::BUTTON3:
        {
            const bool       Pressed = ME.Amount > 0;
            const WindowPtrT Over    = MouseOverWindow;
            bool             Handled = false;

            if (Over) Over->CallLuaMethod(Pressed ? "OnMouseButtonDown" : "OnMouseButtonUp", "i>b", ME.Type, &Handled);
            if (Handled) return true;
            // Reads MouseOverWindow again instead of using Over, since the callback may have
            // changed it. A press outside all windows clears the focus.
            if (ME.Type == MouseEventT::BUTTON0 && Pressed) SetFocus(MouseOverWindow);
            break;
        }

        // Amount is a relative movement: from x = 630 an Amount of 20 gives 650, which is limited
        // to 640. The event then goes on to the window under the new position.
        case MouseEventT::AXIS_X: SetMousePos(MousePosX + float(ME.Amount), MousePosY); break;
        case MouseEventT::AXIS_Y: SetMousePos(MousePosX, MousePosY + float(ME.Amount)); break;
        default: break;
    }

    const WindowPtrT Over = MouseOverWindow;
    if (!Over) return false;

    float AbsX, AbsY;
    Over->GetAbsolutePos(AbsX, AbsY);
    // The window gets the position relative to its own corner: a mouse at (100, 50) over a window
    // at (80, 40) gives (20, 10).
    return Over->OnInputEvent(ME, MousePosX - AbsX, MousePosY - AbsY);
}

bool GuiImplT::ProcessDeviceEvent(const KeyboardEventT& KE)
{
    static const char* const Callbacks[] = { "OnKeyPress", "OnChar", "OnKeyRelease" };
    // An event type outside the table has no script callback, but the windows still get it through
    // OnInputEvent.
    const char* const Callback = KE.Type >= 0 && KE.Type < 3 ? Callbacks[KE.Type] : nullptr;

    // At each window the script callback comes first, then the window's own handling, and the
    // first to handle the key ends the climb. The parent is read after both, so a change of parent
    // made by the script is followed.
    for (WindowPtrT Window = FocusWindow; Window; Window = WindowPtrT(Window->Parent))
    {
        bool Handled = false;

        if (Callback) Window->CallLuaMethod(Callback, "i>b", KE.Key, &Handled);
        if (Handled) return true;
        if (Window->OnInputEvent(KE)) return true;
    }

    return false;
}

void GuiImplT::DistributeClockTickEvents(float t)
{
    // Checked once before the loop, so a callback that deactivates the GUI does not cut the round
    // short. An inactive GUI skips its windows, but its waiting coroutines still get their time.
    if (IsActive)
        for (const WindowPtrT& Window : GetAllWindows())
        {
            Window->OnClockTickEvent(t);
            Window->CallLuaMethod("OnFrame");
        }

    RunPendingCoroutines(t);
}

void GuiImplT::Render()
{
    // The windows are drawn first so that the mouse cross lies on top of them.
    if (RootWindow) RootWindow->Render();

    MatSys::RendererI* const Renderer = MatSys::Renderer;
    if (!MouseIsShown || Renderer == nullptr) return;

    MatSys::MeshT Cross(MatSys::MeshT::Lines);
    const float   Ends[4][2] = {
        { MousePosX - 10.0f, MousePosY }, { MousePosX + 10.0f, MousePosY },
        { MousePosX, MousePosY - 10.0f }, { MousePosX, MousePosY + 10.0f },
    };

    // Each pair of points is one line. With the mouse at (320, 240) they run from x 310 to 330 and
    // from y 230 to 250.
    for (const auto& End : Ends)
    {
        MatSys::MeshT::VertexT V;

        V.Origin[0] = End[0];
        V.Origin[1] = End[1];
        V.Color[0]  = 0.8f;
        V.Color[1]  = 0.0f;
        V.Color[2]  = 0.0f;
        V.Color[3]  = 1.0f;
        Cross.Vertices.PushBack(V);
    }

    Renderer->SetCurrentMaterial(GuiManager ? GuiManager->GetDefaultMaterial() : nullptr);
    Renderer->RenderMesh(Cross);
}
