/*
 * Splits a text, given directly or as a file name, into words, quoted strings and one-character
 * delimiters. The constructor copies the whole text into TextBuffer with a final NUL and builds
 * lookup tables for the characters that end a word; GetNextToken then scans on from ReadPos, the
 * last character consumed. Tokens that were put back wait on a stack, which is served before the
 * text. The other token readers are built on GetNextToken and share its state and its ParseError.
 */
#include "TextParser.hpp"

#include "Core/Util/NumberPrefix.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace
{
    // Goes through unsigned char, as bytes such as 0xC3 may be negative in a plain char and would
    // then pass as blanks.
    bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

    // Sizes Buffer to Length characters plus the final NUL, which the scanner relies on.
    void SizeForText(ArrayT<char>& Buffer, uint64_t Length)
    {
        if (Length >= UINT32_MAX) throw std::bad_alloc();
        Buffer.Clear();
        Buffer.PushBackEmptyExact(static_cast<unsigned long>(Length + 1));
        Buffer[static_cast<unsigned long>(Length)] = '\0';
    }

    // Reads the whole of a regular file into Buffer; anything else (missing, a directory, a
    // device) gives an empty text, as a missing file is no error for the parser.
    void ReadWholeFile(const char* FileName, ArrayT<char>& Buffer)
    {
        // Sets up an empty text first, so that the early returns below leave a buffer the scanner
        // can work on.
        SizeForText(Buffer, 0);

        std::error_code Error;
        if (!std::filesystem::is_regular_file(FileName, Error)) return;

        std::ifstream File(FileName, std::ios::binary);
        if (!File) return;

        File.seekg(0, std::ios::end);
        const std::streamoff Size = File.tellg();
        File.seekg(0, std::ios::beg);
        // A failed tellg gives -1 and ends here as an empty text too.
        if (Size <= 0) return;

        SizeForText(Buffer, uint64_t(Size));
        File.read(&Buffer[0], Size);
        if (File.gcount() != Size) SizeForText(Buffer, 0);   // the file changed under us: unreadable
    }
}

TextParserT::TextParserT(const char* Input, const std::string& Delimiters_, bool IsFileName, char CommentChar_)
    : Delimiters(Delimiters_),
      CommentChar(CommentChar_)
{
    for (const char c : Delimiters) IsDelimiterChar[static_cast<unsigned char>(c)] = true;
    for (int c = 0; c < 256; c++) EndsWordChar[c] = IsDelimiterChar[c] || IsBlank(char(c));

    if (Input != nullptr && IsFileName)
    {
        ReadWholeFile(Input, TextBuffer);
    }
    else
    {
        const size_t Length = Input != nullptr ? std::strlen(Input) : 0;
        SizeForText(TextBuffer, Length);
        if (Length > 0) std::memcpy(&TextBuffer[0], Input, Length);
    }
}

bool TextParserT::IsCommentStart(long p) const
{
    if (CommentChar != 0) return TextBuffer[p] == CommentChar;
    return TextBuffer[p] == '/' && p + 1 < TextSize() && TextBuffer[p + 1] == '/';
}

long TextParserT::SkipWhitespaceAndComments(long p) const
{
    while (p < TextSize())
    {
        if (IsBlank(TextBuffer[p])) { p++; continue; }
        if (!IsCommentStart(p)) return p;
        while (p < TextSize() && TextBuffer[p] != '\n') p++;
    }
    return p;
}

std::string TextParserT::GetNextToken()
{
    if (PutBackTokens.Size() > 0)
    {
        std::string Token = std::move(PutBackTokens[PutBackTokens.Size() - 1]);
        PutBackTokens.DeleteBack();
        return Token;
    }

    LastTokenWasQuoted = false;
    const long p = SkipWhitespaceAndComments(ReadPos + 1);
    LastTokenStartPos = p;
    if (p >= TextSize()) throw ParseError();

    if (TextBuffer[p] == '"')
    {
        long q = p + 1;
        while (q < TextSize() && TextBuffer[q] != '"')
        {
            // Throwing before ReadPos moves means that a repeated call fails at the same place.
            if (TextBuffer[q] == '\n') throw ParseError();
            q++;
        }
        if (q >= TextSize()) throw ParseError();

        ReadPos            = q;
        LastTokenWasQuoted = true;
        return std::string(&TextBuffer[p + 1], q - p - 1);
    }

    if (IsDelimiter(TextBuffer[p]))
    {
        ReadPos = p;
        return std::string(1, TextBuffer[p]);
    }

    // The final NUL is blank, so this always stops inside the text.
    long q = p + 1;
    while (!EndsWord(TextBuffer[q])) q++;

    // Stays on the last character of the word, so a delimiter that ended it becomes the next
    // token: x( gives x, then (.
    ReadPos = q - 1;
    return std::string(&TextBuffer[p], q - p);
}

void TextParserT::PutBack(std::string Token)
{
    PutBackTokens.PushBackEmpty();
    PutBackTokens[PutBackTokens.Size() - 1] = std::move(Token);
}

std::string TextParserT::PeekNextToken()
{
    // A token peeked from the text has already moved ReadPos and set the quoted flag; reading it
    // again from the stack does not change them.
    const std::string Token = GetNextToken();
    PutBack(Token);
    return Token;
}

void TextParserT::AssertAndSkipToken(const std::string& Expected)
{
    // The token is consumed even when it does not match.
    if (GetNextToken() != Expected) throw ParseError();
}

std::string TextParserT::SkipBlock(const std::string& OpeningToken, const std::string& ClosingToken, bool CallerAlreadyReadOpeningToken)
{
    if (!CallerAlreadyReadOpeningToken) GetNextToken();

    long Start = ReadPos + 1;
    for (unsigned long Level = 1; Level > 0; )
    {
        // Nested blocks raise the level, so the matching closing token is the one that brings it
        // to 0. Tokens come without their quotes, so a quoted closing token counts as well.
        const std::string Token = GetNextToken();
        if      (Token == OpeningToken) Level++;
        else if (Token == ClosingToken) Level--;
    }

    // Tokens that came from the put-back stack leave LastTokenStartPos behind the start.
    const long End = LastTokenStartPos;
    while (Start < End && (TextBuffer[Start] == '\n' || TextBuffer[Start] == '\r')) Start++;
    if (Start >= End) return "";
    return std::string(&TextBuffer[Start], End - Start);
}

// Numbers are read like in every other reader of script tokens: the C locale, saturated.
int TextParserT::GetNextTokenAsInt()
{
    return zn::ReadIntPrefix(GetNextToken());
}

float TextParserT::GetNextTokenAsFloat()
{
    return zn::ReadFloatPrefix(GetNextToken());
}

bool TextParserT::IsAtEOF() const
{
    if (PutBackTokens.Size() > 0) return false;
    // Works on a copy of the position, so asking does not skip anything; trailing blanks and
    // comments count as the end.
    return SkipWhitespaceAndComments(ReadPos + 1) >= TextSize();
}
