/*
 * Lists one directory through the error_code forms of std::filesystem, collecting each entry's
 * name and type flags and then sorting by name.
 */
#include "Directory.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

bool zn::ListDirectory(const std::string& Dir, std::vector<DirEntryT>& Entries, bool* FailedPartWay)
{
    namespace fs = std::filesystem;

    Entries.clear();
    if (FailedPartWay) *FailedPartWay = false;

    std::error_code Error;
    fs::directory_iterator It(Dir, Error);
    if (Error) return false;

    for (; It != fs::directory_iterator(); It.increment(Error))
    {
        if (Error) break;
        // Kept apart from Error, which decides the result: an entry whose status cannot be read,
        // such as a dangling link, is still listed, with both flags false.
        std::error_code StatError;
        const fs::file_status Status = It->status(StatError);   // follows symbolic links
        Entries.push_back({ It->path().filename().string(),
                            fs::is_directory(Status), fs::is_regular_file(Status) });
    }

    std::sort(Entries.begin(), Entries.end(),
              [](const DirEntryT& a, const DirEntryT& b) { return a.Name < b.Name; });

    if (Error && FailedPartWay) *FailedPartWay = true;
    return !Error;
}
