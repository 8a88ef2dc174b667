#ifndef ZN_MAIN_TESTS_PROGRAM_RUN_HPP
#define ZN_MAIN_TESTS_PROGRAM_RUN_HPP

#include "Both/Network/Tests/FreeUdpPort.hpp"
#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zn::Testing
{
    namespace fs = std::filesystem;

    struct ProgramResultT
    {
        int         ExitCode = -1;   // -1: killed, or did not end in time
        std::string Out;
        std::string Err;
    };

    inline std::string ReadFile(const fs::path& Path)
    {
        std::ifstream     In(Path);
        std::stringstream s;
        s << In.rdbuf();
        return s.str();
    }

    // Sends Request to 127.0.0.1:Port again every 100 ms until a datagram comes back or the time
    // is up; the reply, or nothing.
    inline std::optional<std::string> AskLoopback(int Port, const std::string& Request, std::chrono::milliseconds Within)
    {
        const int S = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in To{};
        To.sin_family      = AF_INET;
        To.sin_port        = htons(uint16_t(Port));
        To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

        std::optional<std::string> Reply;
        const auto End = std::chrono::steady_clock::now() + Within;
        while (!Reply && std::chrono::steady_clock::now() < End)
        {
            sendto(S, Request.data(), Request.size(), 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To));
            pollfd P = { S, POLLIN, 0 };
            if (poll(&P, 1, 100) == 1)
            {
                char Buffer[2048];
                const ssize_t n = recv(S, Buffer, sizeof(Buffer), 0);
                if (n >= 0) Reply = std::string(Buffer, size_t(n));
            }
        }
        close(S);
        return Reply;
    }

    // Runs the real program in a run directory of its own, laid out as Zenthra/ with the shipped
    // config.lua, the game Fraymark, the fonts and the modules of this build: <temp>/Zenthra is the working directory, <temp>/Libs
    // leads to the build's module directories.
    class ProgramRunTest : public testing::Test
    {
    protected:
        ProgramRunTest()
        {
            fs::create_directories(Dir / "Games" / "Fraymark");
            fs::create_directory_symlink(fs::path(ZN_RUN_ROOT) / "Libs", Temp.Path() / "Libs");

            const fs::path Game = fs::path(ZN_SOURCE_DIR) / "Zenthra" / "Games" / "Fraymark";
            for (const char* Sub : { "Materials", "Models", "Plants", "SoundShader", "Sounds", "Textures", "Worlds", "GUIs" })
                fs::create_directory_symlink(Game / Sub, Dir / "Games" / "Fraymark" / Sub);
            fs::create_directory_symlink(fs::path(ZN_SOURCE_DIR) / "Zenthra" / "Fonts", Dir / "Fonts");
            fs::create_directory_symlink(fs::path(ZN_RUN_ROOT) / "Zenthra" / "Games" / "Fraymark" / "Code",
                                         Dir / "Games" / "Fraymark" / "Code");
            fs::copy_file(fs::path(ZN_SOURCE_DIR) / "Zenthra" / "config.lua", Dir / "config.lua");
        }

        void WriteFile(const std::string& Name, const std::string& Text) const { Temp.Write("Zenthra/" + Name, Text); }

        // Starts the program with Args; its standard output and error go to files in the run
        // directory, named after Name when several programs run side by side.
        pid_t Start(const std::vector<std::string>& Args, const std::string& Name = "")
        {
            std::vector<char*> Argv = { const_cast<char*>(ZENTHRA_BINARY) };
            for (const std::string& a : Args) Argv.push_back(const_cast<char*>(a.c_str()));
            Argv.push_back(nullptr);

            const pid_t Child = fork();
            if (Child == 0)
            {
                if (chdir(Dir.c_str()) != 0) _exit(127);
                const int Out = open(OutPath(Name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                const int Err = open(ErrPath(Name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                const int In  = open("/dev/null", O_RDONLY);
                if (Out < 0 || Err < 0 || In < 0) _exit(127);
                dup2(In, 0);
                dup2(Out, 1);
                dup2(Err, 2);
                setenv("ZENTHRA_NO_DIALOGS", "1", 1);
                execv(Argv[0], Argv.data());
                _exit(127);
            }
            Names[Child] = Name;
            return Child;
        }

        // Waits for the program to end, killing it when it has not ended within the time.
        ProgramResultT Wait(pid_t Child, std::chrono::seconds Within = std::chrono::seconds(60))
        {
            ProgramResultT Result;
            int            Status = 0;
            const auto     End    = std::chrono::steady_clock::now() + Within;

            pid_t Done = 0;
            while (Child > 0 && (Done = waitpid(Child, &Status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < End)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));

            if (Child > 0 && Done == 0)
            {
                ADD_FAILURE() << "the program did not end in time";
                kill(Child, SIGKILL);
                waitpid(Child, &Status, 0);
            }
            else if (Done == Child && WIFEXITED(Status))
            {
                Result.ExitCode = WEXITSTATUS(Status);
            }

            Result.Out = ReadFile(OutPath(Names[Child]));
            Result.Err = ReadFile(ErrPath(Names[Child]));
            return Result;
        }

        ProgramResultT Run(const std::vector<std::string>& Args) { return Wait(Start(Args)); }

        std::string OutPath(const std::string& Name = "") const { return (Temp.Path() / ("stdout" + Name + ".txt")).string(); }
        std::string ErrPath(const std::string& Name = "") const { return (Temp.Path() / ("stderr" + Name + ".txt")).string(); }

        const zn::TempDirT Temp{"zn_program"};
        const fs::path     Dir = Temp.Path() / "Zenthra";

    private:
        std::map<pid_t, std::string> Names;   // of the programs started
    };
}

#endif
