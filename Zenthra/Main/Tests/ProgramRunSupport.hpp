#ifndef ZN_MAIN_TESTS_PROGRAM_RUN_SUPPORT_HPP
#define ZN_MAIN_TESTS_PROGRAM_RUN_SUPPORT_HPP

// What the tests and the benchmarks that run the real program share: its run directory, starting
// it, and asking it over loopback. ZENTHRA_BINARY, ZN_SOURCE_DIR and ZN_RUN_ROOT name the program
// and the trees.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zn::Testing
{
    // The run directory below Root, laid out as Zenthra/ with the shipped config.lua, the game
    // Fraymark, the fonts and the modules of this build: Root/Zenthra (the result) is the working
    // directory, Root/Libs leads to the build's module directories.
    inline std::filesystem::path LayOutProgramRunDir(const std::filesystem::path& Root)
    {
        namespace fs = std::filesystem;
        const fs::path Dir = Root / "Zenthra";
        fs::create_directories(Dir / "Games" / "Fraymark");
        fs::create_directory_symlink(fs::path(ZN_RUN_ROOT) / "Libs", Root / "Libs");

        const fs::path Game = fs::path(ZN_SOURCE_DIR) / "Zenthra" / "Games" / "Fraymark";
        for (const char* Sub : { "Materials", "Models", "Plants", "SoundShader", "Sounds", "Textures", "Worlds", "GUIs" })
            fs::create_directory_symlink(Game / Sub, Dir / "Games" / "Fraymark" / Sub);
        fs::create_directory_symlink(fs::path(ZN_SOURCE_DIR) / "Zenthra" / "Fonts", Dir / "Fonts");
        fs::create_directory_symlink(fs::path(ZN_RUN_ROOT) / "Zenthra" / "Games" / "Fraymark" / "Code",
                                     Dir / "Games" / "Fraymark" / "Code");
        fs::copy_file(fs::path(ZN_SOURCE_DIR) / "Zenthra" / "config.lua", Dir / "config.lua");
        return Dir;
    }

    // Starts the program with Args in Dir, its standard output and error going to the files
    // named (or nowhere when empty), without dialogs. It is ended when the caller's thread ends.
    inline pid_t StartProgram(const std::filesystem::path& Dir, const std::vector<std::string>& Args, const std::string& OutPath = "",
                              const std::string& ErrPath = "")
    {
        std::vector<char*> Argv = { const_cast<char*>(ZENTHRA_BINARY) };
        for (const std::string& a : Args) Argv.push_back(const_cast<char*>(a.c_str()));
        Argv.push_back(nullptr);

        const pid_t Child = fork();
        if (Child == 0)
        {
            prctl(PR_SET_PDEATHSIG, SIGTERM);   // a killed test or benchmark leaves no program behind
            if (chdir(Dir.c_str()) != 0) _exit(127);
            const auto OpenOut = [](const std::string& Path)
            { return Path.empty() ? open("/dev/null", O_WRONLY) : open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); };
            const int Out = OpenOut(OutPath);
            const int Err = OpenOut(ErrPath);
            const int In  = open("/dev/null", O_RDONLY);
            if (Out < 0 || Err < 0 || In < 0) _exit(127);
            dup2(In, 0);
            dup2(Out, 1);
            dup2(Err, 2);
            setenv("ZENTHRA_NO_DIALOGS", "1", 1);
            execv(Argv[0], Argv.data());
            _exit(127);
        }
        return Child;
    }

    // Sends Request to 127.0.0.1:Port and waits for a datagram back; the reply, or nothing when
    // none came within the time. The request goes again only while the port is still closed (the
    // program is not up yet): a program that is up but busy gets it once, so that it neither
    // prints nor acts on it twice.
    inline std::optional<std::string> AskLoopback(int Port, const std::string& Request, std::chrono::milliseconds Within)
    {
        using Clock = std::chrono::steady_clock;
        const int S = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in To{};
        To.sin_family      = AF_INET;
        To.sin_port        = htons(uint16_t(Port));
        To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Connected, the socket hears of a closed port (ECONNREFUSED) and takes only Port's replies.
        connect(S, reinterpret_cast<const sockaddr*>(&To), sizeof(To));

        std::optional<std::string> Reply;
        const auto End  = Clock::now() + Within;
        bool       Send = true;
        while (!Reply && Clock::now() < End)
        {
            if (Send && send(S, Request.data(), Request.size(), 0) < 0 && errno == ECONNREFUSED)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));   // not up yet
                continue;
            }
            Send = false;

            pollfd P = { S, POLLIN, 0 };
            if (poll(&P, 1, 20) != 1) continue;
            char Buffer[2048];
            const ssize_t n = recv(S, Buffer, sizeof(Buffer), 0);
            if (n >= 0) Reply = std::string(Buffer, size_t(n));
            else if (errno == ECONNREFUSED)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));   // not up yet
                Send = true;
            }
        }
        close(S);
        return Reply;
    }

    // A remote console command with the password "pw", as packet number 7.
    inline std::string RemoteCommand(const std::string& Command)
    {
        return std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x07\x05", 9) + "pw" + '\0' + Command + '\0';
    }

    // The text of the remote console's reply to Command on Port, or nothing.
    inline std::optional<std::string> AskRemoteConsole(int Port, const std::string& Command,
                                                        std::chrono::milliseconds Within = std::chrono::seconds(20))
    {
        const std::optional<std::string> Reply = AskLoopback(Port, RemoteCommand(Command), Within);
        if (!Reply || Reply->size() < 10) return std::nullopt;
        return Reply->substr(9, Reply->size() - 10);
    }
}

#endif
