/*
 * Completes the last word of a console line from two sources, the registered variables and then
 * the keys of the globals table. Matches go into the caller's array, and the returned text is what
 * their common prefix adds to the word, ready to be appended to the line.
 */
#include "ConsoleInterpreterImpl.hpp"

#include "Console.hpp"
#include "ConVar.hpp"
#include "TableKeys.hpp"

#include <cctype>

namespace
{
    // The longest tail of Line made of letters, digits and '_'.
    std::string LastWord(const std::string& Line)
    {
        size_t Begin = Line.size();
        while (Begin > 0)
        {
            // The cast matters where char is signed: std::isalnum is undefined for negative values
            // other than EOF.
            const unsigned char c = static_cast<unsigned char>(Line[Begin - 1]);
            if (!std::isalnum(c) && c != '_') break;
            Begin--;
        }
        return Line.substr(Begin);
    }
}

std::string ConsoleInterpreterImplT::LineCompletion(const std::string& LineBegin, ArrayT<std::string>& Completions)
{
    const std::string Word = LastWord(LineBegin);

    // The caller's array is not cleared first.
    for (unsigned long i = 0; i < RegisteredVars.Size(); i++)
        if (zn::BeginsWith(RegisteredVars[i]->GetName(), Word)) Completions.PushBack(RegisteredVars[i]->GetName());

    PushGlobalsTable(LuaState);
    zn::ForEachTableKey(LuaState, -1,
        [&](const std::string& Key) { if (zn::BeginsWith(Key, Word)) Completions.PushBack(Key); },
        [](const char* TypeName)
        {
            zn::Console->DevWarning(std::string("Skipped unexpected key type \"") + TypeName
                                    + "\" while traversing table \"_G\".\n");
        });
    lua_pop(LuaState, 1);

    if (Completions.Size() == 0) return "";

    std::string Common = Completions[0];
    for (unsigned long i = 1; i < Completions.Size(); i++)
    {
        const std::string& c = Completions[i];
        size_t n = 0;
        while (n < Common.size() && n < c.size() && Common[n] == c[n]) n++;
        Common.resize(n);
    }
    // For the word "co" with "conNear" and "conFar" found, Common is "con" and "n" is returned; a
    // single match returns its whole rest.
    return Common.size() > Word.size() ? Common.substr(Word.size()) : "";
}
