#ifndef ZN_CORE_TESTING_TEMP_DIR_HPP
#define ZN_CORE_TESTING_TEMP_DIR_HPP

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace zn
{
    // A new, empty directory below the system's temporary directory, unique to this object
    // (tests run in parallel, also from other checkouts), removed with everything in it when the
    // object goes. For tests and benchmarks.
    class TempDirT
    {
    public:
        explicit TempDirT(const std::string& Prefix = "zn_test")
        {
            std::string Template = (std::filesystem::temp_directory_path() / (Prefix + "_XXXXXX")).string();
            if (mkdtemp(Template.data()) == nullptr) throw std::runtime_error("cannot create a directory from " + Template);
            Dir = Template;
        }

        TempDirT(const TempDirT&) = delete;
        TempDirT& operator=(const TempDirT&) = delete;

        ~TempDirT()
        {
            std::error_code Ignored;
            std::filesystem::remove_all(Dir, Ignored);
        }

        const std::filesystem::path& Path() const { return Dir; }
        std::string operator/(const std::string& Name) const { return (Dir / Name).string(); }

        // Writes Data as the file RelName below the directory, making the directories on its way,
        // and returns the file's path.
        std::string Write(const std::string& RelName, const std::string& Data) const
        {
            const std::filesystem::path File = Dir / RelName;
            std::filesystem::create_directories(File.parent_path());
            std::ofstream(File, std::ios::binary) << Data;
            return File.string();
        }

    private:
        std::filesystem::path Dir;
    };
}

#endif
