/*
 * Runs the file manager against real files and zip archives that the tests write themselves. It
 * covers the search order, how long opened files live, and the messages for wrong calls. Console
 * text is compared exactly, and TakeOutput also empties it, so each check sees only what was
 * printed since the previous one.
 */
#include "FileSys/FileManImpl.hpp"
#include "FileSysFixture.hpp"
#include "ZipWriter.hpp"

#include <memory>

using namespace zn::FileSys;

namespace
{
    class FileManTest : public FileSysTest
    {
    protected:
        // Reads a file through the manager; "<null>" when it does not open.
        std::string Contents(const std::string& Name)
        {
            InFileI* File = FM.OpenInput(Name);
            if (File == nullptr) return "<null>";
            const std::string Data = ReadRest(*File);
            FM.CloseFile(File);
            return Data;
        }

        // Mounts that a test leaves in place, like the directory in the first test, are deleted by
        // this manager's destructor.
        FileManImplT FM;
    };
}

TEST_F(FileManTest, LaterArchiveHidesDirectoryUntilUnmounted)
{
    WriteFile("Textures/Wall.txt", "from dir");
    WriteFile("Textures/Loose.txt", "loose");
    WriteFile("Other.txt", "other");
    // Wall.txt exists in both places with different text, so its contents show which mount
    // answered.
    ASSERT_TRUE(WriteZip(Path("Tex.zip"), { { "Wall.txt", "from zip" }, { "Sub\\Back.txt", "back" } }));

    ASSERT_NE(FM.Mount(FILESYS_LOCAL_DIR, Dir.string() + "/", "", ""), nullptr);
    FileSystemT* Zip = FM.Mount(FILESYS_ZIP_ARCHIVE, Path("Tex.zip"), "Textures/", "");
    ASSERT_NE(Zip, nullptr);
    EXPECT_EQ(TakeOutput(), "Registering archive \"" + Path("Tex.zip") + "\".\n");

    const struct { const char* Name; const char* Expected; } Cases[] = {
        { "Textures/Wall.txt",      "from zip" },
        { "Textures\\Wall.txt",     "from zip" },   // a backslash is a slash
        { "Textures/Sub/Back.txt",  "back" },       // stored with a backslash
        { "Textures\\Sub\\Back.txt", "back" },
        { "textures/Wall.txt",      "<null>" },     // names are case-sensitive
        { "Textures",               "<null>" },     // a directory never opens as a file
        { "Other.txt",              "other" },      // outside the archive's prefix
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Contents(C.Name), C.Expected) << C.Name;
    // Even the cases that give "<null>" print nothing: "textures/Wall.txt" and "Textures" fail the
    // archive's prefix check before its index is searched, and the directory reports no missing
    // files.
    EXPECT_EQ(TakeOutput(), "");

    // Under the archive's prefix but not in it: the archive warns, the directory serves it.
    EXPECT_EQ(Contents("Textures/Loose.txt"), "loose");
    EXPECT_EQ(TakeOutput(), "Warning: Loose.txt not found in " + Path("Tex.zip") + "\n");

    FM.Unmount(Zip);
    EXPECT_EQ(Contents("Textures/Wall.txt"), "from dir");
    // Back.txt was only in the archive, so nothing is left to serve it.
    EXPECT_EQ(Contents("Textures/Sub/Back.txt"), "<null>");
    EXPECT_EQ(TakeOutput(), "");
}

TEST_F(FileManTest, FilesOutliveTheirMount)
{
    WriteFile("a.txt", "local");
    ASSERT_TRUE(WriteZip(Path("a.zip"), { { "b.txt", "zipped" } }));
    FileSystemT* DirFS = FM.Mount(FILESYS_LOCAL_DIR, Dir.string() + "/", "", "");
    FileSystemT* ZipFS = FM.Mount(FILESYS_ZIP_ARCHIVE, Path("a.zip"), "", "");

    // The archive has an empty prefix and is asked first, so it warns about a.txt before the
    // directory serves it; this test does not check the output.
    InFileI* Local  = FM.OpenInput("a.txt");
    InFileI* Zipped = FM.OpenInput("b.txt");
    ASSERT_NE(Local, nullptr);
    ASSERT_NE(Zipped, nullptr);
    // A local file reports its disk path, while an archive entry has only the name it was
    // requested by.
    EXPECT_EQ(Local->GetPathName(), Dir.string() + "/a.txt");
    EXPECT_EQ(Zipped->GetPathName(), "b.txt");

    // Both file systems are deleted here. The reads below still work because the local file has
    // its own stream and the zip entry was decompressed whole when it was opened.
    FM.Unmount(ZipFS);
    FM.Unmount(DirFS);
    EXPECT_EQ(ReadRest(*Local), "local");
    EXPECT_EQ(ReadRest(*Zipped), "zipped");
    FM.CloseFile(Local);
    FM.CloseFile(Zipped);
    FM.CloseFile(nullptr);
}

TEST_F(FileManTest, MountAndUnmountReportMisuse)
{
    ASSERT_TRUE(WriteZip(Path("x.zip"), { { "x.txt", "x" } }));

    // The enum has a fixed underlying type, so 7 is a valid value and reaches the default branch
    // of Mount. The last row names an existing directory, which fails because an archive must be a
    // regular file.
    const struct { FileSystemTypeT Type; std::string Name; std::string Output; } Failures[] = {
        { FileSystemTypeT(7),  Path("x.zip"),   "Warning: Tried to register filesystem of unknown type.\n" },
        { FILESYS_ZIP_ARCHIVE, Path("no.zip"),  "Warning: Failed to open ZIP archive " + Path("no.zip") + "\n" },
        { FILESYS_ZIP_ARCHIVE, Dir.string(),    "Warning: Failed to open ZIP archive " + Dir.string() + "\n" },
    };
    for (const auto& F : Failures)
    {
        EXPECT_EQ(FM.Mount(F.Type, F.Name, "", ""), nullptr) << F.Name;
        EXPECT_EQ(TakeOutput(), F.Output);
    }

    int NotMounted = 0;
    // This pointer does not lead to a file system, so the test relies on Unmount only comparing
    // and printing it.
    FileSystemT* const Unknown = reinterpret_cast<FileSystemT*>(&NotMounted);
    // Null returns before the check for an empty stack, so only the second call prints a warning.
    FM.Unmount(nullptr);
    FM.Unmount(Unknown);
    EXPECT_EQ(TakeOutput(), FormatString("Warning: No file systems mounted, but FileManImplT::Unmount(%p); was called.\n", static_cast<void*>(Unknown)));

    FileSystemT* First  = FM.Mount(FILESYS_LOCAL_DIR, "./", "", "");
    FileSystemT* Second = FM.Mount(FILESYS_ZIP_ARCHIVE, Path("x.zip"), "", "");
    ASSERT_NE(Second, nullptr);
    // Drops the message about registering the archive, so that the next check starts from empty
    // output.
    TakeOutput();

    // The order note comes first because the newest mount is compared before the search; the
    // search then finds nothing and warns.
    FM.Unmount(Unknown);
    EXPECT_EQ(TakeOutput(), "[Dev] Note: File systems not unmounted in reverse mount order.\n" +
                            FormatString("Warning: Tried to unmount unknown file system %p.\n", static_cast<void*>(Unknown)));
    // First lies below Second, so removing it prints the note but no warning. Second is then the
    // newest mount and goes silently.
    FM.Unmount(First);
    EXPECT_EQ(TakeOutput(), "[Dev] Note: File systems not unmounted in reverse mount order.\n");
    FM.Unmount(Second);
    EXPECT_EQ(TakeOutput(), "");
}
