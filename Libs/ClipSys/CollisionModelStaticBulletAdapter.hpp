#ifndef ZN_CLIPSYS_COLLISION_MODEL_STATIC_BULLET_ADAPTER_HPP
#define ZN_CLIPSYS_COLLISION_MODEL_STATIC_BULLET_ADAPTER_HPP

#include "CollisionModelStatic.hpp"

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

namespace zn::ClipSys
{
    // The physics library's units are this many engine units.
    constexpr double EngineUnitsPerBulletUnit = 1000.0;

    // A static collision model as a concave shape of the physics library: a bounding box and, on
    // request, the model's triangles in a query box, all in the library's units. The model owns
    // the adapter and outlives it; the adapter never changes the model as its users see it (its
    // walks only set the shared visit marks), and must not run during another query.
    class CollisionModelStaticT::BulletAdapterT : public btConcaveShape
    {
    public:
        // Bullet 3.24 calls this shape type EMPTY_SHAPE_PROXYTYPE, but no part of it treats the
        // number specially: it lies in the concave range, so every query takes the generic
        // concave path through processAllTriangles.
        static constexpr int ShapeType = 27;

        explicit BulletAdapterT(const CollisionModelStaticT& Model_);

        ~BulletAdapterT() override;

        void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;

        // The scaling is kept for Bullet only: no other operation applies it.
        void             setLocalScaling(const btVector3& Scaling) override { LocalScaling = Scaling; }
        const btVector3& getLocalScaling() const override { return LocalScaling; }

        void        calculateLocalInertia(btScalar Mass, btVector3& Inertia) const override;   // zero: the shape is static
        const char* getName() const override { return "CollisionModelStaticT::BulletAdapterT"; }

        // Passes the polygons of the visited nodes, the brushes and the terrain cells that overlap
        // the box; parts 0 and 1 are the halves of a polygon, 2 brush sides, 3 and 4 the halves
        // of a terrain cell.
        void processAllTriangles(btTriangleCallback* Callback, const btVector3& aabbMin, const btVector3& aabbMax) const override;

    private:
        void PassBrush(btTriangleCallback& Callback, const BrushT& Brush) const;
        void PassTerrain(btTriangleCallback& Callback, const CollTerrainRefT& Ref, const BoundingBox3T<double>& Query) const;

        const CollisionModelStaticT& Model;
        btVector3                    LocalScaling;
    };
}

#endif
