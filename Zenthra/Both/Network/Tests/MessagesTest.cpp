/*
 * Checks the wire form of the network messages, mainly through one table that Rows() builds anew
 * for each test that walks it. Each row hides its message type behind two functions, so the same
 * loops can write, read, rewrite and truncate every kind of message. The remaining tests cover
 * what a single message cannot show: the connectionless header, several messages in one packet,
 * the cutting of long texts, and the conversion of player commands. In all of them the type byte
 * is written by the message's Write but must be taken off the buffer before its Read is called.
 */
#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Network/Tests/NetBytes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Msg = zn::Msg;

using zn::Testing::Bytes;
using zn::Testing::FromBytes;

namespace
{
    // One message: how it is written, how a receiver reads its body and writes it again, and
    // (where it says something) the exact bytes.
    struct RowT
    {
        const char*                               Name;
        std::function<void(NetDataT&)>            Write;
        // The first buffer must already stand behind the type byte; the result is false when the
        // body could not be read, and then nothing is written to the second.
        std::function<bool(NetDataT&, NetDataT&)> ReadAndRewrite;
        std::vector<unsigned char>                Expected;   // empty: only the round trip counts
    };

    // The lambda keeps its own copy of M, because the messages in Rows() are locals that are gone
    // by the time a test calls Write.
    template<class MsgT> RowT Row(const char* Name, const MsgT& M, std::vector<unsigned char> Expected = {})
    {
        return {Name, [M](NetDataT& Out) { M.Write(Out); },
                [](NetDataT& In, NetDataT& Out) {
                    // Reading into a fresh message means that the rewritten bytes can only come
                    // from the buffer or from defaults, not from the message that was first
                    // written.
                    MsgT Read;
                    if (!Read.Read(In)) return false;
                    Read.Write(Out);
                    return true;
                },
                std::move(Expected)};
    }

    // The wire form of a string is its characters and a closing NUL, with no length in front:
    // "Kim" becomes four bytes, "" becomes one.
    std::vector<unsigned char> Text(const std::string& s)
    {
        std::vector<unsigned char> B(s.begin(), s.end());
        B.push_back(0);
        return B;
    }

    // A is taken by value and extended, so calls can be nested to build a message from left to
    // right.
    std::vector<unsigned char> Concat(std::vector<unsigned char> A, const std::vector<unsigned char>& B)
    {
        A.insert(A.end(), B.begin(), B.end());
        return A;
    }

    // Sets a few values in different members and leaves the rest zero. The name is optional, so
    // that the baseline row carries a text among its fields and the delta rows do not.
    zn::EntityFieldBlockT SomeFields(bool WithName)
    {
        zn::GameSys::EntityStateBlockT S;
        S.Origin = Vector3T<double>(1, 2, 3);
        S.Heading = 0x4000;
        S.StateWords[1] = 11;
        S.StateBytes[30] = 5;
        S.Events = 0x10;
        if (WithName) S.SetPlayerName("Kim");
        return zn::EntityFieldBlockT::NonZero(S);
    }

    std::vector<RowT> Rows()
    {
        Msg::CS0_ConnectRequestT Connect;   Connect.PlayerName = "Player"; Connect.ModelName = "Trooper";
        Msg::CS0_RemoteCommandT  Rcon;      Rcon.Password = "secret"; Rcon.Command = "changeLevel('Kitchen')";
        Msg::SC0_ConnectAckT     ConnAck;   ConnAck.GameName = "Fraymark";
        Msg::SC0_NackT           Nack;      Nack.Reason = "Information is not yet available!";
        Msg::SC0_RemoteReplyT    Reply;     Reply.Text = "Invalid password.\n";
        // The four bytes of OwnEntityID all differ, so a wrong byte order cannot go unnoticed: the
        // row expects 1, 2, 3, 4 at the end.
        Msg::SC1_WorldInfoT      Info;      Info.GameName = "Fraymark"; Info.WorldName = "Kitchen"; Info.OwnEntityID = 0x01020304;
        Msg::SC1_EntityBaseLineT BaseLine;  BaseLine.EntityID = 3; BaseLine.TypeNr = 7; BaseLine.WorldFileIndex = 0xFFFFFFFF;
        BaseLine.Fields = SomeFields(true);
        Msg::SC1_EntityBaseLineT Empty;     Empty.EntityID = 1;
        Msg::SC1_ServerFrameT    Frame;     Frame.ServerFrameNr = 100; Frame.DeltaFrameNr = 96;
        Msg::SC1_EntityDeltaT    Delta;     Delta.EntityID = 12; Delta.Fields = SomeFields(false);
        Msg::SC1_EntityDeltaT    Same;      Same.EntityID = 12;
        Msg::SC1_EntityDeltaT    Gone;      Gone.EntityID = 12; Gone.Removed = true;
        Msg::SC1_ClientLeftT     Left;      Left.EntityID = 2; Left.Reason = "Timed out!";
        Msg::SC1_ChatTextT       ChatText;  ChatText.Text = "Player: hello";
        Msg::CS1_PlayerCmdT      Cmd;       Cmd.FrameTime = 0.5f; Cmd.Keys = 1;
        // 0.02f has the bits 0x3CA3D70A, which the row expects as 0x3C, 0xA3, 0xD7, 0x0A. Keys
        // follow in four bytes, then Heading and Pitch in two each, 13 bytes with the type.
        Msg::CS1_PlayerCmdT      Turn;      Turn.FrameTime = 0.02f; Turn.Keys = 0xF0000003; Turn.Heading = 0xFFF0; Turn.Pitch = 30;
        Msg::CS1_ChatT           Chat;      Chat.Text = "hello";
        Msg::CS1_WorldInfoReceivedT Loaded; Loaded.WorldName = "Kitchen";
        Msg::CS1_FrameAckT       Ack;       Ack.FrameNr = 0x7FFFFFFF;
        Msg::CS1_FrameAckT       NoAck;

        // Type numbers are only unique within one prefix: 1 starts CS0_NoOperation, SC0_Ack,
        // SC1_WorldInfo and CS1_PlayerCmd alike, so a receiver must know which group it is
        // reading. A delta without changes ends in four zero bytes, and a removed entity sets the
        // top bit of the first of them. Rows without expected bytes are held only to the round
        // trip.
        return {
            Row("CS0_NoOperation", Msg::CS0_NoOperationT(), {1}),
            Row("CS0_Ping", Msg::CS0_PingT(), {2}),
            Row("CS0_ConnectRequest", Connect, Concat(Concat({3}, Text("Player")), Text("Trooper"))),
            Row("CS0_ConnectRequest with empty names", Msg::CS0_ConnectRequestT(), {3, 0, 0}),
            Row("CS0_InfoRequest", Msg::CS0_InfoRequestT(), {4}),
            Row("CS0_RemoteCommand", Rcon, Concat(Concat({5}, Text("secret")), Text("changeLevel('Kitchen')"))),
            Row("SC0_Ack to a ping", Msg::SC0_AckT(), {1}),
            Row("SC0_Ack to a connection", ConnAck, Concat({1}, Text("Fraymark"))),
            Row("SC0_Nack", Nack, Concat({2}, Text("Information is not yet available!"))),
            Row("SC0_RemoteReply", Reply),
            Row("SC1_WorldInfo", Info, Concat(Concat(Concat({1}, Text("Fraymark")), Text("Kitchen")), {1, 2, 3, 4})),
            Row("SC1_EntityBaseLine", BaseLine),
            Row("SC1_EntityBaseLine of a zero state", Empty, {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
            Row("SC1_ServerFrame", Frame, {3, 0, 0, 0, 100, 0, 0, 0, 96}),
            Row("SC1_EntityDelta", Delta),
            Row("SC1_EntityDelta without changes", Same, {4, 0, 0, 0, 12, 0, 0, 0, 0}),
            Row("SC1_EntityDelta of an entity that left the frame", Gone, {4, 0, 0, 0, 12, 0x80, 0, 0, 0}),
            Row("SC1_ClientLeft", Left, Concat({5, 0, 0, 0, 2}, Text("Timed out!"))),
            Row("SC1_ChatText", ChatText, Concat({6}, Text("Player: hello"))),
            Row("CS1_PlayerCmd", Cmd, {1, 0x3F, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}),
            Row("CS1_PlayerCmd turning", Turn, {1, 0x3C, 0xA3, 0xD7, 0x0A, 0xF0, 0, 0, 3, 0xFF, 0xF0, 0, 30}),
            Row("CS1_Quit", Msg::CS1_QuitT(), {2}),
            Row("CS1_Chat", Chat, Concat({3}, Text("hello"))),
            Row("CS1_WorldInfoReceived", Loaded, Concat({4}, Text("Kitchen"))),
            Row("CS1_FrameAck", Ack, {5, 0x7F, 0xFF, 0xFF, 0xFF}),
            Row("CS1_FrameAck asking for a full update", NoAck, {5, 0, 0, 0, 0}),
        };
    }
}

// Messages are compared by their bytes, so they need no comparison operator: what was read is
// written again and must give the same buffer.
TEST(Messages, EveryMessageRoundTrips)
{
    for (const RowT& R : Rows())
    {
        NetDataT Out;
        R.Write(Out);
        if (!R.Expected.empty()) { EXPECT_EQ(Bytes(Out), R.Expected) << R.Name; }

        // Out has not been read from, so the copy starts at its first byte.
        NetDataT In = Out;
        In.ReadByte();   // the parser reads the type
        NetDataT Again;
        // A failed ASSERT ends the whole test, leaving later rows unchecked, while the EXPECT
        // lines go on to the next row.
        ASSERT_TRUE(R.ReadAndRewrite(In, Again)) << R.Name;
        EXPECT_FALSE(In.ReadOfl) << R.Name;
        EXPECT_EQ(In.ReadPos, In.Data.Size()) << R.Name << ": the body is read to its end";
        EXPECT_EQ(Bytes(Again), Bytes(Out)) << R.Name;
    }
}

// Tries every proper prefix of every message, so each field is cut off at each of its bytes at
// least once.
TEST(Messages, TruncatedBodiesSetTheOverflowFlag)
{
    for (const RowT& R : Rows())
    {
        NetDataT Full;
        R.Write(Full);
        // The type byte is always kept, since a parser could not choose a message without it. The
        // five bytes of CS1_FrameAck are thus cut to 1, 2, 3 and 4, while a message of one byte,
        // such as CS0_Ping, has no body to cut and skips the loop.
        for (unsigned long Cut = 1; Cut < Full.Data.Size(); Cut++)
        {
            NetDataT In;
            for (unsigned long i = 0; i < Cut; i++) In.WriteByte(Full.Data[i]);
            In.ReadByte();
            NetDataT Ignored;
            EXPECT_FALSE(R.ReadAndRewrite(In, Ignored)) << R.Name << " cut to " << Cut << " bytes";
            EXPECT_TRUE(In.ReadOfl) << R.Name << " cut to " << Cut << " bytes";
            // Even a failed read must not leave the position behind the end of the data.
            EXPECT_LE(In.ReadPos, In.Data.Size()) << R.Name;
        }
    }
}

// The header is four 0xFF bytes and the packet ID in network byte order; the message with its type
// byte follows directly.
TEST(Messages, ConnectionlessPacketsCarryTheRequestsPacketID)
{
    struct CaseT { const char* Name; std::function<void(NetDataT&)> Write; uint32_t PacketID; std::vector<unsigned char> Expected; };
    const CaseT Cases[] = {
        {"ping answer", [](NetDataT& Out) { Msg::SC0_AckT().Write(Out); }, 7, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 7, 1}},
        {"info request refusal",
         [](NetDataT& Out) { Msg::SC0_NackT Nack; Nack.Reason = "Information is not yet available!"; Nack.Write(Out); }, 1,
         Concat({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 2}, Text("Information is not yet available!"))},
    };
    for (const CaseT& C : Cases)
    {
        NetDataT Packet;
        Msg::WriteConnectionlessHeader(Packet, C.PacketID);
        C.Write(Packet);
        EXPECT_EQ(Bytes(Packet), C.Expected) << C.Name;

        // This call also moves the read position past the four marker bytes, so it has to come
        // before Header.Read, which starts at the packet ID.
        ASSERT_TRUE(IsConnectionless(Packet)) << C.Name;
        Msg::ConnectionlessHeaderT Header;
        ASSERT_TRUE(Header.Read(Packet)) << C.Name;
        EXPECT_EQ(Header.PacketID, C.PacketID) << C.Name;
        // Index 8 is the type byte, behind four marker bytes and four of packet ID. Header.Read
        // takes it too, so a body's Read could follow at once.
        EXPECT_EQ(Header.Type, C.Expected[8]) << C.Name;
    }

    NetDataT Short = FromBytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0});
    // The marker needs only the first four bytes, so this short packet passes here and is refused
    // by Header.Read.
    ASSERT_TRUE(IsConnectionless(Short));
    Msg::ConnectionlessHeaderT Header;
    EXPECT_FALSE(Header.Read(Short)) << "no type byte";
}

// With no lengths in the packet, one Read that took a byte too many or too few would make the next
// type byte wrong.
TEST(Messages, MessagesFollowEachOtherWithoutLengths)
{
    NetDataT Packet;
    Msg::SC1_ServerFrameT Frame;
    Frame.ServerFrameNr = 50;
    Frame.Write(Packet);
    Msg::SC1_EntityDeltaT Delta;
    Delta.EntityID = 1;
    Delta.Fields = SomeFields(false);
    Delta.Write(Packet);
    // Delta still holds the fields from before. The chat text behind it is found only if Read
    // takes exactly what Write puts out for a removed entity.
    Delta.EntityID = 4;
    Delta.Removed = true;
    Delta.Write(Packet);
    Msg::SC1_ChatTextT Chat;
    Chat.Text = "bye";
    Chat.Write(Packet);

    std::vector<std::string> Seen;
    // The overflow flag is tested as well, because a failed read can leave the position before the
    // end and the loop would not finish.
    while (!Packet.ReadOfl && Packet.ReadPos < Packet.Data.Size())
    {
        switch (Packet.ReadByte())
        {
            case Msg::SC1_ServerFrame: { Msg::SC1_ServerFrameT M; ASSERT_TRUE(M.Read(Packet)); Seen.push_back("frame " + std::to_string(M.ServerFrameNr)); break; }
            case Msg::SC1_EntityDelta: { Msg::SC1_EntityDeltaT M; ASSERT_TRUE(M.Read(Packet));
                                         Seen.push_back("delta " + std::to_string(M.EntityID) + (M.Removed ? " removed" : "")); break; }
            case Msg::SC1_ChatText:    { Msg::SC1_ChatTextT M; ASSERT_TRUE(M.Read(Packet)); Seen.push_back("chat " + M.Text); break; }
            default: FAIL() << "unexpected type";
        }
    }
    EXPECT_EQ(Seen, (std::vector<std::string>{"frame 50", "delta 1", "delta 4 removed", "chat bye"}));
}

// The limit is 1008 characters including the mark: 1009 letters become the first 1004 and the four
// characters "...\n".
TEST(Messages, LongTextsAreCut)
{
    EXPECT_EQ(Msg::CutText(std::string(1008, 'a')), std::string(1008, 'a'));
    EXPECT_EQ(Msg::CutText(std::string(1009, 'a')), std::string(1004, 'a') + "...\n");
    EXPECT_EQ(Msg::CutText(""), "");
}

// The command number does not travel in the message; ToCommand gets it from its caller, here 77.
TEST(Messages, PlayerCommandsKeepTheirFieldsAndTakeThePacketNumber)
{
    zn::GameSys::PlayerCommandT Cmd;
    Cmd.FrameTime = 0.25f;
    Cmd.Keys = 0x30000001;
    Cmd.Heading = 65535;
    Cmd.Pitch = 2;
    const zn::GameSys::PlayerCommandT Back = Msg::CS1_PlayerCmdT::FromCommand(Cmd).ToCommand(77);
    EXPECT_EQ(Back.FrameTime, 0.25f);
    EXPECT_EQ(Back.Keys, 0x30000001u);
    EXPECT_EQ(Back.Heading, 65535);
    EXPECT_EQ(Back.Pitch, 2);
    EXPECT_EQ(Back.Bank, 0);
    EXPECT_EQ(Back.Nr, 77u);
}
