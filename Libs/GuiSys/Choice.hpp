#ifndef ZN_GUISYS_CHOICE_HPP
#define ZN_GUISYS_CHOICE_HPP

#include "GuiSys/Window.hpp"

namespace zn::GuiSys
{
    // A choice field: shows one of its strings as the window's text and cycles through them
    // with the cursor keys and left clicks, telling the script through "OnSelectionChanged".
    // It owns its strings; like every window, it is owned by its Lua table.
    class ChoiceT : public WindowT
    {
    public:
        explicit ChoiceT(const CreateParamsT& Params);
        ChoiceT(const ChoiceT& Choice, bool Recursive);

        ChoiceT* Clone(bool Recursive) const override;
        bool OnInputEvent(const MouseEventT& ME, float PosX, float PosY) override;
        bool OnInputEvent(const KeyboardEventT& KE) override;
        const TypeSys::TypeInfoT* GetType() const override;

        // The selected choice, or -1 when SelectedChoice is no valid index.
        int GetSelection() const;

        // Selects the choice and shows it; an invalid index selects none and empties the text.
        void SetSelection(int Index);

        static const TypeSys::TypeInfoT TypeInfo;
        static void* CreateInstance(const TypeSys::CreateParamsT& Params);   // returns a WindowT*

        ArrayT<std::string> Choices;
        int                 SelectedChoice = -1;   // -1 for none

    private:
        void FillChoiceMemberVars();

        // Selects the choice when it is not selected yet, and calls "OnSelectionChanged".
        void ChangeSelection(int Index);

        static ChoiceT* CheckChoice(lua_State* L);
        static int Clear(lua_State* L);
        static int Append(lua_State* L);
        static int Insert(lua_State* L);
        static int GetNumChoices(lua_State* L);
        static int GetChoice(lua_State* L);
        static int SetChoice(lua_State* L);
        static int LuaGetSelection(lua_State* L);
        static int LuaSetSelection(lua_State* L);

        static const luaL_Reg MethodsList[];
    };
}

#endif
