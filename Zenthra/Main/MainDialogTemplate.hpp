#ifndef ZN_MAIN_MAIN_DIALOG_TEMPLATE_HPP
#define ZN_MAIN_MAIN_DIALOG_TEMPLATE_HPP

#include "Main/Dialog/Dialog.hpp"

// The items of the launcher dialog "MainDialog", by number.
namespace MainDlg
{
    enum : int
    {
        OK = 1, Cancel = 2,
        Welcome = 100,
        RunModeGroup = 200, ClientOnly = 201, ServerOnly = 202, ClientAndServer = 203,
        ClientGroup = 300,
        PlayerNameLabel = 301, PlayerName = 302, Configure = 303,
        ModelNameLabel = 304, ModelName = 305,
        ClientPortLabel = 306, ClientPort = 307,
        RemoteNameLabel = 308, RemoteName = 309,
        RemotePortLabel = 310, RemotePort = 311, GetSvInfo = 312, PingServer = 313, SendNop = 314,
        ResolutionLabel = 315, Resolution = 316,
        ColorDepthLabel = 317, ColorDepth = 318,
        TexDetailLabel = 319, TexDetail = 320,
        ServerGroup = 400,
        GameLabel = 401, Game = 402,
        WorldLabel = 403, World = 404,
        ServerPortLabel = 405, ServerPort = 406,
        Status = 500,
    };
}

// The dialog resource "MainDialog": caption, placement and items in dialog units.
const zn::Dialog::TemplateT& GetMainDialogTemplate();

#endif
