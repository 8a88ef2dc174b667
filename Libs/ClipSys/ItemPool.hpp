#ifndef ZN_CLIPSYS_ITEM_POOL_HPP
#define ZN_CLIPSYS_ITEM_POOL_HPP

#include <memory>
#include <vector>

namespace zn::ClipSys
{
    // Hands out runs of consecutive, default-constructed items from blocks that it owns and frees
    // only when it is destroyed, so that the items never move. The first block holds 8 items; each
    // new block is the next block size, doubled until the run fits, and the size after it doubles.
    template<class T> class ItemPoolT
    {
    public:
        ItemPoolT() = default;
        ItemPoolT(const ItemPoolT&) = delete;
        ItemPoolT& operator=(const ItemPoolT&) = delete;

        // A run of Count items, or NULL for 0.
        T* Alloc(unsigned long Count)
        {
            if (Count == 0) return nullptr;

            if (BlockLeft < Count)
            {
                unsigned long Size = NextBlockSize;
                while (Size < Count) Size *= 2;

                Blocks.push_back(std::make_unique<T[]>(Size));
                BlockNext     = Blocks.back().get();
                BlockLeft     = Size;
                NextBlockSize = 2 * Size;
            }

            T* Run = BlockNext;
            BlockNext += Count;
            BlockLeft -= Count;
            return Run;
        }

    private:
        std::vector<std::unique_ptr<T[]>> Blocks;
        T*                                BlockNext     = nullptr;
        unsigned long                     BlockLeft     = 0;
        unsigned long                     NextBlockSize = 8;
    };
}

#endif
