#include "Core/Platform/Directory.hpp"
#include "Core/Platform/FileTreeWalk.hpp"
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

TEST(ForEachFileInDir, RegularFilesBySuffixInNameOrder)
{
    namespace fs = std::filesystem;
    const zn::TempDirT Temp("zn_filewalk");
    for (const char* File : { "b.zs", "a.zs", "c.zs.bak", "d.ZS", "CVS/e.zs", "cvs/f.zs", "Sub/h.zs", "Sub/Deeper/i.zs",
                              "a_dir.zs/g.zs", "Sub/cvs" })
        Temp.Write(File, "x");
    fs::create_directories(Temp.Path() / "empty.zs");   // a directory is never visited as a file
    fs::create_symlink(Temp.Path() / "b.zs", Temp.Path() / "link.zs");
    fs::create_symlink(Temp.Path() / "missing", Temp.Path() / "dangling.zs");

    const std::string Dir = Temp.Path().string();
    const auto Walk = [](const std::string& Root, const std::string& Suffix, bool Recurse)
    {
        std::string Visited;
        zn::ForEachFileInDir(Root, Suffix, Recurse, [&](const std::string& Path, const std::string& Name)
        {
            EXPECT_EQ(Path.substr(Path.size() - Name.size() - 1), "/" + Name);
            Visited += Path.substr(Root.size()) + " ";
        });
        return Visited;
    };

    // Byte order: upper case before lower case; a subdirectory is walked at its place.
    EXPECT_EQ(Walk(Dir, ".zs", true), "/Sub/Deeper/i.zs /Sub/h.zs /a.zs /a_dir.zs/g.zs /b.zs /link.zs ");
    EXPECT_EQ(Walk(Dir, ".zs", false), "/a.zs /b.zs /link.zs ");
    EXPECT_EQ(Walk(Dir + "/Sub", "", false), "/h.zs ");   // a file named "cvs" is skipped too
    EXPECT_EQ(Walk(Dir + "/missing", ".zs", true), "");
    EXPECT_EQ(Walk("", ".zs", true), "");
}

// Links back up the tree, to the directory itself and across to a directory walked before: each
// directory is walked once, so the walk ends and visits every file once.
TEST(ForEachFileInDir, SymbolicLinkLoopsAreWalkedOnce)
{
    namespace fs = std::filesystem;
    const zn::TempDirT Temp("zn_linkloop");
    const fs::path&    Dir = Temp.Path();
    Temp.Write("a/x.zs", "x");
    Temp.Write("a/b/y.zs", "x");
    fs::create_directory_symlink("../..", Dir / "a/b/up");
    fs::create_directory_symlink(".", Dir / "a/self");
    fs::create_directory_symlink(Dir / "a", Dir / "again");

    std::string Visited;
    zn::ForEachFileInDir(Dir.string(), ".zs", true, [&](const std::string& Path, const std::string&)
    {
        Visited += Path.substr(Dir.string().size()) + " ";
    });
    EXPECT_EQ(Visited, "/a/b/y.zs /a/x.zs ");
}
