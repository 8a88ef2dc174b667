#ifndef ZN_GUISYS_EDITWINDOW_HPP
#define ZN_GUISYS_EDITWINDOW_HPP

#include "GuiSys/Window.hpp"

namespace zn::GuiSys
{
    // A window whose text the user edits: a blinking text cursor that the cursor keys move,
    // typed characters go in before it, Backspace and Delete take them out. The cursor is drawn
    // only while the window has its GUI's focus. Like every window, it is owned by its Lua table.
    class EditWindowT : public WindowT
    {
    public:
        explicit EditWindowT(const CreateParamsT& Params);
        EditWindowT(const EditWindowT& Window, bool Recursive);

        EditWindowT* Clone(bool Recursive) const override;
        void Render() const override;
        bool OnInputEvent(const KeyboardEventT& KE) override;
        bool OnClockTickEvent(float t) override;
        const TypeSys::TypeInfoT* GetType() const override;

        // TextCursorPos within 0 to the length of the text: scripts may set any number.
        unsigned long GetCursorPos() const;

        static const TypeSys::TypeInfoT TypeInfo;
        static void* CreateInstance(const TypeSys::CreateParamsT& Params);   // returns a WindowT*

        int   TextCursorPos;                  // the cursor stands before this character
        int   TextCursorType = 0;             // 0 draws "|", 1 draws "_"
        float TextCursorRate = 1.0f;          // blink period in seconds
        float TextCursorTime = 0.0f;          // within the current period
        float TextCursorColor[4] = { 1.0f, 1.0f, 0.0f, 1.0f };

    private:
        void FillEditMemberVars();
        // A typed character code that the text may take: one the font has a glyph for, or
        // without a font a printable one of 32 to 255.
        bool CanInsert(int CharCode) const;
        void RenderCursor() const;

        static EditWindowT* CheckEdit(lua_State* L);
        static int Set(lua_State* L);
        static int GetTextCursorPos(lua_State* L);
        static int SetTextCursorPos(lua_State* L);
        static int SetTextCursorType(lua_State* L);
        static int SetTextCursorRate(lua_State* L);
        static int SetTextCursorColor(lua_State* L);

        static const luaL_Reg MethodsList[];
    };
}

#endif
