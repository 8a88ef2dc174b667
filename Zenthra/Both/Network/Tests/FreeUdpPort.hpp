#ifndef ZN_BOTH_NETWORK_TESTS_FREE_UDP_PORT_HPP
#define ZN_BOTH_NETWORK_TESTS_FREE_UDP_PORT_HPP

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace zn::Testing
{
    namespace FreeUdpPortDetail
    {
        // Whether Port can be bound on every address right now.
        inline bool IsFree(int Port)
        {
            const int S = socket(AF_INET, SOCK_DGRAM, 0);
            if (S < 0) return false;
            sockaddr_in Addr{};
            Addr.sin_family      = AF_INET;
            Addr.sin_port        = htons(uint16_t(Port));
            Addr.sin_addr.s_addr = htonl(INADDR_ANY);
            const bool Ok = bind(S, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) == 0;
            close(S);
            return Ok;
        }

        // The lock file that the test processes of this machine share: byte n stands for port n.
        inline std::filesystem::path LockFilePath() { return std::filesystem::temp_directory_path() / "zn-test-udp-ports.lock"; }

        // Locks Port's byte through the open file description File; false when another holds it.
        inline bool LockPort(int File, int Port)
        {
            struct flock Lock{};
            Lock.l_type   = F_WRLCK;
            Lock.l_whence = SEEK_SET;
            Lock.l_start  = Port;
            Lock.l_len    = 1;
            return fcntl(File, F_OFD_SETLK, &Lock) == 0;
        }

        // Reserves Port against the other test processes of this machine until this process
        // ends. True also when this process holds it already; without the lock file there is no
        // reservation to be had.
        inline bool Reserve(int Port)
        {
            static const int File = open(LockFilePath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            return File < 0 || LockPort(File, Port);
        }

        // The lowest port that the system hands out to a socket that asks for any.
        inline int EphemeralLow()
        {
            std::ifstream Range("/proc/sys/net/ipv4/ip_local_port_range");
            int Low = 32768, High = 60999;
            Range >> Low >> High;
            return Low;
        }
    }

    // A UDP port for a program or server under test that nothing else takes meanwhile. It lies
    // below the ports that the system hands out to sockets that ask for any, so no such socket
    // (a test's client, a peer of another test) can take it between this choice and its use;
    // and each test process reserves the ports it chose, so no two tests share one.
    inline int FreeUdpPort()
    {
        using namespace FreeUdpPortDetail;
        const int Low = 10000, High = std::max(EphemeralLow(), Low + 1000);   // [Low, High)

        static std::mt19937 Random{ std::random_device()() };
        const int Start = std::uniform_int_distribution<int>(Low, High - 1)(Random);
        for (int i = 0; i < High - Low; i++)
        {
            const int Port = Low + (Start - Low + i) % (High - Low);
            if (IsFree(Port) && Reserve(Port)) return Port;
        }
        return 0;
    }

    // Count free ports that differ from each other, for programs that each open one.
    inline std::vector<int> DistinctFreeUdpPorts(size_t Count)
    {
        std::vector<int> Ports;
        while (Ports.size() < Count)
        {
            const int P = FreeUdpPort();
            if (P && std::find(Ports.begin(), Ports.end(), P) == Ports.end()) Ports.push_back(P);
        }
        return Ports;
    }
}

#endif
