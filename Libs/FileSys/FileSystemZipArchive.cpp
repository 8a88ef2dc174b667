#include "FileSystemZipArchive.hpp"

#include "Console/Console.hpp"
#include "FileSys/MemoryInFile.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

using namespace zn::FileSys;

namespace
{
    const uint64_t SmallChunkSize  = 64 * 1024;          // first read of an implausible entry
    const uint64_t TrustedSize     = 16 * 1024 * 1024;   // most taken on a header's word at once
    const uint64_t MaxChunkSize    = 1u << 30;           // unzReadCurrentFile counts in int
    const uLong    EncryptedFlag   = 1;                  // general purpose bit 0
    const uint64_t MaxDeflateRatio = 1032;
}

FileSystemZipArchiveMzT::FileSystemZipArchiveMzT(const std::string& ArchiveName_, const std::string& MountName_, const std::string& Password_)
    : ArchiveName(ArchiveName_),
      Password(Password_),
      MountName(ToSlashes(MountName_))
{
    const std::string Path = ToSlashes(ArchiveName);
    std::error_code   Error;
    if (std::filesystem::is_regular_file(Path, Error))
        Archive = unzOpen64(Path.c_str());

    if (Archive == nullptr)
    {
        zn::Console->Warning("Failed to open ZIP archive " + ArchiveName + "\n");
        throw FileSystemExceptionT(1);
    }

    ArchiveSize = std::filesystem::file_size(Path, Error);
    if (Error) ArchiveSize = 0;

    zn::Console->Print("Registering archive \"" + ArchiveName + "\".\n");
    BuildIndex();
}

FileSystemZipArchiveMzT::~FileSystemZipArchiveMzT()
{
    unzClose(Archive);
}

void FileSystemZipArchiveMzT::BuildIndex()
{
    for (int Result = unzGoToFirstFile(Archive); Result == UNZ_OK; Result = unzGoToNextFile(Archive))
    {
        char          Name[4096];
        unz_file_info Info;
        if (unzGetCurrentFileInfo(Archive, &Info, Name, sizeof(Name), nullptr, 0, nullptr, 0) != UNZ_OK) continue;
        Name[sizeof(Name) - 1] = 0;   // a longer name is cut, not left unterminated

        unz_file_pos Pos;
        if (unzGetFilePos(Archive, &Pos) != UNZ_OK) continue;

        Index[ToSlashes(Name)] = Pos;   // a later entry of the same name wins
    }
}

InFileI* FileSystemZipArchiveMzT::OpenInput(const std::string& FileName)
{
    std::string Rest;
    if (!StripMountName(ToSlashes(FileName), MountName, Rest)) return nullptr;

    const auto It = Index.find(Rest);
    if (It == Index.end())
    {
        zn::Console->Warning(Rest + " not found in " + ArchiveName + "\n");
        return nullptr;
    }

    unz_file_pos Pos = It->second;
    if (unzGoToFilePos(Archive, &Pos) != UNZ_OK)
    {
        zn::Console->Warning("unzGoToFilePos() failed for " + Rest + " in " + ArchiveName + "\n");
        return nullptr;
    }

    unz_file_info64 Info;
    if (unzGetCurrentFileInfo64(Archive, &Info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    {
        zn::Console->Warning("Could not get file info for " + Rest + " in " + ArchiveName + "\n");
        return nullptr;
    }

    // The password goes only to encrypted entries: Debian's minizip cannot decrypt and refuses
    // any entry it is handed a password for, so there an encrypted entry never opens.
    const bool Encrypted = (Info.flag & EncryptedFlag) != 0;
    const int  Opened    = !Encrypted        ? unzOpenCurrentFile(Archive)
                         : !Password.empty() ? unzOpenCurrentFilePassword(Archive, Password.c_str())
                                             : UNZ_PARAMERROR;   // would read the encrypted bytes
    if (Opened != UNZ_OK)
    {
        zn::Console->Warning("Could not open " + Rest + " for reading from " + ArchiveName + "\n");
        return nullptr;
    }

    return ReadCurrentEntry(FileName, Rest, Info);
}

// Whether the archive can hold an entry of these sizes: its compressed data lies in the archive,
// and deflate expands by at most about 1032 to 1 (a stored entry's sizes are equal).
bool FileSystemZipArchiveMzT::SizesPlausible(const unz_file_info64& Info) const
{
    return Info.compressed_size <= ArchiveSize &&
           Info.uncompressed_size / MaxDeflateRatio <= Info.compressed_size;
}

// Reads the open current entry into a memory file and closes it. A plausible entry of up to 16 MiB
// is read in one piece; beyond that the buffer grows only with the data that actually arrives,
// so a header that claims more than the archive holds costs little more than the data itself.
// A short entry, a read error, a failed CRC check or a lack of memory is a damaged entry.
InFileI* FileSystemZipArchiveMzT::ReadCurrentEntry(const std::string& FileName, const std::string& Rest, const unz_file_info64& Info)
{
    const uint64_t Size   = Info.uncompressed_size;
    auto           File   = std::make_unique<MemoryInFileT>(FileName);
    ArrayT<char>&  Buffer = File->GetBuffer();
    int64_t        Status = 0;   // the count read, or minizip's error code

    if (Size < UINT32_MAX)   // a memory file holds less than 4 GiB
    {
        const uint64_t FirstChunk = SizesPlausible(Info) ? std::min(Size, TrustedSize) : SmallChunkSize;
        uint64_t       Done       = 0;
        try
        {
            while (Done < Size)
            {
                const uint64_t Chunk = std::min({ Size - Done, std::max(Done, FirstChunk), MaxChunkSize });
                Buffer.PushBackEmptyExact(static_cast<unsigned long>(Chunk));
                const int Count = unzReadCurrentFile(Archive, &Buffer[static_cast<unsigned long>(Done)], unsigned(Chunk));
                if (Count < 0) { Status = Count; break; }
                Done  += uint64_t(Count);
                Status = int64_t(Done);
                if (uint64_t(Count) < Chunk) break;   // the entry's data ended early
            }
        }
        catch (const std::bad_alloc&)
        {
            Status = UNZ_INTERNALERROR;
        }
    }

    const int CloseResult = unzCloseCurrentFile(Archive);
    if (Status >= 0 && CloseResult != UNZ_OK) Status = CloseResult;   // e.g. the CRC does not match

    if (Status < 0 || uint64_t(Status) != Size)
    {
        zn::Console->Warning("Couldn't read " + ArchiveName + "/" + Rest + FormatString(" (%i)", int(Status)) + "\n");
        return nullptr;
    }
    return File.release();
}
