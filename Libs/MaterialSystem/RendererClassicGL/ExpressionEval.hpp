#ifndef ZN_RENDERER_CLASSIC_GL_EXPRESSION_EVAL_HPP
#define ZN_RENDERER_CLASSIC_GL_EXPRESSION_EVAL_HPP

class ExpressionT;

namespace ClassicGL
{
    // What a material expression may read while it is evaluated: the frame's time, the ambient
    // light colour and the float shader parameters (missing ones read as 0).
    struct ExpressionInputsT
    {
        double       Time          = 0.0;
        const float* AmbientColor  = nullptr;   // three values
        const float* FloatParams   = nullptr;
        int          FloatParamCount = 0;
    };

    // The value of a material expression. Tables are sampled with their first row: the index
    // wraps around the row (or is clamped with "clamp"), and neighbouring values are blended
    // linearly unless "snap" is set. A division by zero gives 0, and so does any unknown node.
    float Evaluate(const ExpressionT& Expr, const ExpressionInputsT& In);
}

#endif
