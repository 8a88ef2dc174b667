/*
 * Runs ParseCommandLine over a table of argument lists and checks the return value, the run flag,
 * the standard output and one dialog variable per case, then checks the text from
 * BuildCommandLineHelp. The dlg_* variables are globals that outlive a case, so both tests take a
 * DlgSnapshotT before changing anything and call Restore when done; the table test also restores
 * before each case. The expected defaults in the table hold only because of this.
 */
#include "Main/CommandLine.hpp"
#include "Main/DialogVars.hpp"

#include "Console/Tests/InterpreterFixture.hpp"

#include <vector>

namespace
{
    // A variable that an option or a -con script changes must be listed here, or its value carries
    // over into later cases. DlgSnapshotT pairs its stored values with this array by index.
    ConVarT* const AllDlgVars[] =
    {
        &dlg_RunMode, &dlg_fmPlayerName, &dlg_fmModelName, &dlg_clFullScreen, &dlg_clWindowSizeX,
        &dlg_clWindowSizeY, &dlg_clDesiredRenderer, &dlg_clDesiredSoundSystem, &dlg_clPortNr,
        &dlg_clRemoteName, &dlg_clRemotePort, &dlg_clDisplayBPP, &dlg_clTextureDetail,
        &dlg_svGameName, &dlg_svWorldName, &dlg_svPortNr,
    };

    // The values of all dlg_* variables, to put back between cases.
    class DlgSnapshotT
    {
    public:
        DlgSnapshotT()
        {
            for (const ConVarT* Var : AllDlgVars)
                Values.push_back({ Var->GetValueString(), Var->GetValueInt(), Var->GetValueDouble() });
        }

        // Can be called any number of times, as the snapshot itself stays unchanged.
        void Restore() const
        {
            for (size_t i = 0; i < Values.size(); i++)
            {
                ConVarT& Var = *AllDlgVars[i];
                // The variable's type picks which stored form is written back. The comparison with
                // 0 yields a bool, so a BOOL variable is set with a bool and not with an int.
                if (Var.GetType() == ConVarT::STRING) Var.SetValue(Values[i].String);
                else if (Var.GetType() == ConVarT::BOOL) Var.SetValue(Values[i].Int != 0);
                else Var.SetValue(Values[i].Int);
            }
        }

    private:
        struct ValueT { std::string String; int Int; double Double; };
        // Entry i belongs to AllDlgVars[i].
        std::vector<ValueT> Values;
    };

    using CommandLineTest = InterpreterTest;
}

TEST_F(CommandLineTest, OptionsSetTheDialogVariables)
{
    struct CaseT
    {
        std::vector<const char*> Args;
        bool                     Result;
        // Compared only when Result is true; in the failing cases the value here has no effect.
        bool                     RunImmediately;
        const char*              Var;
        // Text form of the value, so that one column serves strings, numbers and booleans alike.
        const char*              Expected;
        const char*              Stdout;
    };
    const char* const SecondWord =
        "Sorry, I don't know what \"B\" means.\n"
        "It might be a typo elsewhere, because when I tried to interprete it as world name,\n"
        "I found that you already specified \"A\" as world name.\n";

    // Order matters within a case: options and -con scripts take effect from left to right, so
    // port 555 from a script gives way to a later -svPort 556, and the reverse. A world name set
    // by a script does not count as already specified, so "W" is still accepted after it. Numbers
    // are read up to the first character that doesn't fit: "12abc" gives 12, "abc" gives 0. Too
    // large a -runMode or -clTexDetail still succeeds: 5 ends as 2, and 4 as 1.
    const CaseT Cases[] =
    {
        { { },                                       true,  true,  "dlg_svWorldName",  "Showpiece", "" },
        { { "MyWorld" },                             true,  true,  "dlg_svWorldName",  "MyWorld",   "" },
        { { "-svWorld", "MyWorld" },                 true,  true,  "dlg_svWorldName",  "MyWorld",   "" },
        { { "-SVWORLD", "Caps" },                    true,  true,  "dlg_svWorldName",  "Caps",      "" },
        { { "", "AfterEmpty" },                      true,  true,  "dlg_svWorldName",  "AfterEmpty", "" },
        { { "A", "B" },                              false, true,  "dlg_svWorldName",  "A",         SecondWord },
        { { "-svWorld", "A", "B" },                  false, true,  "dlg_svWorldName",  "A",         SecondWord },
        { { "-help", "W" },                          false, true,  "dlg_svWorldName",  "Showpiece", "" },
        { { "-svGame" },                             false, true,  "dlg_svGameName",   "Fraymark",  "" },
        { { "-svGame", "Other" },                    true,  true,  "dlg_svGameName",   "Other",     "" },
        { { "-svPort", "12abc" },                    true,  true,  "dlg_svPortNr",     "12",        "" },
        { { "-svPort", "70000" },                    true,  true,  "dlg_svPortNr",     "30000",     "" },
        { { "-svPort", "99999999999" },              true,  true,  "dlg_svPortNr",     "30000",     "" },
        { { "-clPort", "abc" },                      true,  true,  "dlg_clPortNr",     "0",         "" },
        { { "-runMode", "5" },                       true,  true,  "dlg_RunMode",      "2",         "" },
        { { "-runMode", "2", "-runMode", "0" },      true,  true,  "dlg_RunMode",      "2",         "" },
        { { "-runMode", "-2" },                      true,  true,  "dlg_RunMode",      "1",         "" },
        { { "-runMode", "-2147483648" },             true,  true,  "dlg_RunMode",      "1",         "" },
        { { "-runMode" },                            false, true,  "dlg_RunMode",      "3",         "" },
        { { "-clTexDetail", "4" },                   true,  true,  "dlg_clTextureDetail", "1",      "" },
        { { "-clTexDetail", "-1" },                  true,  true,  "dlg_clTextureDetail", "0",      "" },
        { { "-noFS" },                               true,  true,  "dlg_clFullScreen", "false",     "" },
        { { "-clNoFullscreen" },                     true,  true,  "dlg_clFullScreen", "false",     "" },
        { { "-showDialog", "-svPort", "1" },         true,  false, "dlg_svPortNr",     "1",         "" },
        { { "-clRemoteName", "10.1.2.3" },           true,  true,  "dlg_clRemoteName", "10.1.2.3",  "" },
        { { "-clRemotePort", "1234" },               true,  true,  "dlg_clRemotePort", "1234",      "" },
        { { "-clWinSizeX", "800" },                  true,  true,  "dlg_clWindowSizeX", "800",      "" },
        { { "-clWinSizeY", "-600" },                 true,  true,  "dlg_clWindowSizeY", "-600",     "" },
        { { "-clRenderer", "RendererVoid" },         true,  true,  "dlg_clDesiredRenderer", "RendererVoid", "" },
        { { "-clSoundSystem", "SoundSysVoid" },      true,  true,  "dlg_clDesiredSoundSystem", "SoundSysVoid", "" },
        { { "-clPlayerName", "Kim" },                true,  true,  "dlg_fmPlayerName", "Kim",       "" },
        { { "-clModelName", "Walker" },              true,  true,  "dlg_fmModelName",  "Walker",    "" },
        { { "-con", "dlg_svPortNr = 555" },          true,  true,  "dlg_svPortNr",     "555",       "" },
        { { "-con", "dlg_svPortNr = 555", "-svPort", "556" }, true, true, "dlg_svPortNr", "556",   "" },
        { { "-svPort", "556", "-con", "dlg_svPortNr = 555" }, true, true, "dlg_svPortNr", "555",   "" },
        { { "-con", "dlg_svWorldName = 'Lua'", "W" }, true, true,  "dlg_svWorldName",  "W",         "" },
    };

    const DlgSnapshotT Defaults;
    for (const CaseT& c : Cases)
    {
        std::string Trace;
        // The brackets keep an empty argument visible: { "", "AfterEmpty" } is traced as "[]
        // [AfterEmpty] ".
        for (const char* a : c.Args) Trace += std::string("[") + a + "] ";
        SCOPED_TRACE(Trace);

        // The program name takes index 0 as in main, so the case without arguments passes a count
        // of 1. No null pointer follows the last argument; the count alone marks the end.
        std::vector<const char*> Argv = { "Zenthra" };
        Argv.insert(Argv.end(), c.Args.begin(), c.Args.end());

        Defaults.Restore();
        // Starts as false, so that an expected true must come from ParseCommandLine.
        bool RunImmediately = false;
        testing::internal::CaptureStdout();
        // EXPECT and not ASSERT: a return from here would leave the capture of standard output
        // open.
        EXPECT_EQ(ParseCommandLine(int(Argv.size()), Argv.data(), RunImmediately), c.Result);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.Stdout);
        if (c.Result) { EXPECT_EQ(RunImmediately, c.RunImmediately); }
        EXPECT_EQ(ValueText(*Interpreter().FindVar(c.Var)), c.Expected);
    }
    Defaults.Restore();
    EXPECT_EQ(TakeOutput(), "");
}

TEST_F(CommandLineTest, HelpShowsTheCurrentValues)
{
    const DlgSnapshotT Defaults;
    // Differs from the default "Showpiece", so the brackets in the help can match only if they
    // show the current value.
    dlg_svWorldName.SetValue("Elsewhere");
    dlg_clTextureDetail.SetValue(2);

    const std::string Help = BuildCommandLineHelp();
    EXPECT_NE(Help.find("  -svWorld         Name of the world the server should run [Elsewhere]. Case sensitive!\n"), std::string::npos);
    EXPECT_NE(Help.find("  -clTexDetail     0 high detail, 1 medium detail, 2 low detail [2].\n"), std::string::npos);
    // The option is accepted, as the table above shows, but the help text leaves it out.
    EXPECT_EQ(Help.find("-clSoundSystem"), std::string::npos);
    Defaults.Restore();
}
