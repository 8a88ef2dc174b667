/*
 * Reads a table by going through the parser's tokens once: name, table flags, then rows with their
 * own flags up to the closing brace. ParseTable handles the outer level and calls ParseRow after a
 * row's opening brace. A failure drops the partly filled table, but the tokens read so far stay
 * consumed.
 */
#include "Table.hpp"

#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/NumberPrefix.hpp"

namespace
{
    // Reads the values of one row after its "{" up to and including its "}".
    bool ParseRow(TextParserT& TP, TableT::RowT& Row)
    {
        std::string Token = TP.GetNextToken();
        if (Token == "}") return true;   // an empty row

        while (true)
        {
            // A token that is no number still adds a value: "x" gives 0.
            Row.Data.PushBack(zn::ReadFloatPrefix(Token));

            const std::string Separator = TP.GetNextToken();
            if (Separator == "}") return true;
            if (Separator != ",") return false;
            Token = TP.GetNextToken();
        }
    }
}

std::unique_ptr<TableT> ParseTable(TextParserT& TP)
{
    auto Table = std::make_unique<TableT>();
    Table->Name = TP.GetNextToken();

    while (true)
    {
        const std::string Token = TP.GetNextToken();
        if (Token == "{") break;
        else if (Token == "snap")  Table->Snap  = true;
        else if (Token == "clamp") Table->Clamp = true;
        else return nullptr;
    }

    // Flags gather here until the next row takes them: in "snap { 1 } { 2 }" only the first row
    // gets Snap.
    bool RowSnap  = false;
    bool RowClamp = false;

    while (true)
    {
        const std::string Token = TP.GetNextToken();

        if (Token == "}") return Table;
        else if (Token == "snap")  RowSnap  = true;
        else if (Token == "clamp") RowClamp = true;
        else if (Token == "{")
        {
            Table->Rows.PushBackEmpty();
            // The reference is good only until Rows grows again; ParseRow appends to this row's
            // Data, not to Rows.
            TableT::RowT& Row = Table->Rows[Table->Rows.Size() - 1];
            Row.Snap  = RowSnap;
            Row.Clamp = RowClamp;
            if (!ParseRow(TP, Row)) return nullptr;
            RowSnap  = false;
            RowClamp = false;
        }
        else return nullptr;
    }
}
