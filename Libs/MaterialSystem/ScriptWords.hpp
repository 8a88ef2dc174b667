#ifndef ZN_MATSYS_SCRIPT_WORDS_HPP
#define ZN_MATSYS_SCRIPT_WORDS_HPP

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace MatSysScript
{
    // The one-character tokens of material scripts.
    constexpr const char* Delimiters = "({[]}),";

    // A script word and the code it stands for.
    struct WordCodeT { std::string_view Word; int Code; };

    // The code of Word in Codes (exact, case-sensitive), or nothing when it is not listed. Views
    // compare their lengths first, so most words are passed over without comparing a character.
    inline std::optional<int> FindWordCode(std::string_view Word, std::initializer_list<WordCodeT> Codes)
    {
        for (const WordCodeT& wc : Codes)
            if (Word == wc.Word) return wc.Code;
        return std::nullopt;
    }
}

#endif
