/*
 * Checks how screenshots are numbered and that the saved pixels can be read back unchanged. The
 * fixture gives each test a temporary directory and puts a recording console in place of the
 * global one, so that the messages can be compared. The pixel test also needs a file manager,
 * since loading a bitmap goes through the engine's file system.
 */
#include "Main/Screenshot.hpp"

#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Bitmap/Bitmap.hpp"
#include "Core/Testing/TempDir.hpp"
#include "FileSys/FileManImpl.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
    namespace fs = std::filesystem;

    // A directory of the test's own for the pictures, and a console that keeps what was printed.
    class ScreenshotTest : public testing::Test
    {
    protected:
        ScreenshotTest() : PrevConsole(zn::Console) { zn::Console = &Printed; }
        ~ScreenshotTest() override { zn::Console = PrevConsole; }

        // The slash at the end matters to the last test, which appends a subdirectory name
        // directly.
        std::string Dir() const { return Temp.Path().string() + "/"; }

        const zn::TempDirT       Temp{"zn_screenshot"};
        zn::ConsoleStringBufferT Printed;
        zn::ConsoleI*            PrevConsole;
    };
}

TEST_F(ScreenshotTest, TheFirstFreeNumberIsTaken)
{
    EXPECT_EQ(GetScreenshotName(Dir(), "jpg"), "pic0000.jpg");

    Temp.Write("pic0000.png", "x");
    Temp.Write("pic0002.png", "x");
    Temp.Write("pic0001.jpg", "x");                 // another suffix does not count
    fs::create_directory(Temp.Path() / "pic0001.png");   // a directory of that name is taken too
    // For png, 0000 and 0002 are files and 0001 is a directory, so 0003 is the first free number.
    // For jpg only 0001 is taken, which leaves 0000.
    EXPECT_EQ(GetScreenshotName(Dir(), "png"), "pic0003.png");
    EXPECT_EQ(GetScreenshotName(Dir(), "jpg"), "pic0000.jpg");

    for (int Nr = 0; Nr < 10000; Nr++) Temp.Write(FormatString("pic%04d.bmp", Nr), "");
    EXPECT_EQ(GetScreenshotName(Dir(), "bmp"), "pic9999.bmp");   // all taken: the last one is overwritten
}

TEST_F(ScreenshotTest, SavesThePixelsInTheFormatOfTheSuffix)
{
    // Bitmaps are read through the engine's files.
    zn::FileSys::FileManImplT FileMan;
    FileMan.Mount(zn::FileSys::FILESYS_LOCAL_DIR, "", "", "");
    zn::FileSys::FileManager = &FileMan;

    const uint32_t Pixels[6] = { 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu, 0xFF000000u, 0xFF808080u };

    for (const char* Suffix : { "png", "bmp" })
    {
        SCOPED_TRACE(Suffix);
        SaveScreenshot(Pixels, 3, 2, Dir(), Suffix);

        // The number is 0000 in both rounds, because the png from the first does not occupy a bmp
        // name.
        const std::string Name = std::string("pic0000.") + Suffix;
        const BitmapT     Saved((Dir() + Name).c_str());
        ASSERT_EQ(Saved.SizeX, 3u);
        ASSERT_EQ(Saved.SizeY, 2u);
        for (int i = 0; i < 6; i++) EXPECT_EQ(Saved.Data[i], Pixels[i]) << i;   // lossless formats
        EXPECT_EQ(Printed.GetBuffer(), "Screenshot \"" + Name + "\" saved.\n");
        // Emptied so that the next round's exact comparison sees only its own message.
        Printed = zn::ConsoleStringBufferT();
    }

    zn::FileSys::FileManager = nullptr;

    // The subdirectory was never created, so writing fails; the name is still chosen, as no
    // picture is in the way.
    SaveScreenshot(Pixels, 3, 2, Dir() + "missing/", "jpg");
    EXPECT_NE(Printed.GetBuffer().find("Warning: Screenshot \"pic0000.jpg\" could not be saved.\n"), std::string::npos)
        << Printed.GetBuffer();
}
