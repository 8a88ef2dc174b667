// jpg files through libjpeg. Its error exit is replaced by one that throws BitmapT::LoadErrorT,
// which unwinds out of the library to the loader or saver below; these then destroy the
// library's structs. The loader reads the engine file through a source manager of our own.
#include "Core/Bitmap/ImageCodecs.hpp"
#include "FileSys/File.hpp"

#include <cstdio>   // before jpeglib.h, which uses FILE and size_t
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace zn::BitmapCodecs;

static_assert(JPEG_LIB_VERSION == 62, "the codec is written for libjpeg version 62");

namespace
{
    // A Huffman-coded image needs at least one bit per 8 x 8 block of every component for its DC
    // values (progressive files too: the first DC scan codes each block).
    constexpr uint64_t MinBitsPerBlock = 1;
    // Arithmetic coding has no such floor (a flat 1024 x 1024 image fits in about 100 bytes):
    // its images are trusted up to 4096 x 4096 pixels whatever the file's size.
    constexpr uint64_t MaxArithmeticPixelsOfAnyFile = 4096 * 4096;
    // The decoder takes its fast Huffman path only while its input buffer holds 512 bytes for
    // each block of an MCU (3 KiB for subsampled colour), so a buffer of a few KiB would leave it
    // on the slow path for most of each refill.
    constexpr size_t   SourceBufferSize     = 65536;
    // The size check reads the coded data only as far as an image needs, often a few KiB.
    constexpr size_t   ScanBufferSize       = 4096;

    [[noreturn]] void JpegErrorExit(j_common_ptr Info)
    {
        Info->err->output_message(Info);
        throw BitmapT::LoadErrorT();
    }

    // Like libjpeg's stdio source manager, but reading an engine file, in larger blocks.
    struct FileSourceT
    {
        jpeg_source_mgr       Pub;
        zn::FileSys::InFileI* File;
        JOCTET*               Buffer;
        bool                  StartOfFile;
    };

    FileSourceT& GetSource(j_decompress_ptr Info) { return *reinterpret_cast<FileSourceT*>(Info->src); }

    void InitSource(j_decompress_ptr Info) { GetSource(Info).StartOfFile = true; }

    boolean FillInputBuffer(j_decompress_ptr Info)
    {
        FileSourceT& Src = GetSource(Info);
        size_t Count = Src.File->Read(reinterpret_cast<char*>(Src.Buffer), SourceBufferSize);

        if (Count == 0 || Count > SourceBufferSize)
        {
            if (Src.StartOfFile)
            {
                Info->err->msg_code = JERR_INPUT_EMPTY;
                Info->err->error_exit(reinterpret_cast<j_common_ptr>(Info));
            }
            // A truncated file ends with a warning and an inserted end-of-image marker.
            Info->err->msg_code = JWRN_JPEG_EOF;
            Info->err->emit_message(reinterpret_cast<j_common_ptr>(Info), -1);
            Src.Buffer[0] = 0xFF;
            Src.Buffer[1] = JPEG_EOI;
            Count = 2;
        }

        Src.Pub.next_input_byte = Src.Buffer;
        Src.Pub.bytes_in_buffer = Count;
        Src.StartOfFile         = false;
        return TRUE;
    }

    void SkipInputData(j_decompress_ptr Info, long Count)
    {
        if (Count <= 0) return;

        FileSourceT& Src = GetSource(Info);
        while (size_t(Count) > Src.Pub.bytes_in_buffer)
        {
            Count -= long(Src.Pub.bytes_in_buffer);
            FillInputBuffer(Info);
        }
        Src.Pub.next_input_byte += Count;
        Src.Pub.bytes_in_buffer -= size_t(Count);
    }

    void TermSource(j_decompress_ptr) {}

    // The record and its buffer come from the decompressor's permanent pool, freed with it.
    void JpegSetFileSource(j_decompress_ptr Info, zn::FileSys::InFileI& File)
    {
        const auto Alloc = [Info](size_t Size)
        {
            return Info->mem->alloc_small(reinterpret_cast<j_common_ptr>(Info), JPOOL_PERMANENT, Size);
        };

        auto* Src   = static_cast<FileSourceT*>(Alloc(sizeof(FileSourceT)));
        Src->Buffer = static_cast<JOCTET*>(Alloc(SourceBufferSize));
        Src->File   = &File;
        Src->StartOfFile = true;

        Src->Pub.init_source       = InitSource;
        Src->Pub.fill_input_buffer = FillInputBuffer;
        Src->Pub.skip_input_data   = SkipInputData;
        Src->Pub.resync_to_restart = jpeg_resync_to_restart;
        Src->Pub.term_source       = TermSource;
        Src->Pub.bytes_in_buffer   = 0;
        Src->Pub.next_input_byte   = nullptr;
        Info->src = &Src->Pub;
    }

    // The bytes of entropy-coded data from offset Start (just after the first scan's header) to
    // the end-of-image marker: the marker segments between the scans of a progressive file and
    // whatever follows the end of the image do not count. A file without that marker counts to
    // its end. Counting stops once Enough bytes are found, so a sound file is read only as far
    // as its size needs; a file that has too few is counted whole. The file is left at offset
    // Resume.
    uint64_t CountEntropyData(zn::FileSys::InFileI& File, uint64_t Start, int32_t Resume, uint64_t Enough)
    {
        enum class StateT { Data, Marker, Between, Length1, Length2, Skip };

        StateT   State = StateT::Data;
        bool     IsScan = false;       // the segment being read is a scan header, data follows it
        uint32_t Left   = 0;           // bytes of the segment still to skip
        uint64_t Count  = 0;
        char     Buffer[ScanBufferSize];

        if (Start > INT32_MAX || !File.Seek(int32_t(Start), zn::FileSys::FROM_BEGINNING)) throw BitmapT::LoadErrorT();

        for (uint32_t n; Count < Enough && (n = File.Read(Buffer, sizeof(Buffer))) > 0 && n <= sizeof(Buffer); )
            for (uint32_t i = 0; i < n; i++)
            {
                // Runs of data and of stray bytes between segments end only at the next 0xFF.
                if (State == StateT::Data || State == StateT::Between)
                {
                    const void*    Mark = std::memchr(Buffer + i, 0xFF, n - i);
                    const uint32_t Next = Mark ? uint32_t(static_cast<const char*>(Mark) - Buffer) : n;
                    if (State == StateT::Data) Count += Next - i;
                    i = Next;
                    if (!Mark) break;
                    State = StateT::Marker;
                    continue;
                }

                const uint8_t b = uint8_t(Buffer[i]);
                switch (State)
                {
                    case StateT::Marker:
                        if (b == 0xFF) break;                                              // fill byte
                        if (b == 0x00 || (b >= 0xD0 && b <= 0xD7)) { Count += 2; State = StateT::Data; break; }
                        if (b == 0xD9) goto End;
                        IsScan = b == 0xDA;
                        State  = StateT::Length1;
                        break;
                    case StateT::Length1: Left = uint32_t(b) << 8; State = StateT::Length2; break;
                    case StateT::Length2:
                        Left |= b;
                        Left  = Left >= 2 ? Left - 2 : 0;
                        State = Left > 0 ? StateT::Skip : IsScan ? StateT::Data : StateT::Between;
                        break;
                    case StateT::Skip:
                    {
                        const uint32_t Skipped = std::min(Left, n - i);
                        Left -= Skipped;
                        i    += Skipped - 1;
                        if (Left == 0) State = IsScan ? StateT::Data : StateT::Between;
                        break;
                    }
                    case StateT::Data: case StateT::Between: break;
                }
            }
    End:
        if (!File.Seek(Resume, zn::FileSys::FROM_BEGINNING)) throw BitmapT::LoadErrorT();
        return Count;
    }

    // Owns a decompressor or compressor with its error manager; destroying an object that was
    // never created (or failed part-way) is safe, as its memory manager is then NULL.
    template<class StructT> struct JpegT
    {
        StructT        Info{};
        jpeg_error_mgr Errors{};

        JpegT()
        {
            Info.err = jpeg_std_error(&Errors);
            Errors.error_exit = JpegErrorExit;
        }
        ~JpegT() { jpeg_destroy(reinterpret_cast<j_common_ptr>(&Info)); }
    };
}

void zn::BitmapCodecs::LoadJpeg(FileSys::InFileI& File, BitmapT& Bmp)
{
    JpegT<jpeg_decompress_struct> Jpeg;
    j_decompress_ptr Info = &Jpeg.Info;

    jpeg_CreateDecompress(Info, JPEG_LIB_VERSION, sizeof(*Info));
    JpegSetFileSource(Info, File);
    jpeg_read_header(Info, TRUE);

    // Checked before the decompressor allocates its buffers for the image (a progressive file's
    // coefficients take 128 bytes per block): the blocks of all components must fit in the bits
    // of the image's coded data, but for arithmetic-coded files of a size that is trusted anyway.
    uint64_t Blocks = 0;
    for (int c = 0; c < Info->num_components; c++)
        Blocks += uint64_t(Info->comp_info[c].width_in_blocks) * Info->comp_info[c].height_in_blocks;

    const int32_t  Pos      = File.Tell();
    if (Pos < 0) throw BitmapT::LoadErrorT();
    const uint64_t Consumed = uint64_t(Pos) - std::min<uint64_t>(uint64_t(Pos), Info->src->bytes_in_buffer);
    const uint64_t Needed   = (Blocks * MinBitsPerBlock + 7) / 8;
    const bool     Trusted  = Info->arith_code && uint64_t(Info->image_width) * Info->image_height <= MaxArithmeticPixelsOfAnyFile;
    const uint64_t DataBits = Trusted ? 0 : 8 * CountEntropyData(File, Consumed, Pos, Needed);
    if (Blocks * MinBitsPerBlock > DataBits && !Trusted)
    {
        std::fprintf(stderr, "    (The image in %s has %llu blocks of 8 x 8 pixels, more than its %llu bits of coded data can hold.)\n",
                     File.GetRequestedName().c_str(), (unsigned long long)Blocks, (unsigned long long)DataBits);
        throw BitmapT::LoadErrorT();
    }
    AllocatePixels(Bmp, Info->image_width, Info->image_height, UINT64_MAX, File.GetRequestedName());

    // Decoded straight into the pixel words, whose bytes are red, green, blue and alpha: the
    // same colour conversion as to RGB, with alpha 255.
    static_assert(JCS_EXTENSIONS, "the decoder needs the RGBA output of libjpeg-turbo");
    Info->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(Info);
    if (Info->output_components != 4 || Info->output_width != Bmp.SizeX || Info->output_height != Bmp.SizeY)
        throw BitmapT::LoadErrorT();

    JSAMPROW Rows[16];
    while (Info->output_scanline < Info->output_height)
    {
        const uint32_t y     = Info->output_scanline;
        const uint32_t Count = std::min<uint32_t>(16, Info->output_height - y);
        for (uint32_t i = 0; i < Count; i++) Rows[i] = reinterpret_cast<JSAMPROW>(&Bmp.Data[uint64_t(y + i) * Bmp.SizeX]);
        if (jpeg_read_scanlines(Info, Rows, Count) == 0) throw BitmapT::LoadErrorT();
    }

    jpeg_finish_decompress(Info);
}

bool zn::BitmapCodecs::SaveJpeg(const BitmapT& Bmp, std::FILE* File)
{
    JpegT<jpeg_compress_struct> Jpeg;
    j_compress_ptr Info = &Jpeg.Info;

    try
    {
        jpeg_CreateCompress(Info, JPEG_LIB_VERSION, sizeof(*Info));
        jpeg_stdio_dest(Info, File);   // reports a failed write through the error exit

        Info->image_width      = Bmp.SizeX;
        Info->image_height     = Bmp.SizeY;
        Info->input_components = 3;
        Info->in_color_space   = JCS_RGB;
        jpeg_set_defaults(Info);
        jpeg_set_quality(Info, 95, TRUE);
        jpeg_start_compress(Info, TRUE);

        std::vector<JSAMPLE> Line(3 * size_t(Bmp.SizeX));
        while (Info->next_scanline < Info->image_height)
        {
            const uint32_t* Src = &Bmp.Data[uint64_t(Info->next_scanline) * Bmp.SizeX];
            for (uint32_t x = 0; x < Bmp.SizeX; x++)
            {
                Line[3 * x]     = Red(Src[x]);
                Line[3 * x + 1] = Green(Src[x]);
                Line[3 * x + 2] = Blue(Src[x]);
            }
            JSAMPROW Row = Line.data();
            jpeg_write_scanlines(Info, &Row, 1);
        }

        jpeg_finish_compress(Info);
    }
    catch (const BitmapT::LoadErrorT&)
    {
        return false;
    }
    return true;
}
