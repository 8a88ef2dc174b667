#ifndef ZN_SCENEGRAPH_SHLMAPMAN_HPP
#define ZN_SCENEGRAPH_SHLMAPMAN_HPP

#include "Core/Templates/Array.hpp"

#include <istream>

namespace zn::SceneGraph
{
    // One 256 x 256 sheet of SHL texels. With representatives, Indices holds one index per texel,
    // row by row; otherwise Coeffs holds SHLBands squared coefficients per texel, texel-major.
    // Which one is filled depends on the scene graph globals when the sheet was made.
    struct SHLMapT
    {
        ArrayT<float>          Coeffs;
        ArrayT<unsigned short> Indices;
    };

    // The SHL sheets of one world and the representative coefficient vectors that the texels of
    // a world with representatives index. Like the lightmap sheets, only the last sheet takes
    // requests. The manager owns its sheets; they are never made into textures.
    class SHLMapManT
    {
    public:
        // A sheet never takes more coefficients than this: 16 bands. The sheet is allocated
        // whole when its first texel is placed, so the limit keeps a tiny request in a file
        // with absurd band counts from allocating gigabytes.
        static constexpr unsigned long MaxCoeffsPerTexel = 256;

        SHLMapManT();
        ~SHLMapManT();

        SHLMapManT(const SHLMapManT&) = delete;
        SHLMapManT& operator=(const SHLMapManT&) = delete;

        // Places a SizeS x SizeT SHL map as the lightmap manager does. False for a request larger
        // than a sheet, and when a new sheet would exceed MaxCoeffsPerTexel.
        bool Allocate(unsigned SizeS, unsigned SizeT, unsigned long& SHLMapNr, unsigned long& PosS, unsigned long& PosT);

        // Appends SHLRepresentativesCount x SHLBands squared floats from the stream; reads nothing
        // when the world has no representatives. Throws LoadErrorT when the stream is too short.
        void ReadSHLRepresentatives(std::istream& InFile);

        ArrayT<SHLMapT*>      SHLMaps;
        ArrayT<float>         SHLRepresentatives;
        ArrayT<unsigned long> Heights;   // the skyline of the last sheet
    };

    // SHLBands squared, the number of coefficients of one SHL texel.
    unsigned long GetSHLCoeffsPerTexel();
}

#endif
