#include "Core/Platform/Directory.hpp"
#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(ListDirectory, SortedWithKinds)
{
    namespace fs = std::filesystem;
    const zn::TempDirT Temp("zn_listdir");
    const fs::path&    Dir = Temp.Path();
    fs::create_directories(Dir / "b_dir");
    std::ofstream(Dir / "c.txt") << "x";
    std::ofstream(Dir / "a.txt") << "x";

    std::vector<zn::DirEntryT> Entries;
    ASSERT_TRUE(zn::ListDirectory(Dir.string(), Entries));
    ASSERT_EQ(Entries.size(), 3u);
    EXPECT_EQ(Entries[0].Name, "a.txt");   EXPECT_TRUE(Entries[0].IsRegularFile);
    EXPECT_EQ(Entries[1].Name, "b_dir");   EXPECT_TRUE(Entries[1].IsDirectory);
    EXPECT_FALSE(Entries[1].IsRegularFile);
    EXPECT_EQ(Entries[2].Name, "c.txt");

    EXPECT_FALSE(zn::ListDirectory((Dir / "missing").string(), Entries));
    EXPECT_TRUE(Entries.empty());
}
