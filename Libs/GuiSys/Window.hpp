#ifndef ZN_GUISYS_WINDOW_HPP
#define ZN_GUISYS_WINDOW_HPP

#include "Core/Templates/Array.hpp"
#include "Core/TypeSys/TypeInfo.hpp"
#include "Core/TypeSys/TypeInfoMan.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct KeyboardEventT;
struct MouseEventT;
struct lua_State;
namespace MatSys { class RenderMaterialT; }

namespace zn::GuiSys
{
    class GlyphFontT;
    class WindowHostI;

    // The registry of the window classes that GUI scripts can create ("WindowT" is the root).
    TypeSys::TypeInfoManT& GetWindowTIM();

    // Something that extensions attach to a window; the window deletes it.
    class ExtDataT
    {
    public:
        virtual ~ExtDataT() = default;
    };

    // A window field that scripts get and set by name: its type and where it lives.
    struct MemberVarT
    {
        enum TypeT { TYPE_FLOAT = 0, TYPE_FLOAT2 = 1, TYPE_FLOAT4 = 2, TYPE_INT = 3, TYPE_BOOL = 4, TYPE_STRING = 5 };

        MemberVarT() = default;
        MemberVarT(float& f)        : Type(TYPE_FLOAT), Member(&f) {}
        MemberVarT(TypeT t, float* f) : Type(t), Member(f) {}   // TYPE_FLOAT2 or TYPE_FLOAT4
        MemberVarT(int& i)          : Type(TYPE_INT), Member(&i) {}
        MemberVarT(bool& b)         : Type(TYPE_BOOL), Member(&b) {}
        MemberVarT(std::string& s)  : Type(TYPE_STRING), Member(&s) {}

        TypeT Type   = TYPE_FLOAT;
        void* Member = nullptr;   // into the window that holds the map
    };

    // A float field of a window moving from StartValue to EndValue over TotalTime seconds.
    struct InterpolationT
    {
        float* Value      = nullptr;
        float  StartValue = 0.0f;
        float  EndValue   = 0.0f;
        float  CurrTime   = 0.0f;
        float  TotalTime  = 0.0f;
    };

    // A rectangle of a GUI's 640 x 480 virtual screen with a background, a border and a text,
    // with child windows drawn on top; the base of every window class that scripts create. Each
    // window is also a table in its GUI's Lua state, which owns it: Lua deletes the window when
    // it collects the table's userdata, and a window never deletes its children (their tables
    // own them). Engine code keeps a window alive with a WindowPtrT.
    class WindowT
    {
    public:
        // What a window class's factory is given: the GUI that the new window belongs to.
        class CreateParamsT : public TypeSys::CreateParamsT
        {
        public:
            explicit CreateParamsT(WindowHostI& Gui_) : Gui(Gui_) {}
            WindowHostI& Gui;
        };

        explicit WindowT(const CreateParamsT& Params);

        // A copy in the same GUI, without parent, interpolations, references or Lua table; with
        // Recursive, the children are copied too and become the copy's children.
        WindowT(const WindowT& Window, bool Recursive);

        WindowT(const WindowT&) = delete;
        WindowT& operator=(const WindowT&) = delete;

        // The virtual operations, in the slot order that modules are built against.
        virtual WindowT* Clone(bool Recursive) const;
        virtual ~WindowT();
        virtual void Render() const;

        // The position is relative to the window's absolute top left corner. True when handled.
        virtual bool OnInputEvent(const MouseEventT& ME, float PosX, float PosY);
        virtual bool OnInputEvent(const KeyboardEventT& KE);

        // Advances Time and the pending interpolations by t seconds.
        virtual bool OnClockTickEvent(float t);

        virtual const TypeSys::TypeInfoT* GetType() const;

        // Reserved operations without effect that keep the slots after them where they are.
        virtual void ReservedOp1(void*) {}
        virtual bool ReservedOp2(void*) { return false; }
        virtual bool ReservedOp3(void*, void*) { return false; }
        virtual bool ReservedOp4(void*) { return false; }

        // Called by Render after the children were drawn; draws nothing here.
        virtual void RenderAfterChildren() const {}

        // The sum of the positions of this window and all its parents.
        void GetAbsolutePos(float& x, float& y) const;

        // The topmost window at the point (borders included), NULL when there is none; with
        // OnlyVisible, hidden windows and everything below them are not looked at.
        WindowT* Find(float x, float y, bool OnlyVisible);

        // Depth first, this window first; exact comparison. NULL when no window has the name.
        WindowT* Find(const std::string& WantedName);

        // Appends the direct children in order, then with Recurse the children of each child.
        void GetChildren(ArrayT<WindowT*>& Result, bool Recurse) const;

        // Calls the script callback MethodName of this window (see WindowHostI::CallLuaMethod).
        bool CallLuaMethod(const char* MethodName, const char* Signature = "", ...);

        // The window's type record and factory, and the Lua methods of WindowT tables.
        static const TypeSys::TypeInfoT TypeInfo;
        static void* CreateInstance(const TypeSys::CreateParamsT& Params);   // returns a WindowT*

        WindowHostI&                      Gui;
        std::unique_ptr<ExtDataT>         ExtData;
        ArrayT<WindowT*>                  Children;   // in drawing order: later ones on top
        WindowT*                          Parent = nullptr;
        std::string                       Name;
        float                             Time = 0.0f;   // seconds since the window was made
        bool                              ShowWindow = true;
        float                             Rect[4] = {};  // x, y, width, height, relative to the parent
        float                             RotAngle = 0.0f;   // degrees, about the window's centre
        MatSys::RenderMaterialT*          BackRenderMat = nullptr;   // NULL: the GUI manager's default
        std::string                       BackRenderMatName;
        float                             BackColor[4] = { 0.5f, 0.5f, 0.5f, 0.5f };
        float                             BorderWidth = 0.0f;
        float                             BorderColor[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        GlyphFontT*                       Font = nullptr;   // owned by the GUI manager
        std::string                       Text;
        float                             TextScale = 1.0f;
        float                             TextColor[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
        int                               TextAlignHor = 0;   // 0 left, 1 right, 2 centre
        int                               TextAlignVer = 0;   // 0 top, 1 bottom, 2 middle
        std::map<std::string, MemberVarT> MemberVars;
        ArrayT<InterpolationT>            PendingInterp;   // in creation order
        int                               RefCount = 0;    // WindowPtrTs that engine code holds

        enum AlignHorE { LEFT = 0, RIGHT = 1, CENTER = 2 };
        enum AlignVerE { TOP = 0, BOTTOM = 1, MIDDLE = 2 };

        static constexpr const char* DefaultFontName = "Fonts/Arial";

    protected:
        // Adds the script-visible fields of WindowT; subclasses add theirs after it.
        void FillMemberVars();

        // Adds the colour field Name of four floats and its channels Name.r, .g, .b and .a.
        void AddColorMemberVars(const std::string& Name, float Color[4]);

        // Sets BackRenderMatName and registers its material as the new BackRenderMat.
        void SetBackMaterial(const std::string& MaterialName);

        // The number of lines that Text is printed in, and the baseline origin of line LineNr
        // (0 first) of that Width as the alignments and the border place it. Font must be set.
        int  GetNrOfTextLines() const;
        void GetTextLineOrigin(int LineNr, int NrOfLines, float Width, float& x, float& y) const;

        // With a rotation angle, pushes the model-to-world matrix turned about the window's
        // centre; PopRotation restores it. Both do nothing without an angle.
        void PushRotation() const;
        void PopRotation() const;

        // 0xAARRGGBB of an RGBA colour, each channel times 255 within 0..255.
        static uint32_t PackColor(const float Color[4]);

    private:
        friend class WindowLuaMethodsT;
        friend class WindowPtrT;

        // Lua let go of the window while engine code still held it: the last WindowPtrT that
        // lets go deletes it.
        bool IsOrphaned = false;

        void RenderText() const;
        void FreeBackRenderMat();
    };
}

#endif
