/*
 * Reads numbers from the start of a text and ignores what follows, without reporting errors. Each
 * case runs through both the float and the integer reader; ScanDecimalPrefix tells how many
 * characters belong to the number.
 */
#include "Core/Util/NumberPrefix.hpp"

#include <gtest/gtest.h>

#include <cfloat>

TEST(NumberPrefix, ReadsTheLongestDecimalPrefix)
{
    struct CaseT { const char* Text; float Float; int32_t Int; };
    // The integer reader stops at the point or the exponent, so "2e3x" is 2000 as a float but 2 as
    // an integer. Values out of range are clamped, and text without digits gives 0.
    const CaseT Cases[] =
    {
        { "12",        12.0f,   12 },
        { "12abc",     12.0f,   12 },
        { "1.5",       1.5f,    1 },
        { "-.5",      -0.5f,    0 },
        { "+3.",       3.0f,    3 },
        { "2e3x",      2000.0f, 2 },
        { "2e",        2.0f,    2 },
        { "2e+",       2.0f,    2 },
        { "1.5E-1",    0.15f,   1 },
        { "  7",       7.0f,    7 },
        { "",          0.0f,    0 },
        { "-",         0.0f,    0 },
        { ".",         0.0f,    0 },
        { "abc",       0.0f,    0 },
        { "0x1p3",     0.0f,    0 },   // no hexadecimal forms
        { "inf",       0.0f,    0 },
        { "nan",       0.0f,    0 },
        { "1e999",     FLT_MAX, 1 },   // saturates instead of overflowing
        { "-1e999",   -FLT_MAX, -1 },
        { "1e-999",    0.0f,    1 },
        { "99999999999",  1e11f,  INT32_MAX },
        { "-99999999999", -1e11f, INT32_MIN },
        { "-2147483648",  -2147483648.0f, INT32_MIN },
    };

    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(zn::ReadFloatPrefix(c.Text), c.Float);
        EXPECT_EQ(zn::ReadIntPrefix(c.Text), c.Int);
    }
    // The flag admits a fraction and an exponent: with it "-1.5e2" is taken, 6 characters, without
    // it just "-1".
    EXPECT_EQ(zn::ScanDecimalPrefix("-1.5e2,", true), 6u);
    EXPECT_EQ(zn::ScanDecimalPrefix("-1.5e2,", false), 2u);
}
