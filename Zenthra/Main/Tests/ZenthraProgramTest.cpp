// Runs the real program, each time in a fresh temporary run directory.
#include "ProgramRun.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <utility>
#include <vector>

namespace
{
    namespace fs = std::filesystem;
    using zn::Testing::ReadFile;

    using ZenthraProgramTest = zn::Testing::ProgramRunTest;
    using ResultT            = zn::Testing::ProgramResultT;

    // The help text as the shipped config.lua makes it. Only the world varies: the brackets show
    // the current value, so after the arguments A and B it reads [A]. The tests compare the whole
    // text, so a changed option or default has to be changed here too.
    std::string DefaultHelp(const std::string& World)
    {
        return
            "Zenthra command line overview:\n"
            "Default values are enclosed in [brackets].\n"
            "  -help            Print this message, and quit.\n"
            "  -con             Runs the given commands in the console.\n"
            "                   -con \"x=3;\" is equivalent to appending x=3; to the end of the config.lua file.\n"
            "  -svGame          Name of the MOD / game the server should run [Fraymark]. Case sensitive!\n"
            "  -svWorld         Name of the world the server should run [" + World + "]. Case sensitive!\n"
            "  -svPort          Server port number [30000].\n"
            "  -showDialog      Show the obsolete Options dialog.\n"
            "  -runMode         1 is client-only, 2 is server-only, 3 is both [3].\n"
            "  -noFS            Abbreviation for -clNoFullscreen.\n"
            "  -clNoFullscreen  Don't run full-screen, but rather in a window.\n"
            "  -clPort          Client port number [33000].\n"
            "  -clRemoteName    Name or IP of the server we connect to [127.0.0.1].\n"
            "  -clRemotePort    Port number of the remote server [30000].\n"
            "  -clTexDetail     0 high detail, 1 medium detail, 2 low detail [0].\n"
            "  -clWinSizeX      If not full-screen, this is the width  of the window [1024].\n"
            "  -clWinSizeY      If not full-screen, this is the height of the window [768].\n"
            "  -clRenderer      Override the auto-selection of the best available renderer (e.g. \"RendererClassicGL\") [auto].\n"
            "  -clPlayerName    Player name [Player].\n"
            "  -clModelName     Name of the players model [Trooper].\n"
            "\n"
            "It is also legal to OMIT the \"-svWorld\" keyword for specifying a world name!\n"
            "That is, \"Zenthra MyWorld\" instead of \"Zenthra -svWorld MyWorld\" is fine.\n";
    }

    // __DATE__ is the day this file was compiled; the comparisons expect the program to report the
    // same day.
    const std::string StartLine = std::string("Zenth-Engine, ") + __DATE__ + "\n";

    // What a dedicated server of the game Fraymark prints up to its loop.
    const std::string DedicatedStart =
        "Registering archive \"Games/Fraymark/Textures/Showpiece.zip\".\n"
        "Registering archive \"Games/Fraymark/Textures/SkyDomes.zip\".\n"
        "Fraymark initialized as server.\n"
        "Level changed on server.\n";
}

TEST_F(ZenthraProgramTest, HelpAndFaultyCommandLinesShowTheHelpAndEndWith1)
{
    struct CaseT { std::vector<std::string> Args; std::string World; std::string StdoutEnd; };
    const CaseT Cases[] =
    {
        { { "-help" },              "Showpiece", "" },
        { { "-HeLp" },              "Showpiece", "" },
        { { "-svGame" },            "Showpiece", "" },   // an option without its value
        { { "-noFS", "-clPort" },    "Showpiece", "" },
        { { "A", "B" },             "A",
          "Sorry, I don't know what \"B\" means.\n"
          "It might be a typo elsewhere, because when I tried to interprete it as world name,\n"
          "I found that you already specified \"A\" as world name.\n" },
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(c.Args[0]);
        // The rounds share one run directory and the same output files. That works because Run
        // waits for the program to end and the next start truncates the files.
        const ResultT r = Run(c.Args);
        EXPECT_EQ(r.ExitCode, 1);
        // StartProgram turns dialogs off, so the help arrives on standard error below the caption
        // line instead of in a box.
        EXPECT_EQ(r.Err, "Zenth-Engine:\n" + DefaultHelp(c.World));
        // With position 0, rfind tests only whether the output begins with the start line.
        EXPECT_EQ(r.Out.rfind(StartLine, 0), 0u);
        // With an empty StdoutEnd the substring begins at the very end and is empty, so such rows
        // check nothing here.
        EXPECT_EQ(r.Out.substr(r.Out.size() - c.StdoutEnd.size()), c.StdoutEnd);
    }
}

TEST_F(ZenthraProgramTest, ConRunsAfterConfigLuaAndLaterOptionsOverrideIt)
{
    // Replaces the run directory's own copy. LayOutProgramRunDir copies this file, while it links
    // the game's directories, so the source tree is not touched.
    WriteFile("config.lua", "dlg_svPortNr = 31000\ndlg_fmPlayerName = 'FromConfig'\n");

    struct CaseT { std::vector<std::string> Args; const char* Port; };
    // Each row adds a stronger source for the same port: config.lua gives 31000, -con replaces it
    // with 32000, and -svPort replaces that with 33333.
    const CaseT Cases[] =
    {
        { { "-help" },                                                    "[31000]" },
        { { "-con", "dlg_svPortNr = 32000", "-help" },                    "[32000]" },
        { { "-con", "dlg_svPortNr = 32000", "-svPort", "33333", "-help" }, "[33333]" },
    };
    for (const CaseT& c : Cases)
    {
        // The argument counts 1, 3 and 5 tell the rows apart.
        SCOPED_TRACE(c.Args.size());
        const ResultT r = Run(c.Args);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_NE(r.Err.find(std::string("  -svPort          Server port number ") + c.Port + ".\n"), std::string::npos);
        // Only config.lua sets this name, so finding it in each row shows that the file was run
        // even where the port was overridden.
        EXPECT_NE(r.Err.find("  -clPlayerName    Player name [FromConfig].\n"), std::string::npos);
        EXPECT_EQ(r.Out, StartLine);   // no error from config.lua
    }
}

TEST_F(ZenthraProgramTest, PersistentSettingsSurviveARestartThroughConfigP)
{
    // A first start of a new user: no config_p.lua yet, and no error about it.
    const ResultT First = Run({ "-con", "dlg_fmPlayerName = 'Kim \"the \\\\ one\"'; dlg_clWindowSizeX = 800; quit = true",
                                "-noFS", "-runMode", "2", "-svPort", std::to_string(zn::Testing::FreeUdpPort()) });
    // The quit = true in -con ends the server by itself; otherwise Wait would kill it after 60
    // seconds and report -1. Run mode 2 needs no display.
    EXPECT_EQ(First.ExitCode, 0);
    EXPECT_EQ(First.Out, StartLine + DedicatedStart);
    EXPECT_EQ(First.Err, "");

    const std::string Saved = ReadFile(Dir / "config_p.lua");
    EXPECT_NE(Saved.find("dlg_fmPlayerName = \"Kim \\\"the \\\\ one\\\"\"\n"), std::string::npos);
    EXPECT_NE(Saved.find("dlg_clWindowSizeX = 800\n"), std::string::npos);
    // Nothing in -con names this setting; it reflects -noFS, so what an option sets is saved as
    // well.
    EXPECT_NE(Saved.find("dlg_clFullScreen = false\n"), std::string::npos);
    EXPECT_EQ(Saved.find("dlg_svPortNr"), std::string::npos);   // not persistent

    // Same run directory, but no settings on the command line: the name and the width of 800,
    // instead of the usual 1024, can only come from the saved file.
    const ResultT Second = Run({ "-help" });
    EXPECT_EQ(Second.ExitCode, 1);
    EXPECT_NE(Second.Err.find("  -clPlayerName    Player name [Kim \"the \\ one\"].\n"), std::string::npos);
    EXPECT_NE(Second.Err.find("the width  of the window [800].\n"), std::string::npos);
    EXPECT_EQ(Second.Out, StartLine);
}

TEST_F(ZenthraProgramTest, ShowDialogWithoutADialogEndsThroughTheQuitMessageWith1)
{
    // Nothing here tells the program to quit. An exit code of 1 therefore shows that it ended by
    // itself, as a program killed by Wait reports -1.
    const ResultT r = Run({ "-showDialog" });
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err, "Zenth-Engine:\nDialogBox() failed!\n");
    EXPECT_EQ(r.Out.find("engine run"), std::string::npos);
}

// Without a display SDL would draw into memory (its "offscreen" and "dummy" drivers): the client
// says that there is no display, once, and the run fails.
TEST_F(ZenthraProgramTest, AClientWithoutADisplaySaysSoAndEndsWith1)
{
    const struct { const char* Name; const char* Value; } Saved[] = {
        { "DISPLAY", std::getenv("DISPLAY") }, { "WAYLAND_DISPLAY", std::getenv("WAYLAND_DISPLAY") },
        { "SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") } };
    // Copies, made before the first change to the environment, since the pointers from getenv need
    // not survive one. Variables that were not set are left out and so stay unset at the end.
    std::vector<std::pair<std::string, std::string>> Restore;
    for (const auto& S : Saved)
        if (S.Value) Restore.emplace_back(S.Name, S.Value);
    // The program inherits the environment of this process through fork and execv, so it has to be
    // changed here.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");

    for (const char* Driver : { "", "offscreen", "dummy" })
    {
        SCOPED_TRACE(Driver);
        if (*Driver) setenv("SDL_VIDEODRIVER", Driver, 1);
        else unsetenv("SDL_VIDEODRIVER");

        // Run mode 1 is client-only and so needs a window. If the client did start without a
        // display, quit = true would end it soon, and the exit code would give it away.
        const ResultT r = Run({ "-runMode", "1", "-noFS", "-con", "quit = true" });
        EXPECT_EQ(r.ExitCode, 1);
        const std::string NoDisplay = "No display is available, so the window cannot open.\n"
                                      "Start the program on a graphical display, or run a dedicated server with \"-runMode 2\".\n";
        // Guards the subtraction below: on shorter output the unsigned result would wrap round and
        // substr would throw.
        ASSERT_GE(r.Out.size(), NoDisplay.size()) << r.Out;
        EXPECT_EQ(r.Out.substr(r.Out.size() - NoDisplay.size()), NoDisplay);
        // First and last occurrence at the same place means there is just one. Two failed searches
        // would be equal too, but the check above has already looked for the text.
        EXPECT_EQ(r.Out.find("No display"), r.Out.rfind("No display")) << "said once";
        EXPECT_EQ(r.Out.find("video card"), std::string::npos) << r.Out;
    }

    // The last round left a driver name in here; it must go even when there is no earlier value to
    // put back.
    unsetenv("SDL_VIDEODRIVER");
    for (const auto& [Name, Value] : Restore) setenv(Name.c_str(), Value.c_str(), 1);
}
