#ifndef ZN_GUISYS_GUIIMPL_HPP
#define ZN_GUISYS_GUIIMPL_HPP

#include "GuiSys/Gui.hpp"
#include "Console/LuaMemoryBudget.hpp"
#include "GuiSys/WindowHost.hpp"

#include "Core/Templates/Array.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace zn::TypeSys { class TypeInfoT; }

namespace zn::GuiSys
{
    // The window classes of this library. A class registers itself when its object file is
    // linked into the program; naming the records here links every one of them wherever GUIs
    // are built. Ended by NULL.
    extern const TypeSys::TypeInfoT* const BuiltInWindowClasses[];

    // A GUI built by a Lua script in a Lua state of its own: the script creates the windows and
    // the engine calls the script's callbacks on them. The GUI owns its state, and the state owns
    // the windows. Script errors and endless loops never leave the GUI: they are reported on the
    // console and the call that met them returns false.
    class GuiImplT : public GuiI, public WindowHostI
    {
    public:
        // Thrown by the constructor when the script set no root window.
        class InitErrorT : public std::runtime_error
        {
        public:
            InitErrorT() : std::runtime_error("The GUI script set no root window.") {}
        };

        // Runs the script file ScriptName (from the local file system), or the code itself when
        // IsInlineCode, then calls "OnInit" on every window. Throws InitErrorT.
        explicit GuiImplT(const std::string& ScriptNameOrCode, bool IsInlineCode = false);
        ~GuiImplT() override;

        GuiImplT(const GuiImplT&) = delete;
        GuiImplT& operator=(const GuiImplT&) = delete;

        // The GUI manager's loader: a new GUI from the script file, NULL on InitErrorT.
        static GuiI* LoadFromFile(const std::string& ScriptName);

        const std::string& GetScriptName() const override { return ScriptName; }
        WindowPtrT GetRootWindow() override  { return RootWindow; }
        WindowPtrT GetFocusWindow() override { return FocusWindow; }

        void Activate(bool doActivate) override;
        bool GetIsActive() const override           { return IsActive; }
        void SetInteractive(bool Interactive) override { IsInteractive = Interactive; }
        bool GetIsInteractive() const override      { return IsInteractive; }
        bool GetIsFullCover() const override        { return IsFullCover; }

        void SetMousePos(float x, float y) override;
        void SetShowMouse(bool ShowMouse) override  { MouseIsShown = ShowMouse; }
        bool IsMouseShown() const override          { return MouseIsShown; }

        void Render() override;
        bool ProcessDeviceEvent(const MouseEventT& ME) override;
        bool ProcessDeviceEvent(const KeyboardEventT& KE) override;
        void DistributeClockTickEvents(float t) override;

        bool CallLuaFunc(const char* FuncName, const char* Signature = "", ...) override;
        bool CallLuaMethod(WindowPtrT Window, const char* MethodName, const char* Signature = "", ...) override;
        bool CallLuaMethod(WindowT& Window, const char* MethodName, const char* Signature, va_list Args) override;

        void SetEntityInfo(const char* EntityName_, void* Entity) override;
        void RegisterScriptLib(const char* LibName, const luaL_Reg Functions[]) override;

        lua_State* GetLuaState() const override { return LuaState; }

        // The mouse position in the 640 x 480 virtual screen.
        float GetMousePosX() const { return MousePosX; }
        float GetMousePosY() const { return MousePosY; }

        // A script function that runs at most this many instructions in one go fails.
        static constexpr int MaxInstructionsPerResume = 10000;

        // What the resumes of all waiting threads of the GUI may run in one frame together: a
        // hundred full resumes, some milliseconds of script. Threads whose turn comes after it
        // is used up wait for the next frame.
        static constexpr long MaxInstructionsPerFrame = 1000000;

        // And how many of them may run: the engine's own part of a resume (the thread, its
        // guard) is worth some hundred instructions, which a thread that ends at once never pays.
        static constexpr long MaxResumesPerFrame = 10000;

        // What the GUI's Lua state may allocate in all, far above what a real GUI needs.
        static constexpr size_t MaxLuaBytes = size_t(64) << 20;

    private:
        friend class GuiLuaMethodsT;

        // A coroutine that waits to be resumed at a later clock tick.
        struct PendingCoroutineT
        {
            unsigned long ID;             // unique in the process; the key in the pending table
            lua_State*    State;          // kept alive by the pending table
            int           NumParams;      // arguments on its stack for the next resume
            float         WaitTimeLeft;   // seconds
        };

        void CreateLuaState();
        void CloseLuaState();   // releases the window pointers first
        void RunScript(const std::string& ScriptNameOrCode, bool IsInlineCode);

        // Calls the function on the state's stack (below it NumFixedArgs arguments, above
        // nothing else) in a new thread; see CallLuaFunc. Pops the function and the arguments.
        bool CallLuaFuncCore(const std::string& Description, int NumFixedArgs, const char* Signature, va_list Args);

        // Queues the thread on top of L's stack (L is the GUI's state or one of its threads)
        // as a pending coroutine, and pops it.
        void AddPendingCoroutine(lua_State* L, int NumParams, float WaitTime);
        void RunPendingCoroutines(float t);
        bool ResumePendingCoroutine(unsigned long Index);   // false: it ended and left the list

        // The root window and every window below it, in the order of WindowT::GetChildren;
        // held, so that callbacks that change the tree cannot free a window before its turn.
        std::vector<WindowPtrT> GetAllWindows() const;
        void CallOnAllWindows(const char* MethodName);

        void SetFocus(const WindowPtrT& Window);   // with the focus callbacks

        std::string                ScriptName;   // empty for a GUI made from code
        LuaMemoryBudgetT           LuaMemory{ MaxLuaBytes };   // outlives the state
        lua_State*                 LuaState = nullptr;
        ArrayT<PendingCoroutineT>  PendingCoroutines;   // in creation order
        unsigned long              ResumeFrom = 0;      // the first one that the last frame left over
        WindowPtrT                 RootWindow;
        WindowPtrT                 FocusWindow;
        WindowPtrT                 MouseOverWindow;
        bool                       IsActive      = true;
        bool                       IsInteractive = true;
        bool                       IsFullCover   = false;
        float                      MousePosX     = 320.0f;
        float                      MousePosY     = 240.0f;
        bool                       MouseIsShown  = true;
        std::string                EntityName;
        unsigned                   CallDepth = 0;   // calls into the script that are running
    };
}

#endif
