#ifndef ZN_CONSOLE_CONVAR_HPP
#define ZN_CONSOLE_CONVAR_HPP

#include "Core/Templates/Array.hpp"

#include <string>

// A named, typed setting that the console, the command line and the code all read and write.
// Defined as a global (or function-local static) object by the code that uses it; it registers
// itself with the console interpreter, or waits in a pending list until the interpreter exists.
// The game module shares these records with the engine, so the field order is fixed. Setters
// drop a value outside the range or the allowed values silently and never print.
class ConVarT
{
public:
    enum TypeT { STRING = 0, INTEGER = 1, BOOL = 2, DOUBLE = 3 };

    static const int FLAG_BY_CODE    = 0x400;   // ORed in by every constructor
    static const int FLAG_PERSISTENT = 0x800;   // appended to "config_p.lua" on destruction

    // AllowedValues is a NULL-terminated list, or NULL to allow any value.
    ConVarT(const std::string& Name, const char* Value, int Flags, const std::string& Description, const char** AllowedValues);
    // MaxValue below MinValue means no range.
    ConVarT(const std::string& Name, int Value, int Flags, const std::string& Description, int MinValue, int MaxValue);
    ConVarT(const std::string& Name, bool Value, int Flags, const std::string& Description);
    ConVarT(const std::string& Name, double Value, int Flags, const std::string& Description, double MinValue, double MaxValue);
    ~ConVarT();

    ConVarT(const ConVarT&) = delete;
    ConVarT& operator=(const ConVarT&) = delete;

    const std::string&          GetName() const          { return Name; }
    const std::string&          GetDescription() const   { return Description; }
    int                         GetFlags() const         { return Flags; }
    TypeT                       GetType() const          { return Type; }
    const std::string&          GetValueString() const   { return ValueString; }
    int                         GetValueInt() const      { return ValueInt; }
    bool                        GetValueBool() const     { return ValueInt != 0; }
    double                      GetValueDouble() const   { return ValueDouble; }
    double                      GetMinValue() const      { return MinValue; }
    double                      GetMaxValue() const      { return MaxValue; }
    const ArrayT<std::string>&  GetAllowedValues() const { return AllowedValues; }
    bool                        GetIsModified() const    { return IsModified; }

    // None of the setters looks at the type: callers pick the one that matches it.
    void SetValue(int Value);
    void SetValue(bool Value);
    void SetValue(double Value);
    void SetValue(const std::string& Value);
    void SetValue(const char* Value);   // NULL becomes the text "NULL"

    // Registers the variables constructed so far with ConsoleInterpreter, in construction order;
    // later ones register at once. A second call does nothing.
    static void RegisterStaticList();

    static ArrayT<std::string> MakeAllowedValues(const char** List);

    // The line that the destructor appends to "config_p.lua" for a persistent variable.
    std::string GetPersistentLine() const;

private:
    // Written so that NaN counts as outside a range.
    bool IsOutsideRange(double Value) const { return MaxValue >= MinValue && !(Value >= MinValue && Value <= MaxValue); }

    std::string          Name;
    std::string          Description;
    int                  Flags;
    TypeT                Type;
    std::string          ValueString;
    int                  ValueInt;
    double               ValueDouble;
    double               MinValue;
    double               MaxValue;
    ArrayT<std::string>  AllowedValues;
    bool                 IsModified;
};

#endif
