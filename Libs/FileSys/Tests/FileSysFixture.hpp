#ifndef ZN_FILESYS_TESTS_FILESYS_FIXTURE_HPP
#define ZN_FILESYS_TESTS_FILESYS_FIXTURE_HPP

#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Testing/TempDir.hpp"
#include "FileSys/File.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zn
{
    namespace FileSys
    {
        // A fresh directory of the test's own (tests run in parallel) and a console that keeps
        // what the code under test printed. Both are undone at the end of the test.
        class FileSysTest : public ::testing::Test
        {
        protected:
            FileSysTest() : Dir(Temp.Path()), PrevConsole(zn::Console) { zn::Console = &Output; }
            ~FileSysTest() override { zn::Console = PrevConsole; }

            std::string Path(const std::string& Name) const { return (Dir / Name).string(); }

            void WriteFile(const std::string& Name, const std::string& Data) const { Temp.Write(Name, Data); }

            // The printed text so far, emptied for the next check.
            std::string TakeOutput()
            {
                std::string s = Output.GetBuffer();
                Output = ConsoleStringBufferT();
                return s;
            }

        private:
            const TempDirT Temp{"zn_filesys"};

        protected:
            const std::filesystem::path Dir;

        private:
            ConsoleStringBufferT Output;
            ConsoleI*            PrevConsole;
        };

        // The whole rest of a file.
        inline std::string ReadRest(InFileI& File)
        {
            std::string Data;
            char        Chunk[256];
            while (const uint32_t n = File.Read(Chunk, sizeof(Chunk))) Data.append(Chunk, n);
            return Data;
        }
    }
}

#endif
