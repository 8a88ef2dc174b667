/*
 * Tests how expressions and tables are read from script text, and how expressions are copied.
 * Parse runs the ExpressionT constructor over a short text with the tables of a TablesT, and the
 * tests then look at the resulting tree. Expressions only point to their tables, so the TablesT
 * must outlive them. Table parsing is tested directly through ParseTable, whose failures come in
 * two forms: NULL for a wrong token, an exception for the end of the text.
 */
#include "MaterialSystem/Expression.hpp"
#include "MaterialSystem/Table.hpp"

#include "Core/TextParser/TextParser.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace
{
    const char* const Delimiters = "({[]}),";

    // List points at the members of this same object. A copy would still point into the original,
    // so tests make one and use it in place.
    struct TablesT
    {
        TableT Sin, Mine;
        ArrayT<TableT*> List;

        TablesT()
        {
            Sin.Name = "sinTable";
            Sin.Rows.PushBackEmpty();
            Sin.Rows[0].Data.PushBack(0.5f);
            // Mine gets no rows, so a lookup that found it would also show in the row count.
            Mine.Name = "sinTable";   // a later table of the same name is never found
            List.PushBack(&Sin);
            List.PushBack(&Mine);
        }
    };

    // The parser ends with this call; the returned expression keeps pointers into Tables alone.
    ExpressionT Parse(const char* Text, const ArrayT<TableT*>& Tables)
    {
        TextParserT TP(Text, Delimiters, false, 0);
        return ExpressionT(TP, Tables);
    }
}

TEST(ExpressionT, ParsesEveryNodeKind)
{
    const TablesT Tables;

    struct CaseT { const char* Text; int Type; float FloatValue; int IntValue; };
    // Parameter types carry their index in the low 16 bits: fParam12 is 0x10000 + 12 = 0x1000C,
    // and iParam65535 is 0x20000 + 0xFFFF = 0x2FFFF. A bare fParam means index 0. The value that
    // does not belong to the node's type is expected to be 0.
    const CaseT Cases[] =
    {
        { "",                  ExpressionT::FloatNumber,  0.0f,   0 },   // end of input
        { "12",                ExpressionT::IntNumber,    0.0f,  12 },
        { "-7",                ExpressionT::IntNumber,    0.0f,  -7 },
        { "+3",                ExpressionT::IntNumber,    0.0f,   3 },
        { "99999999999",       ExpressionT::IntNumber,    0.0f,  INT32_MAX },   // saturates
        { "1.5",               ExpressionT::FloatNumber,  1.5f,   0 },
        { "2e2",               ExpressionT::FloatNumber,  200.0f, 0 },
        { "-0.25x",            ExpressionT::FloatNumber, -0.25f,  0 },   // longest numeric prefix
        { "3e",                ExpressionT::FloatNumber,  3.0f,   0 },
        { "1e999",             ExpressionT::FloatNumber,  FLT_MAX, 0 },  // clamped, not undefined
        { "banana",            ExpressionT::FloatNumber,  0.0f,   0 },   // no number, no name
        { "nan",               ExpressionT::FloatNumber,  0.0f,   0 },
        { "time",              ExpressionT::SymbolTime,   0.0f,   0 },
        { "ambientLightRed",   ExpressionT::SymbolAmbientLightRed,   0.0f, 0 },
        { "ambientLightGreen", ExpressionT::SymbolAmbientLightGreen, 0.0f, 0 },
        { "ambientLightBlue",  ExpressionT::SymbolAmbientLightBlue,  0.0f, 0 },
        { "fParam",            0x10000, 0.0f, 0 },
        { "fParam0",           0x10000, 0.0f, 0 },
        { "fParam12",          0x1000C, 0.0f, 0 },
        { "iParam65535",       0x2FFFF, 0.0f, 0 },
        { "int(1.5)",          ExpressionT::CastInt,      0.0f,   0 },
        { "add(time, 1)",      ExpressionT::Add,          0.0f,   0 },
        { "sub(1, 2)",         ExpressionT::Sub,          0.0f,   0 },
        { "mul(1, 2)",         ExpressionT::Mul,          0.0f,   0 },
        { "div(1, 2)",         ExpressionT::Div,          0.0f,   0 },
    };

    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Text);
        const ExpressionT e = Parse(c.Text, Tables.List);
        // Only the root node is compared; for calls such as add(time, 1) the children are looked
        // at in the tests further down.
        EXPECT_EQ(e.Type, c.Type);
        EXPECT_EQ(e.FloatValue, c.FloatValue);
        EXPECT_EQ(e.IntValue, c.IntValue);
    }
}

TEST(ExpressionT, RejectsMalformedExpressions)
{
    const TablesT Tables;

    // Signs without digits, then parameter indices with a leading zero, above 65535, negative or
    // too long for an int, then calls and lookups with a missing or wrong comma, parenthesis or
    // bracket.
    const char* const Cases[] =
    {
        "-", "+", "fParam012", "fParam70000", "iParam-1", "fParam99999999999",
        "add(1 2)", "add(1, 2", "int 1", "sinTable(1)", "sinTable[1",
    };

    for (const char* Text : Cases)
    {
        SCOPED_TRACE(Text);
        EXPECT_THROW(Parse(Text, Tables.List), TextParserT::ParseError);
    }
}

TEST(ExpressionT, NestingBeyondAnyMaterialIsASyntaxError)
{
    // The text has 100000 open levels and never closes one. The parser has to answer with its
    // ordinary error instead of using up the call stack by recursion.
    std::string Deep;
    for (int i = 0; i < 100000; i++) Deep += "int(";
    EXPECT_THROW(Parse(Deep.c_str(), ArrayT<TableT*>()), TextParserT::ParseError);
}

TEST(ExpressionT, TableLookupSharesTheFirstTableOfThatName)
{
    TablesT Tables;
    const ExpressionT e = Parse("sinTable[add(time, 0.5)]", Tables.List);

    ASSERT_EQ(e.Type, ExpressionT::TableLookup);
    // ASSERT rather than EXPECT, as the lines below dereference the pointer and would crash on
    // NULL.
    ASSERT_NE(e.Table, nullptr);
    EXPECT_EQ(e.Table, &Tables.Sin);                 // the first table named so, not a copy
    ASSERT_EQ(e.Table->Rows.Size(), 1u);
    EXPECT_EQ(e.Table->Rows[0].Data[0], 0.5f);

    // Child1 of a lookup is the index expression between the brackets.
    ASSERT_NE(e.Child1, nullptr);
    EXPECT_EQ(e.Child1->Type, ExpressionT::Add);
    EXPECT_EQ(e.Child1->Child1->Type, ExpressionT::SymbolTime);
    EXPECT_EQ(e.Child1->Child2->FloatValue, 0.5f);
}

TEST(ExpressionT, CopiesAreDeepAndShareTheTable)
{
    TablesT Tables;
    ExpressionT e = Parse("add(sinTable[time], 2)", Tables.List);

    ExpressionT Copy(e);
    // Different nodes but, on the next line, the same table: copying clones the tree and only
    // copies the table pointer.
    EXPECT_NE(Copy.Child1, e.Child1);
    EXPECT_EQ(Copy.Child1->Table, e.Child1->Table);
    EXPECT_EQ(Copy.Child2->IntValue, 2);

    ExpressionT Assigned;
    Assigned = e;
    EXPECT_EQ(Assigned.Child1->Table->Rows[0].Data[0], 0.5f);

    Assigned = Assigned;                 // self-assignment keeps the tree
    EXPECT_EQ(Assigned.Type, ExpressionT::Add);

    // The source belongs to the tree being replaced. The assignment must copy it before it lets go
    // of the old children, or it would read freed memory.
    Assigned = *Assigned.Child1;         // assigning a part of the tree to itself
    EXPECT_EQ(Assigned.Type, ExpressionT::TableLookup);
    EXPECT_EQ(Assigned.Child1->Type, ExpressionT::SymbolTime);
}

TEST(TableT, ParsesFlagsRowsAndFailures)
{

    {
        // The first "clamp" stands before the body and belongs to the table, so row 0 has Snap
        // without Clamp. Its "x" reads as 0. Row 1 is empty and shows that the flags were cleared,
        // and row 2 has its own "clamp".
        TextParserT TP("t1 clamp { snap { 1, 2.5, x } { } clamp { -3 } }", Delimiters, false, 0);
        const std::unique_ptr<TableT> t = ParseTable(TP);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Name, "t1");
        EXPECT_FALSE(t->Snap);
        EXPECT_TRUE(t->Clamp);
        ASSERT_EQ(t->Rows.Size(), 3u);

        EXPECT_TRUE(t->Rows[0].Snap);  EXPECT_FALSE(t->Rows[0].Clamp);
        ASSERT_EQ(t->Rows[0].Data.Size(), 3u);
        EXPECT_EQ(t->Rows[0].Data[1], 2.5f);
        EXPECT_EQ(t->Rows[0].Data[2], 0.0f);

        EXPECT_FALSE(t->Rows[1].Snap); EXPECT_EQ(t->Rows[1].Data.Size(), 0u);   // flags reset
        EXPECT_TRUE(t->Rows[2].Clamp); EXPECT_EQ(t->Rows[2].Data[0], -3.0f);
    }

    // In turn: a missing comma, a semicolon as separator, an unknown table flag, and a value where
    // a row should begin.
    const char* const Failing[] = { "t { { 1 2 } }", "t { { 1; 2 } }", "t bogus { }", "t { 1 }" };
    for (const char* Text : Failing)
    {
        SCOPED_TRACE(Text);
        TextParserT TP(Text, Delimiters, false, 0);
        EXPECT_EQ(ParseTable(TP), nullptr);
    }

    // The text ends where a value is due, so the exception passes through ParseTable instead of
    // becoming a NULL result.
    TextParserT Truncated("t { { 1,", Delimiters, false, 0);
    EXPECT_THROW(ParseTable(Truncated), TextParserT::ParseError);
}
