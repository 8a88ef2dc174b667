// Writes the jpg seed images into the folder given as its argument, with the system's libjpeg:
// gray and colour, each chroma subsampling the decoder handles, progressive, restart markers,
// optimised and arithmetic coding, one scan per component, comment and application markers to be
// skipped, and CMYK and YCCK files the loader refuses. Run by MakeSeeds.py.
#include <cstdio>
#include <jpeglib.h>

#include <string>
#include <vector>

namespace
{
    struct SeedT
    {
        const char*   Name;
        int           Width, Height;
        J_COLOR_SPACE Space;
        int           HSample, VSample;   // of the first component; the others are 1 x 1
        bool          Progressive;
        int           RestartRows;        // restart markers every this many MCU rows, 0 for none
        bool          Optimise;
        bool          Arithmetic;
        bool          ScanPerComponent = false;   // sequential, but not interleaved
        bool          Markers = false;            // a comment and an application marker
    };

    const SeedT Seeds[] = {
        {"gray-baseline.jpg",         16, 12, JCS_GRAYSCALE, 1, 1, false, 0, false, false},
        {"gray-progressive.jpg",      19, 10, JCS_GRAYSCALE, 1, 1, true,  0, false, false},
        {"colour-444.jpg",            16, 16, JCS_RGB,       1, 1, false, 0, false, false},
        {"colour-420.jpg",            21, 13, JCS_RGB,       2, 2, false, 0, false, false},
        {"colour-422.jpg",            24, 8,  JCS_RGB,       2, 1, false, 0, false, false},
        {"colour-440.jpg",            10, 20, JCS_RGB,       1, 2, false, 0, false, false},
        {"colour-420-progressive.jpg", 23, 17, JCS_RGB,      2, 2, true,  0, false, false},
        {"colour-444-progressive.jpg", 16, 9, JCS_RGB,       1, 1, true,  0, false, false},
        {"colour-420-restarts.jpg",   32, 32, JCS_RGB,       2, 2, false, 1, false, false},
        {"gray-restarts.jpg",         24, 24, JCS_GRAYSCALE, 1, 1, false, 1, false, false},
        {"colour-progressive-restarts.jpg", 24, 24, JCS_RGB, 2, 2, true,  1, false, false},
        {"colour-optimised.jpg",      17, 11, JCS_RGB,       2, 2, false, 0, true,  false},
        {"colour-arithmetic.jpg",     16, 16, JCS_RGB,       2, 2, false, 0, false, true},
        {"colour-scan-per-component.jpg", 16, 16, JCS_RGB,   2, 2, false, 0, false, false, true},
        {"colour-with-markers.jpg",   8,  8,  JCS_RGB,       2, 2, false, 0, false, false, false, true},
        {"cmyk.jpg",                  8,  8,  JCS_CMYK,      1, 1, false, 0, false, false},
        {"ycck.jpg",                  8,  8,  JCS_YCCK,      2, 2, false, 0, false, false},
    };

    // A gradient with a little deterministic noise, so that the blocks have AC coefficients.
    std::vector<JSAMPLE> Picture(const SeedT& Seed, int Components)
    {
        std::vector<JSAMPLE> Pixels;
        unsigned State = 12345u + unsigned(Seed.Width * 31 + Seed.Height);
        for (int y = 0; y < Seed.Height; y++)
            for (int x = 0; x < Seed.Width; x++)
            {
                State = State * 1103515245u + 12345u;
                const int Noise = int(State >> 27);
                const int Values[4] = {x * 255 / Seed.Width ^ Noise, y * 255 / Seed.Height, (x + y) * 8 & 0xFF, 40 + Noise};
                for (int c = 0; c < Components; c++) Pixels.push_back(JSAMPLE(Values[c]));
            }
        return Pixels;
    }

    bool Write(const SeedT& Seed, const std::string& Folder)
    {
        const std::string Path = Folder + "/" + Seed.Name;
        std::FILE* File = std::fopen(Path.c_str(), "wb");
        if (!File) return false;

        jpeg_compress_struct Info;
        jpeg_error_mgr       Errors;
        Info.err = jpeg_std_error(&Errors);
        jpeg_create_compress(&Info);
        jpeg_stdio_dest(&Info, File);

        // YCCK is written from CMYK pixels.
        const bool Cmyk       = Seed.Space == JCS_CMYK || Seed.Space == JCS_YCCK;
        const int  Components = Seed.Space == JCS_GRAYSCALE ? 1 : Cmyk ? 4 : 3;
        Info.image_width      = JDIMENSION(Seed.Width);
        Info.image_height     = JDIMENSION(Seed.Height);
        Info.input_components = Components;
        Info.in_color_space   = Cmyk ? JCS_CMYK : Seed.Space;
        jpeg_set_defaults(&Info);
        if (Seed.Space == JCS_YCCK) jpeg_set_colorspace(&Info, JCS_YCCK);
        jpeg_set_quality(&Info, 75, TRUE);
        Info.comp_info[0].h_samp_factor = Seed.HSample;
        Info.comp_info[0].v_samp_factor = Seed.VSample;
        for (int c = 1; c < Info.num_components; c++) Info.comp_info[c].h_samp_factor = Info.comp_info[c].v_samp_factor = 1;
        Info.restart_in_rows = Seed.RestartRows;
        Info.optimize_coding = Seed.Optimise;
        Info.arith_code      = Seed.Arithmetic;
        if (Seed.Progressive) jpeg_simple_progression(&Info);
        jpeg_scan_info Scans[3];
        if (Seed.ScanPerComponent)
        {
            for (int c = 0; c < 3; c++) Scans[c] = {1, {c}, 0, 63, 0, 0};
            Info.scan_info = Scans;
            Info.num_scans = 3;
        }

        jpeg_start_compress(&Info, TRUE);
        if (Seed.Markers)
        {
            // Markers the decoder skips; the comment is longer than the rest of the file.
            const std::string Comment(600, 'c');
            jpeg_write_marker(&Info, JPEG_COM, reinterpret_cast<const JOCTET*>(Comment.data()), unsigned(Comment.size()));
            jpeg_write_marker(&Info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>("made here"), 9);
        }
        std::vector<JSAMPLE> Pixels = Picture(Seed, Components);
        while (Info.next_scanline < Info.image_height)
        {
            JSAMPROW Row = &Pixels[size_t(Info.next_scanline) * size_t(Seed.Width * Components)];
            jpeg_write_scanlines(&Info, &Row, 1);
        }
        jpeg_finish_compress(&Info);
        jpeg_destroy_compress(&Info);
        return std::fclose(File) == 0;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const SeedT& Seed : Seeds)
        if (!Write(Seed, argv[1]))
        {
            std::fprintf(stderr, "cannot write %s\n", Seed.Name);
            return 1;
        }
    return 0;
}
