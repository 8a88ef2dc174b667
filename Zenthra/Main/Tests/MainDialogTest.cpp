// The launcher dialog's behaviour, against a dialog without a window system, in a run directory
// of the test's own.
#include "FakeDialog.hpp"
#include "LauncherRunDir.hpp"

#include "Main/DialogVars.hpp"
#include "Main/MainDialogProc.hpp"
#include "Main/MainDialogTemplate.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
    using namespace MainDlg;

    // Proc stands before Dialog because the dialog keeps a reference to it. Both are constructed
    // before SetUp runs; that works for the dialog because its constructor only copies the
    // template, and the procedure's start waits for Run. A test can therefore still change
    // settings and folders before calling Run.
    class MainDialogTest : public zn::Testing::LauncherRunDirTest
    {
    protected:
        MainDialogProcT Proc;
        FakeDialogT     Dialog{GetMainDialogTemplate(), Proc};
    };
}

TEST_F(MainDialogTest, StartFillsTheItemsFromTheSettingsAndTheGameFolders)
{
    EXPECT_EQ(Dialog.Run(), FakeDialogT::NotEnded);

    EXPECT_TRUE(Dialog.IsButtonChecked(ClientAndServer));
    EXPECT_FALSE(Dialog.IsButtonChecked(ClientOnly));
    EXPECT_EQ(Dialog.GetItemText(PlayerName), "Kim");
    // By character code "alien" would come last. The readme.txt in the same folder is left out.
    EXPECT_EQ(Dialog.Entries(ModelName), (std::vector<std::string>{"alien", "Trooper", "Zed"}));   // sorted without case
    EXPECT_EQ(Dialog.GetItemText(ModelName), "Trooper");
    EXPECT_EQ(Dialog.GetItemText(ClientPort), "33000");
    EXPECT_EQ(Dialog.GetItemText(RemoteName), "127.0.0.1");
    EXPECT_EQ(Dialog.GetItemText(RemotePort), "30000");
    EXPECT_EQ(Dialog.GetItemText(Resolution), "1024 * 768   (changeable at the console)");
    // The setting 1 picks this entry; the setting 0, used further down, stands for the 16 bpp one.
    EXPECT_EQ(Dialog.GetItemText(ColorDepth), "32 bpp, TrueColor");
    EXPECT_EQ(Dialog.GetItemText(TexDetail), "low   (fastest)");

    // A game folder without its module is no game.
    EXPECT_EQ(Dialog.Entries(Game), (std::vector<std::string>{"Empty", "Fraymark", "Other"}));
    EXPECT_EQ(Dialog.GetItemText(Game), "Fraymark");
    // The worlds were written as Showpiece, Arena; the list sorts them, so the selection has to go
    // by name and not by position.
    EXPECT_EQ(Dialog.Entries(World), (std::vector<std::string>{"Arena", "Showpiece"}));
    EXPECT_EQ(Dialog.GetItemText(World), "Showpiece");
    EXPECT_EQ(dlg_svGameName.GetValueString(), "Fraymark");

    EXPECT_EQ(Dialog.GetItemText(ServerPort), "30000");
    EXPECT_EQ(Dialog.GetItemText(Status), "Status - OK");
    EXPECT_EQ(Dialog.Focus, OK);
}

TEST_F(MainDialogTest, UnknownGameAndWorldSelectTheFirstEntries)
{
    // "Empty" would otherwise be the first entry, and a selected game without worlds ends the
    // start with -4.
    std::filesystem::remove_all("Games/Empty");
    dlg_svGameName.SetValue("Missing");
    dlg_svWorldName.SetValue("Nowhere");

    EXPECT_EQ(Dialog.Run(), FakeDialogT::NotEnded);
    EXPECT_EQ(Dialog.GetItemText(Game), "Fraymark");
    EXPECT_EQ(Dialog.GetItemText(World), "Arena");
    // The start itself replaces the unknown name in the setting; no button was pressed.
    EXPECT_EQ(dlg_svGameName.GetValueString(), "Fraymark");
}

TEST_F(MainDialogTest, RunModeButtonsEnableTheirItems)
{
    const std::vector<int> ClientItems = {PlayerName, Configure, ModelName, ClientPort, ColorDepth, TexDetail};
    const std::vector<int> RemoteItems = {RemoteName, RemotePort, GetSvInfo, PingServer, SendNop};
    const std::vector<int> ServerItems = {Game, World, ServerPort};

    struct CaseT { int Radio; bool Client, Remote, Server; };
    const CaseT Cases[] = {
        {ClientOnly, true, true, false},
        {ServerOnly, false, false, true},
        {ClientAndServer, true, false, true},
    };

    // One dialog goes through all cases, so each press must also undo what the previous mode
    // enabled: the step from ClientOnly to ServerOnly turns all three groups round.
    Dialog.Run();
    for (const CaseT& Case : Cases)
    {
        Dialog.PressButton(Case.Radio);
        EXPECT_TRUE(Dialog.IsButtonChecked(Case.Radio));
        for (int ID : ClientItems) EXPECT_EQ(Dialog.IsItemEnabled(ID), Case.Client) << Case.Radio << " item " << ID;
        for (int ID : RemoteItems) EXPECT_EQ(Dialog.IsItemEnabled(ID), Case.Remote) << Case.Radio << " item " << ID;
        for (int ID : ServerItems) EXPECT_EQ(Dialog.IsItemEnabled(ID), Case.Server) << Case.Radio << " item " << ID;
        // Resolution stays disabled in each of the three modes, so it is in none of the lists.
        EXPECT_FALSE(Dialog.IsItemEnabled(Resolution));
    }
}

TEST_F(MainDialogTest, ChoosingAGameRefillsTheWorldsOrBringsThePreviousGameBack)
{
    Dialog.Run();

    testing::internal::CaptureStderr();
    // Choose first selects the entry and then sends SelectionEnd, as the procedure reads the new
    // choice from the combo box. "Empty" has a module, hence is listed, but has no worlds.
    Dialog.Choose(Game, Dialog.ComboFindExact(Game, "Empty"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zenth-Engine:\nSorry, I cannot find worlds for the game you selected!\n");
    EXPECT_EQ(Dialog.GetItemText(Game), "Fraymark");
    EXPECT_EQ(dlg_svGameName.GetValueString(), "Fraymark");
    // The worlds of the previous game must still be there, or the game and world shown would not
    // belong together.
    EXPECT_EQ(Dialog.Entries(World), (std::vector<std::string>{"Arena", "Showpiece"}));

    Dialog.Choose(Game, Dialog.ComboFindExact(Game, "Other"));
    EXPECT_EQ(Dialog.Entries(World), (std::vector<std::string>{"Tiny"}));
    EXPECT_EQ(Dialog.GetItemText(World), "Tiny");
    EXPECT_EQ(dlg_svGameName.GetValueString(), "Other");
    // A choice without worlds is only reported, whereas the same state at the start ends the
    // dialog.
    EXPECT_EQ(Dialog.Code, FakeDialogT::NotEnded);
}

TEST_F(MainDialogTest, ButtonsEndWithTheirCodesAfterStoringTheSettings)
{
    struct CaseT { int Button; int Code; };
    const CaseT Cases[] = {{OK, 1}, {Configure, 2}, {GetSvInfo, 3}, {PingServer, 4}, {SendNop, 5}};

    for (const CaseT& Case : Cases)
    {
        // Each round needs a new dialog, since the fake passes on no commands once it has an end
        // code. The dlg_* settings do carry over: the second round starts with the values stored
        // by the first.
        MainDialogProcT Proc2;
        FakeDialogT     Dialog2(GetMainDialogTemplate(), Proc2);
        ASSERT_EQ(Dialog2.Run(), FakeDialogT::NotEnded);

        // This must come before the button of the case: GetSvInfo, PingServer and SendNop are
        // disabled in the starting mode 3, and PressButton ignores a disabled item.
        Dialog2.PressButton(ClientOnly);
        // The code in the name shows that this round stored it and that it is not left from the
        // round before.
        Dialog2.Type(PlayerName, "Sam " + std::to_string(Case.Code));
        Dialog2.Type(RemoteName, "127.0.0.2");
        // Blanks around the number are accepted: " 31000 " is stored as 31000.
        Dialog2.Type(RemotePort, " 31000 ");
        // Setting a selection sends no command, so the procedure has to read the combo boxes when
        // the button is pressed.
        Dialog2.ComboSetSelection(ColorDepth, 0);
        Dialog2.ComboSetSelection(ModelName, Dialog2.ComboFindExact(ModelName, "Zed"));
        Dialog2.PressButton(Case.Button);

        EXPECT_EQ(Dialog2.Code, Case.Code) << Case.Button;
        EXPECT_EQ(dlg_RunMode.GetValueInt(), 1);
        EXPECT_EQ(dlg_fmPlayerName.GetValueString(), "Sam " + std::to_string(Case.Code));
        EXPECT_EQ(dlg_fmModelName.GetValueString(), "Zed");
        EXPECT_EQ(dlg_clRemoteName.GetValueString(), "127.0.0.2");
        EXPECT_EQ(dlg_clRemotePort.GetValueInt(), 31000);
        EXPECT_EQ(dlg_clDisplayBPP.GetValueInt(), 0);
        EXPECT_EQ(dlg_svWorldName.GetValueString(), "Showpiece");
    }
}

TEST_F(MainDialogTest, CancelEndsWithoutStoringAnything)
{
    Dialog.Run();
    Dialog.Type(PlayerName, "Nobody");
    // This text would make OK fail. Cancel still ends with 0, so it does not depend on the items
    // being valid.
    Dialog.Type(ClientPort, "x");
    Dialog.PressButton(Cancel);

    EXPECT_EQ(Dialog.Code, 0);
    EXPECT_EQ(dlg_fmPlayerName.GetValueString(), "Kim");
}

TEST_F(MainDialogTest, InvalidSettingsKeepTheDialogOpenWithTheReason)
{
    struct CaseT { const char* Name; int Item; const char* Text; const char* Status; };
    // The remote port is checked even though run mode 3 disables its item. 4294967296 is 2 to the
    // power of 32, one more than 32 bits can hold. In the last case the client port meets the
    // 30000 already set for the server.
    const CaseT Cases[] = {
        {"client port no number", ClientPort, "33a", "Conversion of client port number failed!"},
        {"remote port empty", RemotePort, "", "Conversion of remote server port number failed!"},
        {"server port beyond 32 bits", ServerPort, "4294967296", "Conversion of local server port number failed!"},
        {"both on one port", ClientPort, "30000", "Client and server port numbers must be different!"},
    };

    for (const CaseT& Case : Cases)
    {
        MainDialogProcT Proc2;
        FakeDialogT     Dialog2(GetMainDialogTemplate(), Proc2);
        Dialog2.Run();
        dlg_clPortNr.SetValue(33000);

        // The name of the case serves as player name, so the check at the end of the round can
        // tell that this round stored it.
        Dialog2.Type(PlayerName, Case.Name);
        Dialog2.Type(Case.Item, Case.Text);
        Dialog2.PressButton(OK);

        EXPECT_EQ(Dialog2.Code, FakeDialogT::NotEnded) << Case.Name;
        EXPECT_EQ(Dialog2.GetItemText(Status), Case.Status) << Case.Name;
        EXPECT_EQ(dlg_fmPlayerName.GetValueString(), Case.Name);   // stored before the failing value
    }
}

TEST_F(MainDialogTest, PortOutOfRangeConvertsButLeavesTheSetting)
{
    Dialog.Run();
    // 70000 is a number but above 65535, the highest port. Both items hold the same text, yet the
    // message about equal ports does not come and OK ends with 1, while the settings keep 33000
    // and 30000.
    Dialog.Type(ClientPort, "70000");
    Dialog.Type(ServerPort, "70000");
    Dialog.PressButton(OK);

    EXPECT_EQ(Dialog.Code, 1);
    EXPECT_EQ(dlg_clPortNr.GetValueInt(), 33000);
    EXPECT_EQ(dlg_svPortNr.GetValueInt(), 30000);
}

TEST_F(MainDialogTest, MissingFoldersEndTheStartWithTheirCodes)
{
    struct CaseT { const char* Name; std::vector<const char*> Remove; const char* GameName; int Code; };
    // The model list is filled before the games, so missing models give -2. In the second case the
    // worlds are still there, but no folder has a module. In the last one Fraymark would have
    // worlds, but the setting names "Empty" and the start does not move on to another game.
    const CaseT Cases[] = {
        {"no player model", {"Games/Fraymark/Models"}, "Fraymark", -2},
        {"no game module", {"Games/Fraymark/Code", "Games/Empty/Code", "Games/Other/Code"}, "Fraymark", -3},
        {"no game folder", {"Games/Fraymark/Code", "Games/Empty", "Games/Other", "Games/NoCode"}, "Fraymark", -3},
        {"the first game has no worlds", {"Games/Other"}, "Empty", -4},
    };

    for (const CaseT& Case : Cases)
    {
        // Puts back the folders and settings that the previous round changed, and makes the run
        // directory current again, which the relative paths below need.
        SetUp();
        for (const char* Dir : Case.Remove) std::filesystem::remove_all(Dir);
        // Has to follow SetUp, which sets the name to Fraymark.
        dlg_svGameName.SetValue(Case.GameName);

        MainDialogProcT Proc2;
        FakeDialogT     Dialog2(GetMainDialogTemplate(), Proc2);
        EXPECT_EQ(Dialog2.Run(), Case.Code) << Case.Name;
        TearDown();
    }
}

// The game folder as it ships: its own player model is listed and chosen by default.
TEST(MainDialogShippedGame, ListsTheGamesOwnPlayerModel)
{
    const std::filesystem::path Previous = std::filesystem::current_path();
    std::filesystem::current_path(std::string(ZN_SOURCE_DIR) + "/Zenthra");
    dlg_fmModelName.SetValue("Trooper");

    MainDialogProcT Proc;
    FakeDialogT     Dialog{GetMainDialogTemplate(), Proc};
    const int       Code = Dialog.Run();
    // The lists are already in the fake dialog, so the directory can be restored before the
    // checks, whatever they find.
    std::filesystem::current_path(Previous);

    // Other end codes are accepted: without a built game module the start ends with -3, but by
    // then the model list is filled.
    EXPECT_NE(Code, -2);   // "Could not fill list with model names!"
    EXPECT_EQ(Dialog.Entries(ModelName), (std::vector<std::string>{"Trooper"}));
    EXPECT_EQ(Dialog.GetItemText(ModelName), "Trooper");
}

TEST(MainDialogNames, StripExtensionAndGameFolders)
{
    struct CaseT { const char* Name; const char* Stripped; };
    // Only the last dot counts, so "a.b.zw" becomes "a.b". A dot at the very start, or one before
    // a slash or backslash, begins no extension, and a dot at the end is dropped.
    const CaseT Cases[] = {
        {"Trooper.mdl", "Trooper"},
        {"a.b.zw", "a.b"},
        {"noext", "noext"},
        {".hidden", ".hidden"},
        {"dir.d/file", "dir.d/file"},
        {"dir.d\\file", "dir.d\\file"},
        {"dir/file.x", "dir/file"},
        {"end.", "end"},
    };
    for (const CaseT& Case : Cases) EXPECT_EQ(StripExtension(Case.Name), Case.Stripped) << Case.Name;

    EXPECT_FALSE(IsValidGameDir({"..", true, false}));
    EXPECT_FALSE(IsValidGameDir({std::string(65, 'g'), true, false}));
    // The name is one that the dialog lists in the tests above, so here the flags alone must
    // refuse it; the two lines before share their flags and differ in the name.
    EXPECT_FALSE(IsValidGameDir({"Fraymark", false, true}));
}
