#ifndef ZN_MATSYS_EXPRESSION_HPP
#define ZN_MATSYS_EXPRESSION_HPP

#include "Core/Templates/Array.hpp"

class TableT;
class TextParserT;

// The parsed tree of one material expression (a colour, the alpha test value, a shader
// parameter). The engine only builds it; the renderer reads the fields and evaluates it, so the
// field order is fixed. Each node owns both sub-trees (copies are deep) and refers to the table it
// looks up: tables are immutable once parsed and shared by every expression that names them, so
// whoever owns the list of tables (the material manager) must outlive the expressions.
class ExpressionT
{
public:
    enum TypeT
    {
        FloatNumber = 0, IntNumber, SymbolTime,
        SymbolAmbientLightRed, SymbolAmbientLightGreen, SymbolAmbientLightBlue,
        TableLookup, CastInt, Add, Sub, Mul, Div,
        FloatParam = 0x10000,   // + the parameter number
        IntParam   = 0x20000
    };

    ExpressionT() = default;
    explicit ExpressionT(float Value) : FloatValue(Value) {}

    // Parses one expression; throws TextParserT::ParseError on a syntax error.
    ExpressionT(TextParserT& TP, const ArrayT<TableT*>& ListOfTables);

    ExpressionT(const ExpressionT& Other);
    ExpressionT& operator=(const ExpressionT& Other);
    ~ExpressionT();

    int          Type       = FloatNumber;
    float        FloatValue = 0.0f;
    int          IntValue   = 0;
    const TableT* Table     = nullptr;   // shared, not owned; only for TableLookup
    ExpressionT* Child1     = nullptr;   // owned
    ExpressionT* Child2     = nullptr;   // owned

private:
    ExpressionT(TextParserT& TP, const ArrayT<TableT*>& ListOfTables, unsigned Depth);

    void Parse(TextParserT& TP, const ArrayT<TableT*>& ListOfTables, unsigned Depth);
    void Release();
};

#endif
