#ifndef ZN_MATSYS_TABLE_HPP
#define ZN_MATSYS_TABLE_HPP

#include "Core/Templates/Array.hpp"

#include <memory>
#include <string>

class TextParserT;

// A named list of float rows that material expressions index (for example one period of a sine).
// Plain data whose layout the renderer reads directly. A parsed table is never changed again:
// expressions refer to it rather than copy it. The snap and clamp flags are only stored here;
// their meaning belongs to the renderer.
class TableT
{
public:
    struct RowT
    {
        bool          Snap  = false;   // the flags written before this row
        bool          Clamp = false;
        ArrayT<float> Data;
    };

    std::string  Name;
    bool         Snap  = false;   // table-wide flags
    bool         Clamp = false;
    ArrayT<RowT> Rows;
};

// Reads the rest of a table after the keyword "table": the name, the table flags and the body.
// Returns NULL on an unexpected token; only the end of the text throws TextParserT::ParseError.
std::unique_ptr<TableT> ParseTable(TextParserT& TP);

#endif
