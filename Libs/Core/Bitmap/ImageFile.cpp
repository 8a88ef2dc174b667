// Choosing the codec by the file name, and the files around it: engine input files for loading,
// stdio files on the local disk for saving.
#include "Core/Bitmap/Bitmap.hpp"

#include "Core/Bitmap/ImageCodecs.hpp"
#include "Core/Util/OutOfMemory.hpp"
#include "FileSys/File.hpp"
#include "FileSys/FileMan.hpp"

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

using namespace zn::BitmapCodecs;

namespace
{
    enum class FileTypeT { None, Bmp, Tga, Png, Jpeg };

    // The type by the end of the name, without regard to case; names of 4 characters or fewer
    // have none.
    FileTypeT GetFileType(const char* FileName)
    {
        if (!FileName) return FileTypeT::None;

        const size_t Length = std::strlen(FileName);
        if (Length <= 4) return FileTypeT::None;

        const auto EndsWith = [&](const char* Ending)
        {
            const size_t n = std::strlen(Ending);
            return Length >= n && strcasecmp(FileName + Length - n, Ending) == 0;
        };

        if (EndsWith(".bmp"))  return FileTypeT::Bmp;
        if (EndsWith(".tga"))  return FileTypeT::Tga;
        if (EndsWith(".png"))  return FileTypeT::Png;
        if (EndsWith(".jpg"))  return FileTypeT::Jpeg;
        if (EndsWith(".jpeg")) return FileTypeT::Jpeg;
        return FileTypeT::None;
    }

    // Closes an engine file through the file manager that opened it.
    struct CloseInFileT
    {
        zn::FileSys::FileManI* FileMan;
        void operator()(zn::FileSys::InFileI* File) const { FileMan->CloseFile(File); }
    };
}

BitmapT::BitmapT(const char* FileName)
    : SizeX(0), SizeY(0)
{
    const FileTypeT Type = GetFileType(FileName);
    zn::FileSys::FileManI* FileMan = zn::FileSys::FileManager;

    if (Type == FileTypeT::None || !FileMan) throw LoadErrorT();

    const std::unique_ptr<zn::FileSys::InFileI, CloseInFileT> File(FileMan->OpenInput(FileName), CloseInFileT{FileMan});
    if (!File) throw LoadErrorT();

    // A file that asks for more memory than there is fails like a damaged one: no caller has to
    // know what else a loader may throw.
    zn::CatchOutOfMemory([&]
    {
        switch (Type)
        {
            case FileTypeT::Bmp:  LoadBmp(*File, *this);  break;
            case FileTypeT::Tga:  LoadTga(*File, *this);  break;
            case FileTypeT::Png:  LoadPng(*File, *this);  break;
            case FileTypeT::Jpeg: LoadJpeg(*File, *this); break;
            case FileTypeT::None: break;
        }
    },
    []() -> void { throw LoadErrorT(); });
}

bool BitmapT::SaveToDisk(const char* FileName) const
{
    const FileTypeT Type = GetFileType(FileName);
    if (Type == FileTypeT::None || Type == FileTypeT::Tga) return false;

    std::FILE* File = std::fopen(FileName, "wb");
    if (!File) return false;

    bool Written = false;
    switch (Type)
    {
        case FileTypeT::Bmp:  Written = SaveBmp(*this, File);  break;
        case FileTypeT::Png:  Written = SavePng(*this, File);  break;
        case FileTypeT::Jpeg: Written = SaveJpeg(*this, File); break;
        default: break;
    }

    // Buffered bytes are written out only now: a full disk may show here first.
    const bool Flushed = std::fflush(File) == 0 && !std::ferror(File);
    const bool Closed  = std::fclose(File) == 0;
    return Written && Flushed && Closed;
}
