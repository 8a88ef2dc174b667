/*
 * Builds, sends, reads and applies the field blocks by which baselines and deltas carry an
 * entity's state. One list of fields, ForEachField, drives the comparisons, the writing, the
 * reading and the applying, so both ends agree on bits and order as long as they share that list.
 * A block is gathered from states by NonZero or Changes, passed through Write, rebuilt by Read or
 * ReadAfterMask, and put into a state by ApplyAll or ApplyNamed. On the wire the field mask comes
 * first, then the sub-masks it announces, then the scalar values, and last the array elements.
 */
#include "Both/EntityFieldBlock.hpp"

#include "Both/Network/NetData.hpp"

#include <bit>
#include <cstring>
#include <type_traits>

using zn::EntityFieldBlockT;
using zn::GameSys::EntityStateBlockT;

namespace
{
    // Calls Visit(Bit, Get) for every field that travels, in ascending bit order, which is the
    // order of the values on the wire; Get(State) is that field of a state. PlayerName (0x2000)
    // is not among them: VisitName runs at its place in the order. Min.x, Min.y, Max.x and Max.y
    // of the box never travel; the two arrays follow the fields, by their sub-masks. Each call is
    // an inline instantiation, so every caller becomes straight-line code per field.
    template<class VisitT, class VisitNameT> inline void ForEachField(VisitT&& Visit, VisitNameT&& VisitName)
    {
        // Each Get takes its state by auto&, so the same entry yields a const reference for a
        // state that is only read and a writable one for Values. Moving or inserting an entry
        // changes the wire format, because the reader finds values by their order alone.
        Visit(0x000001u, [](auto& S) -> auto& { return S.Origin.x; });
        Visit(0x000002u, [](auto& S) -> auto& { return S.Origin.y; });
        Visit(0x000004u, [](auto& S) -> auto& { return S.Origin.z; });
        Visit(0x000008u, [](auto& S) -> auto& { return S.Velocity.x; });
        Visit(0x000010u, [](auto& S) -> auto& { return S.Velocity.y; });
        Visit(0x000020u, [](auto& S) -> auto& { return S.Velocity.z; });
        Visit(0x000040u, [](auto& S) -> auto& { return S.Dimensions.Min.z; });
        Visit(0x000080u, [](auto& S) -> auto& { return S.Dimensions.Max.z; });
        Visit(0x000100u, [](auto& S) -> auto& { return S.Heading; });
        Visit(0x000200u, [](auto& S) -> auto& { return S.Pitch; });
        Visit(0x000400u, [](auto& S) -> auto& { return S.Bank; });
        Visit(0x000800u, [](auto& S) -> auto& { return S.StateByte1; });
        Visit(0x001000u, [](auto& S) -> auto& { return S.StateByte2; });
        VisitName();
        Visit(0x004000u, [](auto& S) -> auto& { return S.StateByte3; });
        Visit(0x008000u, [](auto& S) -> auto& { return S.StateByte4; });
        Visit(0x010000u, [](auto& S) -> auto& { return S.StateFloat1; });
        Visit(0x020000u, [](auto& S) -> auto& { return S.StateByte5; });
        Visit(0x040000u, [](auto& S) -> auto& { return S.StateByte6; });
        Visit(0x080000u, [](auto& S) -> auto& { return S.StateLong1; });
        Visit(0x100000u, [](auto& S) -> auto& { return S.StateLong2; });
        Visit(0x200000u, [](auto& S) -> auto& { return S.StateByte7; });
        Visit(0x400000u, [](auto& S) -> auto& { return S.StateByte8; });
        Visit(0x800000u, [](auto& S) -> auto& { return S.StateFloat2; });
        Visit(0x1000000u, [](auto& S) -> auto& { return S.Events; });
    }

    // For comparing and copying, where the name has no part or is handled apart by the caller.
    template<class VisitT> inline void ForEachField(VisitT&& Visit)
    {
        ForEachField(Visit, [] {});
    }

    // The masks hold one bit per element, 16 for the words and 32 for the bytes, so the arrays
    // cannot outgrow these counts without wider masks on the wire.
    constexpr unsigned NrOfStateWords = sizeof(EntityStateBlockT::StateWords) / sizeof(uint16_t);
    constexpr unsigned NrOfStateBytes = sizeof(EntityStateBlockT::StateBytes);

    // Gathers a block's bytes in network byte order and hands them to the message in one piece.
    // The fixed part of a block is at most 140 bytes; a player name goes straight to the message.
    class BlockWriterT
    {
    public:
        explicit BlockWriterT(NetDataT& Out_) : Out(Out_) {}
        // The tail of a block reaches the message only here, so the writer must go out of scope
        // before anything else is appended to the same message.
        ~BlockWriterT() { Flush(); }

        BlockWriterT(const BlockWriterT&) = delete;
        BlockWriterT& operator=(const BlockWriterT&) = delete;

        // Precision beyond a float is lost on the way: 16777217.0 arrives as 16777216.0.
        void Value(double V)   { Value(float(V)); }   // doubles travel as floats
        void Value(float V)    { Value(std::bit_cast<uint32_t>(V)); }
        // Highest byte first, whatever the host's own order: 0x01020304 goes out as 01 02 03 04.
        void Value(uint32_t V) { Put(uint8_t(V >> 24)); Put(uint8_t(V >> 16)); Put(uint8_t(V >> 8)); Put(uint8_t(V)); }
        void Value(uint16_t V) { Put(uint8_t(V >> 8)); Put(uint8_t(V)); }
        void Value(uint8_t V)  { Put(V); }

        void Name(const std::string& N)
        {
            // The gathered bytes belong in front of the name. Without this flush they would land
            // behind the string and the reader would take them in the wrong order.
            Flush();
            Out.WriteString(N);
        }

    private:
        void Put(uint8_t Byte) { Bytes[Count++] = char(Byte); }

        void Flush()
        {
            // With nothing gathered, the array would not grow and At would index one past its end.
            if (Count == 0) return;
            const unsigned long At = Out.Data.Size();
            Out.Data.PushBackEmpty(Count);
            std::memcpy(&Out.Data[At], Bytes, Count);
            Count = 0;
        }

        NetDataT& Out;
        char      Bytes[256];
        unsigned  Count = 0;
    };

    // The overload follows from the type of the field that Get refers to, and must take as many
    // bytes as the matching BlockWriterT::Value has put. A double is therefore read as a float.
    void ReadValue(NetDataT& In, double& V)   { V = In.ReadFloat(); }
    void ReadValue(NetDataT& In, float& V)    { V = In.ReadFloat(); }
    void ReadValue(NetDataT& In, uint32_t& V) { V = In.ReadLong(); }
    void ReadValue(NetDataT& In, uint16_t& V) { V = In.ReadWord(); }
    void ReadValue(NetDataT& In, uint8_t& V)  { V = uint8_t(In.ReadByte()); }

    // Sets the array bits of the mask from its sub-masks.
    void AddArrayBits(EntityFieldBlockT& B)
    {
        // An array bit stands exactly when its sub-mask is not zero, so an unchanged array costs
        // no bytes at all, not even an empty sub-mask.
        if (B.StateWordsMask != 0) B.FieldMask |= EntityFieldBlockT::StateWordsBit;
        if (B.StateBytesMask != 0) B.FieldMask |= EntityFieldBlockT::StateBytesBit;
    }
}

EntityFieldBlockT EntityFieldBlockT::NonZero(const EntityStateBlockT& State)
{
    EntityFieldBlockT B;
    ForEachField([&](uint32_t Bit, auto Get)
    {
        using ValueT = std::remove_cvref_t<decltype(Get(State))>;
        if (Get(State) == ValueT(0)) return;
        B.FieldMask |= Bit;
        Get(B.Values) = Get(State);
    });
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // still read correctly.
    B.PlayerName.assign(State.PlayerName, strnlen(State.PlayerName, sizeof(State.PlayerName)));
    if (!B.PlayerName.empty()) B.FieldMask |= PlayerNameBit;

    // Example: with only StateWords[0] and StateWords[3] set, the mask becomes 0x0009 and two
    // words follow on the wire.
    for (unsigned i = 0; i < NrOfStateWords; i++)
        if (State.StateWords[i] != 0) { B.StateWordsMask |= uint16_t(1u << i); B.Values.StateWords[i] = State.StateWords[i]; }
    for (unsigned i = 0; i < NrOfStateBytes; i++)
        if (State.StateBytes[i] != 0) { B.StateBytesMask |= 1u << i; B.Values.StateBytes[i] = State.StateBytes[i]; }
    AddArrayBits(B);
    return B;
}

EntityFieldBlockT EntityFieldBlockT::Changes(const EntityStateBlockT& State, const EntityStateBlockT& Base)
{
    // Exact comparison, doubles as doubles; PlayerName never counts as changed.
    EntityFieldBlockT B;
    // Values receives the new value, not the difference, so a field that fell to zero is named
    // with the value 0. A NaN differs even from itself and is therefore named each time.
    ForEachField([&](uint32_t Bit, auto Get)
    {
        if (Get(State) == Get(Base)) return;
        B.FieldMask |= Bit;
        Get(B.Values) = Get(State);
    });

    // The comparison of the whole array spares the loop over its elements when nothing in it
    // changed.
    if (std::memcmp(State.StateWords, Base.StateWords, sizeof(State.StateWords)) != 0)
        for (unsigned i = 0; i < NrOfStateWords; i++)
            if (State.StateWords[i] != Base.StateWords[i]) { B.StateWordsMask |= uint16_t(1u << i); B.Values.StateWords[i] = State.StateWords[i]; }
    if (std::memcmp(State.StateBytes, Base.StateBytes, sizeof(State.StateBytes)) != 0)
        for (unsigned i = 0; i < NrOfStateBytes; i++)
            if (State.StateBytes[i] != Base.StateBytes[i]) { B.StateBytesMask |= 1u << i; B.Values.StateBytes[i] = State.StateBytes[i]; }
    AddArrayBits(B);
    return B;
}

void EntityFieldBlockT::Write(NetDataT& Out) const
{
    BlockWriterT W(Out);
    // Bit 31 in this place would tell the reader of a delta that the entity is gone and that no
    // block follows.
    W.Value(uint32_t(FieldMask & ~RemovedBit));
    if (FieldMask & StateWordsBit) W.Value(StateWordsMask);
    if (FieldMask & StateBytesBit) W.Value(StateBytesMask);

    ForEachField([&](uint32_t Bit, auto Get) { if (FieldMask & Bit) W.Value(Get(Values)); },
                 [&] { if (FieldMask & PlayerNameBit) W.Name(PlayerName); });

    if (FieldMask & StateWordsBit)
        for (unsigned i = 0; i < NrOfStateWords; i++)
            if (StateWordsMask & (1u << i)) W.Value(Values.StateWords[i]);
    if (FieldMask & StateBytesBit)
        for (unsigned i = 0; i < NrOfStateBytes; i++)
            if (StateBytesMask & (1u << i)) W.Value(Values.StateBytes[i]);
}

// Starts from an empty block, so nothing of an earlier read survives in Values. The masks alone
// decide how many values are read; a short message does not end the loops early, and its overflow
// flag is looked at once at the end.
bool EntityFieldBlockT::ReadAfterMask(NetDataT& In, uint32_t Mask, bool WithPlayerName)
{
    *this = EntityFieldBlockT();
    FieldMask = Mask;
    if (!WithPlayerName) FieldMask &= ~PlayerNameBit;   // not expected there, so not read

    // A sub-mask that is not announced stays 0, which is why the array loops below need no test of
    // FieldMask.
    if (FieldMask & StateWordsBit) StateWordsMask = In.ReadWord();
    if (FieldMask & StateBytesBit) StateBytesMask = In.ReadLong();

    ForEachField([&](uint32_t Bit, auto Get) { if (FieldMask & Bit) ReadValue(In, Get(Values)); },
                 [&]
                 {
                     if (!(FieldMask & PlayerNameBit)) return;
                     // A std::string must not be built from a null pointer, so null becomes the
                     // empty name.
                     const char* Name = In.ReadString();
                     PlayerName = Name ? Name : "";
                 });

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

// Suits a block made by NonZero, where a field that is not named means zero. The arrays can be
// copied whole because Values is zero wherever no bit is set.
void EntityFieldBlockT::ApplyAll(EntityStateBlockT& State) const
{
    // The engine never writes a state's PlayerName from the wire.
    ForEachField([&](uint32_t, auto Get) { Get(State) = Get(Values); });
    std::memcpy(State.StateWords, Values.StateWords, sizeof(State.StateWords));
    std::memcpy(State.StateBytes, Values.StateBytes, sizeof(State.StateBytes));
}

// Suits a block made by Changes, where a field that is not named means unchanged. Example:
// StateByte1 going from 5 to 0 travels as bit 0x800 with value 0 and is written here, while its
// neighbours keep what they had.
void EntityFieldBlockT::ApplyNamed(EntityStateBlockT& State) const
{
    ForEachField([&](uint32_t Bit, auto Get) { if (FieldMask & Bit) Get(State) = Get(Values); });
    for (unsigned i = 0; i < NrOfStateWords; i++)
        if (StateWordsMask & (1u << i)) State.StateWords[i] = Values.StateWords[i];
    for (unsigned i = 0; i < NrOfStateBytes; i++)
        if (StateBytesMask & (1u << i)) State.StateBytes[i] = Values.StateBytes[i];
}
