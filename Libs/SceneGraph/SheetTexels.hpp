#ifndef ZN_SCENEGRAPH_SHEETTEXELS_HPP
#define ZN_SCENEGRAPH_SHEETTEXELS_HPP

#include <istream>
#include <ostream>

namespace zn::SceneGraph
{
    class LightMapManT;
    class LoadBudgetT;
    class SHLMapManT;

    // Where a surface's lightmap lies in the lightmap sheets, and its size in texels.
    struct LightMapInfoT
    {
        unsigned short LightMapNr = 0;
        unsigned short PosS = 0;
        unsigned short PosT = 0;
        unsigned short SizeS = 0;
        unsigned short SizeT = 0;
    };

    // The same for a surface's SHL map in the SHL sheets.
    struct SHLMapInfoT
    {
        unsigned short SHLMapNr = 0;
        unsigned short PosS = 0;
        unsigned short PosT = 0;
        unsigned short SizeS = 0;
        unsigned short SizeT = 0;
    };

    // The lightmap part of a node record: uint16 SizeS and SizeT, then SizeT rows of SizeS RGB
    // colour texels and as many RGBA direction texels. Reading places the lightmap in LMM and
    // writes the texels into the sheets; false after printing "Could not allocate LightMap.\n".
    // A stream too short for the texels throws LoadErrorT before anything is placed. A sheet that
    // the lightmap opens is spent from Budget (when not NULL), which throws beyond its limit.
    bool ReadLightMap(std::istream& InFile, LightMapManT& LMM, LightMapInfoT& Info, LoadBudgetT* Budget = nullptr);
    void WriteLightMap(std::ostream& OutFile, const LightMapManT& LMM, const LightMapInfoT& Info);

    // The SHL part of a face record: uint16 SizeS and SizeT, then per texel a uint16 index of a
    // representative when the world has representatives, else SHLBands squared floats. Reading
    // fails after printing "Could not allocate SHLMap.\n". New sheets are spent from Budget.
    bool ReadSHLMap(std::istream& InFile, SHLMapManT& SMM, SHLMapInfoT& Info, LoadBudgetT* Budget = nullptr);
    void WriteSHLMap(std::ostream& OutFile, const SHLMapManT& SMM, const SHLMapInfoT& Info);
}

#endif
