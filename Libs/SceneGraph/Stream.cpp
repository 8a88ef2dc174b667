#include "Stream.hpp"

#include "LoadError.hpp"

#include <bit>
#include <limits>

namespace zn::SceneGraph
{
    static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);
    static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

    namespace
    {
        // Reads N bytes low byte first into an unsigned integer; 0 unless all N were there.
        template<class UIntT> UIntT ReadLittleEndian(std::istream& InFile)
        {
            constexpr std::streamsize N = sizeof(UIntT);
            unsigned char Bytes[N] = {};

            // Byte by byte from the buffer, with the states that read() would set: the stream's
            // sentry and a file buffer's block read cost more than the few bytes themselves.
            if (!InFile.good()) { InFile.setstate(std::ios::failbit); return 0; }
            std::streambuf& Buf = *InFile.rdbuf();
            for (std::streamsize i = 0; i < N; i++)
            {
                const std::streambuf::int_type c = Buf.sbumpc();
                if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof()))
                {
                    InFile.setstate(std::ios::eofbit | std::ios::failbit);
                    return 0;
                }
                Bytes[i] = static_cast<unsigned char>(std::streambuf::traits_type::to_char_type(c));
            }

            UIntT Value = 0;
            for (std::streamsize i = N; i > 0; i--) Value = UIntT((Value << 8) | Bytes[i - 1]);
            return Value;
        }

        template<class UIntT> void WriteLittleEndian(std::ostream& OutFile, UIntT Value)
        {
            constexpr std::streamsize N = sizeof(UIntT);
            char Bytes[N];

            for (std::streamsize i = 0; i < N; i++) Bytes[i] = char((Value >> (8 * i)) & 0xFF);
            OutFile.write(Bytes, N);
        }

        template<class T> Vector3T<T> ReadRawVector(std::istream& InFile, T (*ReadComponent)(std::istream&))
        {
            Vector3T<T> V;
            V.x = ReadComponent(InFile);
            V.y = ReadComponent(InFile);
            V.z = ReadComponent(InFile);
            return V;
        }

        // The bytes from the read position to the end, or -1 when the stream cannot seek.
        std::streamoff GetBytesLeft(std::istream& InFile)
        {
            std::streambuf* Buf = InFile.rdbuf();
            if (!Buf || !InFile) return -1;

            const std::streamoff Pos = Buf->pubseekoff(0, std::ios::cur, std::ios::in);
            if (Pos < 0) return -1;
            const std::streamoff End = Buf->pubseekoff(0, std::ios::end, std::ios::in);
            Buf->pubseekpos(Pos, std::ios::in);
            return End < Pos ? -1 : End - Pos;
        }

        // A failed stream has nothing left.
        bool HasBytesLeft(std::istream& InFile, uint64_t Bytes)
        {
            if (!InFile) return false;

            // Bytes the stream holds (or, with an empty buffer, knows to be in the file) are
            // there: most checks end here. Seeking to the end and back would make a file stream
            // drop its buffer and read it again.
            const std::streamsize Available = InFile.rdbuf() ? InFile.rdbuf()->in_avail() : -1;
            if (Available > 0 && Bytes <= uint64_t(Available)) return true;
            const std::streamoff Left = GetBytesLeft(InFile);
            if (Left < 0) throw LoadErrorT("Cannot check the size of world file data: the stream cannot seek.");
            return Bytes <= uint64_t(Left);
        }
    }

    uint8_t  ReadUInt8(std::istream& InFile)  { return ReadLittleEndian<uint8_t>(InFile); }
    uint16_t ReadUInt16(std::istream& InFile) { return ReadLittleEndian<uint16_t>(InFile); }
    uint32_t ReadUInt32(std::istream& InFile) { return ReadLittleEndian<uint32_t>(InFile); }
    int32_t  ReadInt32(std::istream& InFile)  { return std::bit_cast<int32_t>(ReadLittleEndian<uint32_t>(InFile)); }
    float    ReadFloat(std::istream& InFile)  { return std::bit_cast<float>(ReadLittleEndian<uint32_t>(InFile)); }
    double   ReadDouble(std::istream& InFile) { return std::bit_cast<double>(ReadLittleEndian<uint64_t>(InFile)); }

    std::string ReadCString(std::istream& InFile)
    {
        std::string Str;
        std::getline(InFile, Str, '\0');

        // Reaching the end means that the NUL was not there: the string is cut, not complete.
        if (InFile.eof()) InFile.setstate(std::ios::failbit);
        return Str;
    }

    Vector3T<double> ReadRawVector3d(std::istream& InFile) { return ReadRawVector(InFile, ReadDouble); }
    Vector3T<float>  ReadRawVector3f(std::istream& InFile) { return ReadRawVector(InFile, ReadFloat); }

    uint32_t ReadCount(std::istream& InFile, uint32_t MinBytesEach)
    {
        const uint32_t Count = ReadUInt32(InFile);
        if (!InFile) throw LoadErrorT("The world file ends where a count was expected.");

        if (!HasBytesLeft(InFile, uint64_t(Count) * MinBytesEach))
            throw LoadErrorT("A count in the world file exceeds the data that follows it.");
        return Count;
    }

    void RequireBytes(std::istream& InFile, uint64_t Bytes)
    {
        if (!HasBytesLeft(InFile, Bytes)) throw LoadErrorT("The world file ends before the data of a record.");
    }

    void WriteUInt8(std::ostream& OutFile, uint8_t Value)   { WriteLittleEndian(OutFile, Value); }
    void WriteUInt16(std::ostream& OutFile, uint16_t Value) { WriteLittleEndian(OutFile, Value); }
    void WriteUInt32(std::ostream& OutFile, uint32_t Value) { WriteLittleEndian(OutFile, Value); }
    void WriteInt32(std::ostream& OutFile, int32_t Value)   { WriteLittleEndian(OutFile, std::bit_cast<uint32_t>(Value)); }
    void WriteFloat(std::ostream& OutFile, float Value)     { WriteLittleEndian(OutFile, std::bit_cast<uint32_t>(Value)); }
    void WriteDouble(std::ostream& OutFile, double Value)   { WriteLittleEndian(OutFile, std::bit_cast<uint64_t>(Value)); }

    void WriteCString(std::ostream& OutFile, const std::string& Str)
    {
        const std::string::size_type Len = Str.find('\0');
        OutFile.write(Str.data(), std::streamsize(Len == std::string::npos ? Str.size() : Len));
        OutFile.put('\0');
    }

    void WriteRawVector3d(std::ostream& OutFile, const Vector3T<double>& V)
    {
        WriteDouble(OutFile, V.x);
        WriteDouble(OutFile, V.y);
        WriteDouble(OutFile, V.z);
    }

    void WriteRawVector3f(std::ostream& OutFile, const Vector3T<float>& V)
    {
        WriteFloat(OutFile, V.x);
        WriteFloat(OutFile, V.y);
        WriteFloat(OutFile, V.z);
    }
}
