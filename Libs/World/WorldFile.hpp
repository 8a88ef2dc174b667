#ifndef ZN_WORLD_WORLD_FILE_HPP
#define ZN_WORLD_WORLD_FILE_HPP

#include <cstdint>
#include <cstring>

// The fixed frame of a world file (".zw"): what its first bytes must be and the one version
// this program reads. Shared by the loader and by the tools that write world files.
namespace zn::WorldFile
{
    // The header is 32 bytes; only the first 24 (this text and its NUL) are compared.
    constexpr char     HeaderText[]     = "MORVANE WORLD BSP FILE.";
    constexpr unsigned HeaderBytes      = 32;
    constexpr unsigned HeaderCheckBytes = sizeof(HeaderText);
    constexpr uint16_t Version          = 28;

    static_assert(HeaderCheckBytes == 24);
}

#endif
