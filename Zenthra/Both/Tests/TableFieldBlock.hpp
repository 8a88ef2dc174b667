/*
 * Turns the difference between two entity states into a mask followed by the changed values.
 * Differs compares one table row at a time, reading both states through At. Write makes two
 * passes: the first gathers the masks, the second sends the values those masks name. The order of
 * the rows in Fields is the order on the wire, and the StateWords and StateBytes entries follow
 * under masks of their own.
 */
#ifndef ZN_BOTH_TESTS_TABLE_FIELD_BLOCK_HPP
#define ZN_BOTH_TESTS_TABLE_FIELD_BLOCK_HPP

// The entity field block written the plain way, walking a table of the fields with their mask
// bits and wire kinds: the reference that the engine's straight-line code must match byte for
// byte (baselines and deltas).
#include "Both/GameSys/EntityStateBlock.hpp"
#include "Both/Network/NetData.hpp"

#include <cstring>

namespace zn::Testing
{
    namespace TableFieldBlock
    {
        using GameSys::EntityStateBlockT;

        // The kind fixes how a field is read and how it is sent. The two differ for Double, which
        // is compared as a double but sent as a float.
        enum class KindT { Double, Float, Word, Byte, Long, Name };

        struct FieldT
        {
            uint32_t    Bit;
            KindT       Kind;
            size_t      Offset;   // in EntityStateBlockT
        };

        // A bit may appear only once, and 0x2000000 and 0x4000000 must stay free because Write
        // uses them for the two arrays. Of Dimensions only the third and sixth doubles are listed,
        // so a change elsewhere in it does not reach the output.
        inline const FieldT Fields[] = {
            {0x000001, KindT::Double, offsetof(EntityStateBlockT, Origin) + 0 * sizeof(double)},
            {0x000002, KindT::Double, offsetof(EntityStateBlockT, Origin) + 1 * sizeof(double)},
            {0x000004, KindT::Double, offsetof(EntityStateBlockT, Origin) + 2 * sizeof(double)},
            {0x000008, KindT::Double, offsetof(EntityStateBlockT, Velocity) + 0 * sizeof(double)},
            {0x000010, KindT::Double, offsetof(EntityStateBlockT, Velocity) + 1 * sizeof(double)},
            {0x000020, KindT::Double, offsetof(EntityStateBlockT, Velocity) + 2 * sizeof(double)},
            {0x000040, KindT::Double, offsetof(EntityStateBlockT, Dimensions) + 2 * sizeof(double)},
            {0x000080, KindT::Double, offsetof(EntityStateBlockT, Dimensions) + 5 * sizeof(double)},
            {0x000100, KindT::Word,   offsetof(EntityStateBlockT, Heading)},
            {0x000200, KindT::Word,   offsetof(EntityStateBlockT, Pitch)},
            {0x000400, KindT::Word,   offsetof(EntityStateBlockT, Bank)},
            {0x000800, KindT::Byte,   offsetof(EntityStateBlockT, StateByte1)},
            {0x001000, KindT::Byte,   offsetof(EntityStateBlockT, StateByte2)},
            {0x002000, KindT::Name,   offsetof(EntityStateBlockT, PlayerName)},
            {0x004000, KindT::Byte,   offsetof(EntityStateBlockT, StateByte3)},
            {0x008000, KindT::Byte,   offsetof(EntityStateBlockT, StateByte4)},
            {0x010000, KindT::Float,  offsetof(EntityStateBlockT, StateFloat1)},
            {0x020000, KindT::Byte,   offsetof(EntityStateBlockT, StateByte5)},
            {0x040000, KindT::Byte,   offsetof(EntityStateBlockT, StateByte6)},
            {0x080000, KindT::Long,   offsetof(EntityStateBlockT, StateLong1)},
            {0x100000, KindT::Long,   offsetof(EntityStateBlockT, StateLong2)},
            {0x200000, KindT::Byte,   offsetof(EntityStateBlockT, StateByte7)},
            {0x400000, KindT::Byte,   offsetof(EntityStateBlockT, StateByte8)},
            {0x800000, KindT::Float,  offsetof(EntityStateBlockT, StateFloat2)},
            {0x1000000, KindT::Long,  offsetof(EntityStateBlockT, Events)},
        };

        // memcpy needs no alignment at Offset. T has to match the member found there, as nothing
        // here checks its type or size.
        template<class T> T At(const EntityStateBlockT& S, size_t Offset)
        {
            T V;
            std::memcpy(&V, reinterpret_cast<const char*>(&S) + Offset, sizeof(T));
            return V;
        }

        // Whether the field differs from Base (Changes) or from zero (baselines, Base all zero).
        inline bool Differs(const FieldT& F, const EntityStateBlockT& S, const EntityStateBlockT& Base, bool IsBaseLine)
        {
            switch (F.Kind)
            {
                // Compared before Write narrows the value, so going from 100000000.0 to
                // 100000001.0 sets the bit although both become the same float.
                case KindT::Double: return At<double>(S, F.Offset) != At<double>(Base, F.Offset);
                case KindT::Float:  return At<float>(S, F.Offset) != At<float>(Base, F.Offset);
                case KindT::Word:   return At<uint16_t>(S, F.Offset) != At<uint16_t>(Base, F.Offset);
                case KindT::Byte:   return At<uint8_t>(S, F.Offset) != At<uint8_t>(Base, F.Offset);
                case KindT::Long:   return At<uint32_t>(S, F.Offset) != At<uint32_t>(Base, F.Offset);
                // The name is not compared with Base: a delta leaves it out even when it changed,
                // and a baseline carries it only when it is not empty.
                case KindT::Name:   return IsBaseLine && S.PlayerName[0] != 0;
            }
            return false;
        }

        // The whole block of State against Base (a delta), or against zero with the player name
        // (a baseline).
        inline void Write(const EntityStateBlockT& S, const EntityStateBlockT& Base, bool IsBaseLine, NetDataT& Out)
        {
            uint32_t Mask = 0, WordsMask = 0, BytesMask = 0;
            for (const FieldT& F : Fields)
                if (Differs(F, S, Base, IsBaseLine)) Mask |= F.Bit;
            for (unsigned i = 0; i < 16; i++)
                if (S.StateWords[i] != Base.StateWords[i]) WordsMask |= 1u << i;
            for (unsigned i = 0; i < 32; i++)
                if (S.StateBytes[i] != Base.StateBytes[i]) BytesMask |= 1u << i;
            // With only Heading and StateWords[3] changed, WordsMask is 0x0008 and Mask is 0x100 |
            // 0x2000000 = 0x2000100. The block is then Mask, WordsMask, the heading and that one
            // word.
            if (WordsMask) Mask |= 0x2000000;
            if (BytesMask) Mask |= 0x4000000;

            // Without any difference Mask is 0 and makes up the whole block. A submask that is 0
            // is left out, which its clear bit in Mask tells the reader.
            Out.WriteLong(Mask);
            if (WordsMask) Out.WriteWord(uint16_t(WordsMask));
            if (BytesMask) Out.WriteLong(BytesMask);
            for (const FieldT& F : Fields)
            {
                if (!(Mask & F.Bit)) continue;
                switch (F.Kind)
                {
                    case KindT::Double: Out.WriteFloat(float(At<double>(S, F.Offset))); break;
                    case KindT::Float:  Out.WriteFloat(At<float>(S, F.Offset));         break;
                    case KindT::Word:   Out.WriteWord(At<uint16_t>(S, F.Offset));       break;
                    case KindT::Byte:   Out.WriteByte(char(At<uint8_t>(S, F.Offset)));  break;
                    case KindT::Long:   Out.WriteLong(At<uint32_t>(S, F.Offset));       break;
                    // strnlen stops at the end of the array, so a name that fills it without a
                    // terminating zero is not read past.
                    case KindT::Name:   Out.WriteString(std::string(S.PlayerName, strnlen(S.PlayerName, sizeof(S.PlayerName)))); break;
                }
            }
            for (unsigned i = 0; i < 16; i++)
                if (WordsMask & (1u << i)) Out.WriteWord(S.StateWords[i]);
            for (unsigned i = 0; i < 32; i++)
                if (BytesMask & (1u << i)) Out.WriteByte(char(S.StateBytes[i]));
        }
    }
}

#endif
