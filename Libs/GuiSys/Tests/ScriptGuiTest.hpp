#ifndef ZN_GUISYS_TESTS_SCRIPT_GUI_TEST_HPP
#define ZN_GUISYS_TESTS_SCRIPT_GUI_TEST_HPP

#include "GuiSys/GuiImpl.hpp"
#include "GuiSys/Tests/TestGui.hpp"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>

namespace zn::GuiSys::Testing
{
    // A fixture for tests of real GUIs built from script code: the recording renderer, the test
    // font for every font name, and helpers that run code in a GUI's state.
    class ScriptGuiTest : public testing::Test
    {
    protected:
        static std::unique_ptr<GuiImplT> Make(const std::string& Code)
        {
            return std::make_unique<GuiImplT>(Code, true);
        }

        // Runs the code in the GUI's state: "" when it ran, else the Lua error message.
        static std::string Run(GuiImplT& Gui, const std::string& Code)
        {
            lua_State* L = Gui.GetLuaState();
            if (luaL_dostring(L, Code.c_str()) == 0) return "";
            const std::string Message = lua_tostring(L, -1);
            lua_pop(L, 1);
            return Message;
        }

        // The one result of a Lua expression, as Lua's tostring gives it.
        static std::string Eval(GuiImplT& Gui, const std::string& Expression)
        {
            const std::string Error = Run(Gui, "__result = tostring(" + Expression + ")");
            if (!Error.empty()) return "error: " + Error;
            lua_getglobal(Gui.GetLuaState(), "__result");
            const std::string Result = lua_tostring(Gui.GetLuaState(), -1);
            lua_pop(Gui.GetLuaState(), 1);
            return Result;
        }

        // What the script logged into its global table "log", separated by blanks.
        static std::string Log(GuiImplT& Gui) { return Eval(Gui, "table.concat(log, ' ')"); }

        static bool Contains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

        const std::string& Output() const { return Env.GetOutput(); }

        GuiTestEnvT Env;
        TestGuiManT GuiMan{Env.Renderer};
    };
}

#endif
