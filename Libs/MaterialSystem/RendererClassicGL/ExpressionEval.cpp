/*
 * Walks a material expression tree recursively and returns one float. Evaluate answers leaf nodes
 * from the node's own constant or the caller's inputs, and sends operands back into itself through
 * Child, where a null operand counts as 0. A table node turns its operand into a position in the
 * row. Nothing is kept between calls.
 */
#include "ExpressionEval.hpp"

#include "MaterialSystem/Expression.hpp"
#include "MaterialSystem/Table.hpp"

#include <cmath>

namespace
{
    float SampleTable(const TableT& Table, float Index)
    {
        if (Table.Rows.Size() == 0 || Table.Rows[0].Data.Size() == 0) return 0.0f;

        const TableT::RowT&  Row   = Table.Rows[0];
        const unsigned long  Count = Row.Data.Size();
        const bool           Snap  = Table.Snap || Row.Snap;
        const bool           Clamp = Table.Clamp || Row.Clamp;

        // An index of 1 spans the whole row: with 4 entries, 0.375 gives position 1.5, halfway
        // between entries 1 and 2.
        float Pos = Index * float(Count);
        // NaN and infinity must not reach the integer conversion below, which is undefined for
        // them.
        if (!std::isfinite(Pos)) return Row.Data[0];

        if (Clamp)
        {
            if (Pos <= 0.0f) return Row.Data[0];
            if (Pos >= float(Count - 1)) return Row.Data[Count - 1];
        }
        else
        {
            // fmod keeps the sign of its first argument: with 4 entries, -0.5 stays -0.5 and is
            // lifted to 3.5, which blends entry 3 with entry 0.
            Pos = std::fmod(Pos, float(Count));
            if (Pos < 0.0f) Pos += float(Count);
        }

        // Lifting a tiny negative position can round up to Count itself; the min keeps the index
        // inside the row.
        const unsigned long i0 = std::min((unsigned long)(Pos), Count - 1);
        if (Snap) return Row.Data[i0];

        const unsigned long i1 = Clamp ? std::min(i0 + 1, Count - 1) : (i0 + 1) % Count;
        const float         f  = Pos - float(i0);
        return Row.Data[i0] * (1.0f - f) + Row.Data[i1] * f;
    }

    float Child(const ExpressionT* E, const ClassicGL::ExpressionInputsT& In)
    {
        return E ? ClassicGL::Evaluate(*E, In) : 0.0f;
    }

    float Ambient(const ClassicGL::ExpressionInputsT& In, int i)
    {
        return In.AmbientColor ? In.AmbientColor[i] : 1.0f;
    }
}

float ClassicGL::Evaluate(const ExpressionT& Expr, const ExpressionInputsT& In)
{
    switch (Expr.Type)
    {
        case ExpressionT::FloatNumber:             return Expr.FloatValue;
        case ExpressionT::IntNumber:               return float(Expr.IntValue);
        case ExpressionT::SymbolTime:              return float(In.Time);
        case ExpressionT::SymbolAmbientLightRed:   return Ambient(In, 0);
        case ExpressionT::SymbolAmbientLightGreen: return Ambient(In, 1);
        case ExpressionT::SymbolAmbientLightBlue:  return Ambient(In, 2);
        case ExpressionT::TableLookup:             return Expr.Table ? SampleTable(*Expr.Table, Child(Expr.Child1, In)) : 0.0f;
        case ExpressionT::CastInt:                 return std::trunc(Child(Expr.Child1, In));
        case ExpressionT::Add:                     return Child(Expr.Child1, In) + Child(Expr.Child2, In);
        case ExpressionT::Sub:                     return Child(Expr.Child1, In) - Child(Expr.Child2, In);
        case ExpressionT::Mul:                     return Child(Expr.Child1, In) * Child(Expr.Child2, In);
        case ExpressionT::Div:
        {
            const float Divisor = Child(Expr.Child2, In);
            return Divisor != 0.0f ? Child(Expr.Child1, In) / Divisor : 0.0f;
        }
        default: break;
    }

    // Types from FloatParam upwards number the parameters: FloatParam + 3 reads FloatParams[3].
    // Lower types give a negative number and end at 0.
    const int Param = Expr.Type - ExpressionT::FloatParam;
    if (Param >= 0 && Param < In.FloatParamCount && In.FloatParams) return In.FloatParams[Param];
    return 0.0f;   // integer parameters are not supplied by this renderer
}
