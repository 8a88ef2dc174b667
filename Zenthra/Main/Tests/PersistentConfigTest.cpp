/*
 * Runs CleanupPersistentConfig over small config files and compares the file, the console output
 * and the directory afterwards. A table drives it: each row becomes one test with a temporary
 * directory and a captured console of its own. A file that parses is rewritten with one line per
 * name; one that does not parse, or has nothing to keep, must stay byte for byte as it was and
 * produce a warning.
 */
#include "Main/PersistentConfig.hpp"

#include "Console/Console.hpp"
#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace
{
    std::string ReadText(const std::string& Path)
    {
        // Binary mode keeps line ends untranslated, so the comparison is of the exact bytes. An
        // empty file gives an empty string.
        std::ifstream     In(Path, std::ios::binary);
        std::stringstream s;
        s << In.rdbuf();
        return s.str();
    }

    struct CaseT
    {
        const char*                Name;
        std::optional<std::string> Input;     // nullopt: no file at all
        std::optional<std::string> Output;    // nullopt: the file stays as it was
        const char*                Warning;   // part of the console output; "" for none
    };

    // GoogleTest finds this through the argument's namespace and then prints the row's name in
    // failures instead of the raw bytes of the struct.
    void PrintTo(const CaseT& C, std::ostream* os) { *os << C.Name; }

    // Expected outputs end with an additional blank line. Names sort by byte value, which puts B
    // (0x42) before _ (0x5F) before a (0x61).
    const CaseT Cases[] = {
        { "LastValueWinsQuotesKept", "a = 1\nb = \"x y\"\na = 2\n", "a = 2\nb = \"x y\"\n\n", "" },
        { "NamesInByteOrder", "b = 1\nB = 2\na = 3\n_c = 4\n", "B = 2\n_c = 4\na = 3\nb = 1\n\n", "" },
        { "LuaValuesKept", "v = -1/0\nw = true\nx = 0.25\n", "v = -1/0\nw = true\nx = 0.25\n\n", "" },
        { "OneLineAndSpacing", "a=1 b =2", "a = 1\nb = 2\n\n", "" },
        { "EscapedBackslashesKept", "p = \"C:\\\\dir\\\\\"\n", "p = \"C:\\\\dir\\\\\"\n\n", "" },
        { "EmptyQuotedValue", "s = \"\"\n", "s = \"\"\n\n", "" },
        { "EmptyFile", "", std::nullopt, "Unable to open file " },
        { "OnlyCommentsAndBlanks", "// saved\n\n   \n", std::nullopt, "Unable to open file " },
        { "MissingFile", std::nullopt, std::nullopt, "Unable to open file " },
        { "MissingEquals", "a = 1\nb 2\n", std::nullopt, "Problem parsing the config file near byte " },
        { "MissingValue", "a = 1\nb =\n", std::nullopt, "Problem parsing the config file near byte " },
        { "UnterminatedQuote", "a = \"open\n", std::nullopt, "Problem parsing the config file near byte " },
        // The parser knows no escapes: a value with an escaped quote is never cut and rewritten.
        { "EscapedQuoteLeftAlone", "a = 1\ns = \"say \\\"hi\\\"\"\na = 2\n", std::nullopt, "Problem parsing the config file near byte " },
    };

    class PersistentConfigTest : public testing::TestWithParam<CaseT>
    {
    protected:
        void SetUp() override    { Previous = zn::Console; zn::Console = &Output; }
        // Runs before the members are destroyed, so the global never points to a dead Output.
        void TearDown() override { zn::Console = Previous; }

        zn::TempDirT             Dir;
        zn::ConsoleStringBufferT Output;
        zn::ConsoleI*            Previous = nullptr;
    };
}

TEST_P(PersistentConfigTest, Compacts)
{
    const CaseT&      C    = GetParam();
    const std::string File = Dir / "config_p.lua";
    if (C.Input) Dir.Write("config_p.lua", *C.Input);

    CleanupPersistentConfig(File);

    // A row without a warning demands a silent console; the others look for a part only, as the
    // message goes on with details.
    if (std::string(C.Warning).empty()) { EXPECT_EQ(Output.GetBuffer(), ""); }
    else                                { EXPECT_NE(Output.GetBuffer().find(C.Warning), std::string::npos) << Output.GetBuffer(); }

    if (!C.Input) { EXPECT_FALSE(std::filesystem::exists(File)); }
    else          { EXPECT_EQ(ReadText(File), C.Output ? *C.Output : *C.Input); }

    // Nothing but the file itself is left in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), std::filesystem::directory_iterator()), C.Input ? 1 : 0);
}

// The row names become part of the test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, PersistentConfigTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<CaseT>& Info) { return std::string(Info.param.Name); });
