/*
 * Splits reading a number into finding its extent and converting it. ScanDecimalPrefix decides
 * which characters belong to the number, and the readers convert nothing beyond that length. The
 * floating-point readers share one strtod call in the C locale, while ReadIntPrefix adds up the
 * digits itself so that it can saturate.
 */
#include "NumberPrefix.hpp"

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace
{
    // Plain comparisons do not depend on the locale and, unlike the isdigit family, are defined
    // for negative char values.
    bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

    std::size_t SkipDigits(std::string_view Text, std::size_t Pos)
    {
        while (Pos < Text.size() && IsDigit(Text[Pos])) Pos++;
        return Pos;
    }

    // strtod in the C locale, whatever locale the program set.
    double StrToDoubleC(const std::string& Number)
    {
        static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return strtod_l(Number.c_str(), nullptr, CLocale);
    }
}

// For " -12.5e+x" the result is 6 with AllowFraction, as the exponent has no digits and is left
// out, and 4 without it.
std::size_t zn::ScanDecimalPrefix(std::string_view Text, bool AllowFraction)
{
    std::size_t Pos = 0;
    while (Pos < Text.size() && IsBlank(Text[Pos])) Pos++;
    if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-')) Pos++;

    const std::size_t IntStart = Pos;
    Pos = SkipDigits(Text, Pos);
    std::size_t NrOfDigits = Pos - IntStart;

    if (AllowFraction && Pos < Text.size() && Text[Pos] == '.')
    {
        const std::size_t FracEnd = SkipDigits(Text, Pos + 1);
        NrOfDigits += FracEnd - (Pos + 1);
        // Digits on either side of the point are enough: "5." and ".5" count in full, but a lone
        // "." leaves no digits and gives 0 below.
        if (NrOfDigits > 0) Pos = FracEnd;
    }
    if (NrOfDigits == 0) return 0;

    if (AllowFraction && Pos < Text.size() && (Text[Pos] == 'e' || Text[Pos] == 'E'))
    {
        std::size_t ExpPos = Pos + 1;
        if (ExpPos < Text.size() && (Text[ExpPos] == '+' || Text[ExpPos] == '-')) ExpPos++;
        const std::size_t ExpEnd = SkipDigits(Text, ExpPos);
        if (ExpEnd > ExpPos) Pos = ExpEnd;   // an "e" without digits is not part of the number
    }
    return Pos;
}

double zn::ReadDoublePrefix(std::string_view Text)
{
    const std::size_t Length = ScanDecimalPrefix(Text, true);
    if (Length == 0) return 0.0;

    // Only the validated prefix reaches strtod, so no hexadecimal or "inf" form slips through;
    // an overflow gives +-HUGE_VAL (infinity) and an underflow 0 or a subnormal.
    return StrToDoubleC(std::string(Text.substr(0, Length)));
}

float zn::ReadFloatPrefix(std::string_view Text)
{
    const double Value = ReadDoublePrefix(Text);
    // The clamp must come before the cast, since converting a double outside the float range is
    // undefined. An infinity from strtod ends up as FLT_MAX too.
    if (Value >  double(FLT_MAX)) return  FLT_MAX;
    if (Value < -double(FLT_MAX)) return -FLT_MAX;
    return float(Value);
}

int32_t zn::ReadIntPrefix(std::string_view Text)
{
    const std::size_t Length = ScanDecimalPrefix(Text, false);
    if (Length == 0) return 0;

    // The loop needs no bounds check: a non-zero Length means that a digit follows the blanks.
    std::size_t Pos = 0;
    while (IsBlank(Text[Pos])) Pos++;
    const bool Negative = Text[Pos] == '-';
    if (Text[Pos] == '+' || Text[Pos] == '-') Pos++;

    int64_t Value = 0;
    for (; Pos < Length; Pos++)
    {
        Value = Value * 10 + (Text[Pos] - '0');
        // Leaving early keeps the int64_t from overflowing on long digit strings. 2147483648
        // itself must pass, because with a minus sign it is exactly INT32_MIN.
        if (Value > int64_t(INT32_MAX) + 1) break;   // saturates below
    }
    if (Negative) Value = -Value;
    if (Value > INT32_MAX) return INT32_MAX;
    if (Value < INT32_MIN) return INT32_MIN;
    return int32_t(Value);
}
