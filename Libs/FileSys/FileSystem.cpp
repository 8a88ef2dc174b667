/*
 * Name helpers for the file systems: both names need ToSlashes before StripMountName, which
 * compares them character by character.
 */
#include "FileSystem.hpp"

#include <algorithm>

std::string zn::FileSys::ToSlashes(std::string Name)
{
    std::replace(Name.begin(), Name.end(), '\\', '/');
    return Name;
}

bool zn::FileSys::StripMountName(const std::string& Name, const std::string& MountName, std::string& Rest)
{
    // An empty MountName matches every name; on a mismatch Rest stays untouched.
    if (Name.compare(0, MountName.size(), MountName) != 0) return false;
    Rest = Name.substr(MountName.size());
    return true;
}
