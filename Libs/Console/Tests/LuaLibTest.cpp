/*
 * Tests the two Lua libraries that give a separate Lua state access to the console and to the
 * interpreter. Each test opens a GuiStateT, runs short chunks in it and checks the outcome from
 * either side: in Lua with assert, whose error text comes back through Run, or in C++ through the
 * variables and TakeOutput. The fixture must have set the global interpreter and console first,
 * which its SetUp does before each test body. An empty string from Run means that the chunk
 * succeeded.
 */
#include "InterpreterFixture.hpp"
#include "Core/Testing/TempDir.hpp"

#include "Console/ConsoleInterpreterLuaLib.hpp"
#include "Console/ConsoleLuaLib.hpp"

#include <filesystem>
#include <fstream>

namespace
{
    // A Lua state of its own, as a GUI has, with the "Console" and "ci" libraries.
    class GuiStateT
    {
    public:
        GuiStateT() : L(luaL_newstate())
        {
            luaL_openlibs(L);
            RegisterConsoleLuaLib(L);
            RegisterConsoleInterpreterLuaLib(L);
        }
        ~GuiStateT() { lua_close(L); }

        // Runs Chunk; returns "" or the error text.
        std::string Run(const std::string& Chunk)
        {
            if (luaL_dostring(L, Chunk.c_str()) == 0) return "";
            // The text is copied before the pop, because Lua may free the string once it is off
            // the stack.
            const std::string Error = lua_tostring(L, -1);
            lua_pop(L, 1);
            return Error;
        }

        lua_State* const L;
    };
}

TEST_F(InterpreterTest, ConsoleLibraryPrintsStringFormsOnly)
{
    GuiStateT Gui;
    // A number has a string form, so 42 prints bare and the next text follows on the same line. A
    // table and a missing argument both give the placeholder, which ends its own line.
    EXPECT_EQ(Gui.Run("Console.Print(42) Console.Print({}) Console.Print() Console.Warning('w\\n')"
                      " Console.DevPrint('d') Console.DevWarning('e')"), "");
    EXPECT_EQ(TakeOutput(), "42[not a string]\n[not a string]\nWarning: w\n[Dev] d[Dev] Warning: e");
}

TEST_F(InterpreterTest, ConsoleGetDirListsEntriesByFilter)
{
    namespace fs = std::filesystem;
    const zn::TempDirT Temp("zn_getdir");
    const fs::path& Dir = Temp.Path();
    // Files and directories alternate by name, so the expected lists also show one sorting for
    // both kinds.
    fs::create_directories(Dir / "b_dir");
    fs::create_directories(Dir / "d_dir");
    std::ofstream(Dir / "a_file.txt") << "x";
    std::ofstream(Dir / "c_file.txt") << "y";

    GuiStateT Gui;
    lua_pushstring(Gui.L, Dir.c_str());
    lua_setglobal(Gui.L, "Dir");

    struct CaseT { const char* Call; const char* Names; };
    // An unknown filter letter lists everything, and an empty or missing directory gives an empty
    // table, since ipairs would raise an error on nil. In the gsub case only the new text is
    // passed on, not the replacement count, because another argument follows the call.
    const CaseT Cases[] =
    {
        { "Console.GetDir(Dir)",          "a_file.txt b_dir c_file.txt d_dir " },
        { "Console.GetDir(Dir, 'd')",     "b_dir d_dir " },
        { "Console.GetDir(Dir, 'f')",     "a_file.txt c_file.txt " },
        { "Console.GetDir(Dir, 'x')",     "a_file.txt b_dir c_file.txt d_dir " },
        { "Console.GetDir(Dir:gsub('/', '\\\\'), 'd')", "b_dir d_dir " },
        { "Console.GetDir('')",           "" },
        { "Console.GetDir(Dir .. '/no')", "" },
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Call);
        // Each name is followed by a space, hence the trailing space in the expected texts. Names
        // is reset in the chunk, so no case sees the one before.
        ASSERT_EQ(Gui.Run(std::string("Names = '' for _, n in ipairs(") + c.Call + ") do Names = Names .. n .. ' ' end"), "");
        lua_getglobal(Gui.L, "Names");
        EXPECT_STREQ(lua_tostring(Gui.L, -1), c.Names);
        lua_pop(Gui.L, 1);
    }
    EXPECT_EQ(TakeOutput(), "");
}

TEST_F(InterpreterTest, CiLibraryReachesTheInterpreterFromAnotherState)
{
    ConVarT Str("iciStr", "a", 0x1, "", nullptr);
    ConVarT Bool("iciBool", false, 0x1, "");
    ConVarT Int("iciInt", 1, 0x1, "", 0, 2);
    GuiStateT Gui;

    EXPECT_EQ(Gui.Run("assert(ci.GetValue('iciStr') == 'a' and ci.GetValue('iciBool') == false and ci.GetValue('iciInt') == 1)"), "");
    // The count tells no result at all (0) from a returned nil (1).
    EXPECT_EQ(Gui.Run("assert(select('#', ci.GetValue('iciUnknown')) == 0)"), "");

    struct CaseT { const char* Call; const ConVarT& Var; const char* Expected; };
    // The cases build on each other. Bool goes from true to false and back to true, and Int must
    // still be 2 after the attempts to set 7 and to set an unknown name.
    const CaseT Cases[] =
    {
        { "ci.SetValue('iciStr', 5)",       Str,  "5" },
        { "ci.SetValue('iciStr', {})",      Str,  "NULL" },   // unlike an assignment, which gives ""
        { "ci.SetValue('iciBool', true)",   Bool, "true" },
        { "ci.SetValue('iciBool', 'true')", Bool, "false" },  // only a boolean goes by its truth
        { "ci.SetValue('iciBool', 2)",      Bool, "true" },
        { "ci.SetValue('iciInt', 2)",       Int,  "2" },
        { "ci.SetValue('iciInt', 7)",       Int,  "2" },
        { "ci.SetValue('iciUnknown', 7)",   Int,  "2" },
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Call);
        EXPECT_EQ(Gui.Run(c.Call), "");
        EXPECT_EQ(ValueText(c.Var), c.Expected);
    }

    // The first result is only the missing rest of the last word, the second the table of full
    // names that match.
    EXPECT_EQ(Gui.Run("local c, t = ci.LineCompletion('x = iciB') assert(c == 'ool' and #t == 1 and t[1] == 'iciBool')"), "");
    EXPECT_EQ(Gui.Run("assert(ci.RunCommand('iciInt = 0') == true and ci.RunCommand('error(\"no\")') == false)"), "");
    EXPECT_EQ(Int.GetValueInt(), 0);
    EXPECT_NE(Gui.Run("ci.GetValue({})").find("bad argument #1 to 'GetValue'"), std::string::npos);
    // Only the failed command has printed. The bad argument to GetValue was raised as an error in
    // the calling state instead.
    EXPECT_EQ(TakeOutput(), "[string \"error(\"no\")\"]:1: no\n");
}
