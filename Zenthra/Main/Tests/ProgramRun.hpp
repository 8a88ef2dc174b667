#ifndef ZN_MAIN_TESTS_PROGRAM_RUN_HPP
#define ZN_MAIN_TESTS_PROGRAM_RUN_HPP

#include "Both/Network/Tests/FreeUdpPort.hpp"
#include "Main/Tests/ProgramRunSupport.hpp"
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
#include <set>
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

    // Runs the real program in a run directory of its own, laid out as Zenthra/ with the shipped
    // config.lua, the game Fraymark, the fonts and the modules of this build: <temp>/Zenthra is the working directory, <temp>/Libs
    // leads to the build's module directories.
    class ProgramRunTest : public testing::Test
    {
    protected:
        ProgramRunTest() { LayOutProgramRunDir(Temp.Path()); }
        ~ProgramRunTest() override { EndLeftovers(); }

        // Kills the programs that were started and not waited for, as when a failed assertion
        // left the test early: one left running would take the next test's port or input focus.
        void EndLeftovers()
        {
            for (const pid_t Child : Running)
            {
                kill(Child, SIGKILL);
                waitpid(Child, nullptr, 0);
            }
            Running.clear();
        }

        void WriteFile(const std::string& Name, const std::string& Text) const { Temp.Write("Zenthra/" + Name, Text); }

        // Starts the program with Args; its standard output and error go to files in the run
        // directory, named after Name when several programs run side by side.
        pid_t Start(const std::vector<std::string>& Args, const std::string& Name = "")
        {
            const pid_t Child = StartProgram(Dir, Args, OutPath(Name), ErrPath(Name));
            Names[Child] = Name;
            if (Child > 0) Running.insert(Child);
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

            Running.erase(Child);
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
        std::map<pid_t, std::string> Names;     // of the programs started
        std::set<pid_t>              Running;   // started and not yet waited for
    };
}

#endif
