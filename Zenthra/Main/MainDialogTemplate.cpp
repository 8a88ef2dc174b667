#include "MainDialogTemplate.hpp"

using zn::Dialog::ItemKindT;
using zn::Dialog::ItemT;

namespace
{
    ItemT Item(int ID, ItemKindT Kind, const char* Text, int X, int Y, int W, int H)
    {
        return ItemT{ID, Kind, Text, X, Y, W, H};
    }

    ItemT Numbers(ItemT Edit)  { Edit.NumbersOnly = true; return Edit; }
    ItemT Sorted(ItemT Combo)  { Combo.Sorted = true; return Combo; }
    ItemT Centred(ItemT Text)  { Text.Centred = true; return Text; }
    ItemT Default(ItemT Push)  { Push.Default = true; return Push; }

    zn::Dialog::TemplateT MakeTemplate()
    {
        using K = ItemKindT;
        using namespace MainDlg;

        return {"Zenth-Engine", 207, 46, 287, 329, {
            Item(Welcome, K::StaticText, "Welcome!\nIn most cases, you can leave these settings as they are and just press the OK button.\n"
                                         "For further information or help, please refer to the user manual.", 5, 5, 320, 25),
            Item(RunModeGroup, K::GroupBox, "Please select a runmode", 5, 35, 276, 50),
            Item(ClientOnly, K::RadioButton, "Client only", 15, 47, 260, 10),
            Item(ServerOnly, K::RadioButton, "Server only", 15, 58, 260, 10),
            Item(ClientAndServer, K::RadioButton, "Both Client and Server (for single player mode, client joins server on localhost)", 15, 69, 260, 10),
            Item(ClientGroup, K::GroupBox, "Client options", 5, 90, 276, 128),
            Item(PlayerNameLabel, K::StaticText, "Fraymark player name", 10, 102, 85, 10),
            Item(PlayerName, K::Edit, "", 100, 100, 130, 12),
            Item(Configure, K::PushButton, "Configure", 234, 100, 40, 12),
            Item(ModelNameLabel, K::StaticText, "Fraymark model name", 10, 116, 85, 10),
            Sorted(Item(ModelName, K::ComboBox, "", 100, 114, 175, 100)),
            Item(ClientPortLabel, K::StaticText, "Client port number", 10, 130, 85, 10),
            Numbers(Item(ClientPort, K::Edit, "", 100, 128, 40, 12)),
            Item(RemoteNameLabel, K::StaticText, "Remote hostname or IP", 10, 144, 85, 10),
            Item(RemoteName, K::Edit, "", 100, 142, 174, 12),
            Item(RemotePortLabel, K::StaticText, "Remote port number", 10, 158, 85, 10),
            Numbers(Item(RemotePort, K::Edit, "", 100, 156, 40, 12)),
            Item(GetSvInfo, K::PushButton, "Get Sv Info", 145, 156, 40, 12),
            Item(PingServer, K::PushButton, "Ping Server", 190, 156, 40, 12),
            Item(SendNop, K::PushButton, "Send NOP", 234, 156, 40, 12),
            Item(ResolutionLabel, K::StaticText, "Display resolution", 10, 172, 85, 10),
            Item(Resolution, K::ComboBox, "", 100, 170, 175, 100),
            Item(ColorDepthLabel, K::StaticText, "Display color depth", 10, 186, 85, 10),
            Item(ColorDepth, K::ComboBox, "", 100, 184, 175, 100),
            Item(TexDetailLabel, K::StaticText, "Texture detail", 10, 200, 85, 10),
            Item(TexDetail, K::ComboBox, "", 100, 198, 175, 100),
            Item(ServerGroup, K::GroupBox, "Server options", 5, 223, 276, 57),
            Item(GameLabel, K::StaticText, "Game", 10, 235, 85, 10),
            Sorted(Item(Game, K::ComboBox, "", 100, 233, 175, 100)),
            Item(WorldLabel, K::StaticText, "World name", 10, 249, 85, 10),
            Sorted(Item(World, K::ComboBox, "", 100, 247, 175, 100)),
            Item(ServerPortLabel, K::StaticText, "Server port number", 10, 263, 85, 10),
            Numbers(Item(ServerPort, K::Edit, "", 100, 261, 40, 12)),
            Centred(Item(Status, K::StaticText, "Status -- OK", 5, 288, 276, 10)),
            Default(Item(OK, K::PushButton, "OK", 75, 307, 40, 14)),
            Item(Cancel, K::PushButton, "Cancel", 172, 307, 40, 14),
        }};
    }
}

const zn::Dialog::TemplateT& GetMainDialogTemplate()
{
    static const zn::Dialog::TemplateT Template = MakeTemplate();
    return Template;
}
