#ifndef ZN_SERVER_TESTS_SERVER_FIXTURE_HPP
#define ZN_SERVER_TESTS_SERVER_FIXTURE_HPP

// The server over the loopback network, with its clock in the test's hands: each Frame advances
// it and runs one server frame (which waits at most 10 ms for input), then the clients read.
#include "TestClient.hpp"

#include "Server/InMemoryGameWorld.hpp"
#include "Server/Server.hpp"

#include "Both/Network/Tests/FreeUdpPort.hpp"
#include "Both/Tests/TestGame.hpp"
#include "Console/ConFunc.hpp"
#include "Console/ConVar.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleInterpreterImpl.hpp"
#include "Console/ConsoleStringBuffer.hpp"
#include "Console/Testing/SharedInterpreter.hpp"
#include "Core/Testing/ScopedOverride.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zn::Testing
{
    inline int64_t Ticks = 0;   // milliseconds
    inline int64_t ReadTicks() { return Ticks; }
    inline const TimerCounterT TestCounter = { ReadTicks, 1000.0 };

    class RecordingCallbackT final : public ServerT::GuiCallbackI
    {
    public:
        void OnServerStateChanged(const char* State) override { States.push_back(State); }
        std::vector<std::string> States;
    };

    inline zn::InMemoryGameWorldT::ContentT OneStart()
    {
        zn::InMemoryGameWorldT::ContentT C;
        C.PlayerStarts.push_back({ Vector3T<double>(0.0, 0.0, 0.0), 0 });
        return C;
    }

    class ServerTest : public testing::Test
    {
    protected:
        ServerTest()
        {
            Scope.Game.AcceptedClasses = { "HumanPlayer", "info_player_start" };
            Loader.Worlds["Games/TestGame/Worlds/Arena.zw"] = OneStart();
            Loader.Worlds["Games/TestGame/Worlds/Other.zw"] = OneStart();
            Server = std::make_unique<ServerT>("TestGame", Port, Callback, Loader, TestCounter);
            Server->ChangeLevel("Arena");
        }

        void Frame(double Seconds = 0.05)
        {
            Ticks += int64_t(Seconds * 1000.0 + 0.5);
            Server->Update();
            for (TestClientT* C : Clients) C->Receive();
        }

        // Frames until Done holds, for what depends on datagrams (and the reports of closed
        // ports) that a loaded machine may hold back: after each frame that leaves Done false
        // the clock stands while the server waits up to a frame interval for input and takes it,
        // then the clients read. False when Done still fails after 10 seconds or 1000 frames (50
        // seconds of the server's clock, well before any client times out).
        bool FramesUntil(const std::function<bool()>& Done)
        {
            const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (int i = 0; i < 1000 && std::chrono::steady_clock::now() < Deadline; i++)
            {
                Frame();
                if (Done()) return true;
                Server->Update();
                for (TestClientT* C : Clients) C->Receive();
                if (Done()) return true;
            }
            return false;
        }

        // A client that connected and, unless told otherwise, acknowledged the world.
        std::unique_ptr<TestClientT> Join(const std::string& Name, bool AckWorld = true)
        {
            auto C = std::make_unique<TestClientT>(Port);
            Clients.push_back(C.get());
            C->Connect(Name);
            EXPECT_TRUE(FramesUntil([&] { return !C->WorldInfos.empty(); })) << Name << " never heard of the world";
            EXPECT_EQ(C->Replies, std::vector<std::string>{ "ack TestGame" });
            if (AckWorld) C->Send({ Msg::ToBytes(Msg::CS1_WorldInfoReceivedT{ "Arena" }) });
            Frame();
            return C;
        }

        // Frames in which every client acknowledges what it got, so that queued reliable messages
        // follow.
        void Exchange(int Count = 3)
        {
            for (int i = 0; i < Count; i++)
            {
                for (TestClientT* C : Clients) C->Send({});
                Frame();
            }
        }

        const ClientConnectionT& Record(uint32_t Nr) const { return Server->GetClient(Nr); }

        zn::Testing::TestEntityT& Entity(uint32_t ID) const
        {
            return *static_cast<zn::Testing::TestEntityT*>(Server->GetWorld()->GetGameEntity(ID));
        }

        // The console records are handed over before the test game's own variable is made: that
        // one goes with this test and must never be registered.
        ConsoleInterpreterI&                          Interpreter = SharedInterpreter();
        zn::Testing::TestGameScopeT                   Scope;
        zn::ConsoleStringBufferT                      Output;
        const zn::ScopedOverrideT<zn::ConsoleI*>      ConsoleScope{ zn::Console, &Output };
        zn::InMemoryWorldLoaderT                      Loader;
        RecordingCallbackT                            Callback;
        const uint16_t                                Port = uint16_t(zn::Testing::FreeUdpPort());
        std::unique_ptr<ServerT>                      Server;
        std::vector<TestClientT*>                     Clients;
    };
}


#endif
