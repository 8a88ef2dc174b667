#ifndef ZN_CLIPSYS_COLLISION_MODEL_HPP
#define ZN_CLIPSYS_COLLISION_MODEL_HPP

#include "Core/Math3D/BoundingBox3.hpp"

#include <cstdint>
#include <ostream>

class btCollisionShape;

namespace zn::SceneGraph { class SerializationPoolT; }

namespace zn::ClipSys
{
    struct TraceHitT;
    class  SweepHullT;

    // Solid matter as the engine and the game module ask it: bounds, contents, traces of rays and
    // of convex solids. The game module calls through this interface, so the slot order is fixed.
    // Contents and masks are sets of the material clip classes (MaterialT::ClipFlagsT); an element
    // takes part in a query only when its contents share a bit with the mask. Queries never change
    // the model as its users see it.
    class CollisionModelT
    {
    public:
        virtual ~CollisionModelT() = default;

        virtual BoundingBox3T<double> GetBoundingBox() const = 0;

        // The contents of every brush that reaches within Radius of Point.
        virtual uint32_t ContentsAt(const Vector3T<double>& Point, double Radius, uint32_t ContMask) const = 0;

        // The union of the contents of all elements.
        virtual uint32_t GetAllContents() const = 0;

        // Writes the model's record of a world file.
        virtual void Serialize(std::ostream& OutFile, SceneGraph::SerializationPoolT& Pool) const = 0;

        // Moves TraceSolid (or a point) from Start along Ray, up to Result.Fraction of Ray, and
        // lowers Result to the earliest hit; a miss leaves Result unchanged.
        virtual void TraceConvexSolid(const SweepHullT& TraceSolid, const Vector3T<double>& Start, const Vector3T<double>& Ray,
                                      uint32_t ClipMask, TraceHitT& Result) const = 0;
        virtual void TraceRay(const Vector3T<double>& Start, const Vector3T<double>& Ray, uint32_t ClipMask, TraceHitT& Result) const = 0;

        // The model as a shape of the physics library, owned by the model; NULL when there is none.
        virtual btCollisionShape* GetPhysicsShape() const = 0;
    };
}

#endif
