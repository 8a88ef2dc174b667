#ifndef ZN_FILESYS_FILE_SYSTEM_ZIP_ARCHIVE_HPP
#define ZN_FILESYS_FILE_SYSTEM_ZIP_ARCHIVE_HPP

#include "FileSys/FileSystem.hpp"

#include <unzip.h>

#include <map>
#include <string>

namespace zn
{
    namespace FileSys
    {
        // A zip archive seen under a mount prefix, indexed once when mounted ('\' in entry names
        // is taken as '/'). Opening an entry decompresses it whole into a memory file; a missing,
        // damaged or encrypted entry gives a warning and NULL and the archive stays usable.
        // Holds the archive open until destroyed; throws FileSystemExceptionT if it won't open.
        class FileSystemZipArchiveMzT : public FileSystemT
        {
        public:
            FileSystemZipArchiveMzT(const std::string& ArchiveName_, const std::string& MountName_, const std::string& Password_);
            FileSystemZipArchiveMzT(const FileSystemZipArchiveMzT&) = delete;
            FileSystemZipArchiveMzT& operator=(const FileSystemZipArchiveMzT&) = delete;
            ~FileSystemZipArchiveMzT() override;

            InFileI* OpenInput(const std::string& FileName) override;

        private:
            void     BuildIndex();
            bool     SizesPlausible(const unz_file_info64& Info) const;
            InFileI* ReadCurrentEntry(const std::string& FileName, const std::string& Rest, const unz_file_info64& Info);

            std::string                         ArchiveName;
            std::string                         Password;      // given to encrypted entries only
            unzFile                             Archive = nullptr;
            std::string                         MountName;
            uint64_t                            ArchiveSize = 0;
            std::map<std::string, unz_file_pos> Index;         // entry name -> stored position
        };
    }
}

#endif
