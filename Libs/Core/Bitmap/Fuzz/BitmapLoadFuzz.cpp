// Feeds each input to one image loader (chosen by ZN_FUZZ_LOADER at build time) as a memory
// file. Any outcome but a bitmap or BitmapT::LoadErrorT is a finding.
#include "Core/Bitmap/ImageCodecs.hpp"
#include "FileSys/MemoryInFile.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    zn::FileSys::MemoryInFileT File("fuzz");
    File.GetBuffer().PushBackEmptyExact(Size);
    for (size_t i = 0; i < Size; i++) File.GetBuffer()[i] = char(Data[i]);

    try
    {
        BitmapT Bmp(0, 0);
        zn::BitmapCodecs::ZN_FUZZ_LOADER(File, Bmp);
        if (uint64_t(Bmp.SizeX) * Bmp.SizeY != Bmp.Data.Size()) __builtin_trap();
    }
    catch (const BitmapT::LoadErrorT&)
    {
    }
    return 0;
}
