// How the engine calls into a GUI's script: functions and window methods with typed arguments
// and results, each in a thread of its own, and the coroutines that wait.
#include "GuiSys/GuiImpl.hpp"

#include "GuiSys/LuaCall.hpp"
#include "GuiSys/Window.hpp"
#include "GuiSys/WindowLua.hpp"

#include "Console/Console.hpp"
#include "Console/InstructionGuard.hpp"

#include <lua.hpp>

#include <algorithm>
#include <cstring>

using namespace zn::GuiSys;

namespace
{
    // Callbacks can call into the engine, which calls callbacks again; each level is a C stack
    // frame of Lua's, so the nesting is bounded.
    constexpr unsigned MaxCallDepth = 50;

    // The registry slot that keeps the last finished call's thread, whose stack holds the
    // strings that "s" results point into, until the next call finishes.
    const char* const LastResultsName = "__last_call_results_zn";

    // What a call needs on the GUI state's stack: nested calls from callbacks each keep their
    // thread there, beyond the few slots that Lua guarantees.
    constexpr int StackSlotsPerCall = 8;

    // Resumes Thread for one guarded run of at most MaxInstructionsPerResume instructions, which
    // the script cannot prolong by catching the error.
    int ResumeGuarded(lua_State* Thread, int NumArgs)
    {
        const zn::InstructionGuardT Guard(Thread, GuiImplT::MaxInstructionsPerResume);
        return lua_resume(Thread, NumArgs);
    }

    // Unique in the process, so that an ID never names the coroutine of another GUI.
    unsigned long NextCoroutineID = 0;

    // Pushes the arguments of the signature up to ">" onto Thread; the number pushed, or -1 for
    // an unknown argument type.
    int PushArguments(lua_State* Thread, const char* Signature, va_list Args)
    {
        int Count = 0;

        for (const char* c = Signature; *c && *c != '>'; c++, Count++)
            switch (*c)
            {
                case 'b': lua_pushboolean(Thread, va_arg(Args, int)); break;
                case 'd':
                case 'f': lua_pushnumber(Thread, va_arg(Args, double)); break;
                case 'i': lua_pushinteger(Thread, va_arg(Args, int)); break;
                case 's': { const char* s = va_arg(Args, const char*); lua_pushstring(Thread, s ? s : ""); break; }
                default:  return -1;
            }

        return Count;
    }

    // The argument pointers of the results follow those of the inputs, so the inputs are
    // skipped first.
    void SkipArguments(const char* Signature, va_list* Args)
    {
        for (const char* c = Signature; *c && *c != '>'; c++)
            switch (*c)
            {
                case 'd': case 'f': va_arg(*Args, double); break;
                case 's': va_arg(*Args, const char*); break;
                default:  va_arg(*Args, int); break;
            }
    }

    const char* ResultsOf(const char* Signature)
    {
        const char* const Arrow = std::strchr(Signature, '>');
        return Arrow ? Arrow + 1 : "";
    }

    // Reads the results of a finished call, first result first, into the pointers.
    void ReadResults(lua_State* Thread, const char* Signature, const std::string& Description, va_list* Args)
    {
        int Index = 1;

        for (const char* c = ResultsOf(Signature); *c; c++)
        {
            const bool HasValue = Index <= lua_gettop(Thread);

            switch (*c)
            {
                case 'S':
                {
                    const char* s = HasValue ? lua_tostring(Thread, Index) : nullptr;
                    *va_arg(*Args, std::string*) = s ? s : "";
                    break;
                }
                case 'b': *va_arg(*Args, bool*)   = HasValue && lua_toboolean(Thread, Index); break;
                case 'd': *va_arg(*Args, double*) = HasValue ? lua_tonumber(Thread, Index) : 0.0; break;
                case 'f': *va_arg(*Args, float*)  = HasValue ? float(lua_tonumber(Thread, Index)) : 0.0f; break;
                case 'i': *va_arg(*Args, int*)    = HasValue ? int(lua_tointeger(Thread, Index)) : 0; break;
                case 's':
                {
                    const char* s = HasValue && lua_type(Thread, Index) == LUA_TSTRING ? lua_tostring(Thread, Index) : nullptr;
                    *va_arg(*Args, const char**) = s ? s : "";
                    break;
                }
                default:
                    zn::Console->Warning("Invalid results signature \"" + std::string(Signature) + "\" in call to " + Description + ".\n");
                    continue;   // takes no pointer and no result
            }

            Index++;
        }
    }
}

bool GuiImplT::CallLuaFunc(const char* FuncName, const char* Signature, ...)
{
    lua_State* const L = LuaState;
    if (L == nullptr || FuncName == nullptr || !lua_checkstack(L, StackSlotsPerCall)) return false;

    // A raw lookup: a script's metatable on the globals must not run (and fail) outside of a
    // protected call.
    lua_pushstring(L, FuncName);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_isfunction(L, -1)) { lua_pop(L, 1); return false; }

    va_list Args;
    va_start(Args, Signature);
    const bool Result = CallLuaFuncCore("global function " + std::string(FuncName) + "()", 0, Signature ? Signature : "", Args);
    va_end(Args);
    return Result;
}

bool GuiImplT::CallLuaMethod(WindowPtrT Window, const char* MethodName, const char* Signature, ...)
{
    if (!Window) return false;

    va_list Args;
    va_start(Args, Signature);
    const bool Result = CallLuaMethod(*Window, MethodName, Signature, Args);
    va_end(Args);
    return Result;
}

bool GuiImplT::CallLuaMethod(WindowT& Window, const char* MethodName, const char* Signature, va_list Args)
{
    lua_State* const L = LuaState;
    if (L == nullptr || MethodName == nullptr || !lua_checkstack(L, StackSlotsPerCall)) return false;

    if (!WindowLua::PushTable(L, &Window)) { lua_pop(L, 1); return false; }

    lua_pushstring(L, MethodName);
    lua_rawget(L, -2);   // the window's own field, never one of its class
    if (!lua_isfunction(L, -1)) { lua_pop(L, 2); return false; }
    lua_insert(L, -2);   // the function, then the window's table as its first argument

    const std::string Description = "method " + std::string(MethodName) + "() of window with name \"" + Window.Name + "\"";
    return CallLuaFuncCore(Description, 1, Signature ? Signature : "", Args);
}

bool GuiImplT::CallLuaFuncCore(const std::string& Description, int NumFixedArgs, const char* Signature, va_list Args)
{
    lua_State* const L = LuaState;

    if (CallDepth >= MaxCallDepth)
    {
        lua_pop(L, NumFixedArgs + 1);
        Console->Warning("Lua error in call to " + Description + ":\n");
        Console->Print("Calls into the script are nested too deeply.\n");
        return false;
    }

    // The thread stays on L's stack (below, where the function was) for the whole call.
    lua_State* const Thread = lua_newthread(L);
    lua_insert(L, -(NumFixedArgs + 2));
    lua_xmove(L, Thread, NumFixedArgs + 1);

    int NumArgs = -1;
    if (lua_checkstack(Thread, int(std::strlen(Signature)) + LUA_MINSTACK))
    {
        va_list ArgsCopy;
        va_copy(ArgsCopy, Args);
        NumArgs = PushArguments(Thread, Signature, ArgsCopy);
        va_end(ArgsCopy);
    }

    if (NumArgs < 0)
    {
        Console->Warning("Invalid signature \"" + std::string(Signature) + "\" in call to " + Description + ".\n");
        lua_pop(L, 1);
        return false;
    }

    CallDepth++;
    const int Status = ResumeGuarded(Thread, NumFixedArgs + NumArgs);
    CallDepth--;

    bool Result = false;
    if (Status == 0)
    {
        va_list Results;
        va_copy(Results, Args);
        SkipArguments(Signature, &Results);
        ReadResults(Thread, Signature, Description, &Results);
        va_end(Results);

        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, LastResultsName);
        Result = true;
    }
    else if (Status == LUA_YIELD)
    {
        const float WaitTime = LuaCall::GetWaitTime(Thread);

        lua_pushvalue(L, -1);
        AddPendingCoroutine(L, 0, WaitTime);

        Result = *ResultsOf(Signature) == 0;
        if (!Result)
            Console->Warning("The call to " + Description + " yielded (expected return values matching signature \"" +
                             Signature + "\" instead).\n");
    }
    else
    {
        Console->Warning("Lua error in call to " + Description + ":\n");
        Console->Print(LuaCall::ErrorText(Thread, -1) + "\n");
    }

    lua_pop(L, 1);
    return Result;
}

void GuiImplT::AddPendingCoroutine(lua_State* L, int NumParams, float WaitTime)
{
    lua_State* const Thread = lua_tothread(L, -1);
    const unsigned long ID = NextCoroutineID++;

    lua_getfield(L, LUA_REGISTRYINDEX, LuaCall::PendingCoroutinesName);
    lua_pushnumber(L, lua_Number(ID));
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);

    PendingCoroutines.PushBack(PendingCoroutineT{ ID, Thread, NumParams, WaitTime });
}

// The resumes of one frame share its budget, also for the console commands that they run, and
// each still has its full bound; their number is bounded too. Threads due when the budget is used up wait for the next frame,
// which begins with them and then comes round to the threads before them: each thread gets its
// turn, in their order. Time passes for all of them in every frame.
void GuiImplT::RunPendingCoroutines(float t)
{
    // Called for every GUI in every frame: most have no coroutine, or one that only waits on.
    lua_State* const L = LuaState;
    if (L == nullptr || PendingCoroutines.Size() == 0 || !lua_checkstack(L, StackSlotsPerCall)) return;

    const zn::InstructionGuardT FrameGuard(L, MaxInstructionsPerFrame);
    const unsigned long         Start    = std::min(ResumeFrom, PendingCoroutines.Size());
    bool                        LeftOver = false;
    long                        Resumes  = 0;
    ResumeFrom = 0;

    // Whether entry i stays in the list.
    const auto Visit = [&](unsigned long i)
    {
        PendingCoroutines[i].WaitTimeLeft -= t;
        if (PendingCoroutines[i].WaitTimeLeft > 0.0f) return true;

        if (!LeftOver && Resumes < MaxResumesPerFrame && FrameGuard.Left() >= MaxInstructionsPerResume)
        {
            Resumes++;
            return ResumePendingCoroutine(i);
        }

        if (!LeftOver) ResumeFrom = i;
        LeftOver = true;
        return true;
    };

    // Coroutines queued meanwhile are appended, and the first pass reaches them in this frame.
    for (unsigned long i = Start; i < PendingCoroutines.Size();)
        if (Visit(i)) i++;

    for (unsigned long i = 0, End = Start; i < End;)
        if (Visit(i)) i++; else End--;
}

bool GuiImplT::ResumePendingCoroutine(unsigned long Index)
{
    lua_State* const L = LuaState;

    // Coroutines may queue new ones while they run, so the entry is copied, not referenced.
    const PendingCoroutineT Entry  = PendingCoroutines[Index];
    lua_State* const        Thread = Entry.State;

    // What it yielded last time is no argument of the resume.
    lua_settop(Thread, lua_status(Thread) == LUA_YIELD ? 0 : lua_gettop(Thread));

    CallDepth++;
    const int Status = ResumeGuarded(Thread, Entry.NumParams);
    CallDepth--;

    if (Status == LUA_YIELD)
    {
        PendingCoroutines[Index].WaitTimeLeft = LuaCall::GetWaitTime(Thread);
        PendingCoroutines[Index].NumParams    = 0;
        return true;
    }

    if (Status != 0) Console->Print(LuaCall::ErrorText(Thread, -1) + "\n");

    // The registry's table of pending threads lets go of the finished one.
    lua_getfield(L, LUA_REGISTRYINDEX, LuaCall::PendingCoroutinesName);
    lua_pushnumber(L, lua_Number(Entry.ID));
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    PendingCoroutines.RemoveAtAndKeepOrder(Index);
    return false;
}
