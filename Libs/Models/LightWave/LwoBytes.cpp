/*
 * Decodes a bounded run of file bytes from front to back. The cursor moves in a single place,
 * together with the file position, so a failure inside nested spans still names an offset in the
 * file. Carving a sub-span moves the parent past it at once, so a visitor may leave data unread
 * without putting the parent out of step.
 */
#include "Models/LightWave/LwoBytes.hpp"

#include <algorithm>
#include <cstring>

namespace zn::Models::Lwo
{
    // The check comes before the move, so a failed read leaves the cursor where it was.
    const uint8_t* BytesT::Take(std::size_t Count)
    {
        if (Count > Left()) throw FailE{0, FilePos};

        const uint8_t* const Data = Cur;
        Cur += Count;
        FilePos += Count;
        return Data;
    }

    uint8_t BytesT::U1()
    {
        return *Take(1);
    }

    uint16_t BytesT::U2()
    {
        const uint8_t* const B = Take(2);
        return uint16_t(B[0] << 8 | B[1]);
    }

    uint32_t BytesT::U4()
    {
        const uint8_t* const B = Take(4);
        return uint32_t(B[0]) << 24 | uint32_t(B[1]) << 16 | uint32_t(B[2]) << 8 | uint32_t(B[3]);
    }

    float BytesT::F4()
    {
        const uint32_t Bits = U4();
        float          Value;
        std::memcpy(&Value, &Bits, sizeof(Value));
        return Value;
    }

    int BytesT::VX()
    {
        // The first byte is only peeked at: 01 02 gives 258, FF 01 02 03 gives 66051. An empty
        // span falls through to U2, which throws.
        if (Left() > 0 && *Cur == 0xFF) return int(U4() & 0x00FFFFFF);
        return U2();
    }

    std::string BytesT::S0()
    {
        const uint8_t* const Nul = static_cast<const uint8_t*>(std::memchr(Cur, 0, Left()));
        if (Nul == nullptr) throw FailE{0, FilePos + Left()};

        const std::size_t Length = std::size_t(Nul - Cur);
        const char* const Text   = reinterpret_cast<const char*>(Take(Length + 1));
        // "ab" takes 3 bytes with its NUL and then a pad byte, "abc" takes 4 and none.
        if (Length % 2 == 0) Take(1);   // the pad byte after the NUL
        return std::string(Text, Length);
    }

    void BytesT::Skip(std::size_t Count)
    {
        Take(Count);
    }

    std::vector<uint8_t> BytesT::Rest()
    {
        const std::size_t    Count = Left();
        const uint8_t* const Data  = Take(Count);
        return std::vector<uint8_t>(Data, Data + Count);
    }

    BytesT BytesT::Sub(std::size_t Size)
    {
        if (Size > Left()) throw FailE{0, FilePos};

        // Size 5 takes 6 bytes, or 5 when the span ends there.
        const std::size_t    Taken = std::min(Size + Size % 2, Left());
        const std::size_t    Start = FilePos;
        const uint8_t* const Data  = Take(Taken);
        return BytesT(Data, Data + Taken, Start);
    }

    void BytesT::ForEachSub(const std::function<void(uint32_t ID, BytesT& Data)>& Visit)
    {
        while (Left() > 0)
        {
            const uint32_t    ID   = ID4();
            const std::size_t Size = U2();
            BytesT            Data = Sub(Size);
            Visit(ID, Data);
        }
    }

    void ForEachChunk(BytesT& Form, std::size_t FormEnd, const std::function<void(uint32_t ID, BytesT& Data)>& Visit)
    {
        while (Form.Pos() < FormEnd)
        {
            const uint32_t ID   = Form.ID4();
            const uint32_t Size = Form.U4();
            try
            {
                // Carved inside the try, so that an oversized chunk is also reported under its own
                // ID.
                BytesT Data = Form.Sub(Size);
                Visit(ID, Data);
            }
            catch (FailE& Fail)
            {
                Fail.ID = ID;
                throw;
            }
        }
    }
}
