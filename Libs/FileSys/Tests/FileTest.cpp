/*
 * Checks the two input file classes, one over a memory buffer and one over a file on disk, through
 * the same calls: Seek, Read, Tell and GetSize. The memory test walks a table of seeks over 50
 * known bytes, and each step starts where the step before left the position. The disk tests write
 * into the fixture's directory and pin down short reads, a failed seek and paths that are no
 * regular file.
 */
#include "FileSys/LocalInFile.hpp"
#include "FileSys/MemoryInFile.hpp"
#include "FileSysFixture.hpp"

#include <cstring>

using namespace zn::FileSys;

TEST(MemoryInFile, SeekAndReadStayInside)
{
    MemoryInFileT File("m.bin");
    ArrayT<char>& Buffer = File.GetBuffer();
    Buffer.PushBackEmpty(50);
    // Each byte holds its own offset, so a byte that was read tells where it came from.
    for (unsigned long i = 0; i < 50; i++) Buffer[i] = char(i);
    EXPECT_TRUE(File.IsOpen());
    EXPECT_EQ(File.GetSize(), 50u);
    EXPECT_EQ(File.GetPathName(), "m.bin");

    char Out[100];
    // Read moves the position too, so the order of the rows matters. Row two seeks to 40 and reads
    // 10 bytes up to 50, from where -5 gives 45. The last row would land at 60 - 61 = -1, so it
    // fails and the position stays at 60.
    const struct { const char* Name; int32_t Offset; SeekFromT From; bool Ok; int32_t Pos; uint32_t ReadCount; } Steps[] = {
        { "before the start",      -1, FROM_BEGINNING,    false,  0, 50 },
        { "10 before the end",    -10, FROM_END,          true,  40, 10 },
        { "back from the end",     -5, FROM_CURRENT_POS,  true,  45, 5 },
        { "beyond the end",        10, FROM_END,          true,  60, 0 },
        { "unknown origin",         3, SeekFromT(9),      true,  60, 0 },
        { "before the start again", -61, FROM_CURRENT_POS, false, 60, 0 },
    };
    for (const auto& S : Steps)
    {
        EXPECT_EQ(File.Seek(S.Offset, S.From), S.Ok) << S.Name;
        EXPECT_EQ(File.Tell(), S.Pos) << S.Name;
        EXPECT_EQ(File.Read(Out, sizeof(Out)), S.ReadCount) << S.Name;
    }
    EXPECT_TRUE(File.Seek(40, FROM_BEGINNING));
    EXPECT_EQ(File.Read(Out, 100), 10u);
    EXPECT_EQ(Out[0], char(40));
    EXPECT_EQ(File.Tell(), 50);
}

class LocalInFileTest : public FileSysTest {};

TEST_F(LocalInFileTest, ShortReadKeepsTellAndSizeTrue)
{
    WriteFile("ten.bin", "0123456789");
    // The two names differ so that the checks can tell which one each getter returns.
    LocalInFileT File("req/ten.bin", Path("ten.bin"));
    ASSERT_TRUE(File.IsOpen());
    EXPECT_EQ(File.GetRequestedName(), "req/ten.bin");
    EXPECT_EQ(File.GetPathName(), Path("ten.bin"));

    char Out[100];
    EXPECT_EQ(File.Read(Out, 4), 4u);
    EXPECT_EQ(File.GetSize(), 10u);
    EXPECT_EQ(File.Tell(), 4);   // measuring the size leaves the position alone

    EXPECT_EQ(File.Read(Out, 100), 6u);
    EXPECT_EQ(std::string(Out, 6), "456789");
    EXPECT_EQ(File.Tell(), 10);
    EXPECT_EQ(File.GetSize(), 10u);
    EXPECT_EQ(File.Read(Out, 100), 0u);
    EXPECT_EQ(File.Tell(), 10);

    // A failed seek is what makes the position unknown, until the next seek.
    EXPECT_FALSE(File.Seek(-20, FROM_CURRENT_POS));
    EXPECT_EQ(File.Tell(), -1);
    EXPECT_EQ(File.GetSize(), 0xFFFFFFFFu);
    // Seeking from the end needs no known position: 10 - 3 = 7, where "789" begins.
    EXPECT_TRUE(File.Seek(-3, FROM_END));
    EXPECT_EQ(File.Read(Out, 100), 3u);
    EXPECT_EQ(std::string(Out, 3), "789");
}

TEST_F(LocalInFileTest, OnlyRegularFilesOpen)
{
    std::filesystem::create_directories(Dir / "sub");
    EXPECT_FALSE(LocalInFileT("sub", Path("sub")).IsOpen());
    EXPECT_FALSE(LocalInFileT("missing", Path("missing")).IsOpen());
}
