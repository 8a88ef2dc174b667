#ifndef ZN_SCENEGRAPH_TESTS_STREAMBYTES_HPP
#define ZN_SCENEGRAPH_TESTS_STREAMBYTES_HPP

#include <initializer_list>
#include <string>

// Builds the bytes of a stream from byte values and text pieces, so that tests spell out
// exactly what a writer must produce.
inline std::string Bytes(std::initializer_list<int> Values)
{
    std::string S;
    for (const int V : Values) S.push_back(char(V));
    return S;
}

// A string's characters followed by its NUL.
inline std::string Str0(const std::string& S) { return S + '\0'; }

inline std::string UInt32Bytes(unsigned V) { return Bytes({ int(V & 0xFF), int((V >> 8) & 0xFF), int((V >> 16) & 0xFF), int(V >> 24) }); }

#endif
