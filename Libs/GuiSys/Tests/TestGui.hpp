#ifndef ZN_GUISYS_TESTS_TEST_GUI_HPP
#define ZN_GUISYS_TESTS_TEST_GUI_HPP

#include "GuiSys/GlyphFont.hpp"
#include "GuiSys/GuiMan.hpp"
#include "GuiSys/Tests/GuiTestEnv.hpp"
#include "GuiSys/Tests/TestFont.hpp"
#include "GuiSys/Window.hpp"
#include "GuiSys/WindowHost.hpp"
#include "GuiSys/WindowLua.hpp"

#include <lua.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zn::GuiSys::Testing
{
    // Stands in for the GUI manager: every font name gives the one test font (the names asked for
    // are kept), and the default material is a handle of the recording renderer.
    class TestGuiManT : public GuiManI
    {
    public:
        explicit TestGuiManT(MatSys::RecordingRendererT& Renderer_)
            : Renderer(Renderer_), DefaultRM(Renderer.RegisterMaterial(nullptr)), OldGuiMan(GuiManager)
        {
            GuiManager = this;
        }

        ~TestGuiManT() override
        {
            GuiManager = OldGuiMan;
            Font.reset();
            Renderer.FreeMaterial(DefaultRM);
        }

        void  AddGui(GuiI*) override {}
        GuiI* LoadGui(const std::string&) override { return nullptr; }
        void  DeleteGui(GuiI*) override {}
        GuiI* FindGui(const std::string&, bool) override { return nullptr; }
        void  RaiseGui(GuiI*) override {}
        GuiI* GetInputGui() const override { return nullptr; }
        void  ReloadGuiScripts() override {}
        void  RenderGuis() override {}
        void  HandleMouseEvent(const MouseEventT&) override {}
        void  HandleKeyboardEvent(const KeyboardEventT&) override {}
        void  AdvanceGuiTime(float) override {}

        GlyphFontT* GetFontByName(const std::string& FontName) override
        {
            FontNames.push_back(FontName);
            if (!Font) Font = std::make_unique<GlyphFontT>(Files.Name());
            return Font.get();
        }

        MatSys::RenderMaterialT* GetDefaultMaterial() override { return DefaultRM; }

        std::vector<std::string> FontNames;   // of every GetFontByName call

    private:
        MatSys::RecordingRendererT&                        Renderer;
        MatSys::RenderMaterialT* const                     DefaultRM;
        GuiManI* const                                     OldGuiMan;
        TestFontT                                          Files;
        std::unique_ptr<GlyphFontT>                        Font;
    };

    // A GUI for window tests: a Lua state with the window class metatables, in which New makes
    // windows as scripts do; the script callbacks it is asked to call are recorded and called
    // without arguments. Declare it after the objects that windows use, so that it closes its
    // state (and so deletes its windows) first.
    class TestGuiT : public WindowHostI
    {
    public:
        TestGuiT() : L(luaL_newstate())
        {
            luaL_openlibs(L);
            WindowLua::CreateClassMetatables(L);
        }

        ~TestGuiT() { lua_close(L); }

        TestGuiT(const TestGuiT&) = delete;
        TestGuiT& operator=(const TestGuiT&) = delete;

        lua_State* GetLuaState() const override { return L; }

        bool CallLuaMethod(WindowT& Window, const char* MethodName, const char* Signature, va_list) override
        {
            Calls.push_back(Window.Name + ":" + MethodName + "(" + Signature + ")");
            if (!WindowLua::PushTable(L, &Window)) { lua_pop(L, 1); return false; }

            lua_pushstring(L, MethodName);
            lua_rawget(L, -2);
            if (!lua_isfunction(L, -1)) { lua_pop(L, 2); return false; }

            lua_insert(L, -2);   // the function, then the window's table as its argument
            if (lua_pcall(L, 1, 0, 0) == 0) return true;
            lua_pop(L, 1);
            return false;
        }

        WindowPtrT GetFocusWindow() override { return WindowPtrT(Focus); }

        // A new window of the class as the script global GlobalName; the script owns it.
        WindowT* New(const std::string& GlobalName, const char* ClassName = "WindowT")
        {
            const TypeSys::TypeInfoT* TI = GetWindowTIM().FindTypeInfoByName(ClassName);
            WindowT* const Window = static_cast<WindowT*>(TI->CreateInstance(WindowT::CreateParamsT(*this)));

            Window->Name = GlobalName;
            WindowLua::PushNewTable(L, Window);
            lua_setglobal(L, GlobalName.c_str());
            return Window;
        }

        // Runs the code; "" when it ran, else the Lua error message.
        std::string Run(const std::string& Code)
        {
            if (luaL_dostring(L, Code.c_str()) == 0) return "";
            const std::string Message = lua_tostring(L, -1);
            lua_pop(L, 1);
            return Message;
        }

        // The one result of a Lua expression, as Lua's tostring gives it.
        std::string Eval(const std::string& Expression)
        {
            const std::string Error = Run("__result = tostring(" + Expression + ")");
            if (!Error.empty()) return "error: " + Error;
            lua_getglobal(L, "__result");
            const std::string Result = lua_tostring(L, -1);
            lua_pop(L, 1);
            return Result;
        }

        void CollectGarbage() { lua_gc(L, LUA_GCCOLLECT, 0); }

        std::vector<std::string> Calls;
        WindowT*                 Focus = nullptr;   // what GetFocusWindow gives

    private:
        lua_State* const L;
    };
}

#endif
