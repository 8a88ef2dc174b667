/*
 * Drives the console interpreter through Lua commands and compares what they print, what they
 * leave in the globals and what the C++ records then hold. Records register when they are
 * constructed and unregister when they are destroyed, so inner scopes in the tests decide when a
 * name comes and goes. Script code reads and writes a registered variable like a global, while
 * rawget shows whether the name is really stored in _G. TakeOutput is called between steps so that
 * each comparison sees just the text of the step before it.
 */
#include "InterpreterFixture.hpp"
#include "Core/Testing/TempDir.hpp"

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
    int ReturnSeven(lua_State* L) { lua_pushinteger(L, 7); return 1; }
    // Differs from ReturnSeven in its result, so that a call tells which of two records of one
    // name has answered.
    int ReturnEight(lua_State* L) { lua_pushinteger(L, 8); return 1; }

    // Records that a console function makes while it runs, as a model that names an unknown
    // material makes "modelReplaceMat" while a level loads.
    std::unique_ptr<ConVarT>  MadeVar;
    // Held outside the function so that both records outlive the call that makes them, until
    // DropRecords resets them.
    std::unique_ptr<ConFuncT> MadeFunc;

    int MakeRecords(lua_State*)
    {
        MadeVar  = std::make_unique<ConVarT>("itMadeVar", 4, 0x1, "", 1, -1);
        MadeFunc = std::make_unique<ConFuncT>("itMadeFunc", ReturnSeven, 0x1, "");
        ArrayT<std::string> Completions;
        // Completion walks the globals too, so it is run here while a Lua call is still active.
        ConsoleInterpreter->LineCompletion("itMade", Completions);
        return 0;
    }

    int DropRecords(lua_State*)
    {
        MadeVar.reset();
        MadeFunc.reset();
        return 0;
    }
}

TEST_F(InterpreterTest, PlainGlobalsAndUnknownIdentifiers)
{
    EXPECT_TRUE(Run("itX = 5"));
    EXPECT_TRUE(Run("assert(itX == 5)"));
    EXPECT_EQ(TakeOutput(), "");

    // Assigning to a new name makes a plain global, as itX above, but reading one that was never
    // assigned is an error. The text in brackets is the chunk name, which is the command itself.
    EXPECT_FALSE(Run("local y = itNeverAssigned"));
    EXPECT_EQ(TakeOutput(), "[string \"local y = itNeverAssigned\"]:1: Unknown identifier \"itNeverAssigned\".\n\n");

    EXPECT_FALSE(Run("x = = 1"));
    EXPECT_NE(TakeOutput().find("unexpected symbol"), std::string::npos);

    EXPECT_FALSE(Run("error({})"));   // an error value without a string form
    EXPECT_EQ(TakeOutput(), "Unknown error.\n");

    // The state stays usable, and has every standard library but debug.
    EXPECT_TRUE(Run("assert(rawget(_G, 'debug') == nil and string.len('ab') == 2 and math.floor(2.5) == 2)"));
    EXPECT_TRUE(Run("assert(type(os.time()) == 'number' and io.open ~= nil and package.path ~= nil and table.concat({'a'}) == 'a')"));
    EXPECT_EQ(TakeOutput(), "");
}

TEST_F(InterpreterTest, AssignmentsGoThroughTheVariablesSetters)
{
    ConVarT Int("itInt", 1, 0x1, "", 0, 2);
    ConVarT Free("itFree", 0, 0x1, "", 1, -1);
    ConVarT Bool("itBool", false, 0x1, "");
    ConVarT Str("itStr", "jpg", 0x1, "", nullptr);
    ConVarT Dbl("itDbl", 0.0, 0x1, "", 0.0, 1.0);

    struct CaseT { const char* Command; const ConVarT& Var; const char* Expected; };
    // The rows run in order on the same variables, so a refused value shows as the result of the
    // row before it: itDbl stays at 0.25 when 2 and 0/0 are assigned. For itFree, 2^40 + 5 cut
    // down to 32 bits would be 5, so the expected 2147483647 tells saturating from wrapping.
    const CaseT Cases[] =
    {
        { "itInt = 3",          Int,  "1" },            // out of range: dropped silently
        { "itInt = 2",          Int,  "2" },
        { "itInt = '1'",        Int,  "1" },
        { "itInt = 1.9",        Int,  "1" },            // truncated
        { "itFree = 2^40 + 5",  Free, "2147483647" },   // saturated, not wrapped into range
        { "itFree = -2^40",     Free, "-2147483648" },
        { "itBool = 1",         Bool, "true" },
        { "itBool = 0",         Bool, "false" },
        { "itBool = 'x'",       Bool, "true" },         // no number: Lua truth
        { "itBool = '0'",       Bool, "false" },        // a numeric string counts as its number
        { "itBool = nil",       Bool, "false" },
        { "itStr = 12",         Str,  "12" },
        { "itStr = {}",         Str,  "" },
        { "itDbl = '0.25'",     Dbl,  "0.25" },
        { "itDbl = 2",          Dbl,  "0.25" },
        { "itDbl = 0/0",        Dbl,  "0.25" },
    };

    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Command);
        EXPECT_TRUE(Run(c.Command));
        EXPECT_EQ(ValueText(c.Var), c.Expected);
    }
    // Refused and converted values alike print nothing, and the commands themselves succeed.
    EXPECT_EQ(TakeOutput(), "");

    // Reads give the typed value; the names never appear in the raw table.
    EXPECT_TRUE(Run("assert(itInt == 1 and itBool == false and itStr == '' and itDbl == 0.25)"));
    // Lua turns to the metatable of _G only for names that are absent from it. A raw entry would
    // hide the variable, and later assignments would no longer reach its setter.
    EXPECT_TRUE(Run("assert(rawget(_G, 'itInt') == nil and rawget(_G, 'itStr') == nil)"));
}

TEST_F(InterpreterTest, RegisteringTakesOverAPlainGlobalOfTheSameName)
{
    // These plain globals exist before any record of the same name. Each is converted on
    // registration: 'yes' becomes true by Lua truth, 12 becomes "12", and 9 lies outside 0 to 2,
    // so itTakeRange keeps its own 1.
    ASSERT_TRUE(Run("itTakeInt = 7; itTakeStr = {}; itTakeRange = 9; itTakeBool = 'yes'; itTakeNum = 12"));

    const ConVarT TakeInt("itTakeInt", 0, 0x1, "", 1, -1);
    const ConVarT TakeRange("itTakeRange", 1, 0x1, "", 0, 2);
    const ConVarT TakeBool("itTakeBool", false, 0x1, "");
    const ConVarT TakeNum("itTakeNum", "", 0x1, "", nullptr);
    EXPECT_EQ(TakeOutput(), "");
    // Constructed after the check for empty output, so that the warning can only come from this
    // record. A table has no string form, and the variable ends up empty instead of keeping "old".
    const ConVarT TakeStr("itTakeStr", "old", 0x1, "", nullptr);
    EXPECT_EQ(TakeOutput(), "Warning: Cannot convert the default value for itTakeStr to type \"string\".\n");

    EXPECT_EQ(TakeInt.GetValueInt(), 7);
    EXPECT_EQ(TakeRange.GetValueInt(), 1);   // the range still holds
    EXPECT_TRUE(TakeBool.GetValueBool());
    EXPECT_EQ(TakeNum.GetValueString(), "12");
    EXPECT_EQ(TakeStr.GetValueString(), "");
    // Taking over a global also removes its raw entry, for the value that could not be converted
    // as well.
    EXPECT_TRUE(Run("for _, n in ipairs({'itTakeInt', 'itTakeStr', 'itTakeRange', 'itTakeBool', 'itTakeNum'}) do assert(rawget(_G, n) == nil) end"));
}

TEST_F(InterpreterTest, UnregisteringLeavesTheValueForTheNextRegistration)
{
    {
        // At the end of this scope each variable unregisters and leaves its current value as a
        // plain global of the same name and fitting Lua type.
        ConVarT Int("itKeepInt", 1, 0x1, "", 1, -1);
        ConVarT Str("itKeepStr", "a", 0x1, "", nullptr);
        ConVarT Bool("itKeepBool", false, 0x1, "");
        ConVarT Dbl("itKeepDbl", 0.0, 0x1, "", 1.0, -1.0);
        ASSERT_TRUE(Run("itKeepInt = 42; itKeepStr = 'kept'; itKeepBool = true; itKeepDbl = 0.5"));
    }
    EXPECT_TRUE(Run("assert(rawget(_G, 'itKeepInt') == 42 and rawget(_G, 'itKeepStr') == 'kept')"));
    EXPECT_TRUE(Run("assert(rawget(_G, 'itKeepBool') == true and rawget(_G, 'itKeepDbl') == 0.5)"));
    EXPECT_EQ(Interpreter().FindVar("itKeepInt"), nullptr);

    // The defaults differ from the kept values, so 42, "kept", true and 0.5 can only come from the
    // globals left behind.
    const ConVarT Int("itKeepInt", 0, 0x1, "", 1, -1);
    const ConVarT Str("itKeepStr", "", 0x1, "", nullptr);
    const ConVarT Bool("itKeepBool", false, 0x1, "");
    const ConVarT Dbl("itKeepDbl", 0.0, 0x1, "", 1.0, -1.0);
    EXPECT_EQ(Int.GetValueInt(), 42);
    EXPECT_EQ(Str.GetValueString(), "kept");
    EXPECT_TRUE(Bool.GetValueBool());
    EXPECT_EQ(Dbl.GetValueDouble(), 0.5);
    EXPECT_EQ(TakeOutput(), "");
}

// A module that defines a name the engine already has must not cut the engine's record off
// from Lua when its refused record goes away.
TEST_F(InterpreterTest, TheEndOfARefusedDuplicateLeavesTheFirstRecordInPlace)
{
    ConVarT  Var("itDup", 1, 0x1, "", 1, -1);
    ConFuncT Func("itDupFunc", ReturnSeven, 0x1, "");
    {
        // Both names are taken, so these records are refused with a warning and lookups go on
        // finding the first ones.
        ConVarT  DupVar("itDup", 2, 0x1, "", 1, -1);
        ConFuncT DupFunc("itDupFunc", ReturnEight, 0x1, "");
        EXPECT_EQ(TakeOutput(),
                  "Warning: Duplicate definition attempt:\nConsole variable with name \"itDup\" already defined!\n"
                  "Warning: Duplicate definition attempt:\nConsole function with name \"itDupFunc\" already defined!\n");
        EXPECT_EQ(Interpreter().FindVar("itDup"), &Var);
        EXPECT_EQ(Interpreter().FindFunc("itDupFunc"), &Func);

        Interpreter().Register(&Var);   // the same record again: silently nothing
        EXPECT_EQ(TakeOutput(), "");
    }

    // The refused records have been destroyed by now. Unregistering by name alone would have
    // removed the first record here, and itDup = 5 would have made a plain global instead of
    // reaching Var.
    EXPECT_EQ(Interpreter().FindVar("itDup"), &Var);
    EXPECT_TRUE(Run("itDup = 5; assert(rawget(_G, 'itDup') == nil and itDupFunc() == 7)"));
    EXPECT_EQ(Var.GetValueInt(), 5);
}

// A function and a variable of one name would cut each other off: the second one is refused.
TEST_F(InterpreterTest, AFunctionAndAVariableOfOneNameAreDuplicates)
{
    ConVarT  Var("itxVolume", 1, 0x1, "", 1, -1);
    ConFuncT Func("itxHelp", ReturnSeven, 0x1, "");
    {
        ConFuncT DupFunc("itxVolume", ReturnEight, 0x1, "");
        ConVarT  DupVar("itxHelp", 2, 0x1, "", 1, -1);
        // The warning gives the kind of the refused record, not of the one in place: itxVolume is
        // held by a variable, yet the text speaks of a console function.
        EXPECT_EQ(TakeOutput(),
                  "Warning: Duplicate definition attempt:\nConsole function with name \"itxVolume\" already defined!\n"
                  "Warning: Duplicate definition attempt:\nConsole variable with name \"itxHelp\" already defined!\n");
        EXPECT_EQ(Interpreter().FindFunc("itxVolume"), nullptr);
        EXPECT_EQ(Interpreter().FindVar("itxHelp"), nullptr);
        EXPECT_TRUE(Run("itxVolume = 3; assert(itxHelp() == 7)"));
        EXPECT_EQ(Var.GetValueInt(), 3);
    }
    // Checked again after the refused records are gone, since their end must not touch the record
    // of the other kind either.
    EXPECT_TRUE(Run("itxVolume = 4; assert(rawget(_G, 'itxVolume') == nil and itxHelp() == 7)"));
    EXPECT_EQ(Var.GetValueInt(), 4);
}

TEST_F(InterpreterTest, ConsoleFunctionsComeAndGoAsGlobals)
{
    {
        ConFuncT Func("itSeven", ReturnSeven, 0x1, "");
        EXPECT_TRUE(Run("assert(itSeven() == 7)"));
    }
    // A variable leaves its value behind when it goes, but a function leaves nothing, so the name
    // is unknown again.
    EXPECT_FALSE(Run("itSeven()"));
    EXPECT_NE(TakeOutput().find("Unknown identifier \"itSeven\""), std::string::npos);
}

// Registering, unregistering and completing while a console function runs address the globals,
// never the running call's arguments (a table given to it, or nothing at all).
TEST_F(InterpreterTest, RecordsMadeWhileAConsoleFunctionRunsGoToTheGlobals)
{
    const ConFuncT Make("itMakeRecords", MakeRecords, 0x1, "");
    const ConFuncT Drop("itDropRecords", DropRecords, 0x1, "");

    // The three calls put nothing, a table and a number at the bottom of the running function's
    // stack, where code that took index 1 for the globals would go wrong.
    for (const char* Call : { "itMakeRecords()", "itMakeRecords(t)", "itMakeRecords(42)" })
    {
        SCOPED_TRACE(Call);
        ASSERT_TRUE(Run(std::string("t = {}; ") + Call));
        // The empty t proves that no record was written into the argument table.
        EXPECT_TRUE(Run("assert(next(t) == nil and itMadeVar == 4 and itMadeFunc() == 7)"));
        EXPECT_TRUE(Run("itMadeVar = 5"));
        EXPECT_EQ(MadeVar->GetValueInt(), 5);

        // Index 14 is the character after the opening parenthesis, as itMakeRecords has 13
        // letters. The call without arguments is thus paired with a drop without arguments, and
        // the other two with a drop that is given t.
        EXPECT_TRUE(Run(std::string("t = {}; ") + (Call[14] == ')' ? "itDropRecords()" : "itDropRecords(t)")));
        EXPECT_TRUE(Run("assert(next(t) == nil and rawget(_G, 'itMadeVar') == 5 and rawget(_G, 'itMadeFunc') == nil)"));
        // The dropped variable has left 5 as a plain global. Without clearing it, the next round's
        // itMadeVar would take that over and not start at 4.
        EXPECT_TRUE(Run("itMadeVar = nil; t = nil"));
        EXPECT_EQ(TakeOutput(), "");
    }
}

TEST_F(InterpreterTest, LineCompletionCompletesTheLastWord)
{
    const ConVarT Name("itcRemoteName", "", 0x1, "", nullptr);
    const ConVarT Port("itcRemotePort", 0, 0x1, "", 1, -1);
    const ConFuncT Func("itcQuery", ReturnSeven, 0x1, "");
    // Plants two odd keys in _G: the number takes part in completion by its string form, while the
    // boolean has none and is skipped with a developer warning.
    ASSERT_TRUE(Run("itcQueue = 1; rawset(_G, 98765, true); rawset(_G, true, 1)"));

    struct CaseT { const char* Line; const char* Completion; std::vector<std::string> Candidates; };
    // The completion is what all candidates share beyond the typed word. For "itcR" both names go
    // on with "emote" and then part at N and P; for "itcQu", itcQuery and itcQueue share just one
    // more "e". Only the last word of a line counts, so "x = " plays no part.
    const CaseT Cases[] =
    {
        { "itcR",          "emote", { "itcRemoteName", "itcRemotePort" } },
        { "x = itcRemoteN", "ame",  { "itcRemoteName" } },
        { "itcQu",         "e",     { "itcQuery", "itcQueue" } },
        { "987",           "65",    { "98765" } },
        { "itcNothing",    "",      {} },
    };

    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Line);
        ArrayT<std::string> Completions;
        EXPECT_EQ(Interpreter().LineCompletion(c.Line, Completions), c.Completion);

        std::vector<std::string> Got;
        for (unsigned long i = 0; i < Completions.Size(); i++) Got.push_back(Completions[i]);
        std::sort(Got.begin(), Got.end());   // globals come in the table's own order
        EXPECT_EQ(Got, c.Candidates);
        EXPECT_EQ(TakeOutput(), "[Dev] Warning: Skipped unexpected key type \"boolean\" while traversing table \"_G\".\n");
    }

    ArrayT<std::string> Everything;
    Interpreter().LineCompletion("", Everything);
    EXPECT_GT(Everything.Size(), 20u);   // an empty word matches every name
    // Takes the planted keys out again; the boolean one would cause the same warning in every
    // later walk of this table.
    EXPECT_TRUE(Run("rawset(_G, 98765, nil); rawset(_G, true, nil); itcQueue = nil"));
}

TEST_F(InterpreterTest, HelpDescribesFunctionsVariablesAndPlainValues)
{
    const ConVarT Str("ithStr", "a", 0x1, "S.", nullptr);
    const ConVarT Int("ithInt", 3, 0x1, "I.", 1, -1);
    const ConVarT Bool("ithBool", true, 0x1, "B.");
    const ConVarT Dbl("ithDbl", 0.5, 0x201, "D.", 1.0, -1.0);

    struct CaseT { const char* Command; const char* Output; };
    // In help(x) the argument is evaluated first, so the unknown name fails before help() runs.
    // Doubles are printed with six decimals here, unlike in the saved lines, where 0.5 stays 0.5.
    const CaseT Cases[] =
    {
        { "help('help')",   "help() is a console function.\nFlags: 0x1\nDescription: Provides help on the given function or variable.\n" },
        { "help('ithStr')", "ithStr is a console variable.\nValue: \"a\"\nType: string\nFlags: 0x401\nDescription: S.\n" },
        { "help('ithInt')", "ithInt is a console variable.\nValue: 3\nType: int\nFlags: 0x401\nDescription: I.\n" },
        { "help('ithBool')", "ithBool is a console variable.\nValue: true\nType: bool\nFlags: 0x401\nDescription: B.\n" },
        { "help('ithDbl')", "ithDbl is a console variable.\nValue: 0.500000\nType: double\nFlags: 0x601\nDescription: D.\n" },
        { "help('string')", "string is a native Lua value of type \"table\".\n" },
        { "help(x)",        "[string \"help(x)\"]:1: Unknown identifier \"x\".\n\n" },
        { "help({})",       "[string \"help({})\"]:1: The parameter is not a \"string\". Did you write help(x) when you intended to write help(\"x\")?\n\n" },
        { "help('ithNone')", "[string \"help('ithNone')\"]:1: Unknown identifier \"ithNone\". Did you write help(x) when you intended to write help(\"x\")?\n\n" },
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Command);
        // The result is not checked because some of the commands are meant to fail; the printed
        // text tells the cases apart.
        Run(c.Command);
        EXPECT_EQ(TakeOutput(), c.Output);
    }

    EXPECT_TRUE(Run("help()"));
    const std::string Intro = TakeOutput();
    // With 0 as its position, rfind can match only at the very start, so this tests how the text
    // begins.
    EXPECT_EQ(Intro.rfind("The   help(param)   function provides help", 0), 0u);
    EXPECT_NE(Intro.find("whose name begins with the given string.\n\n"), std::string::npos);
}

TEST_F(InterpreterTest, ListShowsOnlyNamesWithThePrefixInRows)
{
    // Four functions and three variables show the row length: a row holds three entries, and the
    // fourth function starts a new one.
    const ConFuncT F1("itlF1", ReturnSeven, 0x1, ""), F2("itlF2", ReturnSeven, 0x1, "");
    const ConFuncT F3("itlF3", ReturnSeven, 0x1, ""), F4("itlF4", ReturnSeven, 0x1, "");
    const ConVarT  V1("itlV1", "s", 0x1, "", nullptr);
    const ConVarT  V2("itlV2", 2, 0x1, "", 1, -1);
    const ConVarT  V3("itlV3", false, 0x1, "");
    ASSERT_TRUE(Run("itlO = 0.5"));

    EXPECT_TRUE(Run("list('itl')"));
    EXPECT_EQ(TakeOutput(),
              "\nFunctions:\nitlF1(), itlF2(), itlF3(),\nitlF4()\n"
              "\nVariables:\nitlV1 == \"s\" [string], itlV2 == 2 [int],\nitlV3 == false [bool]\n"
              "\nOther:\nitlO == 0.500000 [number]\n");

    // Five other globals to a line; a number key is listed by its string form.
    ASSERT_TRUE(Run("itmA = true; itmB = 's'; itmC = {}; itmD = 1; itmE = 2; itmF = 3"));
    EXPECT_TRUE(Run("list('itm')"));
    const std::string Other = TakeOutput();
    // The text starts with this header, so sections without a match, here functions and variables,
    // are left out along with their headers.
    EXPECT_EQ(Other.rfind("\nOther:\n", 0), 0u);
    EXPECT_EQ(std::count(Other.begin(), Other.end(), '\n'), 4);   // header, one row break, end
    // Entries are looked up singly, so the test holds in whatever order lua_next yields the
    // globals. A table's contents are not shown, only "...".
    EXPECT_NE(Other.find("itmA == true [boolean]"), std::string::npos);
    EXPECT_NE(Other.find("itmB == \"s\" [string]"), std::string::npos);
    EXPECT_NE(Other.find("itmC == ... [table]"), std::string::npos);

    EXPECT_TRUE(Run("list('itNoSuchPrefix')"));
    EXPECT_EQ(TakeOutput(), "");
}

TEST_F(InterpreterTest, PersistentVariablesAreAppendedAndReadBack)
{
    const zn::TempDirT Temp("zn_persist");
    const std::filesystem::path& Dir = Temp.Path();
    const std::filesystem::path Previous = std::filesystem::current_path();
    // The variables write to config_p.lua relative to the current directory, so the test moves
    // into its own one. The setting holds for the whole process and is put back at the end.
    std::filesystem::current_path(Dir);

    const std::string Tricky = "say \"hi\" \\ there\nnext\x01" "9";
    {
        // Bit 0x800 is what sets the first two variables apart from itpPlain, and only those two
        // are written when the scope ends. The last variable constructed is destroyed first, so
        // itpVolume comes before itpName in the file.
        ConVarT Name("itpName", Tricky.c_str(), 0x801, "", nullptr);
        ConVarT Volume("itpVolume", 0.5, 0x801, "", 0.0, 1.0);
        ConVarT Plain("itpPlain", 3, 0x1, "", 1, -1);
    }
    std::ifstream In("config_p.lua");
    std::stringstream Written;
    Written << In.rdbuf();
    // In the reverse order of construction, and nothing for the plain variable.
    EXPECT_EQ(Written.str(), "itpVolume = 0.5\nitpName = \"say \\\"hi\\\" \\\\ there\\nnext\\0019\"\n");

    // Without bit 0x800, so that the end of these two adds nothing to the file.
    ConVarT Name("itpName", "", 0x1, "", nullptr);
    ConVarT Volume("itpVolume", 1.0, 0x1, "", 0.0, 1.0);
    // The file is ordinary Lua code: its assignments go through the setters, and the escapes turn
    // back into the quotes, line end and control character of Tricky.
    EXPECT_TRUE(Run("dofile('config_p.lua')"));
    EXPECT_EQ(Name.GetValueString(), Tricky);
    EXPECT_EQ(Volume.GetValueDouble(), 0.5);

    std::filesystem::current_path(Previous);
}
