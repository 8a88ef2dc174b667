// Feeds arbitrary texts, delimiter sets and comment characters to the text parser and drives it
// with an arbitrary mix of its operations. Every path must end in tokens or ParseError.
#include "Core/TextParser/TextParser.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FuzzedDataProvider In(Data, Size);
    const char        CommentChar = In.ConsumeBool() ? 0 : In.ConsumeIntegral<char>();
    const std::string Delimiters  = In.ConsumeRandomLengthString(8);
    const std::string Ops         = In.ConsumeRandomLengthString(64);
    const std::string Text        = In.ConsumeRemainingBytesAsString();

    TextParserT TP(Text.c_str(), Delimiters, false, CommentChar);
    try
    {
        for (size_t i = 0; i < 100000; i++)
        {
            const char Op = Ops.empty() ? 0 : Ops[i % Ops.size()];
            switch (static_cast<unsigned char>(Op) % 8)
            {
                case 0: case 1: TP.GetNextToken(); break;
                case 2: TP.PutBack(TP.GetNextToken()); TP.GetNextToken(); break;
                case 3: TP.PeekNextToken(); break;
                case 4: TP.SkipBlock("{", "}", (Op & 0x10) != 0); break;
                case 5: TP.GetNextTokenAsInt(); break;
                case 6: TP.GetNextTokenAsFloat(); break;
                case 7: if (TP.IsAtEOF()) return 0; break;
            }
            (void)TP.GetReadPosPercent();
        }
    }
    catch (const TextParserT::ParseError&) {}
    return 0;
}
