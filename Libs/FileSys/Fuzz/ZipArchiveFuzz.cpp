// Mounts arbitrary bytes as a zip archive and opens, seeks and reads every entry it lists, plus
// a few names that are not in it. Damaged archives and entries must give warnings, never faults.
#include "FileSys/FileManImpl.hpp"
#include "../Tests/SilentConsole.hpp"

#include <unzip.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    // The archive file, one per fuzzing process.
    const std::string& ArchivePath()
    {
        static const std::string Path = "/tmp/zn_zip_fuzz_" + std::to_string(getpid()) + ".zip";
        return Path;
    }

    // The entry names as minizip lists them, to ask the file manager for each.
    std::vector<std::string> EntryNames(const std::string& Path)
    {
        std::vector<std::string> Names;
        unzFile Zip = unzOpen64(Path.c_str());
        if (Zip == nullptr) return Names;
        for (int r = unzGoToFirstFile(Zip); r == UNZ_OK && Names.size() < 64; r = unzGoToNextFile(Zip))
        {
            char Name[4096];
            if (unzGetCurrentFileInfo(Zip, nullptr, Name, sizeof(Name), nullptr, 0, nullptr, 0) == UNZ_OK)
                Names.push_back(std::string(Name, strnlen(Name, sizeof(Name))));
        }
        unzClose(Zip);
        return Names;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static zn::SilentConsoleT Silent;
    zn::Console = &Silent;

    if (FILE* F = std::fopen(ArchivePath().c_str(), "wb"))
    {
        std::fwrite(Data, 1, Size, F);
        std::fclose(F);
    }
    else return 0;

    std::vector<std::string> Names = EntryNames(ArchivePath());
    Names.push_back("missing.txt");
    Names.push_back("");

    zn::FileSys::FileManImplT FM;
    for (const char* Password : { "", "pw" })
    {
        zn::FileSys::FileSystemT* FS = FM.Mount(zn::FileSys::FILESYS_ZIP_ARCHIVE, ArchivePath(), "", Password);
        for (const std::string& Name : Names)
        {
            zn::FileSys::InFileI* File = FM.OpenInput(Name);
            if (File == nullptr) continue;

            char Chunk[512];
            const uint32_t FileSize = File->GetSize();
            while (File->Read(Chunk, sizeof(Chunk)) > 0) {}
            File->Seek(-int32_t(FileSize / 2), zn::FileSys::FROM_END);
            File->Read(Chunk, sizeof(Chunk));
            FM.CloseFile(File);
        }
        FM.Unmount(FS);
    }
    return 0;
}
