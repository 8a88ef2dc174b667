// Terrains from heightmap files: Terragen, PGM and bitmaps, and what broken files do.
#include "Terrain/HeightMap.hpp"
#include "Terrain/Terrain.hpp"
#include "TerrainFixture.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "Core/Testing/TempDir.hpp"
#include "FileSys/FileManImpl.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
    using BytesT = std::vector<uint8_t>;

    void Put(BytesT& Out, const std::string& Text) { Out.insert(Out.end(), Text.begin(), Text.end()); }
    // Low byte first. The casts wrap negative values to two's complement, so -32768 is written as
    // 00 80 and 32767 as FF 7F.
    void PutI16(BytesT& Out, int v) { Out.push_back(uint8_t(v)); Out.push_back(uint8_t(uint16_t(v) >> 8)); }

    // A chunk with one 16-bit value and its two padding bytes.
    void PutSizeChunk(BytesT& Out, const std::string& Marker, int Value) { Put(Out, Marker); PutI16(Out, Value); PutI16(Out, 0); }

    // The Terragen signature and a size chunk; the caller adds the rest.
    BytesT TerragenHeader(int Size)
    {
        BytesT Out;
        Put(Out, "TERRAGENTERRAIN ");
        // The chunk holds the side less one: 2 stands for a 3 x 3 grid, 8 for 9 x 9.
        PutSizeChunk(Out, "SIZE", Size);
        return Out;
    }

    // "ALTW" with the given samples (row by row, low y first).
    void PutAltitudes(BytesT& Out, const std::vector<int>& Samples)
    {
        // No sample count is written, so a list shorter than the size chunks claim makes a
        // truncated file; the broken-file cases rely on this.
        Put(Out, "ALTW");
        PutI16(Out, 100);   // height scale
        PutI16(Out, 0);     // base height
        for (const int v : Samples) PutI16(Out, v);
    }

    // With z from 0 to 1, a loaded vertex's z is the file's height as a fraction of its full
    // range, which the tests compare directly.
    const BoundingBox3T<float> UnitBox = MakeBox(0, 0, 0, 1, 1, 1);

    // A directory of the test's own; bitmaps are read through a file manager mounted on it.
    class HeightMapTest : public ::testing::Test
    {
    protected:
        // The global pointer is saved before the body replaces it, so that the destructor can put
        // it back.
        HeightMapTest() : PrevFileManager(zn::FileSys::FileManager)
        {
            FileMan.Mount(zn::FileSys::FILESYS_LOCAL_DIR, Dir.Path().string() + "/", "", "");
            zn::FileSys::FileManager = &FileMan;
        }

        // Runs before the members are destroyed, so the global never points to a dead FileMan.
        ~HeightMapTest() override { zn::FileSys::FileManager = PrevFileManager; }

        // Returns the full path. The stream is closed by the time the caller has it, so the file
        // can be loaded at once.
        std::string Write(const std::string& Name, const BytesT& Bytes) const
        {
            std::ofstream Out(Dir / Name, std::ios::binary);
            Out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
            return Dir / Name;
        }

        std::string Write(const std::string& Name, const std::string& Text) const
        {
            // Copies by the string's length, so zero bytes inside binary samples survive.
            return Write(Name, BytesT(Text.begin(), Text.end()));
        }

        // Loads Name into a terrain over the unit box, without the fail-safe.
        static TerrainT Load(const std::string& Name)
        {
            TerrainT T;
            // The last argument switches the fail-safe off: a file that cannot be loaded throws
            // InitError instead of giving a substitute grid.
            T.Init(Name.c_str(), &UnitBox, nullptr, false);
            return T;
        }

        zn::TempDirT              Dir{"zn_terrain"};
        zn::FileSys::FileManImplT FileMan;
        zn::FileSys::FileManI*    PrevFileManager;
    };
}

TEST_F(HeightMapTest, TerragenSizeAndAltitudes)
{
    // SIZE 256 means 257 x 257 samples; sample v becomes (v + 32768) / 65536, file row i grid row i.
    BytesT File = TerragenHeader(256);
    // These chunks only have to be stepped over by their right lengths; the heights expected below
    // do not depend on their zero contents.
    Put(File, "SCAL"); File.insert(File.end(), 12, 0);
    Put(File, "CRAD"); File.insert(File.end(), 4, 0);
    Put(File, "CRVM"); File.insert(File.end(), 4, 0);
    std::vector<int> Samples(257 * 257, -32768);
    // Column 5 of row 1; the two marked samples differ in column and row, so swapped axes would
    // show.
    Samples[5 + 1 * 257]   = 32767;
    Samples[0 + 256 * 257] = 0;
    PutAltitudes(File, Samples);
    Put(File, "EOF ");

    const TerrainT T = Load(Write("hills.ter", File));
    ASSERT_EQ(T.GetSideLength(), 257u);
    // A side of 2^n + 1 has 2n levels: 257 = 2^8 + 1 gives 16, and the 3 x 3 grid further down
    // gives 2.
    EXPECT_EQ(T.GetNumLevels(), 16u);
    EXPECT_FLOAT_EQ(T.GetVertex(5, 1).z, 65535.0f / 65536.0f);
    EXPECT_FLOAT_EQ(T.GetVertex(0, 256).z, 0.5f);
    EXPECT_EQ(T.GetVertex(1, 1).z, 0);
}

TEST_F(HeightMapTest, TerragenChunkReadLastSetsTheSize)
{
    BytesT File = TerragenHeader(8);   // 9 x 9, then overridden
    // Unlike SIZE, these hold the sample count itself. Were SIZE still in force, 81 samples would
    // be expected and the nine below would be too few.
    PutSizeChunk(File, "XPTS", 3);
    PutSizeChunk(File, "YPTS", 3);
    PutAltitudes(File, {0, 0, 0, 0, 32767, 0, 0, 0, 0});

    const TerrainT T = Load(Write("small.ter", File));
    EXPECT_EQ(T.GetSideLength(), 3u);
    EXPECT_FLOAT_EQ(T.GetVertex(1, 1).z, 65535.0f / 65536.0f);
}

TEST_F(HeightMapTest, PgmTopRowIsTheHighestY)
{
    // The same picture twice. The binary text needs its explicit length, 11 header bytes and 9
    // samples, because a plain literal would end at the first zero sample.
    const struct { const char* Name; std::string Text; } Cases[] =
    {
        {"text.pgm", "P2\n# a comment\n3 3\n255\n255 255 255\n0 51 0\n0 0 0\n"},
        {"binary.pgm", std::string("P5 3 3 255\n\xFF\xFF\xFF\x00\x33\x00\x00\x00\x00", 20)},
    };

    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const TerrainT T = Load(Write(Case.Name, Case.Text));
        ASSERT_EQ(T.GetSideLength(), 3u);
        for (unsigned long Col = 0; Col < 3; Col++)
        {
            EXPECT_FLOAT_EQ(T.GetVertex(Col, 2).z, 1.0f);
            EXPECT_FLOAT_EQ(T.GetVertex(Col, 0).z, 0.0f);
            EXPECT_FLOAT_EQ(T.GetVertex(Col, 2).y, 1.0f);
        }
        // 51 of 255, written as 0x33 in the binary file.
        EXPECT_FLOAT_EQ(T.GetVertex(1, 1).z, 0.2f);
    }
}

TEST_F(HeightMapTest, BitmapRedIsTheHeightTopRowHighestY)
{
    BitmapT Image(5, 5);
    for (uint32_t k = 0; k < 25; k++) Image.Data[k] = 0xFF000000u;
    Image.SetPixel(4, 0, 255, 0, 0);   // top right
    // Image row 3 of 5 is grid row 4 - 3 = 1. Red 102 gives 102 / 255 = 0.4; green and blue are
    // set higher so that mixing them in would change the result.
    Image.SetPixel(1, 3, 102, 200, 200);
    ASSERT_TRUE(Image.SaveToDisk((Dir / "height.bmp").c_str()));

    // A bare name, found through the mounted file manager, where the other formats are given a
    // full path.
    const TerrainT T = Load("height.bmp");
    ASSERT_EQ(T.GetSideLength(), 5u);
    EXPECT_FLOAT_EQ(T.GetVertex(4, 4).z, 1.0f);
    EXPECT_FLOAT_EQ(T.GetVertex(1, 1).z, 0.4f);
    EXPECT_FLOAT_EQ(T.GetVertex(4, 0).z, 0.0f);
}

TEST_F(HeightMapTest, ScaleCentresTheGrid)
{
    Write("flat.pgm", "P2 3 3 10  0 0 0  0 5 0  0 0 10");
    const Vector3T<float> Scale(2, 3, 100);
    TerrainT T;
    T.Init((Dir / "flat.pgm").c_str(), nullptr, &Scale, false);

    // The scale is the grid spacing in x and y, centred on the origin: column 0 of 3 lies at (0 -
    // 1) * 2 = -2. Heights are not centred: 5 of 10 at scale 100 gives 50.
    EXPECT_FLOAT_EQ(T.GetVertex(0, 0).x, -2);
    EXPECT_FLOAT_EQ(T.GetVertex(0, 0).y, -3);
    EXPECT_FLOAT_EQ(T.GetVertex(2, 2).x, 2);
    EXPECT_FLOAT_EQ(T.GetVertex(1, 1).z, 50);
    EXPECT_FLOAT_EQ(T.GetVertex(2, 0).z, 100);   // the file's last row is the lowest y
    EXPECT_FLOAT_EQ(T.GetBox().Min.x, -2);
    EXPECT_FLOAT_EQ(T.GetBox().Max.z, 100);
    EXPECT_FLOAT_EQ(T.GetBox().Min.z, 0);
}

TEST_F(HeightMapTest, BrokenFilesFailOrGiveTheFailSafeGrid)
{
    // Both sides have the form 2^n + 1, so only their being unequal is at fault.
    BitmapT Wide(129, 65);
    for (uint32_t k = 0; k < Wide.Data.Size(); k++) Wide.Data[k] = 0xFF000000u;
    ASSERT_TRUE(Wide.SaveToDisk((Dir / "wide.bmp").c_str()));
    std::filesystem::create_directory(Dir / "folder.ter");

    BytesT NoAltitudes = TerragenHeader(2);
    Put(NoAltitudes, "EOF ");
    BytesT Truncated = TerragenHeader(2);
    // Eight samples where 3 x 3 needs nine.
    PutAltitudes(Truncated, {1, 2, 3, 4, 5, 6, 7, 8});
    BytesT Unknown = TerragenHeader(2);
    Put(Unknown, "WHAT");
    BytesT NoSize;
    Put(NoSize, "TERRAGENTERRAIN ");
    PutAltitudes(NoSize, {});
    BytesT Huge = TerragenHeader(32767);   // claims 32768 x 32768, not 2^n + 1, and far more than is there
    PutAltitudes(Huge, {1, 2});
    // 16385 is 2^14 + 1, a valid side, so this file can only be refused for its missing samples.
    BytesT HugeSquare = TerragenHeader(16384);   // 16385 x 16385 claimed, 4 samples there
    PutAltitudes(HugeSquare, {1, 2, 3, 4});
    BytesT BadSignature = TerragenHeader(2);
    BadSignature[0] = 'X';
    // All nine samples are present, which leaves the first letter of the signature as the only
    // fault.
    PutAltitudes(BadSignature, {0, 0, 0, 0, 0, 0, 0, 0, 0});

    // The files are written while the table is built, before the first case runs.
    const struct { const char* Name; std::string Path; } Cases[] =
    {
        {"missing",            Dir / "missing.ter"},
        {"directory",          Dir / "folder.ter"},
        {"unequal bitmap",     "wide.bmp"},
        {"not an image",       Write("notes.txt", "just text")},
        {"no altitudes",       Write("a.ter", NoAltitudes)},
        {"truncated",          Write("b.ter", Truncated)},
        {"unknown chunk",      Write("c.ter", Unknown)},
        {"no size",            Write("d.ter", NoSize)},
        {"huge",               Write("e.ter", Huge)},
        {"huge square",        Write("f.ter", HugeSquare)},
        {"signature",          Write("g.ter", BadSignature)},
        {"pgm type",           Write("a.pgm", "P3 3 3 255 0 0 0 0 0 0 0 0 0")},
        {"pgm unequal",        Write("b.pgm", "P2 3 5 255 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0")},
        {"pgm side 4",         Write("c.pgm", "P2 4 4 255 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0")},
        {"pgm too few",        Write("d.pgm", "P2 3 3 255 0 0 0 0")},
        {"pgm maxval 0",       Write("e.pgm", "P2 3 3 0 0 0 0 0 0 0 0 0 0")},
        {"pgm huge",           Write("f.pgm", "P2 32769 32769 255 1 2 3")},
        {"pgm binary short",   Write("g.pgm", "P5 3 3 255\nabcd")},
        {"pgm empty",          Write("h.pgm", "")},
    };

    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TerrainT T;
        EXPECT_THROW(T.Init(Case.Path.c_str(), &UnitBox, nullptr, false), TerrainT::InitError);

        const BoundingBox3T<float> Box = MakeBox(10, 20, 30, 50, 60, 70);
        // Init is called again on the object whose first Init threw, so a failed load must leave
        // it usable.
        T.Init(Case.Path.c_str(), &Box, nullptr, true);
        ASSERT_EQ(T.GetSideLength(), 3u);
        EXPECT_EQ(T.GetNumLevels(), 2u);
        // The fail-safe grid spans the given box: column 2 at Max.x, row 1 halfway between 20 and
        // 60, and all heights on the box's floor.
        EXPECT_FLOAT_EQ(T.GetVertex(2, 1).x, 50);
        EXPECT_FLOAT_EQ(T.GetVertex(2, 1).y, 40);
        for (unsigned long k = 0; k < 9; k++) EXPECT_FLOAT_EQ(T.GetVertices()[k].z, 30);
    }
}
