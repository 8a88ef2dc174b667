/*
 * Turns a setting's constructor arguments into a typed record, guards later changes to it and
 * writes it out when it dies. Each constructor puts the record into a shared pending list, which
 * RegisterStaticList hands over. Later changes go through the SetValue overloads, which drop a
 * refused value and flag a real change. The destructor saves a persistent variable, then withdraws
 * the record from the interpreter and from the list.
 */
#include "ConVar.hpp"

#include "ConsoleInterpreter.hpp"
#include "LuaStringLiteral.hpp"
#include "PendingList.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
    ArrayT<ConVarT*>& PendingVars()
    {
        // Its construction ends before that of the first record added, so at exit it outlives the
        // global records whose destructors use it.
        static ArrayT<ConVarT*> List;
        return List;
    }

    // Six significant digits, as the stream writes doubles; infinities and NaN as expressions,
    // since a bare "inf" would read back as an (unknown) name.
    std::string LuaNumber(double Value)
    {
        if (std::isnan(Value)) return "0/0";
        if (std::isinf(Value)) return Value > 0 ? "1/0" : "-1/0";

        std::ostringstream Out;
        // 1234567.0 comes out as 1.23457e+06, a form that Lua reads as a number.
        Out << Value;
        return Out.str();
    }
}

ConVarT::ConVarT(const std::string& Name_, const char* Value, int Flags_, const std::string& Description_, const char** AllowedValues_)
    : Name(Name_), Description(Description_), Flags(Flags_ | FLAG_BY_CODE), Type(STRING),
      ValueString(Value ? Value : ""), ValueInt(0), ValueDouble(0), MinValue(0), MaxValue(0),
      AllowedValues(MakeAllowedValues(AllowedValues_)), IsModified(false)
{
    zn::PendingList::Add(PendingVars(), this);
}

ConVarT::ConVarT(const std::string& Name_, int Value, int Flags_, const std::string& Description_, int MinValue_, int MaxValue_)
    : Name(Name_), Description(Description_), Flags(Flags_ | FLAG_BY_CODE), Type(INTEGER),
      ValueString(""), ValueInt(Value), ValueDouble(0), MinValue(MinValue_), MaxValue(MaxValue_), IsModified(false)
{
    zn::PendingList::Add(PendingVars(), this);
}

// A bool lives in ValueInt as 0 or 1. Both limits are 0, which IsOutsideRange takes as the range 0
// to 0, so SetValue(int) with 1 is dropped here; callers need the bool overload.
ConVarT::ConVarT(const std::string& Name_, bool Value, int Flags_, const std::string& Description_)
    : Name(Name_), Description(Description_), Flags(Flags_ | FLAG_BY_CODE), Type(BOOL),
      ValueString(""), ValueInt(Value ? 1 : 0), ValueDouble(0), MinValue(0), MaxValue(0), IsModified(false)
{
    zn::PendingList::Add(PendingVars(), this);
}

ConVarT::ConVarT(const std::string& Name_, double Value, int Flags_, const std::string& Description_, double MinValue_, double MaxValue_)
    : Name(Name_), Description(Description_), Flags(Flags_ | FLAG_BY_CODE), Type(DOUBLE),
      ValueString(""), ValueInt(0), ValueDouble(Value), MinValue(MinValue_), MaxValue(MaxValue_), IsModified(false)
{
    zn::PendingList::Add(PendingVars(), this);
}

ConVarT::~ConVarT()
{
    if (Flags & FLAG_PERSISTENT)
    {
        // The file only grows: a later line for the same name wins when it is run.
        std::ofstream File("config_p.lua", std::ios::app);
        if (File) File << GetPersistentLine();
    }

    // Must run while Name and the values still exist: Unregister reads them to leave a plain
    // global behind.
    if (ConsoleInterpreter) ConsoleInterpreter->Unregister(this);
    zn::PendingList::Remove(PendingVars(), this);
}

std::string ConVarT::GetPersistentLine() const
{
    std::string Value;
    switch (Type)
    {
        case STRING:  Value = zn::LuaStringLiteral(ValueString);      break;
        case INTEGER: Value = std::to_string(ValueInt);           break;
        case BOOL:    Value = ValueInt != 0 ? "true" : "false";   break;
        case DOUBLE:  Value = LuaNumber(ValueDouble);             break;
    }
    return Name + " = " + Value + "\n";
}

void ConVarT::SetValue(int Value)
{
    if (IsOutsideRange(Value)) return;
    if (Value == ValueInt) return;
    ValueInt   = Value;
    IsModified = true;
}

void ConVarT::SetValue(bool Value)
{
    if (Value == (ValueInt != 0)) return;
    ValueInt   = Value ? 1 : 0;
    IsModified = true;
}

void ConVarT::SetValue(double Value)
{
    if (IsOutsideRange(Value)) return;
    // NaN gets here only without a range. It equals nothing, so it is stored and flags the
    // variable as modified even when the old value was NaN.
    if (Value == ValueDouble) return;
    ValueDouble = Value;
    IsModified  = true;
}

void ConVarT::SetValue(const std::string& Value)
{
    if (AllowedValues.Size() > 0)
    {
        bool IsAllowed = false;
        for (unsigned long i = 0; i < AllowedValues.Size(); i++)
            if (AllowedValues[i] == Value) { IsAllowed = true; break; }
        if (!IsAllowed) return;
    }
    if (Value == ValueString) return;
    ValueString = Value;
    IsModified  = true;
}

void ConVarT::SetValue(const char* Value)
{
    // Without this overload a string literal would go to SetValue(bool), because a pointer
    // converts to bool in preference to std::string.
    SetValue(std::string(Value ? Value : "NULL"));
}

void ConVarT::RegisterStaticList()
{
    zn::PendingList::HandOver(PendingVars());
}

ArrayT<std::string> ConVarT::MakeAllowedValues(const char** List)
{
    ArrayT<std::string> Values;
    for (; List != nullptr && *List != nullptr; List++) Values.PushBack(*List);
    return Values;
}
