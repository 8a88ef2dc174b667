/*
 * Moves lightmap and SHL map texels between world file records and the managers' sheets. A record
 * is two 16-bit sizes followed by the texels row by row. A reader checks that the stream holds
 * them, has Place get room from the manager, then copies them to the position noted in Info, where
 * the writers find them again. SHL records have one of two layouts, chosen by the scene graph
 * globals at the time of the call, so reader and writer agree only while those globals are the
 * same.
 */
#include "SheetTexels.hpp"

#include "Globals.hpp"
#include "LightMapMan.hpp"
#include "LoadBudget.hpp"
#include "SHLMapMan.hpp"
#include "SheetSkyline.hpp"
#include "Stream.hpp"

#include "Core/Bitmap/Bitmap.hpp"

#include <cstdio>

namespace zn::SceneGraph
{
    namespace
    {
        // The memory of the newest sheet of each manager.
        uint64_t GetLastSheetBytes(const LightMapManT&) { return uint64_t(SheetSize) * SheetSize * 4 * 2; }
        // Measured on the sheet itself, as its layout depends on the globals. At least one sheet
        // must exist, which Place ensures by calling this only after the count has grown.
        uint64_t GetLastSheetBytes(const SHLMapManT& SMM)
        {
            const SHLMapT& Sheet = *SMM.SHLMaps[SMM.SHLMaps.Size() - 1];
            return uint64_t(Sheet.Coeffs.Size()) * sizeof(float) + uint64_t(Sheet.Indices.Size()) * sizeof(unsigned short);
        }
        unsigned long GetSheetCount(const LightMapManT& LMM) { return LMM.Bitmaps.Size(); }
        unsigned long GetSheetCount(const SHLMapManT& SMM) { return SMM.SHLMaps.Size(); }

        // Both managers place requests the same way and report through the same numbers. A
        // request that opens a sheet spends the sheet's memory from the budget.
        template<class ManT, class InfoT> bool Place(ManT& Man, InfoT& Info, unsigned short& SheetNr, LoadBudgetT* Budget,
                                                     const char* What)
        {
            unsigned long Nr = 0, PosS = 0, PosT = 0;
            // Allocate does not tell whether it opened a sheet, so the counts before and after
            // show it.
            const unsigned long SheetsBefore = GetSheetCount(Man);
            if (!Man.Allocate(Info.SizeS, Info.SizeT, Nr, PosS, PosT)) return false;
            if (Budget && GetSheetCount(Man) > SheetsBefore) Budget->Spend(GetLastSheetBytes(Man), What);

            // A width of 0 before the first SHL sheet gives a number with all bits set, which
            // narrows to 65535; the readers return on empty maps before they use it.
            SheetNr   = static_cast<unsigned short>(Nr);
            Info.PosS = static_cast<unsigned short>(PosS);
            Info.PosT = static_cast<unsigned short>(PosT);
            return true;
        }

        bool FitsInSheet(unsigned SizeS, unsigned SizeT) { return SizeS <= SheetSize && SizeT <= SheetSize; }

        // Where the coefficients or the index of SHL texel (s, t) of a sheet begin.
        unsigned long SHLTexelNr(const SHLMapInfoT& Info, unsigned long s, unsigned long t)
        {
            // With PosS 10, PosT 3, s = 2 and t = 1 this is (3 + 1) * 256 + 10 + 2 = 1036.
            return (Info.PosT + t) * SheetSize + Info.PosS + s;
        }

        // The world's texel layout, and the bytes of one texel in it.
        bool HasRepresentatives() { return SHLRepresentativesCount != 0; }
        // With 3 bands a texel takes 9 * 4 = 36 bytes, with representatives just its 16-bit index.
        uint64_t SHLTexelBytes() { return HasRepresentatives() ? 2 : uint64_t(GetSHLCoeffsPerTexel()) * 4; }
    }

    bool ReadLightMap(std::istream& InFile, LightMapManT& LMM, LightMapInfoT& Info, LoadBudgetT* Budget)
    {
        Info.SizeS = ReadUInt16(InFile);
        Info.SizeT = ReadUInt16(InFile);
        // A 16 x 16 map needs 256 * 7 = 1792 bytes: three of colour and four of direction per
        // texel. The test comes before Place, so a short stream opens no sheet; sizes beyond a
        // sheet are left to Place.
        if (FitsInSheet(Info.SizeS, Info.SizeT)) RequireBytes(InFile, uint64_t(Info.SizeS) * Info.SizeT * (3 + 4));

        // On failure the sizes have been consumed but the texels have not.
        if (!Place(LMM, Info, Info.LightMapNr, Budget, "lightmap sheets"))
        {
            std::printf("Could not allocate LightMap.\n");
            return false;
        }
        if (Info.SizeS == 0 || Info.SizeT == 0) return true;

        BitmapT& Colour = *LMM.Bitmaps[Info.LightMapNr];
        for (unsigned t = 0; t < Info.SizeT; t++)
            for (unsigned s = 0; s < Info.SizeS; s++)
            {
                // Separate declarators are evaluated from left to right, which keeps the byte
                // order; as arguments of one call the reads would have no fixed order.
                const int r = ReadUInt8(InFile), g = ReadUInt8(InFile), b = ReadUInt8(InFile);
                Colour.SetPixel(Info.PosS + s, Info.PosT + t, r, g, b);
            }

        // The direction texels follow as a second block after all colours, not interleaved with
        // them.
        BitmapT& Direction = *LMM.BitmapsDir[Info.LightMapNr];
        for (unsigned t = 0; t < Info.SizeT; t++)
            for (unsigned s = 0; s < Info.SizeS; s++)
            {
                const int r = ReadUInt8(InFile), g = ReadUInt8(InFile), b = ReadUInt8(InFile), a = ReadUInt8(InFile);
                Direction.SetPixel(Info.PosS + s, Info.PosT + t, r, g, b, a);
            }
        return true;
    }

    void WriteLightMap(std::ostream& OutFile, const LightMapManT& LMM, const LightMapInfoT& Info)
    {
        WriteUInt16(OutFile, Info.SizeS);
        WriteUInt16(OutFile, Info.SizeT);
        if (Info.SizeS == 0 || Info.SizeT == 0) return;

        // A surface always has its sheet; zeros keep the record's layout if one were missing.
        const bool HasSheet = Info.LightMapNr < LMM.Bitmaps.Size();

        // Pass 0 writes colours with three bytes per texel, pass 1 directions with four: the two
        // blocks that ReadLightMap expects.
        for (int Dir = 0; Dir < 2; Dir++)
            for (unsigned t = 0; t < Info.SizeT; t++)
                for (unsigned s = 0; s < Info.SizeS; s++)
                {
                    int c[4] = {};
                    if (HasSheet)
                    {
                        const BitmapT& Sheet = Dir == 0 ? *LMM.Bitmaps[Info.LightMapNr] : *LMM.BitmapsDir[Info.LightMapNr];
                        Sheet.GetPixel(Info.PosS + s, Info.PosT + t, c[0], c[1], c[2], c[3]);
                    }
                    for (int i = 0; i < (Dir == 0 ? 3 : 4); i++) WriteUInt8(OutFile, uint8_t(c[i]));
                }
    }

    bool ReadSHLMap(std::istream& InFile, SHLMapManT& SMM, SHLMapInfoT& Info, LoadBudgetT* Budget)
    {
        Info.SizeS = ReadUInt16(InFile);
        Info.SizeT = ReadUInt16(InFile);
        if (FitsInSheet(Info.SizeS, Info.SizeT)) RequireBytes(InFile, uint64_t(Info.SizeS) * Info.SizeT * SHLTexelBytes());

        if (!Place(SMM, Info, Info.SHLMapNr, Budget, "SHL sheets"))
        {
            std::printf("Could not allocate SHLMap.\n");
            return false;
        }
        // An empty map may have no sheet to refer to, so it must not reach the lookup below.
        if (Info.SizeS == 0 || Info.SizeT == 0) return true;

        // The sheet was laid out by the same globals, so every texel has its place in it.
        SHLMapT& Sheet = *SMM.SHLMaps[Info.SHLMapNr];
        const unsigned long Coeffs = GetSHLCoeffsPerTexel();

        for (unsigned t = 0; t < Info.SizeT; t++)
            for (unsigned s = 0; s < Info.SizeS; s++)
            {
                const unsigned long Texel = SHLTexelNr(Info, s, t);
                if (HasRepresentatives())
                {
                    const unsigned short Index = ReadUInt16(InFile);
                    // The value is read before the bounds test, so a texel without a place still
                    // uses up its bytes.
                    if (Texel < Sheet.Indices.Size()) Sheet.Indices[Texel] = Index;
                    continue;
                }
                for (unsigned long i = 0; i < Coeffs; i++)
                {
                    const float Value = ReadFloat(InFile);
                    if (Texel * Coeffs + i < Sheet.Coeffs.Size()) Sheet.Coeffs[Texel * Coeffs + i] = Value;
                }
            }
        return true;
    }

    void WriteSHLMap(std::ostream& OutFile, const SHLMapManT& SMM, const SHLMapInfoT& Info)
    {
        WriteUInt16(OutFile, Info.SizeS);
        WriteUInt16(OutFile, Info.SizeT);
        if (Info.SizeS == 0 || Info.SizeT == 0) return;

        // The globals may have changed since the sheet was made (another world was read): texels
        // the sheet does not hold are written as zeros, so that the record keeps its layout.
        const SHLMapT* Sheet = Info.SHLMapNr < SMM.SHLMaps.Size() ? SMM.SHLMaps[Info.SHLMapNr] : nullptr;
        // The count comes from the current globals, not from the sheet, so the record has the
        // layout that ReadSHLMap would now expect.
        const unsigned long Coeffs = GetSHLCoeffsPerTexel();

        for (unsigned t = 0; t < Info.SizeT; t++)
            for (unsigned s = 0; s < Info.SizeS; s++)
            {
                const unsigned long Texel = SHLTexelNr(Info, s, t);
                if (HasRepresentatives())
                {
                    WriteUInt16(OutFile, Sheet && Texel < Sheet->Indices.Size() ? Sheet->Indices[Texel] : 0);
                    continue;
                }
                for (unsigned long i = 0; i < Coeffs; i++)
                {
                    // With 4 coefficients per texel, texel 1036 occupies entries 4144 to 4147.
                    const unsigned long At = Texel * Coeffs + i;
                    WriteFloat(OutFile, Sheet && At < Sheet->Coeffs.Size() ? Sheet->Coeffs[At] : 0.0f);
                }
            }
    }
}
