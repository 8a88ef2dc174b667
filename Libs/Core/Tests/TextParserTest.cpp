/*
 * Feeds short texts and temporary files to a tokenizer and checks the tokens, the quoted flag and
 * the read position it reports. A shared helper drains a parser until it throws, so whole token
 * lists can be compared. The other parser tests follow the state from call to call: put-back
 * tokens, skipped blocks, failed checks and the end of the text.
 */
#include "Core/TextParser/TextParser.hpp"
#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
    // Every token up to the end of the text; quoted tokens come back wrapped in double quotes.
    // Stops at the first ParseError, which every text must end with.
    std::vector<std::string> Tokens(TextParserT& TP)
    {
        std::vector<std::string> Result;
        try
        {
            for (;;)
            {
                const std::string Token = TP.GetNextToken();
                // The flag describes the latest token read from the text, so it is asked right
                // after the read. The added quotes keep a quoted word apart from a bare one.
                Result.push_back(TP.WasLastTokenQuoted() ? "\"" + Token + "\"" : Token);
            }
        }
        catch (const TextParserT::ParseError&) {}
        return Result;
    }

    struct TokenCaseT
    {
        const char*              Name;
        const char*              Text;
        const char*              Delimiters;
        // 0 selects // comments; another character replaces them, and slashes are then ordinary.
        char                     CommentChar;
        std::vector<std::string> Expected;
    };
}

TEST(TextParser, TokenStreams)
{
    // Comments and quotes are recognised where a token starts, not inside a word, so a//b stays
    // whole. With ; as both delimiter and comment character, the delimiter role ends the word a,
    // and the comment role then swallows the rest.
    const TokenCaseT Cases[] = {
        { "braces, comment and quoted blank", "a{b}//c\n\"d e\"", "({})", 0, { "a", "{", "b", "}", "\"d e\"" } },
        { "quote inside a word starts no string", "ab\"cd ef", "", 0, { "ab\"cd", "ef" } },
        { "delimiters inside quotes do not split", "\"a{b}\" c", "{}", 0, { "\"a{b}\"", "c" } },
        { "empty quoted string", "\"\" x", "", 0, { "\"\"", "x" } },
        { "quote runs into a line end", "a \"b\nc\" d", "", 0, { "a" } },
        { "quote runs into the end", "a \"b", "", 0, { "a" } },
        { "hash comments, slashes ordinary", "a//b # c d\ne", "", '#', { "a//b", "e" } },
        { "comment start inside a word", "a//b // c\nd", "", 0, { "a//b", "d" } },
        { "single slash is no comment", "/ x", "", 0, { "/", "x" } },
        { "comment at the end without line end", "a //", "", 0, { "a" } },
        { "delimiters split words", "x(y),z", "(),", 0, { "x", "(", "y", ")", ",", "z" } },
        { "control characters are blanks", "a\t\r\n\x01 b", "", 0, { "a", "b" } },
        { "high bytes belong to words", "\xC3\xA9t\xC3\xA9 x", "", 0, { "\xC3\xA9t\xC3\xA9", "x" } },
        { "comment char as delimiter is a comment", "a;b", ";", ';', { "a" } },
        { "empty text", "", "", 0, {} },
        { "only blanks and comments", "  // x\n // y", "", 0, {} },
    };

    for (const TokenCaseT& C : Cases)
    {
        TextParserT TP(C.Text, C.Delimiters, false, C.CommentChar);
        EXPECT_EQ(Tokens(TP), C.Expected) << C.Name;
    }
}

TEST(TextParser, NullTextIsEmpty)
{
    TextParserT TP(nullptr, "", false, 0);
    EXPECT_TRUE(TP.IsAtEOF());
    EXPECT_THROW(TP.GetNextToken(), TextParserT::ParseError);
}

TEST(TextParser, PutBackIsAStackAndKeepsState)
{
    TextParserT TP("\"q\" w", "", false, 0);
    EXPECT_EQ(TP.GetNextToken(), "q");
    EXPECT_TRUE(TP.WasLastTokenQuoted());
    const long Pos = TP.GetReadPosByte();

    TP.PutBack("A");
    TP.PutBack("B");
    EXPECT_FALSE(TP.IsAtEOF());
    EXPECT_EQ(TP.PeekNextToken(), "B");
    EXPECT_EQ(TP.GetNextToken(), "B");
    EXPECT_EQ(TP.GetNextToken(), "A");
    EXPECT_TRUE(TP.WasLastTokenQuoted());   // put-back tokens leave the flag and position alone
    EXPECT_EQ(TP.GetReadPosByte(), Pos);

    EXPECT_EQ(TP.GetNextToken(), "w");
    EXPECT_FALSE(TP.WasLastTokenQuoted());
    EXPECT_TRUE(TP.IsAtEOF());
}

TEST(TextParser, AssertAndSkipTokenIsExact)
{
    TextParserT TP("Name name", "", false, 0);
    EXPECT_NO_THROW(TP.AssertAndSkipToken("Name"));
    // The failed check has consumed the token name, so the repeated call meets the end of the
    // text.
    EXPECT_THROW(TP.AssertAndSkipToken("Name"), TextParserT::ParseError);
    EXPECT_THROW(TP.AssertAndSkipToken("Name"), TextParserT::ParseError);   // at the end
}

TEST(TextParser, NumbersAreLeadingNumbers)
{
    TextParserT TP("12abc 1.5 x -7 2.25 y", "", false, 0);
    // A token is consumed whole, whatever part of it is a number: 1.5 read as an int gives 1 and
    // leaves no .5 behind, and x gives 0 without an error.
    EXPECT_EQ(TP.GetNextTokenAsInt(), 12);
    EXPECT_EQ(TP.GetNextTokenAsInt(), 1);
    EXPECT_EQ(TP.GetNextTokenAsInt(), 0);
    EXPECT_EQ(TP.GetNextTokenAsInt(), -7);
    EXPECT_FLOAT_EQ(TP.GetNextTokenAsFloat(), 2.25f);
    EXPECT_FLOAT_EQ(TP.GetNextTokenAsFloat(), 0.0f);
    EXPECT_THROW(TP.GetNextTokenAsInt(), TextParserT::ParseError);
}

TEST(TextParser, SkipBlockReturnsRawNestedText)
{
    const std::string Text = "x {\r\n a { b } \"}\" // }\n c\n} y";
    {
        TextParserT TP(Text.c_str(), "{}", false, 0);
        EXPECT_EQ(TP.GetNextToken(), "x");
        EXPECT_EQ(TP.GetNextToken(), "{");
        // The quoted "}" closes the block like a bare one; the comment after it is skipped.
        EXPECT_EQ(TP.SkipBlock("{", "}", true), " a { b } ");
        EXPECT_EQ(TP.GetNextToken(), "c");
    }
    {
        const std::string Plain = "x {\r\n a { b } c\n} y";
        TextParserT TP(Plain.c_str(), "{}", false, 0);
        EXPECT_EQ(TP.GetNextToken(), "x");
        // The call reads the opening brace itself. Line breaks right after that brace are dropped,
        // but the one before the closing brace stays.
        EXPECT_EQ(TP.SkipBlock("{", "}", false), " a { b } c\n");
        EXPECT_EQ(TP.GetReadPosByte(), long(Plain.find_last_of('}')) + 1);   // on the closing brace
        EXPECT_EQ(TP.GetNextToken(), "y");
    }
    {
        TextParserT TP("{ a { b }", "{}", false, 0);
        // The inner brace takes the level to 2 and its partner back to 1, so the text ends inside
        // the block.
        EXPECT_THROW(TP.SkipBlock("{", "}", false), TextParserT::ParseError);
    }
    {
        // A closing token from the put-back stack has no place in the text: the block is empty.
        TextParserT TP("{ a", "{}", false, 0);
        TP.GetNextToken();
        TP.GetNextToken();
        // The last token from the text starts at 2 and the block would start at 3, so its end lies
        // before its start.
        TP.PutBack("}");
        EXPECT_EQ(TP.SkipBlock("{", "}", true), "");
    }
}

TEST(TextParser, EndAndPosition)
{
    TextParserT Blank(" \t// only a comment\n  // and another", "", false, 0);
    EXPECT_TRUE(Blank.IsAtEOF());

    const std::string Text(99, 'a');
    TextParserT TP(Text.c_str(), "", false, 0);
    EXPECT_FALSE(TP.IsAtEOF());
    EXPECT_EQ(TP.GetReadPosByte(), 0);
    EXPECT_EQ(TP.GetNextToken(), Text);
    EXPECT_TRUE(TP.IsAtEOF());
    EXPECT_EQ(TP.GetReadPosByte(), 99);
    // The 99 characters read are set against 100, one more than the text holds, so the end gives
    // 0.99 and not 1.
    EXPECT_FLOAT_EQ(TP.GetReadPosPercent(), 99.0f / 100.0f);
}

TEST(TextParser, ReadsFilesAndTreatsOthersAsEmpty)
{
    namespace fs = std::filesystem;
    const zn::TempDirT Temp("zn_textparser");
    const fs::path&    Dir = Temp.Path();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // parser opens it. Binary mode keeps the line ends as written.
    std::ofstream(Dir / "script.txt", std::ios::binary) << "first \"second one\"\n// c\nthird";
    std::ofstream(Dir / "empty.txt", std::ios::binary);

    TextParserT TP((Dir / "script.txt").c_str(), "", true, 0);
    EXPECT_EQ(Tokens(TP), (std::vector<std::string>{ "first", "\"second one\"", "third" }));

    for (const fs::path& P : { Dir / "missing.txt", Dir / "empty.txt", Dir })   // a directory is no file
    {
        TextParserT Empty(P.c_str(), "", true, 0);
        EXPECT_TRUE(Empty.IsAtEOF()) << P;
        EXPECT_THROW(Empty.GetNextToken(), TextParserT::ParseError) << P;
    }
}

TEST(TextParser, EndsWith)
{
    EXPECT_TRUE(EndsWith("Textures/Wall.png", ".png"));
    EXPECT_TRUE(EndsWith("abc", ""));
    EXPECT_TRUE(EndsWith(".png", ".png"));
    // The suffix is longer than the text here, so the lengths have to be compared before 3 - 4 is
    // formed in unsigned arithmetic.
    EXPECT_FALSE(EndsWith("png", ".png"));
    EXPECT_FALSE(EndsWith("Wall.PNG", ".png"));
}
