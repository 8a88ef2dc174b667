#ifndef ZN_CORE_TEXTPARSER_TEXTPARSER_HPP
#define ZN_CORE_TEXTPARSER_TEXTPARSER_HPP

#include "Core/Templates/Array.hpp"
#include "Core/TextParser/EndsWith.hpp"

#include <string>

// The tokenizer under every text format: whitespace-separated tokens, one-character delimiter
// tokens, double-quoted strings (no escapes, never across a line end) and line comments, with a
// stack of put-back tokens. The parser owns a copy of the whole text (plus one final NUL); reading
// past the end, or an unterminated quote, throws ParseError and never reads outside the text.
class TextParserT
{
public:
    // The parser's only exception; readers report positions with GetReadPosByte/Percent.
    class ParseError {};

    // Input is a file name when IsFileName (read whole from the local disk; a file that cannot be
    // opened, is not a regular file, or is empty gives an empty text), else the text itself up to
    // its NUL. NULL gives an empty text. CommentChar 0 means comments start with "//".
    TextParserT(const char* Input, const std::string& Delimiters, bool IsFileName, char CommentChar);

    std::string GetNextToken();
    void        PutBack(std::string Token);   // moved onto the stack
    std::string PeekNextToken();
    void        AssertAndSkipToken(const std::string& Expected);

    // Skips a nested block and returns its raw text, without the line ends that directly follow
    // the opening token and without the closing token. The closing token is the last one read.
    std::string SkipBlock(const std::string& OpeningToken, const std::string& ClosingToken, bool CallerAlreadyReadOpeningToken);

    int   GetNextTokenAsInt();     // the token's leading number, 0 when it begins with none
    float GetNextTokenAsFloat();

    bool  IsAtEOF() const;          // no put-back tokens and only whitespace and comments left
    bool  WasLastTokenQuoted() const { return LastTokenWasQuoted; }
    long  GetReadPosByte() const { return ReadPos + 1; }
    float GetReadPosPercent() const { return float(ReadPos + 1) / float(TextBuffer.Size()); }

private:
    long TextSize() const { return long(TextBuffer.Size()); }
    bool IsCommentStart(long p) const;
    long SkipWhitespaceAndComments(long p) const;   // index of the next token start, or TextSize()
    bool IsDelimiter(char c) const { return IsDelimiterChar[static_cast<unsigned char>(c)]; }
    bool EndsWord(char c) const { return EndsWordChar[static_cast<unsigned char>(c)]; }

    ArrayT<char>        TextBuffer;
    std::string         Delimiters;
    char                CommentChar;
    long                LastTokenStartPos = -1;
    long                ReadPos           = -1;
    ArrayT<std::string> PutBackTokens;
    bool                LastTokenWasQuoted = false;
    bool                IsDelimiterChar[256] = {};   // by character, from Delimiters: one look-up each
    bool                EndsWordChar[256]    = {};   // blanks and delimiters: one look-up per character of a word
};

#endif
