/*
 * Answers the console's help and list commands by printing what the interpreter knows about its
 * names. Both commands find their interpreter through the calling Lua state and then consult three
 * sources in turn: registered functions, registered variables and the raw globals table. Help
 * stops at the first source that has the name and raises a Lua error if none does. List prints one
 * section for each source, and a section without matches prints nothing.
 */
#include "ConsoleHelp.hpp"

#include "Console.hpp"
#include "ConsoleInterpreterImpl.hpp"
#include "ConFunc.hpp"
#include "ConVar.hpp"
#include "TableKeys.hpp"

#include <string>

namespace
{
    // Looks up zn::Console at each call, so the text goes to whichever console is installed at
    // that moment.
    void Print(const std::string& s) { zn::Console->Print(s); }

    const char* BoolText(bool b) { return b ? "true" : "false"; }

    void PrintIntroduction()
    {
        Print("The   help(param)   function provides help on the specified console function or variable.\n");
        Print("\"param\" must be a string with the name of a console function or variable to provide help for.\n");
        Print("For example,   help(\"quit\")   provides help on the console variable \"quit\".\n");
        Print("\n");
        Print("The   list()   function shows a list of all available console functions and variables.\n");
        Print("Passing an optional string parameter to   list()   reduces the output to functions and variables\n");
        Print("whose name begins with the given string.\n");
        Print("\n");
    }

    void PrintVarHelp(const ConVarT& Var)
    {
        Print(Var.GetName() + " is a console variable.\n");
        switch (Var.GetType())
        {
            case ConVarT::STRING:
                Print(FormatString("Value: \"%s\"\n", Var.GetValueString().c_str()));
                Print("Type: string\n");
                break;
            case ConVarT::INTEGER:
                Print(FormatString("Value: %i\n", Var.GetValueInt()));
                Print("Type: int\n");
                break;
            case ConVarT::BOOL:
                Print(FormatString("Value: %s\n", BoolText(Var.GetValueBool())));
                Print("Type: bool\n");
                break;
            case ConVarT::DOUBLE:
                Print(FormatString("Value: %f\n", Var.GetValueDouble()));
                Print("Type: double\n");
                break;
        }
        // The cast is there because %X expects an unsigned int.
        Print(FormatString("Flags: 0x%X\n", unsigned(Var.GetFlags())));
        Print("Description: " + Var.GetDescription() + "\n");
    }

    // The value part of a variable's entry in list().
    std::string ListValue(const ConVarT& Var)
    {
        switch (Var.GetType())
        {
            case ConVarT::STRING:  return FormatString(" == \"%s\" [string]", Var.GetValueString().c_str());
            case ConVarT::INTEGER: return FormatString(" == %i [int]", Var.GetValueInt());
            case ConVarT::BOOL:    return FormatString(" == %s [bool]", BoolText(Var.GetValueBool()));
            case ConVarT::DOUBLE:  return FormatString(" == %f [double]", Var.GetValueDouble());
        }
        // None of the four types gets here; the line gives the function a result on every path.
        return "";
    }

    // The value part of a plain global's entry in list(); the value is on top of the stack.
    std::string ListPlainValue(lua_State* L)
    {
        std::string Value;
        // Tests the exact type, because lua_isstring would also accept numbers. The number 5 gives
        // " == 5.000000 [number]", the string "5" gives " == "5" [string]", and a table gives " ==
        // ... [table]".
        switch (lua_type(L, -1))
        {
            case LUA_TBOOLEAN: Value = FormatString(" == %s", BoolText(lua_toboolean(L, -1))); break;
            case LUA_TNUMBER:  Value = FormatString(" == %f", lua_tonumber(L, -1)); break;
            case LUA_TSTRING:  Value = FormatString(" == \"%s\"", lua_tostring(L, -1)); break;
            default:           Value = " == ..."; break;
        }
        return Value + FormatString(" [%s]", luaL_typename(L, -1));
    }

    // Prints the entries of one section of list(): a header before the first, then separators
    // that start a new line after every PerLine entries, and a line end after the last.
    class ListSectionT
    {
    public:
        ListSectionT(const char* Header_, unsigned PerLine_) : Header(Header_), PerLine(PerLine_) {}
        // The end of the object's scope closes the section, so each section in ConsoleList has its
        // own block and ends its line before the next header is printed.
        ~ListSectionT() { if (Count > 0) Print("\n"); }

        void Add(const std::string& Entry)
        {
            // Separators come before an entry, never after one, so the last entry has no trailing
            // comma. With PerLine 3, entries two and three follow ", " and the fourth, at Count 3,
            // follows ",\n". PerLine must not be 0.
            if (Count == 0) Print(Header);
            else Print(Count % PerLine == 0 ? ",\n" : ", ");
            Print(Entry);
            Count++;
        }

    private:
        const char* Header;
        unsigned    PerLine;
        unsigned    Count = 0;
    };
}

int zn::ConsoleHelp(lua_State* L)
{
    // Counts arguments instead of testing for nil: help(nil) has one argument and gets the error
    // below, not the introduction.
    if (lua_gettop(L) == 0) { PrintIntroduction(); return 0; }

    if (!lua_isstring(L, 1))
        return luaL_error(L, "The parameter is not a \"string\". Did you write help(x) when you intended to write help(\"x\")?\n");

    ConsoleInterpreterImplT* Interpreter = ConsoleInterpreterImplT::FromState(L);
    const std::string Name = lua_tostring(L, 1);

    // Functions must be tried before the globals table. They are stored there too, and would
    // otherwise be described as plain native Lua values without flags or description.
    if (const ConFuncT* Func = Interpreter->FindFunc(Name))
    {
        Print(Name + "() is a console function.\n");
        Print(FormatString("Flags: 0x%X\n", unsigned(Func->GetFlags())));
        Print("Description: " + Func->GetDescription() + "\n");
        return 0;
    }

    // A variable has to be found through the interpreter: Register removes the plain global of its
    // name, so the raw lookup below would miss it.
    if (const ConVarT* Var = Interpreter->FindVar(Name)) { PrintVarHelp(*Var); return 0; }

    ConsoleInterpreterImplT::PushGlobalsTable(L);
    // The argument is a string by now even if a number was passed, as lua_tostring converts it in
    // place: help(5) looks up the key "5".
    lua_pushvalue(L, 1);
    // A raw read avoids the table's __index handler, which would raise its own error for an
    // unknown name before the nil test below could add the hint about quotes.
    lua_rawget(L, -2);
    if (lua_isnil(L, -1))
        return luaL_error(L, "Unknown identifier \"%s\". Did you write help(x) when you intended to write help(\"x\")?\n", lua_tostring(L, 1));

    Print(FormatString("%s is a native Lua value of type \"%s\".\n", Name.c_str(), luaL_typename(L, -1)));
    return 0;
}

int zn::ConsoleList(lua_State* L)
{
    const std::string Prefix = lua_isstring(L, 1) ? lua_tostring(L, 1) : "";
    ConsoleInterpreterImplT* Interpreter = ConsoleInterpreterImplT::FromState(L);

    {
        ListSectionT Section("\nFunctions:\n", 3);
        const ArrayT<ConFuncT*>& Funcs = Interpreter->GetFuncs();
        for (unsigned long i = 0; i < Funcs.Size(); i++)
            if (zn::BeginsWith(Funcs[i]->GetName(), Prefix)) Section.Add(Funcs[i]->GetName() + "()");
    }

    {
        ListSectionT Section("\nVariables:\n", 2);
        const ArrayT<ConVarT*>& Vars = Interpreter->GetVars();
        for (unsigned long i = 0; i < Vars.Size(); i++)
            if (zn::BeginsWith(Vars[i]->GetName(), Prefix)) Section.Add(Vars[i]->GetName() + ListValue(*Vars[i]));
    }

    {
        ListSectionT Section("\nOther:\n", 5);
        ConsoleInterpreterImplT::PushGlobalsTable(L);
        zn::ForEachTableKey(L, -1,
            [&](const std::string& Key)
            {
                // Functions sit in this table as well and were listed above, so they are skipped.
                // Variables need no such test, because registering one takes its plain global out
                // of the table.
                if (!zn::BeginsWith(Key, Prefix) || Interpreter->FindFunc(Key) != nullptr) return;
                Section.Add(Key + ListPlainValue(L));
            },
            [](const char* TypeName)
            {
                zn::Console->Warning(std::string("Skipped unexpected key type \"") + TypeName
                                     + "\" while traversing table \"_G\".\n");
            });
        lua_pop(L, 1);
    }
    return 0;
}
