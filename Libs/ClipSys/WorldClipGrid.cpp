/*
 * Sizes the grid from the model's box and holds the cell array until destruction.
 */
#include "WorldClipGrid.hpp"
#include "CollisionModel.hpp"

namespace zn::ClipSys
{
    // CellSize reads BB, so BB must stay declared before it; 0.015625 is exactly 1 / 64.
    WorldClipGridT::WorldClipGridT(CollisionModelT* WorldModel_)
        : WorldModel(WorldModel_),
          BB(WorldModel_->GetBoundingBox()),
          Resolution(64),
          CellSize{ (BB.Max.x - BB.Min.x) * 0.015625, (BB.Max.y - BB.Min.y) * 0.015625, (BB.Max.z - BB.Min.z) * 0.015625 },
          Cells(new CellT[64 * 64])
    {
    }

    WorldClipGridT::~WorldClipGridT()
    {
        delete[] Cells;
    }
}
