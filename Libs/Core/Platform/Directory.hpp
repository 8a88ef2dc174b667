#ifndef ZN_CORE_PLATFORM_DIRECTORY_HPP
#define ZN_CORE_PLATFORM_DIRECTORY_HPP

#include <string>
#include <vector>

namespace zn
{
    // One entry of a directory listing.
    struct DirEntryT
    {
        std::string Name;           // the entry's name, without the directory
        bool        IsDirectory;
        bool        IsRegularFile;  // only regular files are ever opened as files
    };

    // The entries of one directory, without "." and "..", sorted by name so that which of two
    // duplicate definitions wins does not depend on the file system. Returns false when the
    // directory cannot be opened (Entries is then empty); when the listing fails part-way,
    // returns false with the entries found so far and sets FailedPartWay.
    bool ListDirectory(const std::string& Dir, std::vector<DirEntryT>& Entries, bool* FailedPartWay = nullptr);
}

#endif
