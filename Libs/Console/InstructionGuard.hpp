#ifndef ZN_CONSOLE_INSTRUCTION_GUARD_HPP
#define ZN_CONSOLE_INSTRUCTION_GUARD_HPP

struct lua_State;
struct lua_Debug;

namespace zn
{
    // Bounds one call of the engine into a script: every instruction that Root (the thread that
    // the engine resumes or calls) and the coroutines made from it run is counted, and at the
    // budget's end the call fails with the instruction-count error.
    //
    // The count is paid in advance, a period of instructions at a time: a thread's count hook
    // fires once per period and takes the next one from the budget. A thread starts with a short
    // period whenever its count could start anew unpaid (the guard's start, each resume of a
    // coroutine by the script, the end of a nested guard), and its periods double from there up
    // to Period, so that a long loop pays one hook call per Period instructions and a short
    // callback or coroutine pays for little more than it runs.
    //
    // The script cannot catch that error for good: from then on until the guard ends, every
    // instruction of the state raises it again. A pcall inside the script returns, and the next
    // instruction of its caller raises the error once more, until it reaches the engine's resume
    // or pcall.
    //
    // Guards nest, also across Lua states (a script that makes the engine call into a script
    // again, or run a console command): the inner call is counted against the budget of the
    // outer one, so that nesting cannot multiply it. Code run on behalf of a guarded call in
    // another state draws on a second budget of that call's (OnBehalfBudget), so that the
    // console's commands are not cut off at a callback's short budget. Single-threaded, like the
    // engine; the guard restores Root's previous hook when it ends.
    class InstructionGuardT
    {
    public:
        // Runs of at most MaxInstructions, and no more than an outer guard has left.
        InstructionGuardT(lua_State* Root, long MaxInstructions);

        // Runs that draw on *Budget, a budget that outlives the guard (see OnBehalfBudget).
        InstructionGuardT(lua_State* Root, long* Budget);

        // A call of the engine's own that runs no script itself but console code on its behalf,
        // which is then bounded as the console commands of scripts are (OnBehalfBudget).
        InstructionGuardT();

        ~InstructionGuardT();

        InstructionGuardT(const InstructionGuardT&) = delete;
        InstructionGuardT& operator=(const InstructionGuardT&) = delete;

        // Whether code runs now on behalf of a guarded call.
        static bool IsAnyRunning() { return Innermost != nullptr; }

        // Whether the innermost running guard is one of L's state: L's code runs, bounded.
        static bool IsGuarding(lua_State* L);

        // The instructions that this guard may still let run (its own and its inner guards').
        long Left() const { return *Budget; }

        // The instructions that all guards have paid for so far, in all states: the engine's
        // measure of bounded script work. It runs a little ahead of the instructions that ran,
        // by the unused rest of each period.
        static long long CountedInstructions() { return Counted; }

        // The budget that the whole chain of the running guards shares for code run on its
        // behalf in other Lua states; it is MaxOnBehalfInstructions when the outermost guard
        // starts. Only while IsAnyRunning.
        static long* OnBehalfBudget();
        static constexpr long MaxOnBehalfInstructions = 10000000;

        // The longest period of instructions between two calls of the count hook.
        static constexpr int Period = 1024;

        // Counts the next instructions of Thread, which the running guard's code resumes: its
        // count may run on from an earlier call or, for a new coroutine, never have been paid.
        static void CountFromNextInstruction(lua_State* Thread);

        // The "xpcall", "coroutine.resume" and "coroutine.wrap" of a guarded state: the same
        // results as Lua's own, but while a guard runs, xpcall's message handler runs where the
        // guard reaches it and every resume is counted (CountFromNextInstruction).
        static void RegisterLuaFunctions(lua_State* L);

    private:
        static void CountHook(lua_State* L, lua_Debug*);

        lua_State* const         Root;       // nullptr for a call of the engine's own
        const void* const        Registry;   // tells the threads of Root's state from others
        InstructionGuardT* const Outer;
        long                     Own;        // the budget of a guard made with MaxInstructions
        long* const              Budget;     // the budget that this guard's instructions use up
        const long               StartBudget;
        const bool               ChargesOuter;
        long                     OnBehalf = MaxOnBehalfInstructions;
        bool                     Expired  = false;

        void (*const OldHook)(lua_State*, lua_Debug*);
        const int OldMask;
        const int OldCount;

        static InstructionGuardT* Innermost;
        static long long          Counted;
    };
}

#endif
