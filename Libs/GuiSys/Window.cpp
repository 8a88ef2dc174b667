/*
 * Implements the window tree behind the GUI: creating, copying and destroying windows, exposing
 * their fields to scripts, advancing their animations and searching by point or name. Parent and
 * Children link the tree in both directions without owning anything, so the destructor has to cut
 * both kinds of link. MemberVars and PendingInterp hold raw pointers to fields, which is why a
 * copy builds its own map and starts without interpolations. Fonts come from the global GUI
 * manager and are not freed here, while a window registers and frees its own background render
 * material.
 */
#include "GuiSys/Window.hpp"

#include "GuiSys/GlyphFont.hpp"
#include "GuiSys/GuiMan.hpp"
#include "GuiSys/WindowHost.hpp"
#include "GuiSys/WindowLuaMethods.hpp"

#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"

using namespace zn::GuiSys;

zn::TypeSys::TypeInfoManT& zn::GuiSys::GetWindowTIM()
{
    static TypeSys::TypeInfoManT Manager;   // exists before the first class registers
    return Manager;
}

// Built during static initialization. The call to GetWindowTIM creates the registry first if need
// be, and so the registry is also destroyed after this record.
const zn::TypeSys::TypeInfoT WindowT::TypeInfo(GetWindowTIM(), "WindowT", nullptr, WindowT::CreateInstance,
                                               WindowLuaMethodsT::MethodsList);

void* WindowT::CreateInstance(const TypeSys::CreateParamsT& Params)
{
    // The downcast is unchecked: callers must pass a WindowT::CreateParamsT. The result travels as
    // void*, so it has to be a WindowT* beforehand and be cast back to exactly that type.
    return static_cast<WindowT*>(new WindowT(static_cast<const CreateParamsT&>(Params)));
}

namespace
{
    GlyphFontT* GetFont(const std::string& FontName)
    {
        return GuiManager ? GuiManager->GetFontByName(FontName) : nullptr;
    }
}

WindowT::WindowT(const CreateParamsT& Params)
    : Gui(Params.Gui),
      Font(GetFont(DefaultFontName))
{
    FillMemberVars();
}

// ExtData, Parent, PendingInterp, RefCount and IsOrphaned are left at their defaults. The font is
// requested again by name instead of sharing the pointer.
WindowT::WindowT(const WindowT& Window, bool Recursive)
    : Gui(Window.Gui),
      Name(Window.Name),
      Time(Window.Time),
      ShowWindow(Window.ShowWindow),
      RotAngle(Window.RotAngle),
      BorderWidth(Window.BorderWidth),
      Font(Window.Font ? GetFont(Window.Font->GetName()) : nullptr),
      Text(Window.Text),
      TextScale(Window.TextScale),
      TextAlignHor(Window.TextAlignHor),
      TextAlignVer(Window.TextAlignVer)
{
    for (int i = 0; i < 4; i++)
    {
        Rect[i]        = Window.Rect[i];
        BackColor[i]   = Window.BackColor[i];
        BorderColor[i] = Window.BorderColor[i];
        TextColor[i]   = Window.TextColor[i];
    }

    SetBackMaterial(Window.BackRenderMatName);   // a render material of its own
    // Built anew rather than copied, because the source's entries point at the source's fields.
    FillMemberVars();

    if (Recursive)
        for (unsigned long i = 0; i < Window.Children.Size(); i++)
        {
            // Clone is virtual, so a child of a subclass that overrides it is copied as that
            // subclass. The copy comes back without a parent and is linked here.
            WindowT* const Copy = Window.Children[i]->Clone(true);
            Copy->Parent = this;
            Children.PushBack(Copy);
        }
}

WindowT::~WindowT()
{
    // Lua collects the windows of a closing state in any order, and scripts can free a window
    // that is still in a tree: whichever of two linked windows goes first unlinks the other.
    if (Parent)
        for (unsigned long i = 0; i < Parent->Children.Size(); i++)
            if (Parent->Children[i] == this) { Parent->Children.RemoveAtAndKeepOrder(i); break; }

    // The children live on as roots; a Parent pointer left behind would dangle in GetAbsolutePos.
    // A child whose Parent is already another window keeps it.
    for (unsigned long i = 0; i < Children.Size(); i++)
        if (Children[i]->Parent == this) Children[i]->Parent = nullptr;

    FreeBackRenderMat();
}

WindowT* WindowT::Clone(bool Recursive) const
{
    return new WindowT(*this, Recursive);
}

const zn::TypeSys::TypeInfoT* WindowT::GetType() const
{
    return &TypeInfo;
}

void WindowT::FillMemberVars()
{
    using M = MemberVarT;

    MemberVars["time"]        = M(Time);
    MemberVars["show"]        = M(ShowWindow);
    MemberVars["rect"]        = M(M::TYPE_FLOAT4, Rect);
    MemberVars["pos"]         = M(M::TYPE_FLOAT2, &Rect[0]);
    MemberVars["size"]        = M(M::TYPE_FLOAT2, &Rect[2]);
    MemberVars["pos.x"]       = M(Rect[0]);
    MemberVars["pos.y"]       = M(Rect[1]);
    MemberVars["size.x"]      = M(Rect[2]);
    MemberVars["size.y"]      = M(Rect[3]);
    MemberVars["rotAngle"]    = M(RotAngle);
    MemberVars["borderWidth"] = M(BorderWidth);
    MemberVars["text"]        = M(Text);
    MemberVars["textScale"]   = M(TextScale);
    MemberVars["textAlignHor"] = M(TextAlignHor);
    MemberVars["textAlignVer"] = M(TextAlignVer);

    AddColorMemberVars("backColor", BackColor);
    AddColorMemberVars("borderColor", BorderColor);
    AddColorMemberVars("textColor", TextColor);
}

void WindowT::AddColorMemberVars(const std::string& Name, float Color[4])
{
    MemberVars[Name]        = MemberVarT(MemberVarT::TYPE_FLOAT4, Color);
    MemberVars[Name + ".r"] = MemberVarT(Color[0]);
    MemberVars[Name + ".g"] = MemberVarT(Color[1]);
    MemberVars[Name + ".b"] = MemberVarT(Color[2]);
    MemberVars[Name + ".a"] = MemberVarT(Color[3]);
}

void WindowT::FreeBackRenderMat()
{
    // Without a renderer the pointer is just dropped. Clearing it below makes a second call
    // harmless.
    if (BackRenderMat && MatSys::Renderer) MatSys::Renderer->FreeMaterial(BackRenderMat);
    BackRenderMat = nullptr;
}

void WindowT::SetBackMaterial(const std::string& MaterialName)
{
    // Setting the same name again keeps the registered material instead of freeing and registering
    // it anew.
    if (MaterialName == BackRenderMatName) return;

    BackRenderMatName = MaterialName;
    FreeBackRenderMat();

    // Otherwise BackRenderMat stays null, while the name is kept all the same.
    if (!MaterialName.empty() && MatSys::Renderer && MaterialManager)
        BackRenderMat = MatSys::Renderer->RegisterMaterial(MaterialManager->GetMaterial(MaterialName));
}

bool WindowT::OnInputEvent(const MouseEventT&, float, float)
{
    return false;
}

bool WindowT::OnInputEvent(const KeyboardEventT&)
{
    return false;
}

bool WindowT::OnClockTickEvent(float t)
{
    Time += t;

    // Only the oldest interpolation of each field runs; when it ends, the next one of the same
    // field moves up and starts in the same tick.
    unsigned long i = 0;
    while (i < PendingInterp.Size())
    {
        InterpolationT& IP = PendingInterp[i];

        bool IsQueued = false;
        // Fields are told apart by address: an entry waits as long as an earlier one points at the
        // same float.
        for (unsigned long j = 0; j < i && !IsQueued; j++) IsQueued = PendingInterp[j].Value == IP.Value;
        if (IsQueued) { i++; continue; }

        IP.CurrTime += t;
        // An entry with a TotalTime of 0 ends here on its first tick with t >= 0, so the division
        // below is not reached with 0.
        if (IP.CurrTime >= IP.TotalTime)
        {
            *IP.Value = IP.EndValue;
            // IP refers into the array and must not be used after this. The next entry moves to
            // index i, so i stays. Time beyond the end is not carried over: with t = 0.5, an entry
            // at 0.8 of 1 ends, and its successor starts with the full 0.5.
            PendingInterp.RemoveAtAndKeepOrder(i);
            continue;
        }

        *IP.Value = IP.StartValue + (IP.EndValue - IP.StartValue) * IP.CurrTime / IP.TotalTime;
        i++;
    }

    return true;
}

void WindowT::GetAbsolutePos(float& x, float& y) const
{
    x = 0.0f;
    y = 0.0f;

    for (const WindowT* W = this; W; W = W->Parent)
    {
        x += W->Rect[0];
        y += W->Rect[1];
    }
}

WindowT* WindowT::Find(float x, float y, bool OnlyVisible)
{
    if (OnlyVisible && !ShowWindow) return nullptr;

    // Runs backwards because later children are drawn on top; testing before the decrement keeps
    // the unsigned index valid for an empty list. Children come before the window's own rectangle,
    // so one that sticks out of its parent is still found.
    for (unsigned long i = Children.Size(); i-- > 0;)
        if (WindowT* const Found = Children[i]->Find(x, y, OnlyVisible)) return Found;

    float AbsX, AbsY;
    GetAbsolutePos(AbsX, AbsY);

    // Compares with the unrotated rectangle; RotAngle plays no part.
    if (x < AbsX || x > AbsX + Rect[2]) return nullptr;
    if (y < AbsY || y > AbsY + Rect[3]) return nullptr;
    return this;
}

WindowT* WindowT::Find(const std::string& WantedName)
{
    if (Name == WantedName) return this;

    for (unsigned long i = 0; i < Children.Size(); i++)
        if (WindowT* const Found = Children[i]->Find(WantedName)) return Found;

    return nullptr;
}

void WindowT::GetChildren(ArrayT<WindowT*>& Result, bool Recurse) const
{
    // Result is not cleared first. Adding all direct children before descending gives a, b, g when
    // g is a child of a.
    for (unsigned long i = 0; i < Children.Size(); i++) Result.PushBack(Children[i]);

    if (Recurse)
        for (unsigned long i = 0; i < Children.Size(); i++) Children[i]->GetChildren(Result, true);
}

bool WindowT::CallLuaMethod(const char* MethodName, const char* Signature, ...)
{
    va_list Args;
    va_start(Args, Signature);
    // Kept in a variable because va_end has to run before the function returns.
    const bool Result = Gui.CallLuaMethod(*this, MethodName, Signature, Args);
    va_end(Args);
    return Result;
}
