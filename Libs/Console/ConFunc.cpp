/*
 * Queues each function record for the interpreter as it is constructed, and withdraws it when it
 * is destroyed.
 */
#include "ConFunc.hpp"

#include "ConsoleInterpreter.hpp"
#include "PendingList.hpp"

namespace
{
    ArrayT<ConFuncT*>& PendingFuncs()
    {
        // Built during the first record's constructor, so it is ready before any global record
        // needs it.
        static ArrayT<ConFuncT*> List;
        return List;
    }
}

ConFuncT::ConFuncT(const std::string& Name_, lua_CFunction Function_, int Flags_, const std::string& Description_)
    : Name(Name_), Description(Description_), Flags(Flags_), Function(Function_)
{
    zn::PendingList::Add(PendingFuncs(), this);
}

ConFuncT::~ConFuncT()
{
    if (ConsoleInterpreter) ConsoleInterpreter->Unregister(this);
    zn::PendingList::Remove(PendingFuncs(), this);
}

void ConFuncT::RegisterStaticList()
{
    zn::PendingList::HandOver(PendingFuncs());
}
