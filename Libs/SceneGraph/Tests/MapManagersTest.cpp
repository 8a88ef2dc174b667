/*
 * Checks how LightMapManT and SHLMapManT pack rectangles into sheets of 256 x 256 and what they
 * keep for each sheet. AllocateAll sends a series of requests to either manager and returns the
 * places, which the tests compare with whole expected lists. The scope structs change globals that
 * the managers read, so they are created before the manager they affect and destroyed after it.
 * Further tests cover refused requests, the textures made from the sheets and the reading of
 * representatives from a stream.
 */
#include "SceneGraph/Globals.hpp"
#include "SceneGraph/LightMapMan.hpp"
#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/SHLMapMan.hpp"
#include "SceneGraph/Stream.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

using namespace zn::SceneGraph;

namespace
{
    struct PlaceT { unsigned long Nr, S, T; };

    // Requests W x H in turn; each must succeed.
    template<class ManT> std::vector<PlaceT> AllocateAll(ManT& Man, const std::vector<std::pair<unsigned, unsigned>>& Sizes)
    {
        std::vector<PlaceT> Places;
        for (const auto& [W, H] : Sizes)
        {
            PlaceT P{};
            // EXPECT and not ASSERT, which cannot be used in a function that returns a value. A
            // refused request still adds an entry, so places and sizes stay aligned.
            EXPECT_TRUE(Man.Allocate(W, H, P.Nr, P.S, P.T)) << W << " x " << H;
            Places.push_back(P);
        }
        return Places;
    }

    // These operators have to be in the namespace of PlaceT, where the vector comparison and
    // GoogleTest's printing find them by argument-dependent lookup.
    bool operator==(const PlaceT& A, const PlaceT& B) { return A.Nr == B.Nr && A.S == B.S && A.T == B.T; }
    std::ostream& operator<<(std::ostream& Out, const PlaceT& P) { return Out << "(" << P.Nr << ": " << P.S << ", " << P.T << ")"; }

    // Scene graph globals changed for one test, restored afterwards.
    struct GlobalsScopeT
    {
        GlobalsScopeT(uint8_t Bands_, uint32_t Representatives_) : Bands(SHLBands, Bands_), Representatives(SHLRepresentativesCount, Representatives_) {}
        zn::ScopedOverrideT<uint8_t>  Bands;
        zn::ScopedOverrideT<uint32_t> Representatives;
    };

    // Installs a recording texture map manager for one test.
    struct TextureManagerScopeT
    {
        MatSys::RecordingTextureMapManagerT                 Manager;
        // Declared after Manager, so the old global pointer is put back before Manager is
        // destroyed.
        zn::ScopedOverrideT<MatSys::TextureMapManagerI*>    Global{ MatSys::TextureMapManager, &Manager };
    };

    // The cast is unchecked and is valid just for textures made while a TextureManagerScopeT is in
    // place.
    const MatSys::RecordedTextureMapT& Recorded(const MatSys::TextureMapI* T) { return *static_cast<const MatSys::RecordedTextureMapT*>(T); }
}

TEST(LightMapMan, PlacesRequestsOnTheLowestSkyline)
{
    struct CaseT { const char* Name; std::vector<std::pair<unsigned, unsigned>> Sizes; std::vector<PlaceT> Expected; };
    // A request goes where the tops of the columns below it are lowest, and leftmost among equals.
    // In "the lowest top wins", columns 0-1 reach 9 and columns 2-3 reach 3, so the third request
    // goes to column 4 with top 0. A new sheet is opened when the height does not fit: 200 + 100
    // is more than 256.
    const CaseT Cases[] =
    {
        { "first request opens sheet 0", { { 5, 7 } }, { { 0, 0, 0 } } },
        { "side by side", { { 10, 10 }, { 20, 5 }, { 10, 3 }, { 40, 1 } },
          { { 0, 0, 0 }, { 0, 10, 0 }, { 0, 30, 0 }, { 0, 40, 0 } } },
        { "too tall for the rest opens a sheet", { { 256, 200 }, { 256, 100 } }, { { 0, 0, 0 }, { 1, 0, 0 } } },
        { "equal tops go to the leftmost", { { 256, 4 }, { 3, 1 } }, { { 0, 0, 0 }, { 0, 0, 4 } } },
        { "the lowest top wins over the leftmost", { { 2, 9 }, { 2, 3 }, { 2, 1 } }, { { 0, 0, 0 }, { 0, 2, 0 }, { 0, 4, 0 } } },
        { "a gap is filled from its bottom", { { 1, 9 }, { 1, 3 }, { 1, 9 }, { 1, 1 } },
          { { 0, 0, 0 }, { 0, 1, 0 }, { 0, 2, 0 }, { 0, 3, 0 } } },
        { "a whole sheet", { { 256, 256 }, { 1, 1 } }, { { 0, 0, 0 }, { 1, 0, 0 } } },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        LightMapManT LMM;
        EXPECT_EQ(AllocateAll(LMM, C.Sizes), C.Expected);
        // The last request of each case lies on the newest sheet, so its number plus one is the
        // sheet count. The four arrays must grow together, as one number indexes them all.
        EXPECT_EQ(LMM.Bitmaps.Size(), C.Expected.back().Nr + 1);
        EXPECT_EQ(LMM.BitmapsDir.Size(), LMM.Bitmaps.Size());
        EXPECT_EQ(LMM.Textures.Size(), LMM.Bitmaps.Size());
        EXPECT_EQ(LMM.TexturesDir.Size(), LMM.Bitmaps.Size());
    }
}

TEST(LightMapMan, OversizedRequestsFailWithoutASheet)
{
    LightMapManT LMM;
    unsigned long Nr = 7, S = 7, T = 7;
    EXPECT_FALSE(LMM.Allocate(257, 1, Nr, S, T));
    EXPECT_FALSE(LMM.Allocate(1, 257, Nr, S, T));
    EXPECT_EQ(LMM.Bitmaps.Size(), 0u);
    // The limit is inclusive, and the refused requests took no space.
    EXPECT_TRUE(LMM.Allocate(256, 256, Nr, S, T));
}

TEST(LightMapMan, AZeroWidthRequestTakesNoSpace)
{
    LightMapManT LMM;
    unsigned long Nr = 0, S = 0, T = 0;

    ASSERT_TRUE(LMM.Allocate(0, 0, Nr, S, T));
    EXPECT_EQ(Nr, ~0ul);   // no sheet yet: a number that no sheet has
    // One past the last column, 255, so the place covers no texel.
    EXPECT_EQ(S, 256u);
    EXPECT_EQ(T, 0u);
    EXPECT_EQ(LMM.Bitmaps.Size(), 0u);

    // The request of 0 x 9 leaves the skyline alone despite its height: the next one still goes
    // beside the first, at column 4 and top 0.
    EXPECT_EQ(AllocateAll(LMM, { { 4, 4 }, { 0, 9 }, { 4, 4 } }), (std::vector<PlaceT>{ { 0, 0, 0 }, { 0, 256, 0 }, { 0, 4, 0 } }));
}

TEST(LightMapMan, NewSheetsHaveTheirDefaultTexels)
{
    LightMapManT LMM;
    unsigned long Nr, S, T;
    ASSERT_TRUE(LMM.Allocate(1, 1, Nr, S, T));

    ASSERT_EQ(LMM.Bitmaps[0]->SizeX, 256u);
    ASSERT_EQ(LMM.Bitmaps[0]->SizeY, 256u);
    EXPECT_EQ(LMM.Bitmaps[0]->Data[0], 0xFF000000u);
    // 65535 is the last of 256 * 256 texels; with the first one it shows that the fill covers the
    // sheet from end to end.
    EXPECT_EQ(LMM.Bitmaps[0]->Data[65535], 0xFF000000u);
    EXPECT_EQ(LMM.BitmapsDir[0]->Data[0], 0xFF808080u);
    EXPECT_EQ(LMM.BitmapsDir[0]->Data[65535], 0xFF808080u);
    EXPECT_EQ(LMM.Textures[0], nullptr);
}

TEST(LightMapMan, TexturesAreMadeFromCorrectedCopies)
{
    struct CaseT { const char* Name; float Gamma; int Ambient[3]; int Texture[3]; };
    // Ambient light is a lower bound for each channel, not a sum: 10 with ambient 16 becomes 16,
    // while 200 stays. Gamma 2 takes the square root of the scaled value: 255 * sqrt(10 / 255) is
    // about 50.5 and gives 50.
    const CaseT Cases[] =
    {
        { "unchanged",     1.0f, { 0, 0, 0 },    { 10, 200, 30 } },
        { "ambient red",   1.0f, { 16, 0, 0 },   { 16, 200, 30 } },
        { "ambient all",   1.0f, { 20, 20, 40 }, { 20, 200, 40 } },
        { "gamma",         2.0f, { 0, 0, 0 },    { 50, 226, 87 } },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // Outside the inner block, so that it outlives LMM and can still count the textures after
        // LMM is gone.
        TextureManagerScopeT TM;
        {
            LightMapManT LMM;
            unsigned long Nr, S, T;
            // The heights 200 and 100 do not fit one sheet, which makes two sheets and so four
            // textures, a colour and a direction texture for each.
            ASSERT_TRUE(LMM.Allocate(256, 200, Nr, S, T));
            ASSERT_TRUE(LMM.Allocate(256, 100, Nr, S, T));
            LMM.Bitmaps[1]->SetPixel(3, 4, 10, 200, 30);

            LMM.InitTextures(C.Gamma, C.Ambient[0], C.Ambient[1], C.Ambient[2]);
            ASSERT_EQ(TM.Manager.GetLiveTextureCount(), 4u);

            const auto& Colour = Recorded(LMM.Textures[1]);
            ASSERT_EQ(Colour.Pixels.size(), 65536u);
            int r, g, b, a;
            BitmapT(256, 256, Colour.Pixels.data()).GetPixel(3, 4, r, g, b, a);
            EXPECT_EQ((std::vector<int>{ r, g, b, a }), (std::vector<int>{ C.Texture[0], C.Texture[1], C.Texture[2], 255 }));

            LMM.Bitmaps[1]->GetPixel(3, 4, r, g, b);   // the sheet keeps its texels
            EXPECT_EQ((std::vector<int>{ r, g, b }), (std::vector<int>{ 10, 200, 30 }));

            const auto& Direction = Recorded(LMM.TexturesDir[1]);
            // Directions are not colours: gamma and ambient leave them unchanged in every case.
            EXPECT_EQ(Direction.Pixels, std::vector<uint32_t>(LMM.BitmapsDir[1]->Data.Size(), 0xFF808080u));
            for (const MatSys::RecordedTextureMapT* Made : { &Colour, &Direction })
            {
                EXPECT_TRUE(Made->MakePrivateCopy);
                EXPECT_EQ(Made->MapComp.MinFilter, MapCompositionT::Linear);
                EXPECT_EQ(Made->MapComp.MagFilter, MapCompositionT::Linear);
                EXPECT_EQ(Made->MapComp.WrapS, MapCompositionT::Repeat);
                EXPECT_EQ(Made->MapComp.WrapT, MapCompositionT::Repeat);
                EXPECT_TRUE(Made->MapComp.NoScaleDown);
                EXPECT_TRUE(Made->MapComp.NoCompression);
            }

            LMM.InitTextures(1.0f, 0, 0, 0);   // a second call replaces the textures
            EXPECT_EQ(TM.Manager.GetLiveTextureCount(), 4u);
        }
        EXPECT_EQ(TM.Manager.GetLiveTextureCount(), 0u);   // the manager released them all
    }
}

TEST(SHLMapMan, SheetsAreLaidOutByTheGlobals)
{
    struct CaseT { const char* Name; uint8_t Bands; uint32_t Representatives; unsigned long Coeffs, Indices; };
    // A sheet stores Bands * Bands coefficients for each texel, 3 * 3 * 65536, or with
    // representatives a single index for each texel and no coefficients.
    const CaseT Cases[] =
    {
        { "coefficients",    3, 0, 9 * 65536, 0 },
        { "representatives", 3, 5, 0, 65536 },
        { "no bands",        0, 0, 0, 0 },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        GlobalsScopeT Globals(C.Bands, C.Representatives);
        SHLMapManT SMM;
        // The third request spans all columns, whose highest top is 10; 10 + 250 exceeds 256, so
        // it opens sheet 1.
        EXPECT_EQ(AllocateAll(SMM, { { 10, 10 }, { 20, 5 }, { 256, 250 } }),
                  (std::vector<PlaceT>{ { 0, 0, 0 }, { 0, 10, 0 }, { 1, 0, 0 } }));
        ASSERT_EQ(SMM.SHLMaps.Size(), 2u);
        EXPECT_EQ(SMM.SHLMaps[1]->Coeffs.Size(), C.Coeffs);
        EXPECT_EQ(SMM.SHLMaps[1]->Indices.Size(), C.Indices);
    }
}

TEST(SHLMapMan, RefusesSheetsOfAbsurdBandCounts)
{
    GlobalsScopeT Globals(17, 0);
    SHLMapManT SMM;
    unsigned long Nr, S, T;
    // 17 bands would need 17 * 17 = 289 coefficients for each texel. The request fails as a whole
    // and leaves no sheet behind.
    EXPECT_FALSE(SMM.Allocate(1, 1, Nr, S, T));
    EXPECT_EQ(SMM.SHLMaps.Size(), 0u);
}

TEST(SHLMapMan, ReadsRepresentativesOnlyWhenTheWorldHasThem)
{
    std::ostringstream Out;
    for (int i = 0; i < 9; i++) WriteFloat(Out, float(i) + 0.5f);
    WriteUInt32(Out, 77);   // what follows the representatives

    {
        GlobalsScopeT Globals(2, 0);
        SHLMapManT SMM;
        std::istringstream In(Out.str());
        SMM.ReadSHLRepresentatives(In);
        EXPECT_EQ(SMM.SHLRepresentatives.Size(), 0u);
        // Nothing may be consumed here, or whatever follows in the stream would be read from the
        // wrong position.
        EXPECT_EQ(In.tellg(), 0);
    }
    {
        // One band means one coefficient for each representative, so 9 floats are read and the
        // next value is the 77.
        GlobalsScopeT Globals(1, 9);
        SHLMapManT SMM;
        std::istringstream In(Out.str());
        SMM.ReadSHLRepresentatives(In);
        ASSERT_EQ(SMM.SHLRepresentatives.Size(), 9u);
        EXPECT_EQ(SMM.SHLRepresentatives[8], 8.5f);
        EXPECT_EQ(ReadUInt32(In), 77u);
    }
    {
        GlobalsScopeT Globals(2, 3);   // 12 floats wanted, 10 values there
        SHLMapManT SMM;
        std::istringstream In(Out.str());
        EXPECT_THROW(SMM.ReadSHLRepresentatives(In), LoadErrorT);
        // A failed read leaves the array empty, not partly filled.
        EXPECT_EQ(SMM.SHLRepresentatives.Size(), 0u);
    }
}
