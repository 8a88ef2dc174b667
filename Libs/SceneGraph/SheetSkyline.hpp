#ifndef ZN_SCENEGRAPH_SHEETSKYLINE_HPP
#define ZN_SCENEGRAPH_SHEETSKYLINE_HPP

#include "Core/Templates/Array.hpp"

namespace zn::SceneGraph
{
    // Lightmaps and SHL maps are packed into square sheets of this many texels along a side.
    constexpr unsigned long SheetSize = 256;

    // The skyline of one sheet: entry x is the first free row of column x. These helpers place
    // rectangles into it, lowest top first and leftmost among equal tops; space below the
    // skyline is never used again.

    // A skyline that takes no request, so that the first one opens a sheet.
    ArrayT<unsigned long> MakeFullSkyline();

    // The skyline of a fresh, empty sheet.
    void ClearSkyline(ArrayT<unsigned long>& Heights);

    // Places a Width x Height request and raises the skyline under it; false when it does not
    // fit (the skyline is then unchanged). A request of width 0 fits anywhere and changes nothing.
    bool PlaceInSkyline(ArrayT<unsigned long>& Heights, unsigned Width, unsigned Height,
                        unsigned long& PosS, unsigned long& PosT);
}

#endif
