// The older ("LWOB") form: one layer, polygons that carry their surface number, and surfaces whose
// textures are described by loose sub-chunks.
#include "Models/LightWave/LwoBytes.hpp"

#include <cmath>

namespace
{
    using namespace zn::Models::Lwo;

    // Detail polygons follow their polygon and are read as ordinary ones.
    void ReadOldPolygons(LwoLayerT& Layer, BytesT& Chunk)
    {
        // Counts on a copy first, so that the vector can be reserved once and Chunk stays at the
        // first polygon.
        std::size_t Count = 0;
        for (BytesT Scan = Chunk; Scan.Left() > 0; Count++)
        {
            // The vertex count is read first, then that many 2-byte indices are skipped. All 16
            // bits are the count here; this form packs no flags into the word.
            Scan.Skip(std::size_t(Scan.U2()) * 2);
            // A negative surface number announces one more word, the count of detail polygons. The
            // scan has to step over it just as the second pass does, or the two would disagree on
            // where the next polygon starts.
            if (Scan.I2() < 0) Scan.U2();
        }

        Layer.PolygonOffset = int(Layer.Polygons.size());
        Layer.Polygons.reserve(Layer.Polygons.size() + Count);
        for (std::size_t i = 0; i < Count; i++)
        {
            LwoPolygonT& Pol = Layer.Polygons.emplace_back();

            // This form stores no polygon type, so each polygon becomes a plain face.
            Pol.Type = LwoId("FACE");
            Pol.Vertices.resize(Chunk.U2());
            for (LwoPolVertT& Vert : Pol.Vertices)
            {
                // Kept from before the read, so that a failure points at the bad index itself.
                const std::size_t Pos = Chunk.Pos();
                Vert.Index            = Chunk.U2() + Layer.PointOffset;
                // The index is checked against the points read so far, so "PNTS" has to come
                // before "POLS" in the file.
                if (Vert.Index >= int(Layer.Points.size())) throw FailE{0, Pos};
            }

            int Surface = Chunk.I2();
            if (Surface < 0)
            {
                // Only the sign marks the detail polygons; the magnitude is still the surface
                // number. A stored -3 becomes 3, and the tag index below becomes 2.
                Surface = -Surface;
                Chunk.U2();   // the count of detail polygons
            }
            // Surface numbers in the file start at 1, tag indices at 0.
            Pol.SurfaceTag = Surface - 1;
        }
    }

    // A clip for an image named in an old surface; returns its index.
    int AddImageClip(LwoObjectT& Obj, std::string Name)
    {
        auto Clip = std::make_unique<LwoClipT>();

        const std::size_t Seq = Name.find("(sequence)");
        if (Seq != std::string::npos)
        {
            Clip->Type       = LwoId("ISEQ");
            // "walk (sequence)" has the mark at 5 and gives the prefix "walk". A name that begins
            // with the mark gives an empty prefix, since there is nothing before it to cut.
            Clip->Seq.Prefix = Name.substr(0, Seq == 0 ? 0 : Seq - 1);   // cut at the space before the mark
        }
        else
        {
            Clip->Type       = LwoId("STIL");
            Clip->Still.Name = std::move(Name);
        }

        // Indices start at 1 and follow the order of creation, so the first clip gets 1 and
        // differs from the 0 that image fields have by default. Each call adds a clip, even for a
        // name that was seen before.
        Clip->Index = Obj.NumClips() + 1;
        Obj.Clips.push_back(std::move(Clip));
        return Obj.Clips.back()->Index;
    }

    // Three envelopes, one per axis, that move the texture's center by Velocity per second.
    void AddVelocityEnvelopes(LwoObjectT& Obj, LwoTextureT& Tex, const float Velocity[3])
    {
        // The envelopes are built from the center as it stands now, so a "TCTR" sub-chunk counts
        // for them only if it came before "TVEL".
        for (int Axis = 0; Axis < 3; Axis++)
        {
            auto Env           = std::make_unique<LwoEnvelopeT>();
            // Taken before the envelope is added, so the first one in an empty object gets 1. This
            // leaves 0 free to mean that there is no envelope.
            Env->Index         = Obj.NumEnvelopes() + 1;
            Env->Type          = 0x0301 + Axis;
            Env->Name          = std::string("Position.") + char('X' + Axis);
            Env->PreBehaviour  = 5;
            Env->PostBehaviour = 5;

            for (int k = 0; k < 2; k++)
            {
                auto Key   = std::make_unique<LwoKeyT>();
                Key->Time  = float(k);
                // Two keys, at times 0 and 1, define a straight line. With a center of 2 and a
                // velocity of 0.1 the values are 2 and 2 + 30 * 0.1 = 5.
                Key->Value = Tex.TMap.Center.Val[Axis] + float(k) * 30.0f * Velocity[Axis];
                Key->Shape = LwoId("LINE");
                InsertKeyByTime(*Env, std::move(Key));
            }

            // The center has room for one envelope index, so it keeps that of the X axis. Y and Z
            // are added right after it and have the next two indices.
            if (Axis == 0) Tex.TMap.Center.EIndex = Env->Index;
            Obj.Envelopes.push_back(std::move(Env));
        }
    }

    // Maps a sub-chunk that starts a texture to the list it goes into, and sets Channel to the
    // identifier that the current form uses for the same property. For other sub-chunks it returns
    // NULL and leaves Channel alone, which is how ReadOldSurface tells them apart.
    LwoTextureListT* OldChannelList(LwoSurfaceT& Surf, uint32_t ID, uint32_t& Channel)
    {
        switch (ID)
        {
            case LwoId("CTEX"): Channel = LwoId("COLR"); return &Surf.Color.Tex;
            case LwoId("DTEX"): Channel = LwoId("DIFF"); return &Surf.Diffuse.Tex;
            case LwoId("STEX"): Channel = LwoId("SPEC"); return &Surf.Specularity.Tex;
            case LwoId("RTEX"): Channel = LwoId("REFL"); return &Surf.Reflection.Tex;
            case LwoId("TTEX"): Channel = LwoId("TRAN"); return &Surf.Transparency.Tex;
            case LwoId("LTEX"): Channel = LwoId("LUMI"); return &Surf.Luminosity.Tex;
            case LwoId("BTEX"): Channel = LwoId("BUMP"); return &Surf.Bump.Tex;
            default:            return nullptr;
        }
    }

    // The type name decides the kind of texture: with "Image Map" in it, it is an image texture,
    // otherwise a procedural one that keeps the whole name. ReadTextureSub depends on this choice,
    // as some sub-chunks count for one kind only.
    std::unique_ptr<LwoTextureT> StartTexture(uint32_t Channel, const std::string& TypeName)
    {
        auto Tex     = std::make_unique<LwoTextureT>();
        Tex->Channel = Channel;

        if (TypeName.find("Image Map") == std::string::npos)
        {
            Tex->Type      = LwoId("PROC");
            Tex->Proc.Name = TypeName;
            return Tex;
        }

        // The position in this table is the projection number that is stored: "Cylindrical Image
        // Map" gives 1. A name without any of these words keeps the default 0, the same as
        // "Planar".
        static const char* const Projections[] = {"Planar", "Cylindrical", "Spherical", "Cubic", "Front"};
        Tex->Type = LwoId("IMAP");
        for (int i = 0; i < 5; i++)
            if (TypeName.find(Projections[i]) != std::string::npos) Tex->Imap.Projection = i;
        return Tex;
    }

    // The axis goes to the image or the procedural parameters, depending on the texture's type. If
    // several axis bits are set, the highest wins; if none is, the axis stays as it was. For an
    // image texture, 0x22 sets axis 1 and pixel blending.
    void ReadTextureFlags(LwoTextureT& Tex, int Flags)
    {
        const bool Image = Tex.Type == LwoId("IMAP");
        int&       Axis  = Image ? Tex.Imap.Axis : Tex.Proc.Axis;

        if (Flags & 1) Axis = 0;
        if (Flags & 2) Axis = 1;
        if (Flags & 4) Axis = 2;
        if (Flags & 8) Tex.TMap.CoordSys = 1;
        if (Flags & 0x10) Tex.Negative = 1;
        if (Image && (Flags & 0x20)) Tex.Imap.PixBlend = 1;
        if (Image && (Flags & 0x40)) Tex.Imap.AasFlags = 1;
    }

    // Takes all bytes that are left and cuts them at the first NUL. Text without a NUL is kept
    // whole, because find then returns npos and substr takes everything.
    std::string BytesAsName(BytesT& Data)
    {
        const std::vector<uint8_t> Bytes = Data.Rest();
        std::string                Name(Bytes.begin(), Bytes.end());
        return Name.substr(0, Name.find('\0'));
    }

    // Applies one sub-chunk to the texture that was started last. Obj is needed because a velocity
    // adds envelopes and an image name adds a clip to the object, not to the texture.
    void ReadTextureSub(LwoObjectT& Obj, LwoTextureT& Tex, uint32_t ID, BytesT& Data)
    {
        const bool Image = Tex.Type == LwoId("IMAP");

        switch (ID)
        {
            case LwoId("TFLG"): ReadTextureFlags(Tex, Data.U2()); break;
            case LwoId("TSIZ"): for (float& c : Tex.TMap.Size.Val) c = Data.F4(); break;
            case LwoId("TCTR"): for (float& c : Tex.TMap.Center.Val) c = Data.F4(); break;
            case LwoId("TFAL"): for (float& c : Tex.TMap.Falloff.Val) c = Data.F4(); break;
            case LwoId("TVEL"):
            {
                float Velocity[3];
                for (float& c : Velocity) c = Data.F4();
                AddVelocityEnvelopes(Obj, Tex, Velocity);
                break;
            }
            // The colour bytes become 0 to 1, so 51 gives 0.2. They share Proc.Value with "TVAL",
            // which replaces the first component.
            case LwoId("TCLR"):
                if (!Image)
                    for (float& c : Tex.Proc.Value) c = float(Data.U1()) / 255.0f;
                break;
            // A signed fixed-point number with 256 for 1.0: 128 gives 0.5.
            case LwoId("TVAL"): Tex.Proc.Value[0] = float(Data.I2()) / 256.0f; break;
            case LwoId("TFP0"): if (Image) Tex.Imap.WrapWAmt.Val = Data.F4(); break;
            case LwoId("TFP1"): if (Image) Tex.Imap.WrapHAmt.Val = Data.F4(); break;
            case LwoId("TAMP"): if (Image) Tex.Imap.Amplitude.Val = Data.F4(); break;
            // The strength is only stored when this sub-chunk is present, so its presence also
            // switches the flag on.
            case LwoId("TAAS"):
                Tex.Imap.AaStrength = Data.F4();
                Tex.Imap.AasFlags   = 1;
                break;
            case LwoId("TIMG"): Tex.Imap.CIndex = AddImageClip(Obj, Data.S0()); break;
            case LwoId("TOPC"): Tex.Opacity.Val = Data.F4(); break;
            case LwoId("TREF"): Tex.TMap.RefObject = BytesAsName(Data); break;
            default: break;
        }
    }

    // This list has to match the cases of ReadTextureSub. An identifier that is handled there but
    // not named here never reaches it and falls through to the surface's own sub-chunks.
    bool IsTextureSub(uint32_t ID)
    {
        switch (ID)
        {
            case LwoId("TFLG"): case LwoId("TSIZ"): case LwoId("TCTR"): case LwoId("TFAL"): case LwoId("TVEL"):
            case LwoId("TCLR"): case LwoId("TVAL"): case LwoId("TFP0"): case LwoId("TFP1"): case LwoId("TAMP"):
            case LwoId("TAAS"): case LwoId("TIMG"): case LwoId("TOPC"): case LwoId("TREF"):
                return true;
            default:
                return false;
        }
    }

    // Set bits change a value; clear bits leave the surface's defaults as they are.
    void ReadOldFlags(LwoSurfaceT& Surf, int Flags)
    {
        // A smoothing angle of about 89.5 degrees in radians. An "SMAN" sub-chunk that follows
        // replaces it.
        if (Flags & 4) Surf.Smooth = 1.56207f;
        if (Flags & 8) Surf.ColourHighlights.Val = 1.0f;
        if (Flags & 0x10) Surf.ColourFilter.Val = 1.0f;
        if (Flags & 0x80) Surf.DiffSharpness.Val = 0.5f;
        if (Flags & 0x100) Surf.SideFlags = 3;
        if (Flags & 0x200) Surf.AddTrans.Val = 1.0f;
    }
}

namespace zn::Models::Lwo
{
    // Reads one surface. The sub-chunks form a flat sequence without nesting, so the meaning of a
    // texture sub-chunk depends on the texture started before it. Clips and envelopes that the
    // textures need are added to Obj on the way.
    std::unique_ptr<LwoSurfaceT> ReadOldSurface(LwoObjectT& Obj, BytesT& Chunk)
    {
        std::unique_ptr<LwoSurfaceT> Surf = MakeDefaultSurface(Chunk.S0());
        // Points at the texture object, which its list owns through a unique_ptr. It therefore
        // stays valid when the list grows and moves its elements.
        LwoTextureT*                 Tex  = nullptr;   // the texture that the texture sub-chunks describe

        Chunk.ForEachSub([&](uint32_t ID, BytesT& Data)
        {
            LwoSurfaceT& S       = *Surf;
            uint32_t     Channel = 0;

            if (LwoTextureListT* List = OldChannelList(S, ID, Channel))
            {
                // Old textures have no ordinal, so they stay in file order.
                List->push_back(StartTexture(Channel, Data.S0()));
                Tex = List->back().get();
                return;
            }
            if (IsTextureSub(ID))
            {
                // Texture sub-chunks that come before any texture have nothing to describe and are
                // dropped.
                if (Tex) ReadTextureSub(Obj, *Tex, ID, Data);
                return;
            }

            switch (ID)
            {
                case LwoId("COLR"): for (float& c : S.Color.Rgb) c = float(Data.U1()) / 255.0f; break;
                case LwoId("FLAG"): ReadOldFlags(S, Data.U2()); break;
                // The integer forms hold 256 for 1.0. "VLUM", "VDIF" and "VSPC" give the same
                // properties as floats; if both are present, the later one in the file wins.
                case LwoId("LUMI"): S.Luminosity.Val = float(Data.I2()) / 256.0f; break;
                case LwoId("DIFF"): S.Diffuse.Val = float(Data.I2()) / 256.0f; break;
                case LwoId("SPEC"): S.Specularity.Val = float(Data.I2()) / 256.0f; break;
                case LwoId("REFL"): S.Reflection.Val = float(Data.I2()) / 256.0f; break;
                case LwoId("TRAN"): S.Transparency.Val = float(Data.I2()) / 256.0f; break;
                case LwoId("VLUM"): S.Luminosity.Val = Data.F4(); break;
                case LwoId("VDIF"): S.Diffuse.Val = Data.F4(); break;
                case LwoId("VSPC"): S.Specularity.Val = Data.F4(); break;
                case LwoId("GLOS"):
                {
                    // A glossiness of 0 would be the logarithm of 0: keep it 0 instead of -infinity.
                    const int Value = Data.U2();
                    // Brings the exponent onto a logarithmic scale: 1024 gives 6.931 / 20.7944 =
                    // 0.333, and 1 gives 0.
                    S.Glossiness.Val = Value > 0 ? float(std::log(double(Value)) / 20.7944) : 0.0f;
                    break;
                }
                case LwoId("RFLT"): S.ReflOptions = Data.U2(); break;
                case LwoId("RIMG"):
                    S.ReflImage   = AddImageClip(Obj, Data.S0());
                    S.ReflOptions = 3;
                    break;
                case LwoId("RIND"): S.Eta.Val = Data.F4(); break;
                case LwoId("RSAN"): S.SeamAngle = Data.F4(); break;
                case LwoId("SMAN"): S.Smooth = Data.F4(); break;
                case LwoId("SHDR"):
                {
                    auto Shdr  = std::make_unique<LwoShaderT>();
                    Shdr->Name = BytesAsName(Data);
                    S.Shaders.push_back(std::move(Shdr));
                    break;
                }
                case LwoId("SDAT"):
                    // The data belongs to the shader named last; without one it is ignored.
                    if (!S.Shaders.empty()) S.Shaders.back()->Data = Data.Rest();
                    break;
                default: break;
            }
        });
        return Surf;
    }

    void ReadLwobChunks(LwoObjectT& Obj, BytesT& Form, std::size_t FormEnd)
    {
        // This form never adds a layer, so one reference to the layer already in Obj serves for
        // the whole file.
        LwoLayerT& Layer = *Obj.Layers.back();

        ForEachChunk(Form, FormEnd, [&](uint32_t ID, BytesT& Chunk)
        {
            switch (ID)
            {
                case LwoId("PNTS"): ReadPoints(Layer, Chunk); break;
                case LwoId("POLS"): ReadOldPolygons(Layer, Chunk); break;
                case LwoId("SRFS"): ReadTags(Obj, Chunk); break;
                case LwoId("SURF"): Obj.Surfaces.push_back(ReadOldSurface(Obj, Chunk)); break;
                default: break;
            }
        });

        // Has to wait for the last chunk, as the surfaces may come after the polygons that use
        // them.
        DeriveLayers(Obj, FormE::Lwob, Form.Pos());
    }
}
