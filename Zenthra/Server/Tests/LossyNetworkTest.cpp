// Reliable messages over a lossy network: the clients' own sockets lose a fifth of the in-game
// packets in each direction, and the server's clock runs a simulated minute.
#include "ServerFixture.hpp"

#include <map>
#include <random>

using zn::Testing::ServerTest;
using zn::Testing::TestClientT;
namespace Msg = zn::Msg;

TEST_F(ServerTest, EightClientsAtOneFifthLossGetEveryChatLineOnceAndInOrder)
{
    std::vector<std::unique_ptr<TestClientT>> Players;
    for (char i = 0; i < 8; i++) Players.push_back(Join(std::string(1, 'P') + char('0' + i)));

    std::mt19937 Random(8020);
    for (auto& P : Players) P->Lost = [&Random] { return Random() % 5 == 0; };

    // A minute of 0.05-second frames; each player says a numbered line every second.
    const int LinesPerPlayer = 60;
    for (int FrameNr = 0; FrameNr < 20 * LinesPerPlayer; FrameNr++)
    {
        for (int i = 0; i < 8; i++)
        {
            std::vector<ArrayT<char>> Reliable;
            if (FrameNr % 20 == i) Reliable.push_back(Msg::ToBytes(Msg::CS1_ChatT{ std::to_string(FrameNr / 20) }));
            Players[i]->Send(Reliable);
        }
        Frame(0.05);
    }

    // Then a clean network, until what is on its way has arrived.
    for (auto& P : Players) P->Lost = nullptr;
    Exchange(40);

    for (int i = 0; i < 8; i++)
    {
        std::map<std::string, std::vector<int>> BySender;
        for (const std::string& Chat : Players[i]->Chats)
        {
            const std::size_t Colon = Chat.find(": ");
            ASSERT_NE(Colon, std::string::npos) << Chat;
            BySender[Chat.substr(0, Colon)].push_back(std::stoi(Chat.substr(Colon + 2)));
        }

        std::vector<int> All(LinesPerPlayer);
        for (int n = 0; n < LinesPerPlayer; n++) All[n] = n;
        ASSERT_EQ(BySender.size(), 8u) << "player " << i;
        for (const auto& [Sender, Lines] : BySender) EXPECT_EQ(Lines, All) << Sender << " as heard by P" << i;
    }
    EXPECT_EQ(Server->GetNrOfClients(), 8u);
}
