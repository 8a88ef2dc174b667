// The fuzz targets' seeds are only worth their place while they are what their names say: images
// the loaders read, and a few forms the loaders refuse. A regenerated or broken seed shows here.
#include "Core/Bitmap/Tests/ImageFileFixture.hpp"

#include <algorithm>
#include <set>

TEST_F(ImageFileTest, FuzzSeedsLoadUnlessTheyAreOfARefusedForm)
{
    const std::set<std::string> Refused = {
        "rgb24-top-down-4x3.bmp", "rgba32-4x4.bmp", "palette8-6x4.bmp", "rle8-3x1.bmp",
        "gray8.tga", "gray8-rle.tga",
        "rgba16.png",
        "cmyk.jpg", "ycck.jpg",
    };
    const std::filesystem::path Seeds = std::filesystem::path(ZN_SOURCE_DIR) / "Libs/Core/Bitmap/Fuzz/Seeds";

    std::vector<std::filesystem::path> Files;
    for (const char* Format : {"Bmp", "Tga", "Png", "Jpeg"})
        for (const auto& Entry : std::filesystem::directory_iterator(Seeds / Format)) Files.push_back(Entry.path());
    std::sort(Files.begin(), Files.end());
    ASSERT_FALSE(Files.empty());

    for (const std::filesystem::path& File : Files)
    {
        const std::string Name = File.filename().string();
        SCOPED_TRACE(Name);
        std::ifstream In(File, std::ios::binary);
        WriteFile(Name, BytesT(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()));

        if (Refused.count(Name))
        {
            EXPECT_THROW(BitmapT(Name.c_str()), BitmapT::LoadErrorT);
            continue;
        }
        const BitmapT Bmp(Name.c_str());
        EXPECT_GT(Bmp.SizeX * Bmp.SizeY, 0u);
    }
}
