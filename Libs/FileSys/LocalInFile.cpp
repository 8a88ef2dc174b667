#include "LocalInFile.hpp"

#include <cstdint>
#include <filesystem>
#include <system_error>

using namespace zn::FileSys;

LocalInFileT::LocalInFileT(const std::string& RequestedName_, const std::string& PathName_)
    : RequestedName(RequestedName_),
      PathName(PathName_)
{
    std::error_code Error;
    if (std::filesystem::is_regular_file(PathName, Error))   // follows symbolic links
        Stream.open(PathName, std::ios::binary);
}

int32_t LocalInFileT::Tell()
{
    if (!Stream) return -1;
    const std::streamoff Pos = Stream.tellg();
    return Pos >= 0 && Pos <= INT32_MAX ? int32_t(Pos) : -1;
}

bool LocalInFileT::Seek(int32_t Offset, SeekFromT From)
{
    std::ios::seekdir Dir = std::ios::beg;
    switch (From)
    {
        case FROM_BEGINNING:   Dir = std::ios::beg; break;
        case FROM_CURRENT_POS: Dir = std::ios::cur; break;
        case FROM_END:         Dir = std::ios::end; break;
        default:               return false;
    }

    Stream.clear();
    Stream.seekg(Offset, Dir);
    return !Stream.fail();
}

uint32_t LocalInFileT::Read(char* Buffer, uint32_t Size)
{
    if (!Stream || Size == 0) return 0;

    Stream.read(Buffer, Size);
    const std::streamsize Count = Stream.gcount();
    // Running into the end is no error for a reader that asks for more than is left: keep the
    // stream usable so that Tell and GetSize still answer (the position is then the end).
    if (Stream.eof()) Stream.clear();
    return uint32_t(Count);
}

uint32_t LocalInFileT::GetSize()
{
    if (!Stream) return 0xFFFFFFFFu;

    const std::streampos Pos = Stream.tellg();
    Stream.seekg(0, std::ios::end);
    const std::streamoff Size = Stream.tellg();
    Stream.seekg(Pos);
    if (!Stream || Size < 0 || Size >= std::streamoff(0xFFFFFFFFu)) return 0xFFFFFFFFu;
    return uint32_t(Size);
}
