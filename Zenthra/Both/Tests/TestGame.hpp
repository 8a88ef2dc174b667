#ifndef ZN_BOTH_TESTS_TEST_GAME_HPP
#define ZN_BOTH_TESTS_TEST_GAME_HPP

// A small game for the entity tests, linked into the test program: its entities record what the
// engine asks of them and move deterministically by the player commands, and a stand-in console
// interpreter holds the engine's "time" variable so that tests set the clock.
#include "Both/EntityWorld.hpp"
#include "Both/GameSys/Game.hpp"
#include "Both/GameSys/GameEntity.hpp"
#include "Both/GameSys/PlayerCommand.hpp"
#include "Console/ConsoleInterpreter.hpp"
#include "Console/ConVar.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zn::Testing
{
    // Each command moves the entity by its Keys along x and sets the heading; Think(-2) and
    // Think(-1) run the commands handed over since the last think, like a server think does.
    class TestEntityT : public GameSys::GameEntityI
    {
    public:
        TestEntityT(uint32_t ID_, uint32_t WorldFileIndex_, GameSys::GameWorldI* World_, uint32_t TypeNr_ = 7)
            : GameEntityI(ID_, WorldFileIndex_, World_), TypeNr(TypeNr_) {}

        void ApplyNamedValue(const void* Data, const char* Name) override
        {
            const std::string N = Name;
            if (N == "PlayerCommand") Pending.push_back(*static_cast<const GameSys::PlayerCommandT*>(Data));
            else NamedValues.push_back(N + "=" + static_cast<const char*>(Data));
        }

        void Think(float FrameTime, uint32_t ServerFrameNr) override
        {
            Thinks.push_back({FrameTime, ServerFrameNr});
            for (const GameSys::PlayerCommandT& Cmd : Pending)
            {
                State.Origin.x += Cmd.Keys;
                State.Heading = uint16_t(State.Heading + Cmd.Heading);
            }
            Pending.clear();
            if (OnThink) OnThink(*this, ServerFrameNr);
        }

        void StateChanged() override { StateChangedCount++; }
        void ProcessEvent(uint32_t EventNr) override { Events.push_back(EventNr); }

        bool GetLightSourceInfo(uint32_t& Diffuse, uint32_t& Specular, Vector3T<double>& Position, float& Radius,
                                bool& CastsShadows) override
        {
            Diffuse = 0x00FFFFFF; Specular = 0; Position = State.Origin; Radius = 1000.0f; CastsShadows = false;
            return true;
        }

        bool CanInterpolate() const override { return true; }

        void Draw(bool FirstPersonView, float LodDistance) override;
        void AfterDraw(float, bool FirstPersonView) override { AfterDraws.push_back(FirstPersonView); }
        uint32_t GetTypeNr() const override { return TypeNr; }

        struct ThinkT { float FrameTime; uint32_t ServerFrameNr; };
        struct DrawT  { bool FirstPersonView; float LodDistance; Vector3T<double> Origin; Vector3T<float> Light; };

        const uint32_t                        TypeNr;
        std::vector<GameSys::PlayerCommandT>  Pending;
        std::vector<std::string>              NamedValues;
        std::vector<ThinkT>                   Thinks;
        std::vector<uint32_t>                 Events;
        std::vector<DrawT>                    Draws;
        std::vector<bool>                     AfterDraws;
        unsigned                              StateChangedCount = 0;
        void (*OnThink)(TestEntityT&, uint32_t ServerFrameNr) = nullptr;
    };

    // Records the entity's origin while it draws and the light position in its model space.
    inline void TestEntityT::Draw(bool FirstPersonView, float LodDistance)
    {
        const float* L = MatSys::Renderer ? MatSys::Renderer->GetLightPosition() : nullptr;
        Draws.push_back({FirstPersonView, LodDistance, State.Origin, L ? Vector3T<float>(L[0], L[1], L[2]) : Vector3T<float>()});
    }

    // Makes TestEntityT for the accepted classes ("TestEntity" unless a test adds more) and for type numbers below 100; counts frees.
    class TestGameT : public GameSys::GameI
    {
    public:
        void Initialize(bool, bool) override {}
        void Release() override {}
        void ServerWorldBegin(const char* File, const ClipSys::CollisionModelT*) override { WorldCalls.push_back(std::string("begin ") + File); }
        void ServerWorldReady(const char* File) override { WorldCalls.push_back(std::string("ready ") + File); }
        void ServerThinkBegin(float) override { ThinkBegins++; }
        void ServerThinkEnd() override { ThinkEnds++; }
        void ServerWorldEnd() override { WorldCalls.push_back("end"); }
        void ClientWorldBegin(const char*, const ClipSys::CollisionModelT*) override {}
        void ClientWorldEnd() override {}

        GameSys::GameEntityI* CreateGameEntity(const std::map<std::string, std::string>& Properties,
                                               const SceneGraph::GenericNodeT*, const ClipSys::CollisionModelT*,
                                               uint32_t ID, uint32_t WorldFileIndex, uint32_t, GameSys::GameWorldI* World,
                                               const Vector3T<double>& Origin) override
        {
            Created.push_back(Properties);
            const auto Class = Properties.find("classname");
            if (Class == Properties.end() || !AcceptedClasses.count(Class->second)) return nullptr;
            TestEntityT* E = new TestEntityT(ID, WorldFileIndex, World);
            E->State.Origin = Origin;
            const auto Name = Properties.find("playername");
            if (Name != Properties.end()) E->State.SetPlayerName(Name->second.c_str());
            return E;
        }

        GameSys::GameEntityI* CreateGameEntityFromTypeNr(uint32_t TypeNr, const std::map<std::string, std::string>&,
                                                         const SceneGraph::GenericNodeT*, const ClipSys::CollisionModelT*,
                                                         uint32_t ID, uint32_t WorldFileIndex, uint32_t,
                                                         GameSys::GameWorldI* World) override
        {
            return TypeNr < 100 ? new TestEntityT(ID, WorldFileIndex, World, TypeNr) : nullptr;
        }

        void FreeGameEntity(GameSys::GameEntityI* Entity) override
        {
            Freed.push_back(Entity->ID);
            delete static_cast<TestEntityT*>(Entity);
        }

        std::set<std::string>                           AcceptedClasses = { "TestEntity" };
        std::vector<std::map<std::string, std::string>> Created;   // the properties of every creation asked for
        std::vector<std::string>                        WorldCalls;  // "begin <file>", "ready <file>", "end"
        std::vector<uint32_t> Freed;
        unsigned              ThinkBegins = 0;
        unsigned              ThinkEnds   = 0;
    };

    // Two BSP leaves split at x = 0: a box is seen only from the leaf its centre lies in. Counts
    // the visibility queries, and the references of the collision models it hands out.
    class TestEntityWorldT : public EntityWorldI
    {
    public:
        GameSys::GameWorldI* GetGameWorld() override { return nullptr; }

        const MapEntityT* GetMapEntity(uint32_t WorldFileIndex) const override
        {
            const auto It = MapEntities.find(WorldFileIndex);
            return It == MapEntities.end() ? nullptr : &It->second;
        }

        uint32_t WhatLeaf(const Vector3T<double>& P) const override { return P.x < 0 ? 1 : 0; }

        bool IsBoxVisibleFrom(const BoundingBox3T<double>& Box, uint32_t Leaf) const override
        {
            VisibilityQueries++;
            return WhatLeaf((Box.Min + Box.Max) * 0.5) == Leaf;
        }

        void AcquireModel(const ClipSys::CollisionModelT* M) override { if (M) References[M]++; }
        void ReleaseModel(const ClipSys::CollisionModelT* M) override { if (M) References[M]--; }

        std::map<uint32_t, MapEntityT>                 MapEntities;
        std::map<const ClipSys::CollisionModelT*, int> References;
        mutable unsigned                               VisibilityQueries = 0;
    };

    // Holds "time" and nothing else.
    class TimeInterpreterT : public ConsoleInterpreterI
    {
    public:
        void Register(ConFuncT*) override {}
        void Register(ConVarT*) override {}
        void Unregister(ConFuncT*) override {}
        void Unregister(ConVarT*) override {}
        ConFuncT* FindFunc(const std::string&) override { return nullptr; }
        ConVarT* FindVar(const std::string& Name) override { return Name == "time" ? &Time : nullptr; }
        std::string LineCompletion(const std::string&, ArrayT<std::string>&) override { return ""; }
        bool RunCommand(const std::string&) override { return false; }

        ConVarT Time{"time", 0.0, 0x201, "The ever proceeding time, in seconds.", 0.0, -1.0};
    };

    // Installs the test game and the clock for one test and takes them away again.
    class TestGameScopeT
    {
    public:
        TestGameScopeT() : PrevGame(GameSys::Game), PrevInterpreter(ConsoleInterpreter)
        {
            GameSys::Game      = &Game;
            ConsoleInterpreter = &Interpreter;
        }
        ~TestGameScopeT()
        {
            GameSys::Game      = PrevGame;
            ConsoleInterpreter = PrevInterpreter;
        }

        void SetTime(double t) { Interpreter.Time.SetValue(t); }

        TestGameT        Game;
        TimeInterpreterT Interpreter;

    private:
        GameSys::GameI*      PrevGame;
        ConsoleInterpreterI* PrevInterpreter;
    };
}

#endif
