// Image clips and envelopes of the current form.
#include "Models/LightWave/LwoBytes.hpp"

namespace
{
    using namespace zn::Models::Lwo;

    // The name and flags must be read first, since Rest takes whatever is left in the span as the
    // plugin's own data, uninterpreted.
    LwoPluginT ReadPlugin(BytesT& Data)
    {
        LwoPluginT Plugin;
        Plugin.Name  = Data.S0();
        Plugin.Flags = Data.U2();
        Plugin.Data  = Data.Rest();
        return Plugin;
    }

    // Fills the one member of the clip that belongs to Type. Data is a span of the source alone,
    // so a field that runs past the source's size throws instead of eating into the sub-chunks
    // behind it.
    void ReadClipSource(LwoClipT& Clip, uint32_t Type, BytesT& Data)
    {
        Clip.Type = Type;
        switch (Type)
        {
            case LwoId("STIL"): Clip.Still.Name = Data.S0(); break;
            case LwoId("ISEQ"):
                Clip.Seq.Digits = Data.U1();
                Clip.Seq.Flags  = Data.U1();
                Clip.Seq.Offset = Data.I2();
                Data.U2();   // reserved
                Clip.Seq.Start  = Data.I2();
                Clip.Seq.End    = Data.I2();
                Clip.Seq.Prefix = Data.S0();
                Clip.Seq.Suffix = Data.S0();
                break;
            case LwoId("ANIM"):
                Clip.Anim.Name   = Data.S0();
                Clip.Anim.Server = Data.S0();
                Clip.Anim.Data   = Data.Rest();
                break;
            case LwoId("XREF"):
                Clip.XRef.Index  = int(Data.U4());
                Clip.XRef.String = Data.S0();
                break;
            case LwoId("STCC"):
                Clip.Cycle.Lo   = Data.I2();
                Clip.Cycle.Hi   = Data.I2();
                Clip.Cycle.Name = Data.S0();
                break;
            // An unknown source is no failure: the clip is kept with type 0 and its data stays
            // unread.
            default: Clip.Type = 0; break;
        }
    }

    // Sets the shape and parameters of a key that is already in the envelope.
    void ReadSpan(LwoKeyT* Key, BytesT& Data)
    {
        if (Key == nullptr) throw FailE{0, Data.Pos()};   // a span belongs to the key before it

        Key->Shape = Data.ID4();

        float Params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Parameters may be cut short: with 10 bytes left two floats are read, the other two stay
        // 0 and the last 2 bytes are ignored.
        for (int i = 0; i < 4 && Data.Left() >= 4; i++) Params[i] = Data.F4();

        // The same floats land in different members depending on the shape; any other shape keeps
        // just its ID.
        if (Key->Shape == LwoId("TCB "))
        {
            Key->Tension    = Params[0];
            Key->Continuity = Params[1];
            Key->Bias       = Params[2];
        }
        else if (Key->Shape == LwoId("BEZI") || Key->Shape == LwoId("BEZ2") || Key->Shape == LwoId("HERM"))
        {
            for (int i = 0; i < 4; i++) Key->Param[i] = Params[i];
        }
    }
}

namespace zn::Models::Lwo
{
    std::unique_ptr<LwoClipT> ReadClip(BytesT& Chunk)
    {
        auto Clip   = std::make_unique<LwoClipT>();
        // Clearing the top bit keeps the index from turning negative as an int: 0x80000001 becomes
        // 1.
        Clip->Index = int(Chunk.U4() & 0x7FFFFFFF);

        const uint32_t Type   = Chunk.ID4();
        // The size is read before Sub carves the span, so the source starts right behind its size
        // field and the chunk is left at the first sub-chunk.
        BytesT         Source = Chunk.Sub(Chunk.U2());
        ReadClipSource(*Clip, Type, Source);

        // Sub-chunks may come in any order. A repeated one overwrites the earlier values, except
        // for the filters, which are appended in file order.
        Chunk.ForEachSub([&](uint32_t ID, BytesT& Data)
        {
            switch (ID)
            {
                case LwoId("TIME"):
                    Clip->Start     = Data.F4();
                    Clip->Duration  = Data.F4();
                    Clip->FrameRate = Data.F4();
                    break;
                case LwoId("CONT"): ReadEParam(Data, Clip->Contrast); break;
                case LwoId("BRIT"): ReadEParam(Data, Clip->Brightness); break;
                case LwoId("SATR"): ReadEParam(Data, Clip->Saturation); break;
                case LwoId("HUE "): ReadEParam(Data, Clip->Hue); break;
                case LwoId("GAMM"): ReadEParam(Data, Clip->Gamma); break;
                case LwoId("NEGA"): Clip->Negative = Data.U2(); break;
                case LwoId("IFLT"): Clip->IFilters.push_back(ReadPlugin(Data)); break;
                case LwoId("PFLT"): Clip->PFilters.push_back(ReadPlugin(Data)); break;
                default: break;
            }
        });
        return Clip;
    }

    std::unique_ptr<LwoEnvelopeT> ReadEnvelope(BytesT& Chunk)
    {
        auto     Env     = std::make_unique<LwoEnvelopeT>();
        // The key read last in file order, which need not be the last in time: after keys at times
        // 0, 2 and 1, a span goes to the one at 1, in the middle of the list. The pointer survives
        // later insertions because the envelope holds its keys by unique_ptr, so only the pointers
        // move, not the keys.
        LwoKeyT* LastKey = nullptr;

        Env->Index = Chunk.VX();
        Chunk.ForEachSub([&](uint32_t ID, BytesT& Data)
        {
            switch (ID)
            {
                case LwoId("TYPE"): Env->Type = Data.U2(); break;
                case LwoId("PRE "): Env->PreBehaviour = Data.U2(); break;
                case LwoId("POST"): Env->PostBehaviour = Data.U2(); break;
                case LwoId("KEY "):
                {
                    auto Key   = std::make_unique<LwoKeyT>();
                    Key->Time  = Data.F4();
                    Key->Value = Data.F4();
                    // Taken before the move below, which leaves Key null.
                    LastKey    = Key.get();
                    InsertKeyByTime(*Env, std::move(Key));
                    break;
                }
                case LwoId("SPAN"): ReadSpan(LastKey, Data); break;
                case LwoId("CHAN"): Env->Channels.push_back(ReadPlugin(Data)); break;
                case LwoId("NAME"): Env->Name = Data.S0(); break;
                default: break;
            }
        });
        return Env;
    }
}
