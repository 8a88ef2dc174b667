#ifndef ZN_BOTH_ENTITY_WORLD_HPP
#define ZN_BOTH_ENTITY_WORLD_HPP

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Math3D/Vector3.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace zn
{
    namespace ClipSys    { class CollisionModelT; }
    namespace GameSys    { class GameWorldI; }
    namespace SceneGraph { class GenericNodeT; }

    // What the entity manager needs of the loaded world it serves: the game world that the game
    // entities live in, the map entities of the world file, the potentially visible set of its BSP
    // tree, and references to collision models. The game world implements it on top of its world
    // file; tests implement it with a few lines. It owns everything it hands out.
    class EntityWorldI
    {
    public:
        // One map entity of the world file, as the client recreates it from a baseline.
        struct MapEntityT
        {
            uint32_t                                  MapFileIndex;
            const std::map<std::string, std::string>* Properties;
            const SceneGraph::GenericNodeT*           RootNode;        // may be NULL
            const ClipSys::CollisionModelT*           CollisionModel;  // may be NULL
        };

        virtual GameSys::GameWorldI* GetGameWorld() = 0;

        // NULL when WorldFileIndex names no map entity of the world file.
        virtual const MapEntityT* GetMapEntity(uint32_t WorldFileIndex) const = 0;

        // The BSP leaf that contains Point, and whether Box can be seen from a leaf.
        virtual uint32_t WhatLeaf(const Vector3T<double>& Point) const = 0;
        virtual bool     IsBoxVisibleFrom(const BoundingBox3T<double>& Box, uint32_t Leaf) const = 0;

        // One reference more or less to a collision model (NULL allowed) of the collision model manager.
        virtual void AcquireModel(const ClipSys::CollisionModelT* Model) = 0;
        virtual void ReleaseModel(const ClipSys::CollisionModelT* Model) = 0;

    protected:
        ~EntityWorldI() = default;
    };
}

#endif
