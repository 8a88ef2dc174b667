#ifndef ZN_SCENEGRAPH_LOADBUDGET_HPP
#define ZN_SCENEGRAPH_LOADBUDGET_HPP

#include <cstdint>
#include <string>

namespace zn::SceneGraph
{
    // The memory that one world load may spend on what its records make beyond their own bytes:
    // lightmap and SHL sheets, whose packing a file can spoil, and the render meshes of Bezier
    // patches, which a few control points can make fine. It is counted over the whole load (the
    // world and all its entities), so that many records, each within its own limits, cannot add
    // up to exhaust the memory. The limit grows with the file: a fixed part far above any real
    // world's needs, and a part in proportion to the file's size.
    class LoadBudgetT
    {
    public:
        static constexpr uint64_t FixedBytes       = uint64_t(64) << 20;
        static constexpr uint64_t BytesPerFileByte = 16;

        LoadBudgetT(const std::string& FileName_, uint64_t FileSize);

        // Counts Bytes more for What ("lightmap sheets", say). Throws LoadErrorT, naming the file
        // and the limit, when the load would then spend more than its limit.
        void Spend(uint64_t Bytes, const char* What);

        uint64_t GetLimit() const { return Limit; }
        uint64_t GetSpent() const { return Spent; }

    private:
        std::string FileName;
        uint64_t    Limit;
        uint64_t    Spent = 0;
    };
}

#endif
