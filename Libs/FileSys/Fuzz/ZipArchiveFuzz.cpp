// Mounts damaged zip archives and opens, seeks and reads every entry they list, plus names that
// are not in them. Damaged archives and entries must give warnings, never faults. An input is
// either a whole archive (first byte even) or a list of byte flips and a cut applied to a valid
// archive with stored, deflated, empty, encrypted and backslash-named entries (first byte odd),
// which reaches deep into the entry reader without a seed corpus.
#include "FileSys/FileManImpl.hpp"
#include "Console/SilentConsole.hpp"
#include "../Tests/ZipWriter.hpp"

#include <unzip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    // The archive file, one per fuzzing process.
    const std::string& ArchivePath()
    {
        static const std::string Path = "/tmp/zn_zip_fuzz_" + std::to_string(getpid()) + ".zip";
        // Registered after Path is made, so it runs before Path is destroyed.
        static const int Cleanup = std::atexit([] { std::remove(ArchivePath().c_str()); });
        (void)Cleanup;
        return Path;
    }

    const std::string& BaseArchive()
    {
        static const std::string Base = []
        {
            const std::string Text(3000, 'x');
            zn::FileSys::WriteZip(ArchivePath(), {
                { "stored.txt", "stored entry data", 0 },
                { "Dir\\deflated.txt", Text },
                { "empty.bin", "" },
                { "secret.txt", "locked", Z_DEFLATED, "pw" },
            });
            std::ifstream In(ArchivePath(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(In), {});
        }();
        return Base;
    }

    std::string MakeArchive(const uint8_t* Data, size_t Size)
    {
        if (Size == 0 || Data[0] % 2 == 0) return std::string(reinterpret_cast<const char*>(Data), Size);

        std::string Zip = BaseArchive();
        size_t i = 1;
        if (Data[0] & 2 && i < Size) { Zip.resize(Zip.size() - std::min<size_t>(Zip.size(), Data[i])); i++; }
        for (; i + 2 < Size && !Zip.empty(); i += 3)
            Zip[(Data[i] | Data[i + 1] << 8) % Zip.size()] ^= char(Data[i + 2]);
        return Zip;
    }

    // The entry names as minizip lists them, to ask the file manager for each.
    std::vector<std::string> EntryNames(const std::string& Path)
    {
        std::vector<std::string> Names;
        unzFile Zip = unzOpen64(Path.c_str());
        if (Zip == nullptr) return Names;
        for (int r = unzGoToFirstFile(Zip); r == UNZ_OK && Names.size() < 64; r = unzGoToNextFile(Zip))
        {
            char          Name[4096];
            unz_file_info Info;
            if (unzGetCurrentFileInfo(Zip, &Info, Name, sizeof(Name), nullptr, 0, nullptr, 0) == UNZ_OK)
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

    const std::string Zip = MakeArchive(Data, Size);
    {
        std::ofstream Out(ArchivePath(), std::ios::binary | std::ios::trunc);
        Out.write(Zip.data(), std::streamsize(Zip.size()));
        if (!Out) return 0;
    }

    std::vector<std::string> Names = EntryNames(ArchivePath());
    Names.push_back("missing.txt");
    Names.push_back("Dir/deflated.txt");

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
