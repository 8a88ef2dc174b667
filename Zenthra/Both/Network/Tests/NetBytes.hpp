#ifndef ZN_BOTH_NETWORK_TESTS_NET_BYTES_HPP
#define ZN_BOTH_NETWORK_TESTS_NET_BYTES_HPP

// The bytes of a message buffer as a vector, and a buffer made of bytes, for tests that compare
// wire forms.
#include "Both/Network/NetData.hpp"

#include <vector>

namespace zn::Testing
{
    inline std::vector<unsigned char> Bytes(const NetDataT& Msg)
    {
        std::vector<unsigned char> Result;
        for (unsigned long i = 0; i < Msg.Data.Size(); i++) Result.push_back(static_cast<unsigned char>(Msg.Data[i]));
        return Result;
    }

    inline NetDataT FromBytes(const std::vector<unsigned char>& In)
    {
        NetDataT Msg;
        for (const unsigned char B : In) Msg.WriteByte(static_cast<char>(B));
        return Msg;
    }
}

#endif
