#ifndef ZN_CORE_TEXTPARSER_ENDS_WITH_HPP
#define ZN_CORE_TEXTPARSER_ENDS_WITH_HPP

#include <string>

// True when s is at least as long as Suffix and ends with it; the comparison is case-sensitive.
inline bool EndsWith(const std::string& s, const std::string& Suffix)
{
    return s.size() >= Suffix.size() && s.compare(s.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

#endif
