#ifndef ZN_CLIPSYS_WORLD_CLIP_GRID_HPP
#define ZN_CLIPSYS_WORLD_CLIP_GRID_HPP

#include "Core/Math3D/BoundingBox3.hpp"

#include <cstdint>

namespace zn::ClipSys
{
    class CollisionModelT;

    // The static collision model of the world the game plays in, with a uniform grid of 64 x 64
    // cells over the model's box. The game module reads the fields by position, so their order and
    // types are fixed, and it alone gives the cells a meaning: the engine only zeroes them. The
    // grid owns its cells, not the model, and never changes after construction.
    class WorldClipGridT
    {
    public:
        // Three words that belong to the game module.
        struct CellT
        {
            CellT() : Words{ 0, 0, 0 } {}

            uint32_t Words[3];
        };

        explicit WorldClipGridT(CollisionModelT* WorldModel_);
        ~WorldClipGridT();

        WorldClipGridT(const WorldClipGridT&) = delete;
        WorldClipGridT& operator=(const WorldClipGridT&) = delete;

        CollisionModelT*      WorldModel;   // not owned
        BoundingBox3T<double> BB;           // the model's box at construction
        int                   Resolution;   // cells per side, always 64
        double                CellSize[3];  // (BB.Max - BB.Min) / Resolution per axis
        CellT*                Cells;        // Resolution x Resolution cells, owned
    };

    static_assert(sizeof(WorldClipGridT::CellT) == 12, "three 32-bit words per cell");
}

#endif
