/*
 * Turns the text of one material expression into a tree of nodes by recursive descent, where the
 * first token decides the kind of each node. The public constructor starts at depth 0, and Parse()
 * builds operands through the private constructor at one depth more. Nodes own their children but
 * share the tables, so Release() deletes the former and merely forgets the latter. It may run on a
 * half-built tree, because the child pointers start out null.
 */
#include "Expression.hpp"
#include "Table.hpp"

#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/NumberPrefix.hpp"

#include <memory>

namespace
{
    // Scripts are outside input: a deeper nesting than any material needs is a syntax error
    // rather than a stack overflow.
    constexpr unsigned MaxNestingDepth = 128;

    // A token shorter than the prefix compares unequal, as compare() stops at the end of the
    // string.
    bool StartsWith(const std::string& s, const char* Prefix)
    {
        return s.compare(0, std::char_traits<char>::length(Prefix), Prefix) == 0;
    }

    // Digits only, optionally after one leading sign; a lone sign is no integer.
    bool IsIntegerToken(const std::string& s)
    {
        // For an empty string s[0] is the terminating zero, so Start is 0, equals the size, and
        // the answer is false.
        std::size_t Start = (s[0] == '+' || s[0] == '-') ? 1 : 0;
        if (Start == s.size()) return false;
        for (std::size_t i = Start; i < s.size(); i++)
            if (s[i] < '0' || s[i] > '9') return false;
        return true;
    }

    // The N of "fParamN" / "iParamN": 0 .. 65535, no leading zero unless N is "0" itself.
    int ParamNumber(const std::string& Rest)
    {
        if (Rest.size() > 1 && Rest[0] == '0') throw TextParserT::ParseError();
        const int32_t N = zn::ReadIntPrefix(Rest);
        // The upper limit keeps the two parameter ranges apart: FloatParam + 65535 is 0x1FFFF, one
        // below IntParam.
        if (N < 0 || N > 65535) throw TextParserT::ParseError();
        return N;
    }
}

ExpressionT::ExpressionT(TextParserT& TP, const ArrayT<TableT*>& ListOfTables)
    : ExpressionT(TP, ListOfTables, 0)
{
}

ExpressionT::ExpressionT(TextParserT& TP, const ArrayT<TableT*>& ListOfTables, unsigned Depth)
{
    // The constructor body may throw: then no destructor runs, so release what was built.
    try
    {
        Parse(TP, ListOfTables, Depth);
    }
    catch (...)
    {
        Release();
        throw;
    }
}

void ExpressionT::Parse(TextParserT& TP, const ArrayT<TableT*>& ListOfTables, unsigned Depth)
{
    // The outermost node has depth 0, so depths 0 to 128 pass and depth 129 throws.
    if (Depth > MaxNestingDepth) throw TextParserT::ParseError();
    // With no input left the node keeps its defaults, a FloatNumber of 0.
    if (TP.IsAtEOF()) return;

    const std::string Token = TP.GetNextToken();

    // If the nested constructor throws, its memory is freed and the child pointer stays null; a
    // Child1 that is already complete is released by the catch block of the constructor.
    auto SubExpression = [&]() { return new ExpressionT(TP, ListOfTables, Depth + 1); };

    static const struct { const char* Name; int Type; } BinaryOps[] =
        { { "add", Add }, { "sub", Sub }, { "mul", Mul }, { "div", Div } };

    // "add(time, 2)" gives an Add node whose Child1 is SymbolTime and whose Child2 is an IntNumber
    // of 2.
    for (const auto& Op : BinaryOps)
        if (Token == Op.Name)
        {
            Type = Op.Type;
            TP.AssertAndSkipToken("(");
            Child1 = SubExpression();
            TP.AssertAndSkipToken(",");
            Child2 = SubExpression();
            TP.AssertAndSkipToken(")");
            return;
        }

    if (Token == "int")
    {
        Type = CastInt;
        TP.AssertAndSkipToken("(");
        Child1 = SubExpression();
        TP.AssertAndSkipToken(")");
        return;
    }

    if (Token == "time")              { Type = SymbolTime;              return; }
    if (Token == "ambientLightRed")   { Type = SymbolAmbientLightRed;   return; }
    if (Token == "ambientLightGreen") { Type = SymbolAmbientLightGreen; return; }
    if (Token == "ambientLightBlue")  { Type = SymbolAmbientLightBlue;  return; }

    if (StartsWith(Token, "fParam")) { Type = FloatParam + ParamNumber(Token.substr(6)); return; }
    if (StartsWith(Token, "iParam")) { Type = IntParam   + ParamNumber(Token.substr(6)); return; }

    // Tables come after the keywords, so an expression cannot reach a table that is named "time"
    // or that begins with "fParam". Of two tables with the same name the first in the list is
    // taken.
    for (unsigned long i = 0; i < ListOfTables.Size(); i++)
        if (ListOfTables[i]->Name == Token)
        {
            Type  = TableLookup;
            Table = ListOfTables[i];   // shared: a script may name a large table many times
            TP.AssertAndSkipToken("[");
            Child1 = SubExpression();
            TP.AssertAndSkipToken("]");
            return;
        }

    if (Token == "+" || Token == "-") throw TextParserT::ParseError();

    // "-12" becomes an IntNumber, while "1.5" fails the test at the dot and is read as a float
    // below.
    if (IsIntegerToken(Token))
    {
        Type     = IntNumber;
        IntValue = zn::ReadIntPrefix(Token);
        return;
    }

    Type       = FloatNumber;
    FloatValue = zn::ReadFloatPrefix(Token);
}

ExpressionT::ExpressionT(const ExpressionT& Other)
    : Type(Other.Type),
      FloatValue(Other.FloatValue),
      IntValue(Other.IntValue)
{
    try
    {
        Table = Other.Table;
        // Each child is copied with its whole sub-tree. The pointers are null until then, so a
        // copy that throws half way leaves Release() only finished children to delete.
        if (Other.Child1) Child1 = new ExpressionT(*Other.Child1);
        if (Other.Child2) Child2 = new ExpressionT(*Other.Child2);
    }
    catch (...)
    {
        Release();
        throw;
    }
}

ExpressionT& ExpressionT::operator=(const ExpressionT& Other)
{
    if (&Other == this) return *this;

    // Copy first, so that a failed copy (or an Other that lives inside this tree) stays intact.
    ExpressionT Copy(Other);
    Release();

    Type       = Copy.Type;
    FloatValue = Copy.FloatValue;
    IntValue   = Copy.IntValue;
    // Once its child pointers are cleared, Copy has nothing to delete when it goes out of scope;
    // otherwise the trees taken over here would be deleted twice.
    Table      = Copy.Table;   Copy.Table  = nullptr;
    Child1     = Copy.Child1;  Copy.Child1 = nullptr;
    Child2     = Copy.Child2;  Copy.Child2 = nullptr;
    return *this;
}

ExpressionT::~ExpressionT()
{
    Release();
}

void ExpressionT::Release()
{
    Table = nullptr;
    // Deleting a child runs its own Release(), which takes the whole sub-tree along.
    delete Child1; Child1 = nullptr;
    delete Child2; Child2 = nullptr;
}
