#include "Both/EntityFieldBlock.hpp"

#include "Both/Network/NetData.hpp"

#include <cstring>

using zn::EntityFieldBlockT;
using zn::GameSys::EntityStateBlockT;

namespace
{
    enum class KindT { Double, Float, Word, Byte, Long, Name };

    // One field of the state block with its mask bit and wire kind. Doubles travel as floats.
    struct FieldT
    {
        uint32_t Bit;
        KindT    Kind;
        void* (*Get)(EntityStateBlockT& S);
    };

    // In ascending bit order, which is the order of the values on the wire. Min.x, Min.y, Max.x
    // and Max.y of the box never travel; the two arrays follow the fields, by their sub-masks.
    const FieldT Fields[] = {
        {0x000001, KindT::Double, [](EntityStateBlockT& S) -> void* { return &S.Origin.x; }},
        {0x000002, KindT::Double, [](EntityStateBlockT& S) -> void* { return &S.Origin.y; }},
        {0x000004, KindT::Double, [](EntityStateBlockT& S) -> void* { return &S.Origin.z; }},
        {0x000008, KindT::Double, [](EntityStateBlockT& S) -> void* { return &S.Velocity.x; }},
        {0x000010, KindT::Double, [](EntityStateBlockT& S) -> void* { return &S.Velocity.y; }},
        {0x000020, KindT::Double, [](EntityStateBlockT& S) -> void* { return &S.Velocity.z; }},
        {0x000040, KindT::Double, [](EntityStateBlockT& S) -> void* { return &S.Dimensions.Min.z; }},
        {0x000080, KindT::Double, [](EntityStateBlockT& S) -> void* { return &S.Dimensions.Max.z; }},
        {0x000100, KindT::Word,   [](EntityStateBlockT& S) -> void* { return &S.Heading; }},
        {0x000200, KindT::Word,   [](EntityStateBlockT& S) -> void* { return &S.Pitch; }},
        {0x000400, KindT::Word,   [](EntityStateBlockT& S) -> void* { return &S.Bank; }},
        {0x000800, KindT::Byte,   [](EntityStateBlockT& S) -> void* { return &S.StateByte1; }},
        {0x001000, KindT::Byte,   [](EntityStateBlockT& S) -> void* { return &S.StateByte2; }},
        {0x002000, KindT::Name,   [](EntityStateBlockT& S) -> void* { return S.PlayerName; }},
        {0x004000, KindT::Byte,   [](EntityStateBlockT& S) -> void* { return &S.StateByte3; }},
        {0x008000, KindT::Byte,   [](EntityStateBlockT& S) -> void* { return &S.StateByte4; }},
        {0x010000, KindT::Float,  [](EntityStateBlockT& S) -> void* { return &S.StateFloat1; }},
        {0x020000, KindT::Byte,   [](EntityStateBlockT& S) -> void* { return &S.StateByte5; }},
        {0x040000, KindT::Byte,   [](EntityStateBlockT& S) -> void* { return &S.StateByte6; }},
        {0x080000, KindT::Long,   [](EntityStateBlockT& S) -> void* { return &S.StateLong1; }},
        {0x100000, KindT::Long,   [](EntityStateBlockT& S) -> void* { return &S.StateLong2; }},
        {0x200000, KindT::Byte,   [](EntityStateBlockT& S) -> void* { return &S.StateByte7; }},
        {0x400000, KindT::Byte,   [](EntityStateBlockT& S) -> void* { return &S.StateByte8; }},
        {0x800000, KindT::Float,  [](EntityStateBlockT& S) -> void* { return &S.StateFloat2; }},
        {0x1000000, KindT::Long,  [](EntityStateBlockT& S) -> void* { return &S.Events; }},
    };

    constexpr unsigned NrOfStateWords = sizeof(EntityStateBlockT::StateWords) / sizeof(uint16_t);
    constexpr unsigned NrOfStateBytes = sizeof(EntityStateBlockT::StateBytes);

    // The engine never writes through these for a const state: they only read.
    const void* Get(const FieldT& F, const EntityStateBlockT& S) { return F.Get(const_cast<EntityStateBlockT&>(S)); }

    template<class T> T As(const void* P) { return *static_cast<const T*>(P); }

    bool IsZero(KindT Kind, const void* P)
    {
        switch (Kind)
        {
            case KindT::Double: return As<double>(P) == 0.0;
            case KindT::Float:  return As<float>(P) == 0.0f;
            case KindT::Word:   return As<uint16_t>(P) == 0;
            case KindT::Byte:   return As<uint8_t>(P) == 0;
            case KindT::Long:   return As<uint32_t>(P) == 0;
            case KindT::Name:   return static_cast<const char*>(P)[0] == 0;
        }
        return true;
    }

    // Exact comparison, doubles as doubles; PlayerName never counts as changed.
    bool IsEqual(KindT Kind, const void* A, const void* B)
    {
        switch (Kind)
        {
            case KindT::Double: return As<double>(A) == As<double>(B);
            case KindT::Float:  return As<float>(A) == As<float>(B);
            case KindT::Word:   return As<uint16_t>(A) == As<uint16_t>(B);
            case KindT::Byte:   return As<uint8_t>(A) == As<uint8_t>(B);
            case KindT::Long:   return As<uint32_t>(A) == As<uint32_t>(B);
            case KindT::Name:   return true;
        }
        return true;
    }

    void Copy(KindT Kind, void* To, const void* From)
    {
        switch (Kind)
        {
            case KindT::Double: *static_cast<double*>(To)   = As<double>(From);   break;
            case KindT::Float:  *static_cast<float*>(To)    = As<float>(From);    break;
            case KindT::Word:   *static_cast<uint16_t*>(To) = As<uint16_t>(From); break;
            case KindT::Byte:   *static_cast<uint8_t*>(To)  = As<uint8_t>(From);  break;
            case KindT::Long:   *static_cast<uint32_t*>(To) = As<uint32_t>(From); break;
            case KindT::Name:   break;   // the engine never writes a state's PlayerName from the wire
        }
    }

    void WriteValue(NetDataT& Out, KindT Kind, const void* P, const std::string& Name)
    {
        switch (Kind)
        {
            case KindT::Double: Out.WriteFloat(float(As<double>(P))); break;
            case KindT::Float:  Out.WriteFloat(As<float>(P));         break;
            case KindT::Word:   Out.WriteWord(As<uint16_t>(P));       break;
            case KindT::Byte:   Out.WriteByte(char(As<uint8_t>(P)));  break;
            case KindT::Long:   Out.WriteLong(As<uint32_t>(P));       break;
            case KindT::Name:   Out.WriteString(Name);                break;
        }
    }

    void ReadValue(NetDataT& In, KindT Kind, void* P, std::string& Name)
    {
        switch (Kind)
        {
            case KindT::Double: *static_cast<double*>(P)   = In.ReadFloat();         break;
            case KindT::Float:  *static_cast<float*>(P)    = In.ReadFloat();         break;
            case KindT::Word:   *static_cast<uint16_t*>(P) = In.ReadWord();          break;
            case KindT::Byte:   *static_cast<uint8_t*>(P)  = uint8_t(In.ReadByte()); break;
            case KindT::Long:   *static_cast<uint32_t*>(P) = In.ReadLong();          break;
            case KindT::Name:
            {
                const char* s = In.ReadString();
                Name = s ? s : "";
                break;
            }
        }
    }

    // Sets the array bits of the mask from its sub-masks.
    void AddArrayBits(EntityFieldBlockT& B)
    {
        if (B.StateWordsMask != 0) B.FieldMask |= EntityFieldBlockT::StateWordsBit;
        if (B.StateBytesMask != 0) B.FieldMask |= EntityFieldBlockT::StateBytesBit;
    }
}

EntityFieldBlockT EntityFieldBlockT::NonZero(const EntityStateBlockT& State)
{
    EntityFieldBlockT B;
    for (const FieldT& F : Fields)
    {
        if (IsZero(F.Kind, Get(F, State))) continue;
        B.FieldMask |= F.Bit;
        Copy(F.Kind, F.Get(B.Values), Get(F, State));
    }
    B.PlayerName.assign(State.PlayerName, strnlen(State.PlayerName, sizeof(State.PlayerName)));

    for (unsigned i = 0; i < NrOfStateWords; i++)
        if (State.StateWords[i] != 0) { B.StateWordsMask |= uint16_t(1u << i); B.Values.StateWords[i] = State.StateWords[i]; }
    for (unsigned i = 0; i < NrOfStateBytes; i++)
        if (State.StateBytes[i] != 0) { B.StateBytesMask |= 1u << i; B.Values.StateBytes[i] = State.StateBytes[i]; }
    AddArrayBits(B);
    return B;
}

EntityFieldBlockT EntityFieldBlockT::Changes(const EntityStateBlockT& State, const EntityStateBlockT& Base)
{
    EntityFieldBlockT B;
    for (const FieldT& F : Fields)
    {
        if (IsEqual(F.Kind, Get(F, State), Get(F, Base))) continue;
        B.FieldMask |= F.Bit;
        Copy(F.Kind, F.Get(B.Values), Get(F, State));
    }

    for (unsigned i = 0; i < NrOfStateWords; i++)
        if (State.StateWords[i] != Base.StateWords[i]) { B.StateWordsMask |= uint16_t(1u << i); B.Values.StateWords[i] = State.StateWords[i]; }
    for (unsigned i = 0; i < NrOfStateBytes; i++)
        if (State.StateBytes[i] != Base.StateBytes[i]) { B.StateBytesMask |= 1u << i; B.Values.StateBytes[i] = State.StateBytes[i]; }
    AddArrayBits(B);
    return B;
}

void EntityFieldBlockT::Write(NetDataT& Out) const
{
    Out.WriteLong(FieldMask & ~RemovedBit);
    if (FieldMask & StateWordsBit) Out.WriteWord(StateWordsMask);
    if (FieldMask & StateBytesBit) Out.WriteLong(StateBytesMask);

    for (const FieldT& F : Fields)
        if (FieldMask & F.Bit) WriteValue(Out, F.Kind, Get(F, Values), PlayerName);

    if (FieldMask & StateWordsBit)
        for (unsigned i = 0; i < NrOfStateWords; i++)
            if (StateWordsMask & (1u << i)) Out.WriteWord(Values.StateWords[i]);
    if (FieldMask & StateBytesBit)
        for (unsigned i = 0; i < NrOfStateBytes; i++)
            if (StateBytesMask & (1u << i)) Out.WriteByte(char(Values.StateBytes[i]));
}

bool EntityFieldBlockT::ReadAfterMask(NetDataT& In, uint32_t Mask, bool WithPlayerName)
{
    *this = EntityFieldBlockT();
    FieldMask = Mask;
    if (!WithPlayerName) FieldMask &= ~PlayerNameBit;   // not expected there, so not read

    if (FieldMask & StateWordsBit) StateWordsMask = In.ReadWord();
    if (FieldMask & StateBytesBit) StateBytesMask = In.ReadLong();

    for (const FieldT& F : Fields)
        if (FieldMask & F.Bit) ReadValue(In, F.Kind, F.Get(Values), PlayerName);

    for (unsigned i = 0; i < NrOfStateWords; i++)
        if (StateWordsMask & (1u << i)) Values.StateWords[i] = In.ReadWord();
    for (unsigned i = 0; i < NrOfStateBytes; i++)
        if (StateBytesMask & (1u << i)) Values.StateBytes[i] = uint8_t(In.ReadByte());

    return !In.ReadOfl;
}

bool EntityFieldBlockT::Read(NetDataT& In, bool WithPlayerName)
{
    const uint32_t Mask = In.ReadLong();
    return ReadAfterMask(In, Mask, WithPlayerName);
}

void EntityFieldBlockT::ApplyAll(EntityStateBlockT& State) const
{
    for (const FieldT& F : Fields) Copy(F.Kind, F.Get(State), Get(F, Values));
    std::memcpy(State.StateWords, Values.StateWords, sizeof(State.StateWords));
    std::memcpy(State.StateBytes, Values.StateBytes, sizeof(State.StateBytes));
}

void EntityFieldBlockT::ApplyNamed(EntityStateBlockT& State) const
{
    for (const FieldT& F : Fields)
        if (FieldMask & F.Bit) Copy(F.Kind, F.Get(State), Get(F, Values));
    for (unsigned i = 0; i < NrOfStateWords; i++)
        if (StateWordsMask & (1u << i)) State.StateWords[i] = Values.StateWords[i];
    for (unsigned i = 0; i < NrOfStateBytes; i++)
        if (StateBytesMask & (1u << i)) State.StateBytes[i] = Values.StateBytes[i];
}
