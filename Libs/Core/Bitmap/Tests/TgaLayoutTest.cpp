// Uncompressed tga files of every depth and row order put each file pixel where the rule says:
// column SizeX - 1 - i when mirrored (0x10), row j when top-down (0x20), else SizeY - 1 - j.
#include "ImageFileFixture.hpp"

#include <random>

TEST_F(ImageFileTest, UncompressedTgaPixelsLandWhereTheDescriptorSays)
{
    // The fixed seed gives the same pixel bytes on each run, so a failing case can be repeated.
    std::mt19937 Random(5);
    struct SizeT { uint16_t X, Y; };
    // Odd heights have a middle row that keeps its place in a bottom-up file; the height of 2 has
    // none.
    for (const SizeT Size : { SizeT{1, 1}, SizeT{3, 3}, SizeT{5, 2}, SizeT{700, 7}, SizeT{2, 1201} })
        for (const uint8_t Depth : { 24, 32 })
            for (const uint8_t Descriptor : { 0x00, 0x10, 0x20, 0x30 })
            {
                SCOPED_TRACE(std::to_string(Size.X) + " x " + std::to_string(Size.Y) + ", " + std::to_string(Depth) +
                             " bits, descriptor " + std::to_string(Descriptor));
                // The low bits of the descriptor hold the alpha depth, 8 for 32-bit pixels, and
                // leave the order bits 0x10 and 0x20 as they are.
                BytesT File = TgaHeader(2, Size.X, Size.Y, Depth, Descriptor | (Depth == 32 ? 8 : 0));
                BytesT Pixels(size_t(Size.X) * Size.Y * (Depth / 8));
                for (uint8_t& b : Pixels) b = uint8_t(Random());
                Append(File, Pixels);
                WriteFile("a.tga", File);

                const BitmapT Bmp("a.tga");
                ASSERT_EQ(Bmp.SizeX, Size.X);
                ASSERT_EQ(Bmp.SizeY, Size.Y);
                for (uint32_t j = 0; j < Size.Y; j++)
                    for (uint32_t i = 0; i < Size.X; i++)
                    {
                        const uint8_t* p = &Pixels[(size_t(j) * Size.X + i) * (Depth / 8)];
                        const uint32_t x = Descriptor & 0x10 ? Size.X - 1 - i : i;
                        // At 5 x 2 with descriptor 0x10, file pixel 0, 0 belongs at x = 4, y = 1,
                        // which is Data[9].
                        const uint32_t y = Descriptor & 0x20 ? j : Size.Y - 1 - j;
                        // File bytes run blue, green, red: 1, 2, 3 at 24 bits must give
                        // 0xFF010203.
                        const uint32_t Want = p[2] | p[1] << 8 | p[0] << 16 | uint32_t(Depth == 32 ? p[3] : 255) << 24;
                        ASSERT_EQ(Bmp.Data[x + y * Size.X], Want) << "file pixel " << i << ", " << j;
                    }
            }
}
