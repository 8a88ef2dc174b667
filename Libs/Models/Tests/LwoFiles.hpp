#ifndef ZN_MODELS_TESTS_LWO_FILES_HPP
#define ZN_MODELS_TESTS_LWO_FILES_HPP

#include <cstdint>
#include <cstring>
#include <string>

// Writes the big-endian fields of LightWave object files for tests: chunks with a four-byte size,
// sub-chunks with a two-byte size, both padded to even length, and the form around them.
class LwoBytesT
{
public:
    LwoBytesT& Id(const char* Name)  { Data.append(Name, 4); return *this; }
    LwoBytesT& U1(uint32_t v)        { Data.push_back(char(v)); return *this; }
    LwoBytesT& U2(uint32_t v)        { return U1(v >> 8).U1(v); }
    LwoBytesT& I2(int v)             { return U2(uint32_t(v) & 0xFFFF); }
    LwoBytesT& U4(uint32_t v)        { return U2(v >> 16).U2(v); }
    LwoBytesT& F4(float f)           { uint32_t v; std::memcpy(&v, &f, 4); return U4(v); }
    LwoBytesT& F3(float x, float y, float z) { return F4(x).F4(y).F4(z); }
    LwoBytesT& VX(uint32_t v)        { return v < 0xFF00 ? U2(v) : U4(v | 0xFF000000u); }
    LwoBytesT& S0(const std::string& s)
    {
        Data += s;
        Data.push_back('\0');
        if ((s.size() + 1) % 2 != 0) Data.push_back('\0');
        return *this;
    }
    LwoBytesT& Raw(const std::string& s) { Data += s; return *this; }

    LwoBytesT& Chunk(const char* Name, const LwoBytesT& Body)    { return Id(Name).U4(uint32_t(Body.Data.size())).Raw(Body.Data).Pad(); }
    LwoBytesT& SubChunk(const char* Name, const LwoBytesT& Body) { return Id(Name).U2(uint32_t(Body.Data.size())).Raw(Body.Data).Pad(); }

    // The whole file: "FORM", the size, Type and this object's bytes.
    std::string Form(const char* Type = "LWO2") const
    {
        LwoBytesT File;
        File.Id("FORM").U4(uint32_t(Data.size() + 4)).Id(Type).Raw(Data);
        return File.Data;
    }

    std::string Data;

private:
    LwoBytesT& Pad() { if (Data.size() % 2 != 0) Data.push_back('\0'); return *this; }
};

#endif
