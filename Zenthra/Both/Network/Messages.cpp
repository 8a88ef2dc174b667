/*
 * Turns network messages into bytes and back. Write puts the type byte first and then the fields.
 * Read starts behind that byte, because the receiver has already taken it to choose the message,
 * so both must keep the same fields in the same order. Overflow isn't tested after each field but
 * mostly once at the end, so after a false result the fields may be partly filled. In
 * connection-less packets the mark and packet ID come before the type byte.
 */
#include "Both/Network/Messages.hpp"

#include "Both/Network/NetData.hpp"

namespace Msg = zn::Msg;

namespace
{
    // A missing string (no NUL before the end) reads as empty and leaves the overflow flag set.
    std::string ReadText(NetDataT& In)
    {
        // The null check is needed because a std::string can't be built from a null pointer.
        const char* s = In.ReadString();
        return s ? s : "";
    }

    // The body of a message without one: there is nothing to run past the end.
    bool NoBody(const NetDataT& In) { return !In.ReadOfl; }

    // The many messages whose body is one string.
    void WriteTextMessage(NetDataT& Out, uint8_t Type, const std::string& Text)
    {
        Out.WriteByte(char(Type));
        Out.WriteString(Text);
    }

    bool ReadTextMessage(NetDataT& In, std::string& Text)
    {
        // Text is replaced even when the read fails, so a reused message doesn't keep its old
        // string.
        Text = ReadText(In);
        return !In.ReadOfl;
    }
}

// A text of exactly MaxTextLength bytes passes unchanged. From one byte more, the result is its
// first CutTextLength bytes plus four: three dots and a line feed.
std::string Msg::CutText(const std::string& Text)
{
    return Text.size() > MaxTextLength ? Text.substr(0, CutTextLength) + "...\n" : Text;
}

// Goes before the message's own Write, which adds the type byte that ConnectionlessHeaderT::Read
// takes along with the packet ID.
void Msg::WriteConnectionlessHeader(NetDataT& Out, uint32_t PacketID)
{
    Out.WriteLong(ConnectionlessMark);
    Out.WriteLong(PacketID);
}

// Expects the mark to be consumed already, and leaves In at the body, ready for the Read that Type
// selects.
bool Msg::ConnectionlessHeaderT::Read(NetDataT& In)
{
    PacketID = In.ReadLong();
    Type     = uint8_t(In.ReadByte());
    return !In.ReadOfl;
}

// The type byte is the whole message here, so Read takes nothing from In and fails only if an
// earlier read had already overflowed.
void Msg::CS0_NoOperationT::Write(NetDataT& Out) const { Out.WriteByte(CS0_NoOperation); }
bool Msg::CS0_NoOperationT::Read(NetDataT& In)         { return NoBody(In); }
void Msg::CS0_PingT::Write(NetDataT& Out) const        { Out.WriteByte(CS0_Ping); }
bool Msg::CS0_PingT::Read(NetDataT& In)                { return NoBody(In); }
void Msg::CS0_InfoRequestT::Write(NetDataT& Out) const { Out.WriteByte(CS0_InfoRequest); }
bool Msg::CS0_InfoRequestT::Read(NetDataT& In)         { return NoBody(In); }

void Msg::CS0_ConnectRequestT::Write(NetDataT& Out) const
{
    Out.WriteByte(CS0_ConnectRequest);
    Out.WriteString(PlayerName);
    Out.WriteString(ModelName);
}

bool Msg::CS0_ConnectRequestT::Read(NetDataT& In)
{
    PlayerName = ReadText(In);
    ModelName  = ReadText(In);
    return !In.ReadOfl;
}

void Msg::CS0_RemoteCommandT::Write(NetDataT& Out) const
{
    Out.WriteByte(CS0_RemoteCommand);
    Out.WriteString(Password);
    Out.WriteString(Command);
}

bool Msg::CS0_RemoteCommandT::Read(NetDataT& In)
{
    Password = ReadText(In);
    Command  = ReadText(In);
    return !In.ReadOfl;
}

// Shares its type byte with SC0_ConnectAckT, so the byte alone doesn't tell them apart: the reader
// has to know which reply it expects. This Read leaves a game name that follows unread.
void Msg::SC0_AckT::Write(NetDataT& Out) const { Out.WriteByte(SC0_Ack); }
bool Msg::SC0_AckT::Read(NetDataT& In)         { return NoBody(In); }

void Msg::SC0_ConnectAckT::Write(NetDataT& Out) const { WriteTextMessage(Out, SC0_Ack, GameName); }
bool Msg::SC0_ConnectAckT::Read(NetDataT& In)         { return ReadTextMessage(In, GameName); }

void Msg::SC0_NackT::Write(NetDataT& Out) const { WriteTextMessage(Out, SC0_Nack, Reason); }
bool Msg::SC0_NackT::Read(NetDataT& In)         { return ReadTextMessage(In, Reason); }

void Msg::SC0_RemoteReplyT::Write(NetDataT& Out) const { WriteTextMessage(Out, SC0_RemoteReply, Text); }
bool Msg::SC0_RemoteReplyT::Read(NetDataT& In)         { return ReadTextMessage(In, Text); }

void Msg::SC1_WorldInfoT::Write(NetDataT& Out) const
{
    Out.WriteByte(SC1_WorldInfo);
    Out.WriteString(GameName);
    Out.WriteString(WorldName);
    Out.WriteLong(OwnEntityID);
}

bool Msg::SC1_WorldInfoT::Read(NetDataT& In)
{
    GameName    = ReadText(In);
    WorldName   = ReadText(In);
    OwnEntityID = In.ReadLong();
    return !In.ReadOfl;
}

void Msg::SC1_EntityBaseLineT::Write(NetDataT& Out) const
{
    Out.WriteByte(SC1_EntityBaseLine);
    Out.WriteLong(EntityID);
    Out.WriteLong(TypeNr);
    Out.WriteLong(WorldFileIndex);
    Fields.Write(Out);
}

// The result of the field block stands for the whole message. The flag is true here and false for
// an entity delta.
bool Msg::SC1_EntityBaseLineT::Read(NetDataT& In)
{
    EntityID       = In.ReadLong();
    TypeNr         = In.ReadLong();
    WorldFileIndex = In.ReadLong();
    return Fields.Read(In, true);
}

void Msg::SC1_ServerFrameT::Write(NetDataT& Out) const
{
    Out.WriteByte(SC1_ServerFrame);
    Out.WriteLong(ServerFrameNr);
    Out.WriteLong(DeltaFrameNr);
}

bool Msg::SC1_ServerFrameT::Read(NetDataT& In)
{
    ServerFrameNr = In.ReadLong();
    DeltaFrameNr  = In.ReadLong();
    return !In.ReadOfl;
}

// A removal puts RemovedBit where the field mask would be and sends no fields: 1 type byte, 4 for
// the ID and 4 for the mask, 9 in all.
void Msg::SC1_EntityDeltaT::Write(NetDataT& Out) const
{
    Out.WriteByte(SC1_EntityDelta);
    Out.WriteLong(EntityID);
    if (Removed) Out.WriteLong(EntityFieldBlockT::RemovedBit);
    else Fields.Write(Out);
}

// The mask is read here and not by the field block, because RemovedBit decides whether any fields
// follow. The block then continues behind the mask.
bool Msg::SC1_EntityDeltaT::Read(NetDataT& In)
{
    EntityID = In.ReadLong();
    const uint32_t Mask = In.ReadLong();
    Removed = (Mask & EntityFieldBlockT::RemovedBit) != 0;
    // Clears the fields of an earlier read, so a removal or a short message leaves none of them
    // behind.
    Fields  = EntityFieldBlockT();
    if (Removed || In.ReadOfl) return !In.ReadOfl;
    return Fields.ReadAfterMask(In, Mask, false);
}

void Msg::SC1_ClientLeftT::Write(NetDataT& Out) const
{
    Out.WriteByte(SC1_ClientLeft);
    Out.WriteLong(EntityID);
    Out.WriteString(Reason);
}

bool Msg::SC1_ClientLeftT::Read(NetDataT& In)
{
    EntityID = In.ReadLong();
    Reason   = ReadText(In);
    return !In.ReadOfl;
}

void Msg::SC1_ChatTextT::Write(NetDataT& Out) const { WriteTextMessage(Out, SC1_ChatText, Text); }
bool Msg::SC1_ChatTextT::Read(NetDataT& In)         { return ReadTextMessage(In, Text); }

// Takes 13 bytes: type 1, frame time 4, keys 4, heading and pitch 2 each. The command's Bank and
// Nr aren't sent.
void Msg::CS1_PlayerCmdT::Write(NetDataT& Out) const
{
    Out.WriteByte(CS1_PlayerCmd);
    Out.WriteFloat(FrameTime);
    Out.WriteLong(Keys);
    Out.WriteWord(Heading);
    Out.WriteWord(Pitch);
}

bool Msg::CS1_PlayerCmdT::Read(NetDataT& In)
{
    FrameTime = In.ReadFloat();
    Keys      = In.ReadLong();
    Heading   = In.ReadWord();
    Pitch     = In.ReadWord();
    return !In.ReadOfl;
}

// The caller supplies Nr since the message lacks it; Bank keeps its default of 0.
zn::GameSys::PlayerCommandT Msg::CS1_PlayerCmdT::ToCommand(uint32_t Nr) const
{
    GameSys::PlayerCommandT Cmd;
    Cmd.FrameTime = FrameTime;
    Cmd.Keys      = Keys;
    Cmd.Heading   = Heading;
    Cmd.Pitch     = Pitch;
    Cmd.Nr        = Nr;
    return Cmd;
}

// Drops Nr and Bank. A command with Nr 57 and Bank 0 comes back complete only through
// ToCommand(57).
Msg::CS1_PlayerCmdT Msg::CS1_PlayerCmdT::FromCommand(const GameSys::PlayerCommandT& Cmd)
{
    CS1_PlayerCmdT M;
    M.FrameTime = Cmd.FrameTime;
    M.Keys      = Cmd.Keys;
    M.Heading   = Cmd.Heading;
    M.Pitch     = Cmd.Pitch;
    return M;
}

void Msg::CS1_QuitT::Write(NetDataT& Out) const { Out.WriteByte(CS1_Quit); }
bool Msg::CS1_QuitT::Read(NetDataT& In)         { return NoBody(In); }

// The string's NUL ends the body, so another message can follow directly in the same packet.
void Msg::CS1_ChatT::Write(NetDataT& Out) const { WriteTextMessage(Out, CS1_Chat, Text); }
bool Msg::CS1_ChatT::Read(NetDataT& In)         { return ReadTextMessage(In, Text); }

void Msg::CS1_WorldInfoReceivedT::Write(NetDataT& Out) const { WriteTextMessage(Out, CS1_WorldInfoReceived, WorldName); }
bool Msg::CS1_WorldInfoReceivedT::Read(NetDataT& In)         { return ReadTextMessage(In, WorldName); }

void Msg::CS1_FrameAckT::Write(NetDataT& Out) const
{
    Out.WriteByte(CS1_FrameAck);
    Out.WriteLong(FrameNr);
}

bool Msg::CS1_FrameAckT::Read(NetDataT& In)
{
    FrameNr = In.ReadLong();
    return !In.ReadOfl;
}
