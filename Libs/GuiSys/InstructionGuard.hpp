#ifndef ZN_GUISYS_INSTRUCTION_GUARD_HPP
#define ZN_GUISYS_INSTRUCTION_GUARD_HPP

struct lua_State;

namespace zn::GuiSys
{
    // Bounds one call of the engine into a script: Root (the thread that the engine resumes, or
    // L itself when it runs a main chunk) fails with the instruction-count error once it has run
    // MaxInstructions instructions, and so does every coroutine that inherits the hook.
    //
    // The script cannot catch that error for good: from then on until the guard ends, every thread
    // that reaches the hook raises it again at each instruction, and so does Root. A pcall inside
    // the script returns, and the next instruction of its caller raises the error once more, until
    // it reaches the engine's resume or pcall.
    //
    // Guards nest (a script that makes the engine call into the same state): the inner one ends
    // only the inner call and hands the outer call's state back when it ends.
    class InstructionGuardT
    {
    public:
        // L is a thread of Root's state with room on its stack, that outlives the call.
        InstructionGuardT(lua_State* L, lua_State* Root, int MaxInstructions);
        ~InstructionGuardT();

        // The "xpcall" of a guarded state: the same results, but the message handler runs where
        // the guard reaches it.
        static int XPCall(lua_State* L);

        InstructionGuardT(const InstructionGuardT&) = delete;
        InstructionGuardT& operator=(const InstructionGuardT&) = delete;

    private:
        lua_State* const L;
        lua_State*       OuterRoot;
        bool             OuterExpired;
    };
}

#endif
