#include "WorldCollisionModel.hpp"

#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/SerializationPool.hpp"
#include "SceneGraph/Stream.hpp"

namespace zn::WorldFile
{
    using namespace SceneGraph;

    namespace
    {
        void SkipIndices(std::istream& InFile, uint32_t Limit)
        {
            const uint32_t Count = ReadCount(InFile, 4);
            for (uint32_t i = 0; i < Count; i++)
                if (ReadUInt32(InFile) >= Limit) throw LoadErrorT("A node of a collision model refers to an element that the model does not have.");
        }
    }

    // Until the collision system joins the build, the record is checked and passed over, so that
    // everything after it still loads; the world then has no collision model.
    ClipSys::CollisionModelStaticT* ReadCollisionModel(std::istream& InFile, SerializationPoolT& Pool,
                                                       const ArrayT<WorldTerrainT*>& Terrains)
    {
        ReadUInt32(InFile);
        ReadCString(InFile);

        const uint32_t NumVertices = ReadCount(InFile, 24);
        for (uint32_t i = 0; i < NumVertices; i++) ReadRawVector3d(InFile);

        const uint32_t NumSideVertIndices = ReadCount(InFile, 4);
        for (uint32_t i = 0; i < NumSideVertIndices; i++)
            if (ReadUInt32(InFile) >= NumVertices) throw LoadErrorT("A side of a collision model refers to a vertex that the model does not have.");

        const uint32_t NumSides = ReadCount(InFile, 20);
        for (uint32_t i = 0; i < NumSides; i++)
        {
            Pool.ReadVector3d(InFile);
            ReadDouble(InFile);
            const uint64_t First = ReadUInt32(InFile);
            const uint64_t Count = ReadUInt32(InFile);
            if (First + Count > NumSideVertIndices) throw LoadErrorT("A side of a collision model has vertices beyond the model's list.");
            Pool.ReadString(InFile);
        }

        ReadUInt32(InFile);

        const uint32_t NumBrushes = ReadCount(InFile, 56);
        for (uint32_t i = 0; i < NumBrushes; i++)
        {
            const uint64_t First = ReadUInt32(InFile);
            const uint64_t Count = ReadUInt32(InFile);
            if (First + Count > NumSides) throw LoadErrorT("A brush of a collision model has sides beyond the model's list.");
            ReadRawVector3d(InFile);
            ReadRawVector3d(InFile);
        }

        const uint32_t NumPolygons = ReadCount(InFile, 20);
        for (uint32_t i = 0; i < NumPolygons; i++)
        {
            for (int v = 0; v < 4; v++)
            {
                const uint32_t Index = ReadUInt32(InFile);
                if (Index >= NumVertices && !(v == 3 && Index == 0xFFFFFFFFu))
                    throw LoadErrorT("A polygon of a collision model refers to a vertex that the model does not have.");
            }
            Pool.ReadString(InFile);
        }

        // The tree in pre-order: every inner node is followed by its two subtrees.
        unsigned long Pending = 1;
        while (Pending > 0)
        {
            Pending--;
            const int32_t Axis = ReadInt32(InFile);
            ReadDouble(InFile);
            if (Axis < -1 || Axis > 2) throw LoadErrorT("A node of a collision model has an invalid axis.");

            SkipIndices(InFile, NumPolygons);
            SkipIndices(InFile, NumBrushes);
            SkipIndices(InFile, uint32_t(Terrains.Size()));
            if (!InFile) throw LoadErrorT("The world file ends inside a collision model record.");
            if (Axis != -1) Pending += 2;
        }

        if (!InFile) throw LoadErrorT("The world file ends inside a collision model record.");
        return nullptr;
    }

    void DeleteCollisionModel(ClipSys::CollisionModelStaticT* Model)
    {
        (void)Model;
    }
}
