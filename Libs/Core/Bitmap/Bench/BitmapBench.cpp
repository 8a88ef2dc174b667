// Speed of loading each image type and of Scale, each beside the plain way of doing the same:
// libpng and libjpeg-turbo decoding straight to RGBA, reading a file's bytes and converting them
// for tga and bmp, a 2 x 2 box filter for halving and a separable box filter for other sizes.
#include "Core/Bench/RatioReporter.hpp"
#include "Core/Bitmap/Bitmap.hpp"
#include "Core/Testing/TempDir.hpp"
#include "FileSys/FileManImpl.hpp"

#include <cstdio>   // before jpeglib.h
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
    // Even, so that halving uses every pixel, and small enough for the 16-bit sizes in the tga
    // header.
    const uint32_t Size = 2048;
    // Filled in by main before the benchmarks run. The registrations below happen earlier, during
    // static initialization, so they must not read it.
    std::string    Dir;                    // the generated files, ending in '/'
    // Points at a local of main and is valid only while main runs.
    BitmapT*       Source = nullptr;       // the generated image

    // A smooth picture with some noise, so that jpg and png compress it like a real texture.
    BitmapT MakeImage(uint32_t SizeX, uint32_t SizeY)
    {
        BitmapT  Bmp(SizeX, SizeY);
        // The fixed seed gives the same picture in every run, which keeps timings comparable.
        uint32_t Seed = 12345;
        for (uint32_t y = 0; y < SizeY; y++)
            for (uint32_t x = 0; x < SizeX; x++)
            {
                // The product is meant to wrap at 32 bits. The noise is the top four bits, so 0 to
                // 15.
                Seed = Seed * 1664525u + 1013904223u;
                const int Noise = int(Seed >> 28);
                // Red and green can reach 254 + 15 = 269 here, and SetPixel clamps them to 255.
                // Alpha stays within 128 to 255.
                Bmp.SetPixel(x, y, int((x * 255) / SizeX) + Noise, int((y * 255) / SizeY) + Noise,
                             int(((x + y) * 97) % 256), int(128 + (Seed >> 25) % 128));
            }
        return Bmp;
    }

    // Returns an empty vector if the file cannot be opened or is read short. The tga and bmp
    // readers index the header without asking, so the files must exist before they run.
    std::vector<uint8_t> ReadBytes(const std::string& Name)
    {
        std::vector<uint8_t> Bytes;
        if (std::FILE* f = std::fopen(Name.c_str(), "rb"))
        {
            std::fseek(f, 0, SEEK_END);
            Bytes.resize(size_t(std::ftell(f)));
            std::fseek(f, 0, SEEK_SET);
            if (std::fread(Bytes.data(), 1, Bytes.size(), f) != Bytes.size()) Bytes.clear();
            std::fclose(f);
        }
        return Bytes;
    }

    // Low byte first, whatever the host's byte order: 300 (0x012C) is stored as 2C 01.
    void Put16(std::vector<uint8_t>& Out, uint32_t v) { Out.push_back(uint8_t(v)); Out.push_back(uint8_t(v >> 8)); }

    // An uncompressed 32-bit bottom-up tga.
    void WriteTga(const BitmapT& Bmp, const std::string& Name)
    {
        // These 12 bytes, the two sizes and the two single bytes after them make up the 18-byte
        // header that TgaReference skips.
        std::vector<uint8_t> Out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        Put16(Out, Bmp.SizeX); Put16(Out, Bmp.SizeY);
        Out.push_back(32); Out.push_back(8);
        // The condition tests y before lowering it, so the body sees SizeY - 1 down to 0 and the
        // unsigned counter is never used after wrapping.
        for (uint32_t y = Bmp.SizeY; y-- > 0; )
            for (uint32_t x = 0; x < Bmp.SizeX; x++)
            {
                const uint32_t p = Bmp.Data[x + y * Bmp.SizeX];
                // A pixel holds red in its lowest byte, while the file wants blue first:
                // 0x80302010 is written as 30 20 10 80.
                Out.insert(Out.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
            }
        std::ofstream(Name, std::ios::binary).write(reinterpret_cast<const char*>(Out.data()), std::streamsize(Out.size()));
    }

    // Name is passed without a directory, which main mounts in the file manager. Creating and
    // freeing the bitmap is timed as well, just as the reference loops allocate their pixels
    // inside the loop.
    void LoadOurs(benchmark::State& State, const char* Name)
    {
        for (auto _ : State)
        {
            BitmapT Bmp(Name);
            // Using the result keeps the compiler from dropping the load as dead code.
            benchmark::DoNotOptimize(Bmp.Data[0]);
        }
    }

    // The whole file read at once, then bottom-up 32-bit BGRA rows turned into RGBA.
    void TgaReference(benchmark::State& State)
    {
        for (auto _ : State)
        {
            const std::vector<uint8_t> Bytes = ReadBytes(Dir + "image.tga");
            // Low byte first, as Put16 wrote them: the bytes 00 08 give 8 << 8 = 2048.
            const uint32_t SizeX = Bytes[12] | Bytes[13] << 8, SizeY = Bytes[14] | Bytes[15] << 8;
            std::vector<uint32_t> Pixels(size_t(SizeX) * SizeY);
            const uint8_t* p = Bytes.data() + 18;
            // p runs forward through the file while y counts down, so the first stored row ends up
            // as the last row of the image.
            for (uint32_t y = SizeY; y-- > 0; )
                for (uint32_t x = 0; x < SizeX; x++, p += 4)
                    Pixels[x + size_t(y) * SizeX] = uint32_t(p[2]) | p[1] << 8 | p[0] << 16 | uint32_t(p[3]) << 24;
            benchmark::DoNotOptimize(Pixels.data());
        }
    }

    // The whole file read at once, then bottom-up 24-bit BGR rows turned into RGBA.
    void BmpReference(benchmark::State& State)
    {
        for (auto _ : State)
        {
            const std::vector<uint8_t> Bytes = ReadBytes(Dir + "image.bmp");
            uint32_t SizeX, SizeY;
            // The sizes lie at offsets that are not multiples of 4, so they are copied out and not
            // read through a cast pointer. This takes a little-endian host for granted.
            std::memcpy(&SizeX, &Bytes[18], 4);
            std::memcpy(&SizeY, &Bytes[22], 4);
            std::vector<uint32_t> Pixels(size_t(SizeX) * SizeY);
            const uint8_t* p = Bytes.data() + 54;
            // Rows in the file are padded to a multiple of 4 bytes, and for 3-byte pixels the
            // padding equals SizeX % 4: a width of 5 takes 15 + 1 bytes, a width of 6 takes 18 +
            // 2. The format has no alpha here, so it is set to opaque.
            for (uint32_t y = SizeY; y-- > 0; p += SizeX % 4)
                for (uint32_t x = 0; x < SizeX; x++, p += 3)
                    Pixels[x + size_t(y) * SizeX] = uint32_t(p[2]) | p[1] << 8 | p[0] << 16 | 0xFF000000u;
            benchmark::DoNotOptimize(Pixels.data());
        }
    }

    void PngReference(benchmark::State& State)
    {
        for (auto _ : State)
        {
            std::FILE*  f   = std::fopen((Dir + "image.png").c_str(), "rb");
            png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
            png_infop   Info = png_create_info_struct(Png);
            png_init_io(Png, f);
            png_read_info(Png, Info);
            // The four settings together bring palette, gray, 16-bit and alpha-less images to four
            // bytes per pixel. The row pointers below rely on that size, and a different one would
            // put the rows in the wrong places.
            png_set_expand(Png);
            png_set_strip_16(Png);
            png_set_gray_to_rgb(Png);
            png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
            // Puts the settings into effect, so it has to follow them and come before the first
            // row is read.
            png_read_update_info(Png, Info);
            const uint32_t SizeX = png_get_image_width(Png, Info), SizeY = png_get_image_height(Png, Info);
            std::vector<uint32_t>  Pixels(size_t(SizeX) * SizeY);
            std::vector<png_bytep> Rows(SizeY);
            // The rows point straight into Pixels, so libpng decodes in place and no copy is
            // timed.
            for (uint32_t y = 0; y < SizeY; y++) Rows[y] = reinterpret_cast<png_bytep>(&Pixels[size_t(y) * SizeX]);
            png_read_image(Png, Rows.data());
            png_read_end(Png, nullptr);
            png_destroy_read_struct(&Png, &Info, nullptr);
            std::fclose(f);
            benchmark::DoNotOptimize(Pixels.data());
        }
    }

    void JpgReference(benchmark::State& State)
    {
        for (auto _ : State)
        {
            std::FILE* f = std::fopen((Dir + "image.jpg").c_str(), "rb");
            jpeg_decompress_struct Info;
            jpeg_error_mgr         Err;
            // The error handler must be in place before the decompressor is created, because
            // creating it can already report an error.
            Info.err = jpeg_std_error(&Err);
            jpeg_create_decompress(&Info);
            jpeg_stdio_src(&Info, f);
            jpeg_read_header(&Info, TRUE);
            // Reading the header sets a default color space, so this must come after it, and
            // before decompression starts to take effect. It yields four bytes per pixel, the size
            // that Row counts on.
            Info.out_color_space = JCS_EXT_RGBA;
            jpeg_start_decompress(&Info);
            // The output size is settled only once decompression has started.
            std::vector<uint32_t> Pixels(size_t(Info.output_width) * Info.output_height);
            // jpeg_read_scanlines advances output_scanline itself, which both ends the loop and
            // moves Row on.
            while (Info.output_scanline < Info.output_height)
            {
                JSAMPROW Row = reinterpret_cast<JSAMPROW>(&Pixels[size_t(Info.output_scanline) * Info.output_width]);
                jpeg_read_scanlines(&Info, &Row, 1);
            }
            jpeg_finish_decompress(&Info);
            jpeg_destroy_decompress(&Info);
            std::fclose(f);
            benchmark::DoNotOptimize(Pixels.data());
        }
    }

    void ScaleOurs(benchmark::State& State, uint32_t FromX, uint32_t FromY, uint32_t ToX, uint32_t ToY)
    {
        const BitmapT From = MakeImage(FromX, FromY);
        for (auto _ : State)
        {
            State.PauseTiming();
            // Scale changes the bitmap in place, so every iteration needs a fresh copy, made while
            // the clock is stopped.
            BitmapT Bmp = From;
            State.ResumeTiming();
            Bmp.Scale(ToX, ToY);
            benchmark::DoNotOptimize(Bmp.Data[0]);
        }
    }

    // Each 2 x 2 block of pixels averaged per channel, in integers.
    void HalveReference(benchmark::State& State)
    {
        const BitmapT& From = *Source;
        for (auto _ : State)
        {
            // An odd last column or row would be left out.
            const uint32_t SizeX = From.SizeX / 2, SizeY = From.SizeY / 2;
            std::vector<uint32_t> Pixels(size_t(SizeX) * SizeY);
            for (uint32_t y = 0; y < SizeY; y++)
            {
                const uint32_t* Row0 = &From.Data[size_t(2 * y) * From.SizeX];
                const uint32_t* Row1 = Row0 + From.SizeX;
                for (uint32_t x = 0; x < SizeX; x++)
                {
                    uint32_t p = 0;
                    // c is the bit position of a channel: 0, 8, 16, 24.
                    for (int c = 0; c < 32; c += 8)
                    {
                        const uint32_t Sum = (Row0[2 * x] >> c & 0xFF) + (Row0[2 * x + 1] >> c & 0xFF)
                                           + (Row1[2 * x] >> c & 0xFF) + (Row1[2 * x + 1] >> c & 0xFF);
                        // Adding 2 rounds to the nearest value: a sum of 5 gives 1, a sum of 6
                        // gives 2. The largest sum, 1020, gives 255, so nothing spills into the
                        // next channel.
                        p |= ((Sum + 2) / 4) << c;
                    }
                    Pixels[x + size_t(y) * SizeX] = p;
                }
            }
            benchmark::DoNotOptimize(Pixels.data());
        }
    }

    // The source pixels that a target pixel covers and their weights, for one direction, in
    // double (the precision that Scale's rule adds up in) or in float.
    template<class RealT> struct SpanT { uint32_t First; std::vector<RealT> Weights; };

    // Target pixel t covers the source range a to b, and each source pixel weighs as much as its
    // share of that range, so the weights add up to 1 but for rounding. From 3 to 2 pixels the
    // ratio is 1.5: pixel 0 takes 2/3 of source 0 and 1/3 of source 1, pixel 1 takes 1/3 of source
    // 1 and 2/3 of source 2. Enlarging works the same way with a ratio below 1.
    template<class RealT> std::vector<SpanT<RealT>> BoxSpans(uint32_t From, uint32_t To)
    {
        std::vector<SpanT<RealT>> Spans(To);
        const double Ratio = double(From) / To;
        for (uint32_t t = 0; t < To; t++)
        {
            // Both ends are computed from t and not by adding up Ratio, so rounding errors do not
            // grow along the line.
            const double a = t * Ratio, b = (t + 1) * Ratio;
            Spans[t].First = uint32_t(a);
            // The test against From matters for the last target pixel, where b may be rounded to
            // just above From and would bring in a pixel past the edge.
            for (uint32_t s = uint32_t(a); s < From && s < b; s++)
                Spans[t].Weights.push_back(RealT((std::min<double>(b, s + 1) - std::max<double>(a, s)) / Ratio));
        }
        return Spans;
    }

    // A separable box filter: rows first into channels of RealT, then rows of those combined.
    template<class RealT> void SeparableReference(benchmark::State& State, uint32_t FromX, uint32_t FromY, uint32_t ToX, uint32_t ToY)
    {
        const BitmapT From = MakeImage(FromX, FromY);
        for (auto _ : State)
        {
            // Working out the weights is part of scaling, so it is timed too.
            const std::vector<SpanT<RealT>> SpansX = BoxSpans<RealT>(FromX, ToX), SpansY = BoxSpans<RealT>(FromY, ToY);
            // Already as wide as the target but still as high as the source, with four channels
            // per pixel. It starts at zero, which the summing below needs.
            std::vector<RealT> Rows(size_t(ToX) * FromY * 4);
            for (uint32_t y = 0; y < FromY; y++)
                for (uint32_t t = 0; t < ToX; t++)
                {
                    RealT* Out = &Rows[(size_t(y) * ToX + t) * 4];
                    for (size_t k = 0; k < SpansX[t].Weights.size(); k++)
                    {
                        // First + k stays below FromX, because BoxSpans stops at the source size.
                        const uint32_t p = From.Data[size_t(y) * FromX + SpansX[t].First + k];
                        const RealT    w = SpansX[t].Weights[k];
                        for (int c = 0; c < 4; c++) Out[c] += w * RealT(p >> (8 * c) & 0xFF);
                    }
                }
            std::vector<uint32_t> Pixels(size_t(ToX) * ToY);
            std::vector<RealT>    Line(size_t(ToX) * 4);
            for (uint32_t t = 0; t < ToY; t++)
            {
                // Line is reused for every target row, so the sums of the previous one must be
                // cleared.
                std::fill(Line.begin(), Line.end(), RealT(0));
                for (size_t k = 0; k < SpansY[t].Weights.size(); k++)
                {
                    const RealT* In = &Rows[size_t(SpansY[t].First + k) * ToX * 4];
                    const RealT  w  = SpansY[t].Weights[k];
                    // Whole rows are added at a time, which walks through memory in order instead
                    // of jumping from row to row for each pixel.
                    for (size_t i = 0; i < Line.size(); i++) Line[i] += w * In[i];
                }
                for (uint32_t x = 0; x < ToX; x++)
                {
                    uint32_t p = 0;
                    // Adding 0.5 before the cut to int rounds to nearest, so 127.5 becomes 128.
                    // The clamp keeps the value within one byte, as anything larger would run into
                    // the neighboring channel.
                    for (int c = 0; c < 4; c++) p |= uint32_t(std::clamp(int(Line[x * 4 + c] + RealT(0.5)), 0, 255)) << (8 * c);
                    Pixels[size_t(t) * ToX + x] = p;
                }
            }
            benchmark::DoNotOptimize(Pixels.data());
        }
    }
}

namespace
{
    // These two give the template's instantiations plain function names for the registrations.
    void SeparableDouble(benchmark::State& S, uint32_t FromX, uint32_t FromY, uint32_t ToX, uint32_t ToY) { SeparableReference<double>(S, FromX, FromY, ToX, ToY); }
    void SeparableFloat(benchmark::State& S, uint32_t FromX, uint32_t FromY, uint32_t ToX, uint32_t ToY)  { SeparableReference<float>(S, FromX, FromY, ToX, ToY); }
}

// Both sides of a case need the same name up to "/ours" or "/reference", or the table shows them
// as two cases. The unit affects only the console output, since the reporter converts to
// nanoseconds.
BENCHMARK_CAPTURE(LoadOurs, TgaLoad, "image.tga")->Name("TgaLoad2048/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(TgaReference)->Name("TgaLoad2048/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadOurs, JpgLoad, "image.jpg")->Name("JpgLoad2048/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(JpgReference)->Name("JpgLoad2048/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadOurs, PngLoad, "image.png")->Name("PngLoad2048/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PngReference)->Name("PngLoad2048/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadOurs, BmpLoad, "image.bmp")->Name("BmpLoad2048/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BmpReference)->Name("BmpLoad2048/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScaleOurs, Halve, Size, Size, Size / 2, Size / 2)->Name("ScaleHalve2048/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(HalveReference)->Name("ScaleHalve2048/reference")->Unit(benchmark::kMillisecond);
// The ratios 2.048 and about 2.93 are not whole, so the box edges fall inside source pixels and
// partial weights are needed.
BENCHMARK_CAPTURE(ScaleOurs, Down, Size, Size, 1000, 700)->Name("ScaleDown2048To1000x700/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SeparableDouble, Down, Size, Size, 1000, 700)->Name("ScaleDown2048To1000x700/reference")->Unit(benchmark::kMillisecond);
// Enlarging by a ratio of 0.625 in both directions: target pixel 1 covers 0.625 to 1.25 and mixes
// 0.6 of source 0 with 0.4 of source 1.
BENCHMARK_CAPTURE(ScaleOurs, Up, 640, 480, 1024, 768)->Name("ScaleUp640x480To1024x768/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SeparableDouble, Up, 640, 480, 1024, 768)->Name("ScaleUp640x480To1024x768/reference")->Unit(benchmark::kMillisecond);
// The same scaling is measured again under another name, because a case holds just one reference
// and this one is compared with the float filter.
BENCHMARK_CAPTURE(ScaleOurs, DownF, Size, Size, 1000, 700)->Name("ScaleDown2048To1000x700VsFloat/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SeparableFloat, DownF, Size, Size, 1000, 700)->Name("ScaleDown2048To1000x700VsFloat/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScaleOurs, UpF, 640, 480, 1024, 768)->Name("ScaleUp640x480To1024x768VsFloat/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SeparableFloat, UpF, 640, 480, 1024, 768)->Name("ScaleUp640x480To1024x768VsFloat/reference")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const zn::TempDirT Temp("zn_bitmap_bench");
    // The slash is added here because file names are simply appended to Dir.
    Dir = Temp.Path().string() + "/";
    zn::FileSys::FileManImplT FileMan;
    FileMan.Mount(zn::FileSys::FILESYS_LOCAL_DIR, Dir, "", "");
    zn::FileSys::FileManager = &FileMan;

    // The picture and the files are made before RunAll, so none of this work is timed.
    BitmapT Image = MakeImage(Size, Size);
    Source = &Image;
    WriteTga(Image, Dir + "image.tga");
    // The first image that cannot be saved ends the program with 1 before any benchmark runs.
    if (!Image.SaveToDisk((Dir + "image.jpg").c_str()) || !Image.SaveToDisk((Dir + "image.png").c_str()) ||
        !Image.SaveToDisk((Dir + "image.bmp").c_str()))
    {
        std::fprintf(stderr, "cannot write the images to %s\n", Dir.c_str());
        return 1;
    }
    const int Result = zn::Bench::RunAll(argc, argv);
    // FileMan is a local, so the global pointer is cleared before it goes out of scope.
    zn::FileSys::FileManager = nullptr;
    return Result;
}
