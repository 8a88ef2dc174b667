// The surfaces of the current form, with their texture and shader blocks.
#include "Models/LightWave/LwoBytes.hpp"

#include <algorithm>

namespace
{
    using namespace zn::Models::Lwo;

    // Sets the value and envelope only. The textures in Param.Tex come from "BLOK" sub-chunks and
    // must survive, whichever comes first.
    void ReadTParam(BytesT& Data, LwoTParamT& Param)
    {
        Param.Val    = Data.F4();
        Param.EIndex = Data.VX();
    }

    // A "TMAP" sub-chunk is itself a container of sub-chunks. Those that are absent leave their
    // defaults, for example a size of 1 on each axis.
    void ReadTMap(BytesT& Chunk, LwoTMapT& TMap)
    {
        Chunk.ForEachSub([&](uint32_t ID, BytesT& Data)
        {
            switch (ID)
            {
                case LwoId("CNTR"): ReadVParam(Data, TMap.Center); break;
                case LwoId("SIZE"): ReadVParam(Data, TMap.Size); break;
                case LwoId("ROTA"): ReadVParam(Data, TMap.Rotate); break;
                case LwoId("FALL"):
                    // The falloff type stands in front of the vector and has to be read first.
                    TMap.FallType = Data.U2();
                    ReadVParam(Data, TMap.Falloff);
                    break;
                case LwoId("OREF"): TMap.RefObject = Data.S0(); break;
                case LwoId("CSYS"): TMap.CoordSys = Data.U2(); break;
                default: break;
            }
        });
    }

    // The block header: its size, the ordinal and the header's own sub-chunks.
    void ReadTextureHeader(BytesT& Block, LwoTextureT& Tex)
    {
        // The size word comes first and bounds the header, so its sub-chunks can't run into those
        // of the block. ReadTexture goes on with Block behind the header.
        BytesT Header = Block.Sub(Block.U2());

        // The ordinal is a string that sets the texture's place among the others of its channel;
        // InsertByOrdinal sorts by it.
        Tex.Ordinal = Header.S0();
        Header.ForEachSub([&](uint32_t ID, BytesT& Data)
        {
            switch (ID)
            {
                // The channel decides which list of the surface takes the texture. Without this
                // sub-chunk it stays 0, and ReadTexture then finds no list.
                case LwoId("CHAN"): Tex.Channel = Data.ID4(); break;
                case LwoId("ENAB"): Tex.Enabled = Data.U2(); break;
                case LwoId("NEGA"): Tex.Negative = Data.U2(); break;
                case LwoId("OPAC"):
                    Tex.OpacType = Data.U2();
                    ReadEParam(Data, Tex.Opacity);
                    break;
                case LwoId("AXIS"): Tex.Axis = Data.U2(); break;
                default: break;
            }
        });
    }

    // Handles one sub-chunk of an image texture. The placement goes to the part that all texture
    // kinds share, the rest to Tex.Imap.
    void ReadImageMap(uint32_t ID, BytesT& Data, LwoTextureT& Tex)
    {
        LwoImageMapT& Imap = Tex.Imap;

        switch (ID)
        {
            case LwoId("TMAP"): ReadTMap(Data, Tex.TMap); break;
            case LwoId("PROJ"): Imap.Projection = Data.U2(); break;
            case LwoId("AXIS"): Imap.Axis = Data.U2(); break;
            // Clip indices have a variable length in this form, so this isn't a plain 2-byte read.
            case LwoId("IMAG"): Imap.CIndex = Data.VX(); break;
            case LwoId("WRAP"):
                Imap.WrapW = Data.U2();
                Imap.WrapH = Data.U2();
                break;
            case LwoId("WRPW"): ReadEParam(Data, Imap.WrapWAmt); break;
            case LwoId("WRPH"): ReadEParam(Data, Imap.WrapHAmt); break;
            // Inside a texture block this is the name of a vertex map, not a map with data as in
            // the top-level chunk of the same identifier.
            case LwoId("VMAP"): Imap.VMapName = Data.S0(); break;
            case LwoId("AAST"):
                Imap.AasFlags   = Data.U2();
                Imap.AaStrength = Data.F4();
                break;
            case LwoId("PIXB"): Imap.PixBlend = Data.U2(); break;
            case LwoId("STCK"): ReadEParam(Data, Imap.Stck); break;
            case LwoId("TAMP"): ReadEParam(Data, Imap.Amplitude); break;
            default: break;
        }
    }

    // Handles one sub-chunk of a procedural texture.
    void ReadProcedural(uint32_t ID, BytesT& Data, LwoTextureT& Tex)
    {
        LwoProceduralT& Proc = Tex.Proc;

        switch (ID)
        {
            case LwoId("TMAP"): ReadTMap(Data, Tex.TMap); break;
            case LwoId("AXIS"): Proc.Axis = Data.U2(); break;
            case LwoId("VALU"):
                // A procedural may have one value or three. 4 bytes fill only Value[0], 12 bytes
                // fill all three, and the others keep 0.
                for (int i = 0; i < 3 && Data.Left() >= 4; i++) Proc.Value[i] = Data.F4();
                break;
            case LwoId("FUNC"):
                Proc.Name = Data.S0();
                // What follows the name is kept as raw bytes, since its layout depends on the
                // procedural.
                Proc.Data = Data.Rest();
                break;
            default: break;
        }
    }

    // Handles one sub-chunk of a gradient texture. Start, End and Repeat keep their defaults of 0,
    // 1 and 0 when they are absent.
    void ReadGradient(uint32_t ID, BytesT& Data, LwoTextureT& Tex)
    {
        LwoGradientT& Grad = Tex.Grad;

        switch (ID)
        {
            case LwoId("TMAP"): ReadTMap(Data, Tex.TMap); break;
            case LwoId("PNAM"): Grad.ParamName = Data.S0(); break;
            case LwoId("INAM"): Grad.ItemName = Data.S0(); break;
            case LwoId("GRST"): Grad.Start = Data.F4(); break;
            case LwoId("GREN"): Grad.End = Data.F4(); break;
            case LwoId("GRPT"): Grad.Repeat = Data.U2(); break;
            case LwoId("FKEY"):
                // A key is 20 bytes: its value and four colour components as floats. 40 bytes give
                // 2 keys; a remainder shorter than a key is ignored.
                Grad.Keys.resize(Data.Left() / 20);
                for (LwoGradKeyT& Key : Grad.Keys)
                {
                    Key.Value = Data.F4();
                    for (float& c : Key.Rgba) c = Data.F4();
                }
                break;
            case LwoId("IKEY"):
                // One 2-byte number per entry, so 6 bytes give 3 entries.
                Grad.IKeys.resize(Data.Left() / 2);
                for (int& Key : Grad.IKeys) Key = Data.U2();
                break;
            default: break;
        }
    }

    // The channel's texture list, or NULL for a channel that takes no textures.
    LwoTextureListT* ChannelList(LwoSurfaceT& Surf, uint32_t Channel)
    {
        // Unlike OldChannelList, this takes the channel from the texture header, where the
        // identifier is that of the property itself. "RIND" is the one whose field has another
        // name, Eta.
        switch (Channel)
        {
            case LwoId("COLR"): return &Surf.Color.Tex;
            case LwoId("LUMI"): return &Surf.Luminosity.Tex;
            case LwoId("DIFF"): return &Surf.Diffuse.Tex;
            case LwoId("SPEC"): return &Surf.Specularity.Tex;
            case LwoId("GLOS"): return &Surf.Glossiness.Tex;
            case LwoId("REFL"): return &Surf.Reflection.Tex;
            case LwoId("TRAN"): return &Surf.Transparency.Tex;
            case LwoId("TRNL"): return &Surf.Translucency.Tex;
            case LwoId("RIND"): return &Surf.Eta.Tex;
            case LwoId("BUMP"): return &Surf.Bump.Tex;
            default:            return nullptr;
        }
    }

    // Reads the header before the block's other sub-chunks, because that is their order in the
    // file, and adds the texture to the surface only when it is complete. A failure on the way
    // leaves the surface's lists as they were.
    void ReadTexture(LwoSurfaceT& Surf, BytesT& Block, uint32_t Type)
    {
        auto Tex  = std::make_unique<LwoTextureT>();
        Tex->Type = Type;
        ReadTextureHeader(Block, *Tex);

        Block.ForEachSub([&](uint32_t ID, BytesT& Data)
        {
            if (Type == LwoId("IMAP"))      ReadImageMap(ID, Data, *Tex);
            else if (Type == LwoId("PROC")) ReadProcedural(ID, Data, *Tex);
            else                            ReadGradient(ID, Data, *Tex);
        });

        // The list is looked up before Tex is moved away. If the channel takes no textures, Tex
        // keeps the texture and frees it on return.
        if (LwoTextureListT* List = ChannelList(Surf, Tex->Channel)) InsertByOrdinal(*List, std::move(Tex));
    }

    // Shaders have the same block layout as textures, but no channel: they all go into one list of
    // the surface, sorted by ordinal.
    void ReadShader(LwoSurfaceT& Surf, BytesT& Block)
    {
        auto   Shdr   = std::make_unique<LwoShaderT>();
        // Splits the sized header off, so that "ENAB" is looked for only there and "FUNC" only in
        // the rest of the block.
        BytesT Header = Block.Sub(Block.U2());

        Shdr->Ordinal = Header.S0();
        Header.ForEachSub([&](uint32_t ID, BytesT& Data)
        {
            if (ID == LwoId("ENAB")) Shdr->Enabled = Data.U2();
        });

        Block.ForEachSub([&](uint32_t ID, BytesT& Data)
        {
            if (ID != LwoId("FUNC")) return;
            Shdr->Name = Data.S0();
            // Everything behind the name is the shader's own data and is kept as it is.
            Shdr->Data = Data.Rest();
        });

        InsertByOrdinal(Surf.Shaders, std::move(Shdr));
    }

    // The type identifier stands in front of the header size, so it has to be read before
    // ReadTexture or ReadShader takes over. Blocks of other types add nothing to the surface.
    void ReadBlock(LwoSurfaceT& Surf, BytesT& Block)
    {
        const uint32_t Type = Block.ID4();

        switch (Type)
        {
            case LwoId("IMAP"):
            case LwoId("PROC"):
            case LwoId("GRAD"): ReadTexture(Surf, Block, Type); break;
            case LwoId("SHDR"): ReadShader(Surf, Block); break;
            default: break;
        }
    }

    // The mere presence of the sub-chunk switches the lines on. Its fields are optional from the
    // end: 2 bytes give only the flags, 6 bytes also the size, and 8 bytes the envelope index too.
    // Missing ones keep their defaults.
    void ReadLine(LwoSurfaceT& Surf, BytesT& Data)
    {
        Surf.LineEnabled = 1;
        if (Data.Left() >= 2) Surf.LineFlags = Data.U2();
        if (Data.Left() >= 4) Surf.LineSize.Val = Data.F4();
        if (Data.Left() >= 2) Surf.LineSize.EIndex = Data.VX();
    }
}

namespace zn::Models::Lwo
{
    // Reads one surface. Two strings, the name and the source name, stand in front of the
    // sub-chunks and have to be consumed first. Sub-chunks may come in any order, and those that
    // are absent leave the default values.
    std::unique_ptr<LwoSurfaceT> ReadSurface(BytesT& Chunk)
    {
        std::unique_ptr<LwoSurfaceT> Surf = MakeDefaultSurface(Chunk.S0());
        Surf->SrcName = Chunk.S0();

        Chunk.ForEachSub([&](uint32_t ID, BytesT& Data)
        {
            LwoSurfaceT& S = *Surf;

            switch (ID)
            {
                // The components are floats here, not bytes as in the older form, and an envelope
                // index follows them.
                case LwoId("COLR"):
                    for (float& c : S.Color.Rgb) c = Data.F4();
                    S.Color.EIndex = Data.VX();
                    break;
                case LwoId("LUMI"): ReadTParam(Data, S.Luminosity); break;
                case LwoId("DIFF"): ReadTParam(Data, S.Diffuse); break;
                case LwoId("SPEC"): ReadTParam(Data, S.Specularity); break;
                case LwoId("GLOS"): ReadTParam(Data, S.Glossiness); break;
                case LwoId("REFL"): ReadTParam(Data, S.Reflection); break;
                case LwoId("TRAN"): ReadTParam(Data, S.Transparency); break;
                case LwoId("TRNL"): ReadTParam(Data, S.Translucency); break;
                case LwoId("BUMP"): ReadTParam(Data, S.Bump); break;
                case LwoId("RIND"): ReadTParam(Data, S.Eta); break;
                case LwoId("SMAN"): S.Smooth = Data.F4(); break;
                case LwoId("SIDE"): S.SideFlags = Data.U2(); break;
                case LwoId("RFOP"): S.ReflOptions = Data.U2(); break;
                case LwoId("TROP"): S.TranOptions = Data.U2(); break;
                case LwoId("RIMG"): S.ReflImage = Data.VX(); break;
                // The refraction image of the surface. In the older form the same identifier names
                // the image of a texture.
                case LwoId("TIMG"): S.TranImage = Data.VX(); break;
                case LwoId("RSAN"): S.SeamAngle = Data.F4(); break;
                case LwoId("CLRH"): ReadEParam(Data, S.ColourHighlights); break;
                case LwoId("CLRF"): ReadEParam(Data, S.ColourFilter); break;
                case LwoId("ADTR"): ReadEParam(Data, S.AddTrans); break;
                case LwoId("SHRP"): ReadEParam(Data, S.DiffSharpness); break;
                case LwoId("GVAL"): ReadEParam(Data, S.GlowIntensity); break;
                case LwoId("ALPH"):
                    // "ALPH" gives the mode and the value, "AVAL" below only the value. If both
                    // are present, the later one sets Alpha.
                    S.AlphaMode = Data.U2();
                    S.Alpha     = Data.F4();
                    break;
                case LwoId("AVAL"): S.Alpha = Data.F4(); break;
                case LwoId("LINE"): ReadLine(S, Data); break;
                // One block is one texture or shader. A surface can have many; their order comes
                // from the ordinals and not from their place in the file.
                case LwoId("BLOK"): ReadBlock(S, Data); break;
                default: break;
            }
        });
        return Surf;
    }
}
