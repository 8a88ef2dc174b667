/*
 * Checks console variables one at a time: construction, the rules of the setters, the cases of no
 * range and of null strings, and the Lua line that a variable yields for saving. The setter cases
 * are rows of a table, each a small lambda that runs on freshly built variables and is then judged
 * by printed value and modified flag. A refused value leaves the variable as it was, so a refusal
 * shows as the starting value with the flag still unset.
 */
#include "InterpreterFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    // The closing nullptr ends the list and is not counted as a value, so a variable built with it
    // has 3 allowed values.
    const char* ImageSuffixes[] = { "jpg", "png", "bmp", nullptr };
}

TEST(ConVar, ConstructorsSetTypeValueAndByCodeFlag)
{
    const ConVarT s("cvTestS", "abc", 0x101, "d", ImageSuffixes);
    const ConVarT i("cvTestI", 7, 0x1, "d", 0, 9);
    const ConVarT b("cvTestB", true, 0x1, "d");
    // A lower bound above the upper one, here 1.0 and -1.0, means that there is no range.
    const ConVarT f("cvTestF", 0.5, 0x201, "d", 1.0, -1.0);

    EXPECT_EQ(s.GetType(), ConVarT::STRING);
    EXPECT_EQ(s.GetValueString(), "abc");
    // Bit 0x400 is added to the flags that were passed in: 0x101 reads back as 0x501, 0x1 as 0x401
    // and 0x201 as 0x601.
    EXPECT_EQ(s.GetFlags(), 0x501);
    EXPECT_EQ(s.GetAllowedValues().Size(), 3u);
    EXPECT_EQ(i.GetType(), ConVarT::INTEGER);
    EXPECT_EQ(i.GetValueInt(), 7);
    EXPECT_EQ(i.GetValueString(), "");
    EXPECT_EQ(i.GetFlags(), 0x401);
    EXPECT_EQ(b.GetType(), ConVarT::BOOL);
    EXPECT_EQ(b.GetValueInt(), 1);
    EXPECT_EQ(f.GetType(), ConVarT::DOUBLE);
    EXPECT_EQ(f.GetValueDouble(), 0.5);
    EXPECT_EQ(f.GetFlags(), 0x601);
    EXPECT_FALSE(s.GetIsModified() || i.GetIsModified() || b.GetIsModified() || f.GetIsModified());
}

TEST(ConVar, SettersKeepRangesAllowedValuesAndTypes)
{
    struct CaseT
    {
        const char*                         What;
        std::function<void(ConVarT&)>       Set;
        ConVarT::TypeT                      Type;
        std::string                         Expected;   // the value in its printed form
        bool                                Modified;
    };

    // Setting the value a variable already has does not mark it as modified. NaN needs its own row
    // because it compares false with both bounds, so a test for "below or above" alone would let
    // it in.
    const CaseT Cases[] =
    {
        { "int above range",        [](ConVarT& v) { v.SetValue(3); },            ConVarT::INTEGER, "1",   false },
        { "int below range",        [](ConVarT& v) { v.SetValue(-1); },           ConVarT::INTEGER, "1",   false },
        { "int at upper bound",     [](ConVarT& v) { v.SetValue(2); },            ConVarT::INTEGER, "2",   true },
        { "int at lower bound",     [](ConVarT& v) { v.SetValue(0); },            ConVarT::INTEGER, "0",   true },
        { "int to same value",      [](ConVarT& v) { v.SetValue(1); },            ConVarT::INTEGER, "1",   false },
        { "double above range",     [](ConVarT& v) { v.SetValue(2.5); },          ConVarT::DOUBLE,  "1",   false },
        { "double inside range",    [](ConVarT& v) { v.SetValue(0.25); },         ConVarT::DOUBLE,  "0.25", true },
        { "double NaN with range",  [](ConVarT& v) { v.SetValue(std::nan("")); }, ConVarT::DOUBLE,  "1",   false },
        { "bool to false",          [](ConVarT& v) { v.SetValue(false); },        ConVarT::BOOL,    "false", true },
        { "bool to same",           [](ConVarT& v) { v.SetValue(true); },         ConVarT::BOOL,    "true", false },
        { "string allowed",         [](ConVarT& v) { v.SetValue("png"); },        ConVarT::STRING,  "png", true },
        { "string not allowed",     [](ConVarT& v) { v.SetValue("gif"); },        ConVarT::STRING,  "jpg", false },
        { "string differs in case", [](ConVarT& v) { v.SetValue("PNG"); },        ConVarT::STRING,  "jpg", false },
        { "string to same value",   [](ConVarT& v) { v.SetValue(std::string("jpg")); }, ConVarT::STRING, "jpg", false },
    };

    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.What);
        // Built anew for each row, so that no row depends on an earlier one: the starting values
        // are 1, 1.0, true and "jpg".
        ConVarT Int("cvSetInt", 1, 0x1, "", 0, 2);
        ConVarT Dbl("cvSetDbl", 1.0, 0x1, "", 0.0, 1.0);
        ConVarT Bool("cvSetBool", true, 0x1, "");
        ConVarT Str("cvSetStr", "jpg", 0x1, "", ImageSuffixes);
        ConVarT& Var = c.Type == ConVarT::INTEGER ? Int : c.Type == ConVarT::DOUBLE ? Dbl : c.Type == ConVarT::BOOL ? Bool : Str;

        c.Set(Var);

        EXPECT_EQ(ValueText(Var), c.Expected);
        EXPECT_EQ(Var.GetIsModified(), c.Modified);
        if (Var.GetType() != ConVarT::STRING) { EXPECT_EQ(Var.GetValueString(), ""); }   // only the setter's own field
    }
}

TEST(ConVar, UnrangedVariablesAndNullStrings)
{
    ConVarT Int("cvFreeInt", 0, 0x1, "", 1, -1);
    Int.SetValue(-123456);
    EXPECT_EQ(Int.GetValueInt(), -123456);

    ConVarT Dbl("cvFreeDbl", 0.0, 0x1, "", 1.0, -1.0);
    Dbl.SetValue(1e300);
    EXPECT_EQ(Dbl.GetValueDouble(), 1e300);

    ConVarT Str("cvFreeStr", "x", 0x1, "", nullptr);
    // A null pointer is stored as the text "NULL" and not as an empty string.
    Str.SetValue(static_cast<const char*>(nullptr));
    EXPECT_EQ(Str.GetValueString(), "NULL");
}

// The lines themselves; writing them at destruction and reading them back is an interpreter test.
TEST(ConVar, PersistentLinesAreLuaAssignments)
{
    const ConVarT Volume("snd_InitialMasterVolume", 0.5, 0x1, "", 0.0, 1.0);
    const ConVarT Big("cvBig", 1024.0, 0x1, "", 1.0, -1.0);
    const ConVarT Inf("cvInf", HUGE_VAL, 0x1, "", 1.0, -1.0);
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow.
    // The saved line must keep the two characters apart as well, which the three digits of \001
    // before the 2 do.
    const ConVarT Name("cvName", "a \"b\" \\ c\nd\x01" "2", 0x1, "", nullptr);
    const ConVarT Flag("cvFlag", false, 0x1, "");
    const ConVarT Port("cvPort", -30000, 0x1, "", 1, -1);

    EXPECT_EQ(Volume.GetPersistentLine(), "snd_InitialMasterVolume = 0.5\n");
    EXPECT_EQ(Big.GetPersistentLine(), "cvBig = 1024\n");
    // Lua has no literal for infinity, but the expression 1/0 gives it when the line is run.
    EXPECT_EQ(Inf.GetPersistentLine(), "cvInf = 1/0\n");
    EXPECT_EQ(Name.GetPersistentLine(), "cvName = \"a \\\"b\\\" \\\\ c\\nd\\0012\"\n");
    EXPECT_EQ(Flag.GetPersistentLine(), "cvFlag = false\n");
    EXPECT_EQ(Port.GetPersistentLine(), "cvPort = -30000\n");
}
