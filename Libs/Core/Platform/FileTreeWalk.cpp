#include "FileTreeWalk.hpp"
#include "Directory.hpp"

#include "Core/TextParser/EndsWith.hpp"

#include <strings.h>
#include <vector>

void zn::ForEachFileInDir(const std::string& Dir, const std::string& Suffix, bool Recurse, const FileVisitorT& Visit)
{
    if (Dir.empty()) return;

    std::vector<DirEntryT> Entries;
    ListDirectory(Dir, Entries);   // sorted; what was listed before a failure still counts

    for (const DirEntryT& Entry : Entries)
    {
        if (strcasecmp(Entry.Name.c_str(), "cvs") == 0) continue;

        const std::string Path = Dir + "/" + Entry.Name;

        if (Entry.IsRegularFile)
        {
            if (Path.size() > Suffix.size() && EndsWith(Path, Suffix)) Visit(Path, Entry.Name);
        }
        else if (Entry.IsDirectory && Recurse)
        {
            ForEachFileInDir(Path, Suffix, true, Visit);
        }
    }
}
