#ifndef ZN_BOTH_ENTITY_FIELD_BLOCK_HPP
#define ZN_BOTH_ENTITY_FIELD_BLOCK_HPP

#include "Both/GameSys/EntityStateBlock.hpp"

#include <cstdint>
#include <string>

class NetDataT;

namespace zn
{
    // One entity field block of a baseline or delta message: a field mask (bit 31 clear), the
    // optional sub-masks of StateWords and StateBytes, and the values of the fields they name.
    // Values holds those fields and zero elsewhere. A value type: reading never trusts the
    // bytes (a short block only sets the message's overflow flag) and never allocates beyond
    // what the message holds.
    class EntityFieldBlockT
    {
    public:
        static constexpr uint32_t OriginX = 0x1, OriginY = 0x2, OriginZ = 0x4;
        static constexpr uint32_t PlayerNameBit  = 0x2000;
        static constexpr uint32_t EventsBit      = 0x1000000;
        static constexpr uint32_t StateWordsBit  = 0x2000000;
        static constexpr uint32_t StateBytesBit  = 0x4000000;
        static constexpr uint32_t RemovedBit     = 0x80000000;   // in a delta's mask place: the entity left the frame

        uint32_t                 FieldMask      = 0;
        uint16_t                 StateWordsMask = 0;   // bit i: StateWords[i]
        uint32_t                 StateBytesMask = 0;   // bit i: StateBytes[i]
        GameSys::EntityStateBlockT Values;             // the named fields; PlayerName is not kept here
        std::string              PlayerName;           // with PlayerNameBit

        // A baseline's block: every field that is not zero, PlayerName included.
        static EntityFieldBlockT NonZero(const GameSys::EntityStateBlockT& State);

        // A delta's block: every field of State that differs from Base (exactly); never PlayerName.
        static EntityFieldBlockT Changes(const GameSys::EntityStateBlockT& State, const GameSys::EntityStateBlockT& Base);

        // Appends the mask, the sub-masks and the named values (doubles as floats).
        void Write(NetDataT& Out) const;

        // Reads a block whose FieldMask the caller has already read. The PlayerName string is read
        // only when WithPlayerName and the mask names it. False when the block ran past the end.
        bool ReadAfterMask(NetDataT& In, uint32_t Mask, bool WithPlayerName);

        // Reads a whole block, mask first.
        bool Read(NetDataT& In, bool WithPlayerName);

        // Every transported field of State becomes its value here (0 when not named); the box
        // components that never travel and PlayerName keep theirs.
        void ApplyAll(GameSys::EntityStateBlockT& State) const;

        // Only the named fields of State are overwritten.
        void ApplyNamed(GameSys::EntityStateBlockT& State) const;
    };
}

#endif
