#include "FileTreeWalk.hpp"
#include "Directory.hpp"

#include "Core/TextParser/EndsWith.hpp"

#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace
{
    // A directory by its identity, which every name of it (through symbolic links too) shares.
    using DirIdT = std::pair<dev_t, ino_t>;

    // Whether Dir is one that this walk has not entered yet; it is then noted as entered. A
    // symbolic link back up the tree (or across it) would otherwise make the walk endless, or
    // visit the same files under ever more names.
    bool EnterOnce(const std::string& Dir, std::set<DirIdT>& Entered)
    {
        struct stat Info;
        if (stat(Dir.c_str(), &Info) != 0) return true;   // the listing reports it unreadable
        return Entered.insert({ Info.st_dev, Info.st_ino }).second;
    }

    void Walk(const std::string& Dir, const std::string& Suffix, bool Recurse, const zn::FileVisitorT& Visit,
              std::set<DirIdT>& Entered)
    {
        std::vector<zn::DirEntryT> Entries;
        zn::ListDirectory(Dir, Entries);   // sorted; what was listed before a failure still counts

        for (const zn::DirEntryT& Entry : Entries)
        {
            if (strcasecmp(Entry.Name.c_str(), "cvs") == 0) continue;

            const std::string Path = Dir + "/" + Entry.Name;

            if (Entry.IsRegularFile)
            {
                if (Path.size() > Suffix.size() && EndsWith(Path, Suffix)) Visit(Path, Entry.Name);
            }
            else if (Entry.IsDirectory && Recurse && EnterOnce(Path, Entered))
            {
                Walk(Path, Suffix, true, Visit, Entered);
            }
        }
    }
}

void zn::ForEachFileInDir(const std::string& Dir, const std::string& Suffix, bool Recurse, const FileVisitorT& Visit)
{
    if (Dir.empty()) return;

    std::set<DirIdT> Entered;
    EnterOnce(Dir, Entered);
    Walk(Dir, Suffix, Recurse, Visit, Entered);
}
