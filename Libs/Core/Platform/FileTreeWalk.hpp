#ifndef ZN_CORE_PLATFORM_FILE_TREE_WALK_HPP
#define ZN_CORE_PLATFORM_FILE_TREE_WALK_HPP

#include <functional>
#include <string>

namespace zn
{
    // Receives the path (Dir + "/" + name) and the bare name of one file that a walk found.
    using FileVisitorT = std::function<void(const std::string& Path, const std::string& Name)>;

    // Walks Dir in name order and calls Visit for every regular file whose path is longer than
    // Suffix and ends with it (case-sensitive); with Recurse, a subdirectory is walked the same
    // way at its place in the listing, unless the walk has entered it already (by device and
    // inode, so also under another name through a symbolic link; a link loop cannot make the walk
    // endless). Entries named "cvs" in any case are skipped, a directory is never visited as a
    // file, and an empty Dir or one that cannot be listed visits nothing (what was listed before a
    // failure still counts). The script registries and the module scans share
    // it, so that they agree on what a candidate file is.
    void ForEachFileInDir(const std::string& Dir, const std::string& Suffix, bool Recurse, const FileVisitorT& Visit);
}

#endif
