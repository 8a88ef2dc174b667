#ifndef ZN_CORE_TESTING_FUZZ_SCRIPT_FILE_HPP
#define ZN_CORE_TESTING_FUZZ_SCRIPT_FILE_HPP

#include "TempDir.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

namespace zn
{
    // The file through which a fuzz target hands its input to a reader that opens files by name.
    // It lies in a directory of its own that goes with the object; each Write replaces the file's
    // whole content.
    class FuzzScriptFileT
    {
    public:
        explicit FuzzScriptFileT(const std::string& FileName) : FilePath(Dir / FileName) {}

        // False when the file could not be written completely.
        bool Write(const uint8_t* Data, size_t Size) const
        {
            FILE* File = std::fopen(FilePath.c_str(), "wb");
            if (!File) return false;
            const bool Written = std::fwrite(Data, 1, Size, File) == Size;
            return std::fclose(File) == 0 && Written;
        }

        const std::string& Path() const { return FilePath; }

    private:
        const TempDirT    Dir{"zn_fuzz"};
        const std::string FilePath;
    };

    // The script readers report their errors on standard output; libFuzzer reports on standard
    // error, so a fuzz target drops the former.
    inline void DropStandardOutput()
    {
        FILE* Null = std::freopen("/dev/null", "w", stdout);
        static_cast<void>(Null);   // a failed reopening closes stdout, which drops it as well
    }
}

#endif
