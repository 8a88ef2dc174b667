#include "ClientStateInGame.hpp"

#include "Client.hpp"
#include "ClientWorld.hpp"
#include "ScreenSize.hpp"

#include "Both/Network/Messages.hpp"
#include "Console/ConFunc.hpp"
#include "Console/ConVar.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleInterpreter.hpp"
#include "GuiSys/Gui.hpp"
#include "GuiSys/GuiMan.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Mesh.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "SoundSystem/SoundSys.hpp"
#include "Window/KeyboardEvent.hpp"
#include "Window/MouseEvent.hpp"
#include "Window/SingleOpenGLWindow.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

using zn::ClientStateInGameT;
using MatSys::Renderer;
using MatSys::RendererI;
namespace Msg = zn::Msg;

zn::ClientStateInGameT* zn::InGameStateInstance = nullptr;

namespace
{
    const uint32_t    MaxDatagramsPerFrame = 20;
    const char* const ChatGuiName          = "Games/Fraymark/GUIs/ChatInput.zgui";
    const char* const ConsoleGuiName       = "Games/Fraymark/GUIs/Console.zgui";

    ConVarT mouseRevY("mouseRevY", false, 0x801, "Flips the interpretation of the mouse up/down axis (normal vs. aircraft-style).");
    ConVarT usePrediction("usePrediction", true, 0x1, "Toggles whether client prediction is used (recommended!).");
    ConVarT cl_serverTimeOut("cl_serverTimeOut", 10.0, 0x1,
                             "Seconds without a packet from the server after which the client gives the connection up.", 1.0, 3600.0);

    // PC scan codes (extended keys + 0x80) of the keys the client reads.
    enum ScanCodeE : int
    {
        KeyEscape = 0x01, Key1 = 0x02, Key0 = 0x0B, KeyR = 0x13, KeyT = 0x14, KeyY = 0x15, KeyW = 0x11, KeyEnter = 0x1C,
        KeyA = 0x1E, KeyS = 0x1F, KeyD = 0x20, KeyLShift = 0x2A, KeyComma = 0x33, KeyPeriod = 0x34, KeyRShift = 0x36,
        KeySpace = 0x39, KeyPadEnter = 0x9C, KeyUp = 0xC8, KeyPageUp = 0xC9, KeyLeft = 0xCB, KeyRight = 0xCD,
        KeyEnd = 0xCF, KeyDown = 0xD0, KeyPageDown = 0xD1
    };

    // Keys whose bit is set while they are held.
    struct HeldKeyT
    {
        int      ScanCode;
        uint32_t Bit;
    };

    const HeldKeyT HeldKeys[] = {
        { KeyUp, 0x1 },        { KeyW, 0x1 },      { KeyDown, 0x2 },   { KeyS, 0x2 },       { KeyLeft, 0x4 },
        { KeyRight, 0x8 },     { KeyA, 0x10 },     { KeyComma, 0x10 }, { KeyD, 0x20 },      { KeyPeriod, 0x20 },
        { KeyPageDown, 0x40 }, { KeyPageUp, 0x80 }, { KeyEnd, 0x100 }, { KeyLShift, 0x800 }, { KeyRShift, 0x800 },
        { KeyR, 0x1000 },      { KeyEnter, 0x4000 }, { KeyPadEnter, 0x4000 },
    };

    // The keypad's digits 0 to 9.
    const int KeyPadDigits[10] = { 0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49 };

    // The weapon slot (1 to 10) that a digit key chooses, or 0 for other keys.
    uint32_t WeaponSlotOfKey(int Key)
    {
        if (Key >= Key1 && Key <= Key0) return uint32_t(Key - Key1 + 1);
        for (uint32_t d = 0; d < 10; d++)
            if (KeyPadDigits[d] == Key) return d == 0 ? 10 : d;
        return 0;
    }

    uint32_t HeldKeyBits()
    {
        if (!SingleOpenGLWindow) return 0;

        const bool* const Keys = SingleOpenGLWindow->GetKeyboardState();
        const uint8_t     Buttons = SingleOpenGLWindow->GetMouseButtonsState();
        uint32_t          Bits = 0;

        for (const HeldKeyT& H : HeldKeys)
            if (Keys[H.ScanCode]) Bits |= H.Bit;
        if (Buttons & 0x1) Bits |= 0x1000;
        if (Buttons & 0x6) Bits |= 0x2000;
        return Bits;
    }

    // A world or game name from the server becomes part of a file name: it must stay one name.
    bool IsPlainName(const std::string& Name)
    {
        return !Name.empty() && Name != "." && Name != ".." && Name.find_first_of("/\\") == std::string::npos;
    }

    // The text as the scrollers show it: the line ends that queued texts carry are not drawn.
    std::string WithoutLineEnds(std::string Text)
    {
        while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
        return Text;
    }

    // Queued diagnostics that differ only in their numbers come from one place in the code and
    // are one kind.
    std::string KindOfDiagnostic(const std::string& Text)
    {
        std::string Kind = "queued|";
        for (const char c : Text)
            if (c < '0' || c > '9') Kind += c;
        return Kind;
    }

    int Say(lua_State* L)
    {
        const char* Text = luaL_checkstring(L, 1);
        if (zn::InGameStateInstance) zn::InGameStateInstance->QueueChat(Text);
        return 0;
    }

    int ShowPath(lua_State* L)
    {
        if (zn::InGameStateInstance && lua_gettop(L) != 6)
            return luaL_error(L, "Usage:   showPath(Ax, Ay, Az, Bx, By, Bz)   (shows the path from A to B).\n");
        return 0;   // there is no path display
    }

    ConFuncT SayFunc("say", Say, 0x1, "Sends the given string to all connected clients.");
    ConFuncT ShowPathFunc("showPath", ShowPath, 0x1, "Shows the \"shortest\" path from one point in space to another.");
}

// The materials of the loading screen, held while a world loads.
struct ClientStateInGameT::LoadingScreenT
{
    static constexpr const char* Names[5] = { "MainSplashLogo", "LoadingBar_Left", "LoadingBar_Right", "LoadingBar_Center0",
                                              "LoadingBar_Center1" };

    LoadingScreenT()
    {
        for (int i = 0; i < 5; i++)
            Materials[i] = Renderer && MaterialManager ? Renderer->RegisterMaterial(MaterialManager->GetMaterial(Names[i])) : nullptr;
    }

    ~LoadingScreenT()
    {
        if (Renderer)
            for (MatSys::RenderMaterialT* M : Materials) Renderer->FreeMaterial(M);
    }

    LoadingScreenT(const LoadingScreenT&) = delete;
    LoadingScreenT& operator=(const LoadingScreenT&) = delete;

    MatSys::RenderMaterialT* Materials[5] = {};
};

ClientStateInGameT::ClientStateInGameT(ClientT& Client_) : Client(Client_)
{
    InGameStateInstance = this;
}

ClientStateInGameT::~ClientStateInGameT()
{
    if (GuiSys::GuiI* MainMenu = Client.GetMainMenuGui()) MainMenu->Activate(true);

    // The last packet of the connection; the server times the client out if it is lost.
    NetDataT Quit;
    Msg::CS1_QuitT().Write(Quit);

    try
    {
        GameProtocol.GetTransmitData(ArrayT<ArrayT<char>>(), Quit.Data).Send(Client.Socket, Client.ServerAddress);
    }
    catch (const NetDataT::WinSockAPIError&) {}
    catch (const NetDataT::MessageLength&) {}
    catch (const GameProtocol1T::MaxMsgSizeExceeded&) {}

    World.reset();
    InGameStateInstance = nullptr;
}

bool ClientStateInGameT::HandleMouse(const MouseEventT& ME)
{
    if (ME.Type == MouseEventT::AXIS_X)
        PlayerCommand.Heading = uint16_t(PlayerCommand.Heading + ME.Amount * 30);
    else if (ME.Type == MouseEventT::AXIS_Y)
        PlayerCommand.Pitch = uint16_t(PlayerCommand.Pitch + ME.Amount * (mouseRevY.GetValueBool() ? -30 : 30));

    return true;
}

bool ClientStateInGameT::HandleKey(const KeyboardEventT& KE)
{
    if (KE.Type != KeyboardEventT::KEY_DOWN) return false;

    GuiSys::GuiManI* const GuiMan = GuiSys::GuiManager;

    if (KE.Key == KeyEscape)
    {
        if (GuiSys::GuiI* MainMenu = Client.GetMainMenuGui())
        {
            MainMenu->Activate(true);
            if (GuiMan) GuiMan->RaiseGui(MainMenu);
        }
    }
    else if (KE.Key == KeyT || KE.Key == KeyY)
    {
        if (GuiSys::GuiI* Chat = GuiMan ? GuiMan->FindGui(ChatGuiName, true) : nullptr)
        {
            Chat->Activate(true);
            GuiMan->RaiseGui(Chat);
        }
    }
    else if (const uint32_t Slot = WeaponSlotOfKey(KE.Key))
    {
        PlayerCommand.Keys = (PlayerCommand.Keys & 0x0FFFFFFF) | (Slot << 28);
    }
    else if (KE.Key == KeySpace)
    {
        PlayerCommand.Keys |= 0x200;
    }

    return true;
}

void ClientStateInGameT::QueueChat(const std::string& Text)
{
    ReliableDatas.PushBack(Msg::ToBytes(Msg::CS1_ChatT{ Text }));
}

void ClientStateInGameT::Update(float FrameTime)
{
    Clock += FrameTime;
    AcceptedThisFrame = false;

    // The time of a frame that loaded a world is not the server's silence: a server in the same
    // process could not even run meanwhile.
    const bool FrameTimeWentIntoALoad = LoadedThisFrame;
    LoadedThisFrame                   = false;

    ReadDatagrams();
    WatchSilence(FrameTimeWentIntoALoad ? 0.0f : FrameTime);
    if (Client.NextState != GetStateID()) return;

    if (World) CollectPlayerCommand(FrameTime);
    SendPacket();
}

void ClientStateInGameT::WatchSilence(float FrameTime)
{
    // The packets read first: after a long frame (a world load) the server's packets of meanwhile
    // are waiting, and they count before the frame's time does.
    if (AcceptedThisFrame)
    {
        TimeSinceLastAccepted = 0.0f;
        return;
    }

    TimeSinceLastAccepted += FrameTime;
    if (TimeSinceLastAccepted < cl_serverTimeOut.GetValueDouble() || Client.NextState != GetStateID()) return;

    zn::Console->Print(FormatString("The server does not answer (nothing received for %.1f seconds). Connection given up.\n",
                                    TimeSinceLastAccepted));
    Client.NextState = Idle;
}

void ClientStateInGameT::ReadDatagrams()
{
    // The framing has acknowledged the packet of the waiting messages already, so they are kept
    // here; what the server sends meanwhile waits in the socket, in order, and what the socket
    // cannot hold is lost like any datagram, which the framing makes good.
    if (WaitingMessages)
    {
        HandleWaitingMessages();
        if (WaitingMessages || Client.NextState != GetStateID()) return;
    }

    // The server sends about twenty packets a second and the client looks every frame: most
    // frames find nothing, which one call tells.
    if (!HasPendingInput(Client.Socket)) return;

    for (uint32_t Nr = 0; Nr < MaxDatagramsPerFrame; Nr++)
    {
        NetDataT    InData;
        NetAddressT Sender(0, 0, 0, 0, 0);
        try
        {
            // An empty socket is the usual end of every frame's reading, not an error to throw.
            if (!InData.ReceiveIfAny(Client.Socket, Sender)) break;
            HandlePacket(InData, Sender);
            if (Client.NextState != GetStateID()) return;   // the connection ended: the rest is not for us
            if (WaitingMessages) return;                    // a world was loaded: the rest is for the next frame
        }
        catch (const NetDataT::WinSockAPIError& E)
        {
            // A server that went away answers every packet with a port-unreachable report: said
            // once, not every frame.
            if (E.Error == WSAECONNRESET)
            {
                if (ReportedUnreachable) continue;
                ReportedUnreachable = true;
            }

            // Other failures can come with every datagram of any host: a line a second.
            const char* Name = E.Error == WSAEMSGSIZE ? "WSAEMSGSIZE" : E.Error == WSAECONNRESET ? "WSAECONNRESET" : "not yet looked-up";
            const std::string Line = FormatString("InData.Receive() returned WSA fail code %u (%s). Packet ignored.\n", E.Error, Name);
            if (E.Error == WSAECONNRESET) zn::Console->Warning(Line);
            else Warnings.Print("receive", E.Address, Clock, Line, true);
        }
    }
}

void ClientStateInGameT::HandlePacket(NetDataT& InData, const NetAddressT& Sender)
{
    // Only the server's own address and port speak for the connection.
    if (!(Sender == Client.ServerAddress)) return;

    if (IsConnectionless(InData))
    {
        HandleConnectionlessPacket(InData);
        return;
    }

    // Only one packet's messages ever wait: this one goes as a lost one would, before the framing
    // takes it, so that the server sends its reliable part again.
    if (WaitingMessages) return;

    // Only accepted packets show that the server is there: a forged one from its address, far
    // ahead in the sequence, is dropped and keeps nothing alive.
    const uint32_t LastAccepted = GameProtocol.GetLastIncomingSequenceNr();
    const uint32_t AckNr = GameProtocol.ProcessIncomingMessage(InData, [this](NetDataT& Msgs, uint32_t) { HandleInGameMessages(Msgs); });
    if (GameProtocol.GetLastIncomingSequenceNr() != LastAccepted)
    {
        AcceptedThisFrame   = true;
        ReportedUnreachable = false;
    }

    // The server has the commands up to AckNr: the own entity is predicted again from its state
    // with the commands the server has not yet taken.
    if (World && usePrediction.GetValueBool() && AckNr != 0)
        World->RepredictOwnEntity(AckNr, GameProtocol.GetNextOutgoingSequenceNr() - 1);
}

void ClientStateInGameT::CollectPlayerCommand(float FrameTime)
{
    if (SingleOpenGLWindow && (SingleOpenGLWindow->GetMouseButtonsState() & 0x1) == 0) WasLButtonUp = true;

    // Held keys count only while the client's own GUI (made from code) has the input, and not
    // before the click that may have started the game is over.
    const GuiSys::GuiI* InputGui = GuiSys::GuiManager ? GuiSys::GuiManager->GetInputGui() : nullptr;
    const bool OwnGuiHasInput = GuiSys::GuiManager == nullptr || (InputGui && InputGui->GetScriptName().empty());
    if (OwnGuiHasInput && WasLButtonUp) PlayerCommand.Keys |= HeldKeyBits();

    PlayerCommand.FrameTime = FrameTime;
    PlayerCommand.Nr        = GameProtocol.GetNextOutgoingSequenceNr();   // of the packet that SendPacket sends

    Msg::CS1_PlayerCmdT::FromCommand(PlayerCommand).Write(UnreliableData);
    World->PredictOwnEntity(PlayerCommand, PlayerCommand.Nr);

    // Heading and pitch restart as changes; pressed keys and weapon choices go once.
    PlayerCommand = GameSys::PlayerCommandT();
}

void ClientStateInGameT::SendPacket(bool ReportFailures)
{
    // One packet per frame, also while it carries nothing but the acknowledgements.
    try
    {
        GameProtocol.GetTransmitData(ReliableDatas, UnreliableData.Data).Send(Client.Socket, Client.ServerAddress);
    }
    catch (const GameProtocol1T::MaxMsgSizeExceeded&)
    {
        if (ReportFailures) EnqueueString("FATAL WARNING: caught a GameProtocol1T::MaxMsgSizeExceeded exception!\n");
    }
    catch (const NetDataT::WinSockAPIError& E)
    {
        if (ReportFailures) EnqueueString("FATAL WARNING: caught a NetDataT::WinSockAPIError exception (error %u)!\n", E.Error);
    }
    catch (const NetDataT::MessageLength& E)
    {
        if (ReportFailures)
            EnqueueString("FATAL WARNING: caught a NetDataT::MessageLength exception (wanted %u, actual %u)!\n", E.Wanted, E.Actual);
    }

    ReliableDatas.Clear();
    UnreliableData.Data.Overwrite();   // its buffer serves the next frame's messages
}

void ClientStateInGameT::HandleConnectionlessPacket(NetDataT& InData)
{
    Msg::ConnectionlessHeaderT Header;
    if (!Header.Read(InData) || Header.Type != Msg::SC0_RemoteReply) return;

    Msg::SC0_RemoteReplyT Reply;
    if (Reply.Read(InData)) PrintFromServer("remotereply", Reply.Text);
}

void ClientStateInGameT::PrintFromServer(const char* Kind, const std::string& Text)
{
    // The server sends these at will: bursts as players chat or leave pass whole, a flood does not.
    Messages.Print(Kind, Client.ServerAddress, Clock, Text);
}

void ClientStateInGameT::ShowMessage(ScrollInfoT& Scroller, const char* Text)
{
    Scroller.Print("%s", Text);   // as it is, never as a format
}

void ClientStateInGameT::HandleWaitingMessages()
{
    NetDataT Messages = std::move(*WaitingMessages);
    WaitingMessages.reset();
    HandleInGameMessages(Messages);
}

void ClientStateInGameT::HandleInGameMessages(NetDataT& InData)
{
    while (!InData.ReadOfl && InData.ReadPos < InData.Data.Size())
    {
        const uint32_t MessagePos = InData.ReadPos;
        const uint8_t  Type       = uint8_t(InData.ReadByte());

        switch (Type)
        {
            case Msg::SC1_WorldInfo:
                // A world load takes a while: a second one in a frame would let a server that
                // changes worlds faster than they load hold the client in one endless frame.
                if (LoadedThisFrame)
                {
                    WaitingMessages          = InData;
                    WaitingMessages->ReadPos = MessagePos;
                    return;
                }
                if (!LoadWorld(InData)) return;
                break;

            case Msg::SC1_EntityBaseLine:
                if (!World) return;   // without a world it cannot be decoded, and the rest of the packet with it
                World->ReadEntityBaseLine(InData);
                break;

            case Msg::SC1_ServerFrame:
            {
                if (!World) return;
                const uint32_t FrameNr = World->ReadServerFrame(InData);
                Msg::CS1_FrameAckT{ FrameNr }.Write(UnreliableData);
                break;
            }

            case Msg::SC1_ClientLeft:
            {
                Msg::SC1_ClientLeftT Left;
                if (!Left.Read(InData)) return;
                const bool OwnEntity = World && Left.EntityID == World->GetOwnEntityID();
                if (OwnEntity) Client.NextState = Idle;

                const std::string Text = FormatString("Client with EntityID %u has left the game. Reason: ", Left.EntityID) + Left.Reason;
                PrintFromServer("clientleft", Text + "\n");
                ShowMessage(SystemScrollInfo, Text.c_str());
                if (OwnEntity) return;   // the connection is over: nothing after this is ours
                break;
            }

            case Msg::SC1_ChatText:
            {
                Msg::SC1_ChatTextT Chat;
                if (!Chat.Read(InData)) return;
                PrintFromServer("chat", Chat.Text + "\n");
                ShowMessage(ChatScrollInfo, Chat.Text.c_str());
                break;
            }

            default:
            {
                // A hostile server could fill the log with these: a line a second at most.
                const std::string Line = FormatString("WARNING: Unknown in-game message type '%3u' received!", unsigned(Type));
                const std::string Text = Warnings.Pass("ingametype", Client.ServerAddress, Clock, Line + "\n");
                if (!Text.empty())
                {
                    zn::Console->Print(Text);
                    ShowMessage(SystemScrollInfo, Line.c_str());
                }
                break;   // and on with the next byte
            }
        }
    }
}

bool ClientStateInGameT::LoadWorld(NetDataT& InData)
{
    Msg::SC1_WorldInfoT Info;
    if (!Info.Read(InData)) return false;

    LoadedThisFrame = true;   // also a refused one: its frame needs no second
    World.reset();
    LoadingScreen = std::make_unique<LoadingScreenT>();

    if (GuiSys::GuiI* ConsoleGui = GuiSys::GuiManager ? GuiSys::GuiManager->FindGui(ConsoleGuiName, true) : nullptr)
        ConsoleGui->Activate(false);

    zn::Console->Print("Load World \"" + Info.WorldName + "\".\n");

    if (!IsPlainName(Info.GameName) || !IsPlainName(Info.WorldName))
    {
        zn::Console->Warning("The server named a world outside the game's worlds directory.\n");
        Client.NextState = Idle;
    }
    else
    {
        const std::string FileName = FormatString("Games/%.200s/Worlds/%.200s.zw", Info.GameName.c_str(), Info.WorldName.c_str());

        // The server hears from this client before the load blocks it for a while, so that it
        // does not take a client that loads a large world for one that never answers. A courtesy:
        // should it fail, the next frame's packet says so.
        SendPacket(false);

        IsLoadingWorld       = true;
        LoadingProgressValue = 0.0f;
        try
        {
            World = std::make_unique<ClientWorldT>(Client.WorldLoader, FileName.c_str(), LoadingProgress, Info.OwnEntityID);
            IsLoadingWorld = false;
            zn::RunEngineCommand("StartLevelIntroMusic()");
        }
        catch (const ClientWorldLoaderI::LoadErrorT& E)
        {
            zn::Console->Warning(std::string(E.what()) + "\n");
            Client.NextState = Idle;
        }
        IsLoadingWorld = false;
        WasLButtonUp   = false;
    }

    LoadingScreen.reset();
    ReliableDatas.PushBack(Msg::ToBytes(Msg::CS1_WorldInfoReceivedT{ Info.WorldName }));
    return true;
}

void ClientStateInGameT::LoadingProgress(float Progress, const char*)
{
    ClientStateInGameT* const Self = InGameStateInstance;
    if (!Self) return;
    Self->LoadingProgressValue = Progress;

    // One whole frame, so that the loading screen moves.
    if (Renderer) Renderer->BeginFrame(0.0);
    if (GuiSys::GuiManager) GuiSys::GuiManager->RenderGuis();
    if (Renderer) Renderer->EndFrame();
    if (SingleOpenGLWindow) SingleOpenGLWindow->SwapBuffers();
    if (SoundSystem) SoundSystem->Update();
}

void ClientStateInGameT::Render(float FrameTime)
{
    static ConVarT showGraphs("showGraphs", false, 0x1, "Toggles whether some FPS graphs are shown.");
    const ScreenSizeT Screen = ScreenSizeT::OfWindow();

    Graphs.ClearSample(TotalFrameNr);
    FrameTime = std::max(FrameTime, 0.0001f);
    Graphs.FPS[TotalFrameNr & (GraphsT::NrOfSamples - 1)] = 1.0f / FrameTime;

    if (World)
        RenderWorld(FrameTime);
    else if (IsLoadingWorld)
        RenderLoadingScreen();
    else
        Font_f.Print(5, 200, 0xDDFFBB, "Waiting for SC1_WorldInfo message...");

    if (showGraphs.GetValueBool()) Graphs.Draw(TotalFrameNr);

    RenderQueuedDiagnostics();

    ChatScrollInfo.Draw(Font_v, 5, int(Screen.Height) - 150);
    ChatScrollInfo.AdvanceTime(FrameTime);
    SystemScrollInfo.Draw(Font_v, 5, 15);
    SystemScrollInfo.AdvanceTime(FrameTime);
    TotalFrameNr++;
}

void ClientStateInGameT::RenderWorld(float FrameTime)
{
    const ScreenSizeT                      Screen   = ScreenSizeT::OfWindow();
    const GameSys::EntityStateBlockT* const OwnState = World->GetOwnEntityState(usePrediction.GetValueBool());

    if (!OwnState)
    {
        Font_f.Print(30, int(Screen.Height * 2 / 3), 0x004080, "Receiving entity baselines...");
        return;
    }

    const uint32_t s   = TotalFrameNr & (GraphsT::NrOfSamples - 1);
    Graphs.Heading[s] = uint16_t((OwnState->Heading >> 5) & 511);
    Graphs.PosY[s]    = GraphsT::PositionSample(OwnState->Origin.y);
    Graphs.PosZ[s]    = GraphsT::PositionSample(OwnState->Origin.z);

    World->Draw(FrameTime, *OwnState);

    static ConVarT showFPS("showFPS", false, 0x1, "Toggles whether the frames-per-second number is shown.");
    static ConVarT showPos("showPos", false, 0x1, "Toggles whether the current players position is shown.");

    if (showFPS.GetValueBool()) Font_f.Print(int(Screen.Width) - 100, int(Screen.Height) - 16, 0xFFFFFF, "FPS %5.1f", 1.0f / FrameTime);

    if (showPos.GetValueBool())
    {
        const int x = int(Screen.Width) - 130;
        Font_f.Print(x, 15, 0xFFFFFF, "X %10.1f", OwnState->Origin.x);
        Font_f.Print(x, 35, 0xFFFFFF, "Y %10.1f", OwnState->Origin.y);
        Font_f.Print(x, 55, 0xFFFFFF, "Z %10.1f", OwnState->Origin.z);
        Font_f.Print(x, 75, 0xFFFFFF, "Hdg %8u", unsigned(OwnState->Heading));
    }
}

void ClientStateInGameT::RenderLoadingScreen()
{
    const ScreenSizeT Screen = ScreenSizeT::OfWindow();
    const float       cx     = Screen.Width / 2.0f;
    const float       cy     = Screen.Height / 2.0f;

    if (Renderer)
    {
        Renderer->PushMatrix(RendererI::Projection);
        Renderer->SetMatrix(RendererI::ModelToWorld, MatrixT());
        Renderer->SetMatrix(RendererI::WorldToView, MatrixT());
        Renderer->SetMatrix(RendererI::Projection, Screen.GetPixelProjection());
        Renderer->SetCurrentRenderPass(RendererI::Ambient);
        Renderer->SetCurrentMaterial(LoadingScreen ? LoadingScreen->Materials[0] : nullptr);

        MatSys::MeshT Logo(MatSys::MeshT::Quads);
        const float   Corners[4][4] = { { cx - 512, cy - 276, 0, 0 }, { cx + 512, cy - 276, 1, 0 },
                                        { cx + 512, cy + 236, 1, 1 }, { cx - 512, cy + 236, 0, 1 } };
        for (const auto& C : Corners)
        {
            MatSys::MeshT::VertexT V;
            V.Origin[0]       = C[0];
            V.Origin[1]       = C[1];
            V.TextureCoord[0] = C[2];
            V.TextureCoord[1] = C[3];
            Logo.Vertices.PushBack(V);
        }
        Renderer->RenderMesh(Logo);
        Renderer->PopMatrix(RendererI::Projection);
    }

    const int Line = int(Screen.Height * 9 / 10);
    Font_v.Print(int(cx) - 100, Line + 12, 0x800000, "Version: %s", __DATE__);
    if (LoadingProgressValue > 0.0f)
        Font_v.Print(int(cx) - 50, Line + 30, 0x800000, "Loading... %.0f%%", LoadingProgressValue * 100.0f);
    else
        Font_v.Print(int(cx) - 50, Line + 30, 0x800000, "Loading...");
}

void ClientStateInGameT::RenderQueuedDiagnostics()
{
    // What the server sends can make the entity and network code queue a diagnostic per record:
    // each kind passes a line a second, with the count of those held back.
    while (const char* Queued = DequeueString())
    {
        const std::string Text   = Queued;
        const std::string Passed = Warnings.Pass(KindOfDiagnostic(Text).c_str(), Client.ServerAddress, Clock, Text);
        if (Passed.empty()) continue;

        zn::Console->Print(Passed + "\n");
        for (std::size_t Start = 0; Start < Text.size();)   // a scroller line holds one line
        {
            const std::size_t End = std::min(Text.find('\n', Start), Text.size());
            if (End > Start) ShowMessage(SystemScrollInfo, WithoutLineEnds(Text.substr(Start, End - Start)).c_str());
            Start = End + 1;
        }
    }
}
