// The dedicated server under load: protocol bots (ProtocolBotT) join the real program on the demo
// world over loopback, idle or walk, and each run reports what the server costs. The time of a
// case is the server's CPU time per server frame; its counters are the server's CPU in % of one
// core, its frames per second, the bytes per client per second both ways, and the share of the
// frames that came against the baselines (full updates) in % of those the bots received.
#include "ProtocolBot.hpp"

#include "Both/Network/Tests/FreeUdpPort.hpp"
#include "Core/Bench/RatioReporter.hpp"
#include "Core/Testing/TempDir.hpp"
#include "Main/Tests/ProgramRunSupport.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
    namespace fs = std::filesystem;
    using Clock  = std::chrono::steady_clock;

    // A client frame of a client paced at its default cap of 125 frames per second.
    const std::chrono::microseconds BotFrame(8000);
    const double                    MeasuredSeconds = 1.0;

    // CPU seconds of all threads of a process so far, from the scheduler's nanosecond counts.
    double CpuSeconds(pid_t Pid)
    {
        double Total = 0.0;
        for (const auto& Task : fs::directory_iterator("/proc/" + std::to_string(Pid) + "/task"))
        {
            std::ifstream In(Task.path() / "schedstat");
            double        RunNs = 0.0;
            if (In >> RunNs) Total += RunNs * 1e-9;
        }
        return Total;
    }

    // One dedicated server on the demo world with its bots, from the first run of a case to the
    // first run of the next one.
    class SessionT
    {
    public:
        SessionT(int NrOfBots_, bool Walking_) : NrOfBots(NrOfBots_), Walking(Walking_)
        {
            const fs::path Dir = zn::Testing::LayOutProgramRunDir(Temp.Path());
            const int      Port = zn::Testing::FreeUdpPort();
            Server = zn::Testing::StartProgram(Dir, { "-runMode", "2", "-svPort", std::to_string(Port) });

            for (int i = 0; i < NrOfBots; i++)
                Bots.push_back(std::make_unique<zn::Bench::ProtocolBotT>(uint16_t(Port), "Bot" + std::to_string(i)));

            // The bots ask until the server has loaded its world and let all of them in; those in
            // play meanwhile, as a server lets in only a few silent newcomers of one host at a time.
            const auto GiveUp = Clock::now() + std::chrono::seconds(30);
            for (bool AllIn = false; !AllIn; std::this_thread::sleep_for(BotFrame))
            {
                if (Clock::now() > GiveUp) throw std::runtime_error("the bots could not join the server");
                AllIn = true;
                for (auto& Bot : Bots)
                {
                    AllIn = Bot->TryJoin() && AllIn;
                    Bot->Frame(std::chrono::duration<float>(BotFrame).count(), false);
                }
            }
            RunFor(1.0);   // everyone has the world, and the server settles
        }

        ~SessionT()
        {
            kill(Server, SIGTERM);   // the normal end of a dedicated server
            int Status = 0;
            waitpid(Server, &Status, 0);
        }

        SessionT(const SessionT&) = delete;
        SessionT& operator=(const SessionT&) = delete;

        bool Is(int N, bool W) const { return N == NrOfBots && W == Walking; }

        struct ResultT
        {
            double CpuShare, FramesPerSecond, CpuPerFrame, BytesInPerClient, BytesOutPerClient, FullShare;
        };

        ResultT Measure()
        {
            const std::vector<zn::Bench::ProtocolBotT::CountsT> Before = Counts();
            const double Cpu0 = CpuSeconds(Server);
            const auto   t0   = Clock::now();
            RunFor(MeasuredSeconds);
            const double Seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            const double Cpu     = CpuSeconds(Server) - Cpu0;
            const std::vector<zn::Bench::ProtocolBotT::CountsT> After = Counts();

            double In = 0, Out = 0, Frames = 0, Full = 0, ServerFrames = 0;
            for (size_t i = 0; i < After.size(); i++)
            {
                In += double(After[i].BytesIn - Before[i].BytesIn);
                Out += double(After[i].BytesOut - Before[i].BytesOut);
                Frames += double(After[i].Frames - Before[i].Frames);
                Full += double(After[i].FullFrames - Before[i].FullFrames);
                ServerFrames = std::max(ServerFrames, double(After[i].LastFrameNr - Before[i].LastFrameNr));
            }

            ResultT R;
            R.CpuShare          = Cpu / Seconds;
            R.FramesPerSecond   = ServerFrames / Seconds;
            R.CpuPerFrame       = ServerFrames > 0 ? Cpu / ServerFrames : Cpu;
            R.BytesInPerClient  = In / Seconds / NrOfBots;
            R.BytesOutPerClient = Out / Seconds / NrOfBots;
            R.FullShare         = Frames > 0 ? Full / Frames : 0.0;
            return R;
        }

    private:
        std::vector<zn::Bench::ProtocolBotT::CountsT> Counts() const
        {
            std::vector<zn::Bench::ProtocolBotT::CountsT> C;
            for (const auto& Bot : Bots) C.push_back(Bot->GetCounts());
            return C;
        }

        // The bots' frames for Seconds, on a grid of client frames.
        void RunFor(double Seconds)
        {
            const auto End  = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Seconds));
            auto       Next = Clock::now();
            while (Next < End)
            {
                for (auto& Bot : Bots) Bot->Frame(std::chrono::duration<float>(BotFrame).count(), Walking);
                Next += BotFrame;
                std::this_thread::sleep_until(Next);
            }
        }

        const int                                           NrOfBots;
        const bool                                          Walking;
        const zn::TempDirT                                  Temp{ "zn_server_bench" };
        pid_t                                               Server = -1;
        std::vector<std::unique_ptr<zn::Bench::ProtocolBotT>> Bots;
    };

    std::unique_ptr<SessionT> Session;   // kept over the repetitions of one case

    void ServerLoad(benchmark::State& State)
    {
        const int  NrOfBots = int(State.range(0));
        const bool Walking  = State.range(1) != 0;
        if (!Session || !Session->Is(NrOfBots, Walking))
        {
            Session.reset();
            Session = std::make_unique<SessionT>(NrOfBots, Walking);
        }

        SessionT::ResultT R{};
        for (auto _ : State)
        {
            R = Session->Measure();
            State.SetIterationTime(R.CpuPerFrame);
        }
        State.counters["cpu%"]        = 100.0 * R.CpuShare;
        State.counters["frames/s"]    = R.FramesPerSecond;
        State.counters["down B/s"]    = R.BytesInPerClient;
        State.counters["up B/s"]      = R.BytesOutPerClient;
        State.counters["full%"]       = 100.0 * R.FullShare;
    }

    void Cases(benchmark::internal::Benchmark* B)
    {
        for (const int Walking : { 0, 1 })
            for (const int N : { 1, 2, 4, 8, 16, 32 }) B->Args({ N, Walking });
    }
}

BENCHMARK(ServerLoad)->Apply(Cases)->ArgNames({ "bots", "walking" })->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    const int Result = zn::Bench::RunAll(argc, argv);
    Session.reset();
    return Result;
}
