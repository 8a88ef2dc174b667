#ifndef ZN_CORE_MATH3D_ERRORS_HPP
#define ZN_CORE_MATH3D_ERRORS_HPP

#include <stdexcept>

// The exceptions of the 3D math types. Math3DErrorE is never thrown by itself; callers that do
// not care which check failed catch it as the common base.
class Math3DErrorE : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A length or a denominator was not greater than the caller's epsilon.
class DivisionByZeroE : public Math3DErrorE
{
public:
    DivisionByZeroE() : Math3DErrorE("Division by 0.") {}
};

// An operation cannot be carried out on its operands (e.g. a degenerate starting polygon).
class InvalidOperationE : public Math3DErrorE
{
public:
    InvalidOperationE() : Math3DErrorE("Invalid operation.") {}
};

#endif
