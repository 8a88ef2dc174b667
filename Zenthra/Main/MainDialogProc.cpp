#include "MainDialogProc.hpp"

#include "DialogVars.hpp"
#include "MainDialogTemplate.hpp"
#include "MessageBox.hpp"

#include "Core/Platform/Module.hpp"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <vector>

using zn::Dialog::DialogI;
using zn::Dialog::NotifyT;

namespace
{
    constexpr std::size_t MaxText = 1023;   // the longest text taken from an item

    // The player models are those of the default game, whatever game is selected.
    const char* const PlayerModelDir = "Games/Fraymark/Models/Players";

    std::string ItemText(const DialogI& Dialog, int ID)
    {
        return Dialog.GetItemText(ID).substr(0, MaxText);
    }

    // The names, without extension, of the regular files in Dir that end in Suffix; false when
    // the directory cannot be listed.
    bool ListFiles(const std::string& Dir, const std::string& Suffix, std::vector<std::string>& Names)
    {
        std::vector<zn::DirEntryT> Entries;
        const bool                 Listed = zn::ListDirectory(Dir, Entries);

        for (const zn::DirEntryT& Entry : Entries)
            if (Entry.IsRegularFile && Entry.Name.size() > Suffix.size() && Entry.Name.ends_with(Suffix))
                Names.push_back(StripExtension(Entry.Name));
        return Listed;
    }

    void SelectOrFirst(DialogI& Dialog, int ID, const std::string& Text)
    {
        const int Found = Dialog.ComboFindExact(ID, Text);
        Dialog.ComboSetSelection(ID, Found >= 0 ? Found : 0);
    }

    // Stores the item's number in Var; false with Failure in the status line when it is none.
    // A number outside the variable's range leaves it unchanged.
    bool ReadNumber(DialogI& Dialog, int ID, ConVarT& Var, const char* Failure)
    {
        unsigned Value = 0;
        if (!Dialog.GetItemUnsigned(ID, Value))
        {
            Dialog.SetItemText(MainDlg::Status, Failure);
            return false;
        }
        Var.SetValue(int(std::min<unsigned>(Value, INT_MAX)));
        return true;
    }

    int SelectionOrZero(const DialogI& Dialog, int ID)
    {
        const int Sel = Dialog.ComboGetSelection(ID);
        return Sel >= 0 ? Sel : 0;
    }
}

std::string StripExtension(const std::string& Name)
{
    for (std::size_t i = Name.size(); i-- > 1;)
    {
        if (Name[i] == '/' || Name[i] == '\\') break;
        if (Name[i] == '.') return Name.substr(0, i);
    }
    return Name;
}

bool IsValidGameDir(const zn::DirEntryT& Entry)
{
    if (!Entry.IsDirectory || Entry.Name.size() > 64 || Entry.Name == "." || Entry.Name == "..") return false;

    const std::string Module = "Games/" + Entry.Name + "/Code/" + std::string(zn::ModuleBuildDir) + "/" + Entry.Name + ".so";

    std::error_code Error;
    if (!std::filesystem::is_regular_file(Module, Error)) return false;

    std::FILE* const File = std::fopen(Module.c_str(), "rb");
    if (File == nullptr) return false;
    std::fclose(File);
    return true;
}

void ApplyRunMode(DialogI& Dialog, int RadioID)
{
    using namespace MainDlg;

    const bool Client = RadioID == ClientOnly || RadioID == ClientAndServer;
    const bool Remote = RadioID == ClientOnly;
    const bool Server = RadioID == ServerOnly || RadioID == ClientAndServer;

    for (const int ID : {PlayerName, Configure, ModelName, ClientPort, ColorDepth, TexDetail}) Dialog.EnableItem(ID, Client);
    for (const int ID : {RemoteName, RemotePort, GetSvInfo, PingServer, SendNop}) Dialog.EnableItem(ID, Remote);
    for (const int ID : {Game, World, ServerPort}) Dialog.EnableItem(ID, Server);
    Dialog.EnableItem(Resolution, false);
}

bool ReadDialogSettings(DialogI& Dialog)
{
    using namespace MainDlg;

    dlg_RunMode.SetValue(Dialog.IsButtonChecked(ClientOnly) ? 1 : Dialog.IsButtonChecked(ServerOnly) ? 2 : 3);
    dlg_fmPlayerName.SetValue(ItemText(Dialog, PlayerName));
    dlg_fmModelName.SetValue(ItemText(Dialog, ModelName));
    if (!ReadNumber(Dialog, ClientPort, dlg_clPortNr, "Conversion of client port number failed!")) return false;
    dlg_clRemoteName.SetValue(ItemText(Dialog, RemoteName));
    if (!ReadNumber(Dialog, RemotePort, dlg_clRemotePort, "Conversion of remote server port number failed!")) return false;
    dlg_clDisplayBPP.SetValue(SelectionOrZero(Dialog, ColorDepth));
    dlg_clTextureDetail.SetValue(SelectionOrZero(Dialog, TexDetail));
    dlg_svGameName.SetValue(ItemText(Dialog, Game));
    dlg_svWorldName.SetValue(ItemText(Dialog, World));
    if (!ReadNumber(Dialog, ServerPort, dlg_svPortNr, "Conversion of local server port number failed!")) return false;

    if (dlg_RunMode.GetValueInt() == 3 && dlg_clPortNr.GetValueInt() == dlg_svPortNr.GetValueInt())
    {
        Dialog.SetItemText(Status, "Client and server port numbers must be different!");
        return false;
    }
    return true;
}

void MainDialogProcT::End(DialogI& Dialog, int Code)
{
    Ended = true;
    Dialog.EndDialog(Code);
}

void MainDialogProcT::OnInit(DialogI& Dialog)
{
    using namespace MainDlg;

    const int Mode  = dlg_RunMode.GetValueInt();
    const int Radio = Mode == 1 ? ClientOnly : Mode == 2 ? ServerOnly : ClientAndServer;
    Dialog.CheckRadioButton(ClientOnly, ClientAndServer, Radio);
    ApplyRunMode(Dialog, Radio);

    Dialog.SetItemText(PlayerName, dlg_fmPlayerName.GetValueString());

    std::vector<std::string> Models;
    ListFiles(PlayerModelDir, ".mdl", Models);
    if (Models.empty()) return End(Dialog, -2);
    for (const std::string& Model : Models) Dialog.ComboAddString(ModelName, Model);
    Dialog.ComboSetSelection(ModelName, Dialog.ComboFindExact(ModelName, dlg_fmModelName.GetValueString()));

    Dialog.SetItemUnsigned(ClientPort, unsigned(dlg_clPortNr.GetValueInt()));
    Dialog.SetItemText(RemoteName, dlg_clRemoteName.GetValueString());
    Dialog.SetItemUnsigned(RemotePort, unsigned(dlg_clRemotePort.GetValueInt()));

    Dialog.ComboAddString(Resolution, "1024 * 768   (changeable at the console)");
    Dialog.ComboSetSelection(Resolution, 0);

    Dialog.ComboAddString(ColorDepth, "16 bpp, HiColor   (faster, but fewer colors)");
    Dialog.ComboAddString(ColorDepth, "32 bpp, TrueColor");
    Dialog.ComboSetSelection(ColorDepth, dlg_clDisplayBPP.GetValueInt());

    Dialog.ComboAddString(TexDetail, "high   (256 MB video RAM required!)");
    Dialog.ComboAddString(TexDetail, "medium   (faster)");
    Dialog.ComboAddString(TexDetail, "low   (fastest)");
    Dialog.ComboSetSelection(TexDetail, dlg_clTextureDetail.GetValueInt());

    // Without any game there is nothing the server could run: that ends the dialog as a
    // listing that failed does.
    std::vector<zn::DirEntryT> Entries;
    if (!zn::ListDirectory("Games", Entries)) return End(Dialog, -3);
    for (const zn::DirEntryT& Entry : Entries)
        if (IsValidGameDir(Entry)) Dialog.ComboAddString(Game, Entry.Name);
    if (Dialog.ComboCount(Game) == 0) return End(Dialog, -3);
    SelectOrFirst(Dialog, Game, dlg_svGameName.GetValueString());

    dlg_svGameName.SetValue("");
    OnGameSelected(Dialog);
    if (Ended) return;

    Dialog.SetItemUnsigned(ServerPort, unsigned(dlg_svPortNr.GetValueInt()));
    Dialog.SetItemText(Status, "Status - OK");
    Dialog.SetFocus(OK);
}

void MainDialogProcT::OnGameSelected(DialogI& Dialog)
{
    using namespace MainDlg;

    const std::string GameName = ItemText(Dialog, Game);
    const std::string Previous = dlg_svGameName.GetValueString();
    if (GameName == Previous) return;

    std::vector<std::string> Worlds;
    ListFiles("Games/" + GameName + "/Worlds", ".zw", Worlds);
    if (Worlds.empty())
    {
        if (Previous.empty()) return End(Dialog, -4);

        ShowMessageBox("Zenth-Engine", "Sorry, I cannot find worlds for the game you selected!", MessageBoxKindT::Information);
        Dialog.ComboSetSelection(Game, Dialog.ComboFindExact(Game, Previous));
        return;
    }

    Dialog.ComboReset(World);
    for (const std::string& WorldName : Worlds) Dialog.ComboAddString(World, WorldName);
    SelectOrFirst(Dialog, World, dlg_svWorldName.GetValueString());
    dlg_svGameName.SetValue(GameName);
}

void MainDialogProcT::OnCommand(DialogI& Dialog, int ID, NotifyT Notify)
{
    using namespace MainDlg;

    if (Notify == NotifyT::SelectionEnd)
    {
        if (ID == Game) OnGameSelected(Dialog);
        return;
    }

    switch (ID)
    {
        case ClientOnly:
        case ServerOnly:
        case ClientAndServer: ApplyRunMode(Dialog, ID); return;
        case Cancel:          End(Dialog, 0); return;
        default:              break;
    }

    // The other buttons store the settings first and end only when they are valid.
    const std::pair<int, int> Codes[] = {{OK, 1}, {Configure, 2}, {GetSvInfo, 3}, {PingServer, 4}, {SendNop, 5}};
    for (const auto& [Button, Code] : Codes)
        if (ID == Button && ReadDialogSettings(Dialog)) End(Dialog, Code);
}
