#ifndef ZN_WORLD_BUILDER_BSP_BUILDER_HPP
#define ZN_WORLD_BUILDER_BSP_BUILDER_HPP

#include "CellGrid.hpp"

#include "SceneGraph/BspTreeNode.hpp"

#include <memory>

namespace zn::SceneGraph { class LightMapManT; class SHLMapManT; }

namespace zn::WorldBuilder
{
    // Cuts the cell grid into a BSP tree whose leaves are boxes of cells that are all empty
    // (inner leaves) or all solid (outer leaves), splitting where the most cells change from solid
    // to empty. Every inner leaf gets the faces of the walls around it, merged into rectangles of
    // one material, and a portal to each inner leaf it touches. Faces have no lightmaps yet; the
    // PVS is empty.
    std::unique_ptr<SceneGraph::BspTreeNodeT> BuildBspTree(const CellGridT& Grid, SceneGraph::LightMapManT& LMM,
                                                           SceneGraph::SHLMapManT& SMM);

    // Sets the PVS of the tree: a leaf sees itself, the leaves it shares a portal with, and every
    // inner leaf to which some line from a sample point of its portals reaches a sample point of
    // the other's portals through inner leaves only. Symmetric; outer leaves see nothing.
    void BuildPVS(SceneGraph::BspTreeNodeT& Tree);

    // The inner leaves whose boxes the box touches.
    ArrayT<unsigned long> GetInnerLeaves(const SceneGraph::BspTreeNodeT& Tree, const BoundingBox3T<double>& Box);
}

#endif
