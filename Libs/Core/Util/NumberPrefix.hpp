#ifndef ZN_CORE_UTIL_NUMBER_PREFIX_HPP
#define ZN_CORE_UTIL_NUMBER_PREFIX_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zn
{
    // Reading numbers from script tokens the same way in every reader: the longest prefix that
    // forms a decimal number counts, the rest of the text is ignored, and a text without such a
    // prefix gives 0. Always the C locale; no hexadecimal, "inf" or "nan" forms; leading blanks
    // are skipped. Values beyond the result type saturate instead of being undefined.

    // Length of the decimal number at the start of Text (after leading blanks, which are
    // counted): an optional sign, digits, and with AllowFraction a fraction and an exponent.
    // 0 when Text does not start with one.
    std::size_t ScanDecimalPrefix(std::string_view Text, bool AllowFraction);

    double  ReadDoublePrefix(std::string_view Text);
    float   ReadFloatPrefix(std::string_view Text);   // clamped to the float range
    int32_t ReadIntPrefix(std::string_view Text);     // saturated to the int32_t range
}

#endif
