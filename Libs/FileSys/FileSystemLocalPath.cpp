/*
 * Serves files from a directory by swapping the mount prefix of a requested name for the base
 * path.
 */
#include "FileSystemLocalPath.hpp"

#include "FileSys/LocalInFile.hpp"

#include <memory>

using namespace zn::FileSys;

FileSystemLocalPathT::FileSystemLocalPathT(const std::string& BasePath_, const std::string& MountName_)
    : BasePath(ToSlashes(BasePath_)),
      MountName(ToSlashes(MountName_))
{
}

InFileI* FileSystemLocalPathT::OpenInput(const std::string& FileName)
{
    std::string Rest;
    if (!StripMountName(ToSlashes(FileName), MountName, Rest)) return nullptr;

    // With base "./" and an empty mount name, "a\b.txt" opens "./a/b.txt", but the file still
    // reports the name as requested.
    auto File = std::make_unique<LocalInFileT>(FileName, BasePath + Rest);
    return File->IsOpen() ? File.release() : nullptr;
}
