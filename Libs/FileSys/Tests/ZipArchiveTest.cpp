/*
 * Tests reading zip archives through the file manager, from mounting to the bytes and console
 * messages that come out. Most tests write "t.zip" with WriteZip, some then damage its bytes on
 * disk, and Open mounts it anew and returns the contents or "<null>". The replaced array new
 * records the largest request, which lets one test bound the memory spent on a false size. The
 * console text is shared state: Open empties it after mounting, so a test must take the output
 * before its next Open.
 */
#include "FileSys/FileManImpl.hpp"
#include "FileSysFixture.hpp"
#include "ZipWriter.hpp"

#include <cstdlib>
#include <new>

using namespace zn::FileSys;

// The largest array allocation since the last reset: shows whether a size taken from a damaged
// header was trusted. Replaces array new for this test program only.
namespace { size_t LargestArrayNew = 0; }

// Only array new is counted; the std::string buffers of the tests come from plain new and do not
// disturb the figure.
void* operator new[](size_t Size)
{
    if (Size > LargestArrayNew) LargestArrayNew = Size;
    // malloc(0) may return null, which would look like a failure here, so an empty array asks for
    // one byte.
    if (void* p = std::malloc(Size ? Size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace
{
    class ZipArchiveTest : public FileSysTest
    {
    protected:
        std::string ReadArchive() const
        {
            // Binary mode keeps line end translation away from the archive's bytes, which are
            // patched and written back.
            std::ifstream In(Path("t.zip"), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(In), {});
        }

        void WriteArchive(const std::string& Data) const { WriteFile("t.zip", Data); }

        // Opens Name from "t.zip"; the file's contents, or "<null>".
        std::string Open(const std::string& Name, const std::string& Password = "")
        {
            // A new manager for each call, so that the archive is read as it is on disk now and
            // nothing is left from an earlier mount.
            FileManImplT FM;
            FM.Mount(FILESYS_ZIP_ARCHIVE, Path("t.zip"), "", Password);
            // Drops what mounting printed, so that the test sees only the messages from opening
            // and reading the entry.
            TakeOutput();
            InFileI* File = FM.OpenInput(Name);
            if (File == nullptr) return "<null>";
            const std::string Data = ReadRest(*File);
            FM.CloseFile(File);
            return Data;
        }

        // Sets a 32-bit little-endian field of the first local header and of the first central
        // directory header.
        static void PatchBothHeaders(std::string& Zip, size_t LocalOffset, size_t CentralOffset, uint32_t Value)
        {
            // The first central header is found by its signature, while LocalOffset counts from
            // the start of the archive, where the first local header stands.
            const size_t Central = Zip.find("PK\x01\x02");
            ASSERT_NE(Central, std::string::npos);
            // The lowest byte goes first: 0xF0000000 is written as 00 00 00 F0.
            for (const size_t At : { LocalOffset, Central + CentralOffset })
                for (int i = 0; i < 4; i++) Zip[At + i] = char(Value >> (8 * i));
        }
    };

    const std::string Payload = "The quick brown fox jumps over the lazy dog, again and again and again.";
}

TEST_F(ZipArchiveTest, EntriesOfEveryKindAndSize)
{
    const std::string Big(300000, 'z');
    ASSERT_TRUE(WriteZip(Path("t.zip"), { { "empty.txt", "" }, { "stored.txt", Payload, 0 }, { "big.bin", Big },
                                          { "dup.txt", "old" }, { "dup.txt", "new" } }));
    EXPECT_EQ(Open("empty.txt"), "");
    EXPECT_EQ(Open("stored.txt"), Payload);
    EXPECT_EQ(Open("big.bin"), Big);
    EXPECT_EQ(Open("dup.txt"), "new");   // the later entry of a name wins
}

TEST_F(ZipArchiveTest, DamagedEntryGivesWarningAndNull)
{
    ASSERT_TRUE(WriteZip(Path("t.zip"), { { "a.txt", Payload, 0 }, { "b.txt", Payload } }));
    std::string Zip = ReadArchive();
    // Method 0 stores the data as it is, so the payload can be found in the archive; the deflated
    // b.txt does not hold it in this form.
    const size_t At = Zip.find(Payload);   // the stored entry's data
    ASSERT_NE(At, std::string::npos);
    // One flipped bit leaves all sizes right, so only the checksum can tell.
    Zip[At + 10] ^= 0x20;
    WriteArchive(Zip);

    EXPECT_EQ(Open("a.txt"), "<null>");
    EXPECT_EQ(TakeOutput(), "Warning: Couldn't read " + Path("t.zip") + "/a.txt (-105)\n");   // CRC
    EXPECT_EQ(Open("b.txt"), Payload);   // the archive stays usable
}

TEST_F(ZipArchiveTest, SizeTheDataDoesNotHoldIsNotTrusted)
{
    std::string Noise(200000, 0);   // incompressible, so that a large claim looks plausible
    uint32_t    Seed = 1;
    for (char& c : Noise) { Seed = Seed * 1664525u + 1013904223u; c = char(Seed >> 24); }

    // A stored entry needs both sizes patched, or they would contradict each other. The last claim
    // is 157286400 bytes from about 200000, a ratio near 786, which deflate can reach (its limit
    // is about 1032). The ratio alone cannot rule it out, so that case allows larger allocations,
    // though still far below the claim.
    const struct { const char* Name; const std::string& Data; int Method; bool PatchCompressedToo; uint32_t Claim; size_t MaxAlloc; } Cases[] = {
        { "stored entry claiming 3.75 GiB",         Payload, 0,          true,  0xF0000000u, size_t(1) << 20 },
        { "deflated entry claiming 3.75 GiB",       Payload, Z_DEFLATED, false, 0xF0000000u, size_t(1) << 20 },
        { "plausible deflated entry claiming 150 MiB", Noise, Z_DEFLATED, false, 150u << 20,  size_t(17) << 20 },
    };
    for (const auto& C : Cases)
    {
        ASSERT_TRUE(WriteZip(Path("t.zip"), { { "e.bin", C.Data, C.Method } }));
        std::string Zip = ReadArchive();
        PatchBothHeaders(Zip, 22, 24, C.Claim);                          // uncompressed size
        if (C.PatchCompressedToo) PatchBothHeaders(Zip, 18, 20, C.Claim);  // compressed size
        WriteArchive(Zip);

        // Reset for each case, or the peak of an earlier one would count here too.
        LargestArrayNew = 0;
        EXPECT_EQ(Open("e.bin"), "<null>") << C.Name;
        // rfind with position 0 tests for a prefix; the error code after the parenthesis is left
        // open.
        EXPECT_EQ(TakeOutput().rfind("Warning: Couldn't read " + Path("t.zip") + "/e.bin (", 0), 0u) << C.Name;
        EXPECT_LT(LargestArrayNew, C.MaxAlloc) << C.Name;
    }
}

TEST_F(ZipArchiveTest, EncryptedEntryCannotBeRead)
{
    ASSERT_TRUE(WriteZip(Path("t.zip"), { { "secret.txt", Payload, Z_DEFLATED, "pw" }, { "plain.txt", Payload } }));

    // The right password is tried as well: the entry is refused either way, with the same message.
    for (const char* Password : { "", "pw" })
    {
        EXPECT_EQ(Open("secret.txt", Password), "<null>") << Password;
        EXPECT_EQ(TakeOutput(), "Warning: Could not open secret.txt for reading from " + Path("t.zip") + "\n");
        EXPECT_EQ(Open("plain.txt", Password), Payload) << Password;   // a password does not lock out plain entries
    }
}

TEST_F(ZipArchiveTest, ArchiveThatIsNoZipDoesNotMount)
{
    // The text starts with a local header's signature but has no central directory, so the first
    // bytes alone must not be enough to mount it.
    WriteArchive("PK\x03\x04 this is not really a zip archive");
    FileManImplT FM;
    EXPECT_EQ(FM.Mount(FILESYS_ZIP_ARCHIVE, Path("t.zip"), "", ""), nullptr);
    EXPECT_EQ(TakeOutput(), "Warning: Failed to open ZIP archive " + Path("t.zip") + "\n");
}
