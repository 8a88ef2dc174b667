// A jpg loads to the same pixels as libjpeg's RGB output with alpha 255, for colour images with
// subsampled chroma and for a gray one, all full of detail.
#include "ImageFileFixture.hpp"

#include <random>

namespace
{
    // A gray jpg of the given pixels, row by row.
    BytesT WriteGrayJpeg(uint32_t SizeX, uint32_t SizeY, BytesT& Pixels)
    {
        jpeg_compress_struct Info;
        jpeg_error_mgr       Errors;
        Info.err = jpeg_std_error(&Errors);
        jpeg_create_compress(&Info);
        unsigned char* Buffer = nullptr;
        unsigned long  Size   = 0;
        jpeg_mem_dest(&Info, &Buffer, &Size);
        Info.image_width = SizeX; Info.image_height = SizeY; Info.input_components = 1; Info.in_color_space = JCS_GRAYSCALE;
        jpeg_set_defaults(&Info);
        jpeg_start_compress(&Info, TRUE);
        while (Info.next_scanline < SizeY)
        {
            JSAMPROW p = &Pixels[size_t(Info.next_scanline) * SizeX];
            jpeg_write_scanlines(&Info, &p, 1);
        }
        jpeg_finish_compress(&Info);
        jpeg_destroy_compress(&Info);
        BytesT File(Buffer, Buffer + Size);
        std::free(Buffer);
        return File;
    }

    // libjpeg's own RGB decoding of the file, each pixel with alpha 255.
    std::vector<uint32_t> DecodeRgb(const BytesT& File)
    {
        jpeg_decompress_struct Info;
        jpeg_error_mgr         Errors;
        Info.err = jpeg_std_error(&Errors);
        jpeg_create_decompress(&Info);
        jpeg_mem_src(&Info, File.data(), File.size());
        jpeg_read_header(&Info, TRUE);
        Info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&Info);

        std::vector<uint32_t> Pixels;
        BytesT                Row(3 * size_t(Info.output_width));
        while (Info.output_scanline < Info.output_height)
        {
            JSAMPROW p = Row.data();
            jpeg_read_scanlines(&Info, &p, 1);
            for (size_t x = 0; x < Info.output_width; x++)
                Pixels.push_back(Row[3 * x] | Row[3 * x + 1] << 8 | Row[3 * x + 2] << 16 | 0xFF000000u);
        }
        jpeg_finish_decompress(&Info);
        jpeg_destroy_decompress(&Info);
        return Pixels;
    }
}

TEST_F(ImageFileTest, JpgPixelsAreLibjpegsRgbWithOpaqueAlpha)
{
    std::mt19937 Random(31);
    BitmapT      Noise(61, 37);   // sizes that are no multiple of the 16-pixel blocks
    for (uint32_t i = 0; i < Noise.SizeX * Noise.SizeY; i++) Noise.Data[i] = uint32_t(Random());
    ASSERT_TRUE(Noise.SaveToDisk(Path("colour.jpg").c_str()));

    BytesT Gray;
    for (uint32_t i = 0; i < 45 * 29; i++) Gray.push_back(uint8_t(Random()));
    WriteFile("gray.jpg", WriteGrayJpeg(45, 29, Gray));

    // Coded data of more than three refills of the 64 KiB source buffer, and the same
    // image behind two comments of 64 KiB each, which the decoder skips across refills.
    BitmapT Large(512, 384);
    for (uint32_t i = 0; i < Large.SizeX * Large.SizeY; i++) Large.Data[i] = uint32_t(Random());
    ASSERT_TRUE(Large.SaveToDisk(Path("large.jpg").c_str()));
    BytesT Commented = ReadFile("large.jpg");
    ASSERT_GT(Commented.size(), 3 * 65536u);
    for (int i = 0; i < 2; i++)
    {
        BytesT Comment = {0xFF, 0xFE, 0xFF, 0xFF};   // the longest segment: 65533 bytes of text
        Comment.resize(65535 + 2, 'c');
        Commented.insert(Commented.begin() + 2, Comment.begin(), Comment.end());
    }
    WriteFile("commented.jpg", Commented);

    for (const char* Name : {"colour.jpg", "gray.jpg", "large.jpg", "commented.jpg"})
    {
        const BitmapT Loaded(Name);
        const std::vector<uint32_t> Expected = DecodeRgb(ReadFile(Name));
        ASSERT_EQ(size_t(Loaded.SizeX) * Loaded.SizeY, Expected.size()) << Name;
        EXPECT_EQ(std::vector<uint32_t>(&Loaded.Data[0], &Loaded.Data[0] + Expected.size()), Expected) << Name;
    }
}
