// The real client with the null renderer in its own game on the demo world, without a frame cap or
// vertical sync: the time of its frames beside the time of their drawing alone, both read from
// its own counters through the local server's remote console over the same second of frames.
// The frame's remainder is input, sound, the client and the local server; the ratio says what
// they add to drawing.
#include "Both/Network/Tests/FreeUdpPort.hpp"
#include "Core/Bench/RatioReporter.hpp"
#include "Core/Testing/TempDir.hpp"
#include "Main/Tests/ProgramRunSupport.hpp"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace
{
    using namespace std::chrono_literals;

    const std::string Modules = "../Libs/build/linux/gcc/release/";

    struct CountersT
    {
        double Frames = 0, Time = 0, RenderTime = 0;
    };

    class ClientSessionT
    {
    public:
        ClientSessionT()
        {
            const std::filesystem::path Dir = zn::Testing::LayOutProgramRunDir(Temp.Path());
            Client = zn::Testing::StartProgram(Dir, { "-runMode", "3", "-noFS", "-clWinSizeX", "320", "-clWinSizeY", "240",
                                                      "-svPort", std::to_string(Port), "-clPort", std::to_string(ClientPort),
                                                      "-clRenderer", Modules + "MaterialSystem/RendererVoid",
                                                      "-clSoundSystem", Modules + "SoundSystem/SoundSysVoid",
                                                      "-con", "sv_rc_password = 'pw'; cl_maxFPS = 0; cl_vsync = false" });

            if (!zn::Testing::AskRemoteConsole(Port, "changeLevel('Showpiece')")) throw std::runtime_error("the client does not answer");
            const std::string Connect = "connect('127.0.0.1', " + std::to_string(Port) + ")";
            for (auto End = std::chrono::steady_clock::now() + 20s;; std::this_thread::sleep_for(50ms))
            {
                const auto Reply = zn::Testing::AskRemoteConsole(Port, Connect);
                if (Reply && Reply->find("already connected") != std::string::npos) break;
                if (std::chrono::steady_clock::now() > End) throw std::runtime_error("the client did not join its game");
            }
            std::this_thread::sleep_for(1s);   // the world arrives and the frames settle
        }

        ~ClientSessionT()
        {
            zn::Testing::AskRemoteConsole(Port, "quit = true", 5s);
            int Status = 0;
            for (int i = 0; i < 500 && waitpid(Client, &Status, WNOHANG) == 0; i++) std::this_thread::sleep_for(10ms);
            if (waitpid(Client, &Status, WNOHANG) == 0)
            {
                kill(Client, SIGKILL);
                waitpid(Client, &Status, 0);
            }
        }

        ClientSessionT(const ClientSessionT&) = delete;
        ClientSessionT& operator=(const ClientSessionT&) = delete;

        CountersT Read() const
        {
            CountersT C;
            const auto Reply = zn::Testing::AskRemoteConsole(Port, "Console.Print(cl_frameCount .. ' ' .. time .. ' ' .. cl_renderTime)");
            if (!Reply || std::sscanf(Reply->c_str(), "%lf %lf %lf", &C.Frames, &C.Time, &C.RenderTime) != 3)
                throw std::runtime_error("the client's counters are not readable");
            return C;
        }

    private:
        const zn::TempDirT Temp{ "zn_client_bench" };
        const int          Port       = zn::Testing::FreeUdpPort();
        const int          ClientPort = zn::Testing::FreeUdpPort();
        pid_t              Client     = -1;
    };

    std::unique_ptr<ClientSessionT> Session;

    // One second of the client's frames: their mean time, whole and drawing alone.
    struct MeasuredSecondT
    {
        double FrameTime = 0, RenderTime = 0, FramesPerSecond = 0;
        bool   MeasuredForDrawing = false;
    };

    MeasuredSecondT MeasureSecond(bool ForDrawing)
    {
        const CountersT Before = Session->Read();
        std::this_thread::sleep_for(1s);
        const CountersT After = Session->Read();

        const double    Frames = std::max(1.0, After.Frames - Before.Frames);
        MeasuredSecondT W;
        W.FrameTime          = (After.Time - Before.Time) / Frames;
        W.RenderTime         = (After.RenderTime - Before.RenderTime) / Frames;
        W.FramesPerSecond    = After.Time > Before.Time ? Frames / (After.Time - Before.Time) : 0.0;
        W.MeasuredForDrawing = ForDrawing;
        return W;
    }

    // The second that one case measured and the other has not reported yet: a repetition of the
    // frame and one of its drawing report the same frames, so the machine's load changing from
    // one second to the next moves both sides alike instead of tilting their ratio.
    std::optional<MeasuredSecondT> Unpaired;

    // Drawing picks the frame's whole time or its drawing.
    template<bool Drawing> void ClientFrame(benchmark::State& State)
    {
        if (!Session) Session = std::make_unique<ClientSessionT>();
        for (auto _ : State)
        {
            MeasuredSecondT W;
            if (Unpaired && Unpaired->MeasuredForDrawing != Drawing)
            {
                W = *Unpaired;
                Unpaired.reset();
            }
            else
            {
                W        = MeasureSecond(Drawing);
                Unpaired = W;
            }

            State.SetIterationTime(Drawing ? W.RenderTime : W.FrameTime);
            State.counters["frames/s"] = W.FramesPerSecond;
        }
    }
}

BENCHMARK(ClientFrame<false>)->Name("ClientFrame/ours")->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ClientFrame<true>)->Name("ClientFrame/reference")->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    const int Result = zn::Bench::RunAll(argc, argv);
    Session.reset();
    return Result;
}
