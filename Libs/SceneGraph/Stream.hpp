#ifndef ZN_SCENEGRAPH_STREAM_HPP
#define ZN_SCENEGRAPH_STREAM_HPP

#include "Core/Math3D/Vector3.hpp"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

// The plain values of world files and node records: little-endian, packed, fixed widths.
// Readers never throw and never read past the data: a value that the stream cannot supply
// completely is 0 (vectors keep the components that were read), and the stream is left failed
// for the caller to test. Writers write exactly the bytes of the encoding.
namespace zn::SceneGraph
{
    uint8_t  ReadUInt8(std::istream& InFile);
    uint16_t ReadUInt16(std::istream& InFile);
    uint32_t ReadUInt32(std::istream& InFile);
    int32_t  ReadInt32(std::istream& InFile);
    float    ReadFloat(std::istream& InFile);
    double   ReadDouble(std::istream& InFile);

    // The bytes up to the first NUL, which is consumed but not returned. A stream that ends
    // before the NUL gives the bytes read so far and is left failed: the string was cut.
    std::string ReadCString(std::istream& InFile);

    Vector3T<double> ReadRawVector3d(std::istream& InFile);
    Vector3T<float>  ReadRawVector3f(std::istream& InFile);

    // A uint32 count of elements that take at least MinBytesEach bytes each. Throws LoadErrorT
    // when the stream cannot hold that many, so that no reader allocates for data that is not
    // there. The stream must be able to seek (world files and memory streams can).
    uint32_t ReadCount(std::istream& InFile, uint32_t MinBytesEach);

    // Throws LoadErrorT unless the stream holds at least Bytes more bytes: for data whose size
    // a record gives by other means than a count (texel grids, bit matrices).
    void RequireBytes(std::istream& InFile, uint64_t Bytes);

    void WriteUInt8(std::ostream& OutFile, uint8_t Value);
    void WriteUInt16(std::ostream& OutFile, uint16_t Value);
    void WriteUInt32(std::ostream& OutFile, uint32_t Value);
    void WriteInt32(std::ostream& OutFile, int32_t Value);
    void WriteFloat(std::ostream& OutFile, float Value);
    void WriteDouble(std::ostream& OutFile, double Value);

    // The characters of Str up to its first NUL (the format has no way to store one), then a NUL.
    void WriteCString(std::ostream& OutFile, const std::string& Str);

    void WriteRawVector3d(std::ostream& OutFile, const Vector3T<double>& V);
    void WriteRawVector3f(std::ostream& OutFile, const Vector3T<float>& V);
}

#endif
