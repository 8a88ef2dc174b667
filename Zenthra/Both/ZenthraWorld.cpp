/*
 * Ties a shared world file to a clip grid and an entity manager of its own. The constructor takes
 * the world, then a reference to its collision model, and then builds the two parts on them; the
 * destructor undoes this in reverse. Leaf and visibility queries go to the BSP tree and entity
 * calls to the entity manager. The light query combines a downward trace with the lightmaps of the
 * faces in the leaf it ends in.
 */
#include "ZenthraWorld.hpp"

#include "ClipSys/CollModelMan.hpp"
#include "ClipSys/CollisionModelStatic.hpp"
#include "ClipSys/WorldClipGrid.hpp"
#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/FaceNode.hpp"
#include "World/WorldManager.hpp"

using zn::ZenthraWorldT;

namespace
{
    constexpr double FarBelow     = 999999.0;   // how far the light probe looks down
    constexpr double AboveTheHit  = 0.2;        // the probe point stays this far above the floor
}

ZenthraWorldT::ZenthraWorldT(const char* FileName, bool PrepareForGraphics, ProgressFuncT ProgressFunc)
    : World(WorldMan.AcquireWorld(FileName, PrepareForGraphics, ProgressFunc))
{
    // The entity records point into the world, which never changes while it is held.
    for (unsigned long i = 0; i < World->GameEntities.Size(); i++)
    {
        const ::MapEntityT& E = *World->GameEntities[i];
        // GetMapEntity finds a record by its position here, so the order of GameEntities must be
        // kept.
        MapEntities.push_back({ uint32_t(E.MapFileIndex), &E.Properties, E.BspTree, E.CollModel });
    }

    ClipSys::CollisionManager->AcquireModel(World->CollModel);   // the world keeps owning it
    ClipWorld     = std::make_unique<ClipSys::WorldClipGridT>(World->CollModel);
    // Comes last because it is handed this object, whose map entities and clip grid are ready by
    // now.
    EntityManager = std::make_unique<EntityManagerT>(*this);
}

ZenthraWorldT::~ZenthraWorldT()
{
    // Reset by hand, since members are otherwise destroyed only after this body, when the model
    // and the world have already been released.
    EntityManager.reset();   // the entities hold pointers to this world
    ClipWorld.reset();
    ClipSys::CollisionManager->ReleaseModel(World->CollModel);
    WorldMan.ReleaseWorld(World);
}

zn::ClipSys::CollisionModelT* ZenthraWorldT::GetCollisionModel() const
{
    return World->CollModel;
}

ZenthraWorldT::GroundT ZenthraWorldT::GroundBelow(const Vector3T<double>& Point) const
{
    const SceneGraph::BspTreeNodeT& Tree = *World->BspTree;
    const double Dist = Tree.TraceLine(Point, Vector3T<double>(0.0, 0.0, -1.0), 0.0, FarBelow);

    // From z = 900 with a Dist of 900 the point ends at z = 0.2, just off the surface, so that
    // WhatLeaf is asked about the space above the floor.
    GroundT Ground{ Point - Vector3T<double>(0.0, 0.0, Dist - AboveTheHit), 0 };
    Ground.Leaf = Tree.WhatLeaf(Ground.Point);
    return Ground;
}

Vector3T<float> ZenthraWorldT::LightColorBelowBox(const BoundingBox3T<double>& BB, const Vector3T<double>& Origin) const
{
    const SceneGraph::BspTreeNodeT& Tree = *World->BspTree;
    const Vector3T<double> Centre = (BB.Min + BB.Max) * 0.5 + Origin;

    GroundT Ground = GroundBelow(Centre);

    // A centre in solid space: the highest top corner whose ground lies in the open wins.
    if (!Tree.Leaves[Ground.Leaf].IsInnerLeaf)
    {
        // Lower than any floor expected, so the first open corner replaces it. If none is open,
        // the centre's leaf stays and its faces are still tried.
        Ground.Point = Vector3T<double>(Centre.x, Centre.y, -FarBelow);

        const Vector3T<double> Corners[4] = { { BB.Min.x, BB.Min.y, BB.Max.z }, { BB.Min.x, BB.Max.y, BB.Max.z },
                                              { BB.Max.x, BB.Min.y, BB.Max.z }, { BB.Max.x, BB.Max.y, BB.Max.z } };
        for (const Vector3T<double>& Corner : Corners)
        {
            const GroundT G = GroundBelow(Corner + Origin);
            // The strict comparison keeps the earlier corner when two grounds are equally high.
            if (Tree.Leaves[G.Leaf].IsInnerLeaf && G.Point.z > Ground.Point.z) Ground = G;
        }
    }

    const ArrayT<unsigned long>& Faces = Tree.Leaves[Ground.Leaf].FaceChildrenSet;
    for (unsigned long i = 0; i < Faces.Size(); i++)
    {
        float Colour[3];
        if (Tree.FaceChildren[Faces[i]]->GetLightMapColourNear(Ground.Point, Colour))
            return Vector3T<float>(Colour[0], Colour[1], Colour[2]);
    }

    // No face in the leaf had a lightmap colour near the point: full white.
    return Vector3T<float>(1.0f, 1.0f, 1.0f);
}

const ArrayT<uint32_t>& ZenthraWorldT::ListEntityIDs() const
{
    // The caller gets a reference to this member and must copy the IDs to keep them beyond the
    // next call.
    EntityIDs.Clear();
    EntityManager->ListEntityIDs(EntityIDs);
    return EntityIDs;
}

uint32_t ZenthraWorldT::CreateEntity(const std::map<std::string, std::string>& Properties, uint32_t CreationFrameNr,
                                     const Vector3T<double>& Origin)
{
    return EntityManager->CreateEntity(Properties, nullptr, nullptr, 0xFFFFFFFF, 0xFFFFFFFF, CreationFrameNr, Origin, nullptr,
                                       nullptr);
}

const zn::EntityWorldI::MapEntityT* ZenthraWorldT::GetMapEntity(uint32_t WorldFileIndex) const
{
    // With five records, indexes 0 to 4 are valid and 5 or 0xFFFFFFFF give null. The pointers stay
    // valid because the vector is filled only in the constructor.
    return WorldFileIndex < MapEntities.size() ? &MapEntities[WorldFileIndex] : nullptr;
}

uint32_t ZenthraWorldT::WhatLeaf(const Vector3T<double>& Point) const
{
    return uint32_t(World->BspTree->WhatLeaf(Point));
}

bool ZenthraWorldT::IsBoxVisibleFrom(const BoundingBox3T<double>& Box, uint32_t Leaf) const
{
    return World->BspTree->IsBoxVisibleFrom(Box, Leaf);
}

void ZenthraWorldT::AcquireModel(const ClipSys::CollisionModelT* Model)
{
    // The manager only counts the reference; the model is not changed.
    ClipSys::CollisionManager->AcquireModel(const_cast<ClipSys::CollisionModelT*>(Model));
}

// Gives back one reference taken by AcquireModel. The constructor's own reference to the world's
// model is separate and lasts until the destructor.
void ZenthraWorldT::ReleaseModel(const ClipSys::CollisionModelT* Model)
{
    ClipSys::CollisionManager->ReleaseModel(Model);
}
