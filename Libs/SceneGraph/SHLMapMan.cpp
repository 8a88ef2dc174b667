/*
 * Packs SHL maps into shared sheets and loads the representative vectors. Allocate asks the
 * skyline of the last sheet for room and, when there is none, opens a sheet laid out by the
 * current globals and starts the skyline afresh. SHLBands and SHLRepresentativesCount must
 * therefore be set before Allocate or ReadSHLRepresentatives is called.
 */
#include "SHLMapMan.hpp"

#include "Globals.hpp"
#include "SheetSkyline.hpp"
#include "Stream.hpp"

#include <memory>

namespace zn::SceneGraph
{
    namespace
    {
        constexpr unsigned long TexelsPerSheet = SheetSize * SheetSize;

        // A sheet laid out by the globals of this moment; NULL when it would be too large.
        std::unique_ptr<SHLMapT> MakeSheet()
        {
            auto Sheet = std::make_unique<SHLMapT>();

            if (SHLRepresentativesCount != 0)
            {
                Sheet->Indices.PushBackEmptyExact(TexelsPerSheet);
                for (unsigned long i = 0; i < TexelsPerSheet; i++) Sheet->Indices[i] = 0;
            }
            else if (GetSHLCoeffsPerTexel() != 0)
            {
                // At the limit of 256 a sheet takes 256 * 65536 = 16777216 floats.
                if (GetSHLCoeffsPerTexel() > SHLMapManT::MaxCoeffsPerTexel) return nullptr;

                const unsigned long Count = GetSHLCoeffsPerTexel() * TexelsPerSheet;
                Sheet->Coeffs.PushBackEmptyExact(Count);
                for (unsigned long i = 0; i < Count; i++) Sheet->Coeffs[i] = 0.0f;
            }
            return Sheet;
        }
    }

    unsigned long GetSHLCoeffsPerTexel() { return static_cast<unsigned long>(SHLBands) * SHLBands; }

    // The full skyline refuses a request of non-zero width, so the first such Allocate opens sheet
    // 0.
    SHLMapManT::SHLMapManT() : Heights(MakeFullSkyline()) {}

    SHLMapManT::~SHLMapManT()
    {
        for (unsigned long i = 0; i < SHLMaps.Size(); i++) delete SHLMaps[i];
    }

    bool SHLMapManT::Allocate(unsigned SizeS, unsigned SizeT, unsigned long& SHLMapNr, unsigned long& PosS, unsigned long& PosT)
    {
        if (SizeS > SheetSize || SizeT > SheetSize) return false;

        if (!PlaceInSkyline(Heights, SizeS, SizeT, PosS, PosT))
        {
            // The sheet is made before the skyline is cleared, so a refusal leaves the manager as
            // it was.
            std::unique_ptr<SHLMapT> Sheet = MakeSheet();
            if (!Sheet) return false;

            SHLMaps.PushBack(Sheet.release());
            ClearSkyline(Heights);
            // This cannot fail: both sizes were checked above and the skyline is now empty.
            PlaceInSkyline(Heights, SizeS, SizeT, PosS, PosT);
        }

        // With no sheet yet (a request of width 0), all bits set: no sheet has that number.
        SHLMapNr = SHLMaps.Size() - 1;
        return true;
    }

    void SHLMapManT::ReadSHLRepresentatives(std::istream& InFile)
    {
        if (SHLRepresentativesCount == 0) return;

        const uint64_t Count = uint64_t(SHLRepresentativesCount) * GetSHLCoeffsPerTexel();
        // Checked before the array grows, so a short stream leaves it unchanged; each float takes
        // 4 bytes.
        RequireBytes(InFile, Count * 4);

        SHLRepresentatives.PushBackEmptyExact(Count);
        const unsigned long First = SHLRepresentatives.Size() - Count;
        for (unsigned long i = 0; i < Count; i++) SHLRepresentatives[First + i] = ReadFloat(InFile);
    }
}
