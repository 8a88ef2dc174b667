/*
 * Builds a zip archive on disk from a list of names and contents, each entry stored or deflated
 * and, if wanted, encrypted. A name may occur twice, as nothing here looks for duplicates.
 */
#ifndef ZN_FILESYS_TESTS_ZIP_WRITER_HPP
#define ZN_FILESYS_TESTS_ZIP_WRITER_HPP

// Makes zip archives with minizip's own writer, for tests and benchmarks.
#include <zip.h>

#include <string>
#include <vector>

namespace zn
{
    namespace FileSys
    {
        struct ZipEntryT
        {
            std::string Name;
            std::string Data;
            int         Method   = Z_DEFLATED;   // or 0 for stored
            const char* Password = nullptr;      // encrypts the entry
        };

        // Writes the entries in order; false when minizip fails.
        inline bool WriteZip(const std::string& Path, const std::vector<ZipEntryT>& Entries)
        {
            zipFile Zip = zipOpen64(Path.c_str(), APPEND_STATUS_CREATE);
            if (Zip == nullptr) return false;

            bool Ok = true;
            for (const ZipEntryT& E : Entries)
            {
                zip_fileinfo Info = {};
                // Once Ok is false, the && skips the minizip calls for all later entries. The
                // negative window bits ask for raw deflate data without a zlib header, as the zip
                // format wants it.
                Ok = Ok && zipOpenNewFileInZip3(Zip, E.Name.c_str(), &Info, nullptr, 0, nullptr, 0, nullptr,
                                                E.Method, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                                Z_DEFAULT_STRATEGY, E.Password, 0) == ZIP_OK;
                Ok = Ok && zipWriteInFileInZip(Zip, E.Data.data(), unsigned(E.Data.size())) == ZIP_OK;
                Ok = Ok && zipCloseFileInZip(Zip) == ZIP_OK;
            }
            // zipClose stands before Ok so that the archive is closed even after a failed entry.
            return zipClose(Zip, nullptr) == ZIP_OK && Ok;
        }
    }
}

#endif
