// The static collision model as a concave shape of the physics library.
#include "CollisionModelStaticBulletAdapter.hpp"

#include "Terrain/Terrain.hpp"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <LinearMath/btTransform.h>

#include <algorithm>
#include <cmath>

namespace zn::ClipSys
{
    // Hands the static collision model to the physics library as triangles. A query box arrives in
    // the library's units and is converted to engine units, then the model's tree is walked with
    // an explicit stack. Polygons, brush sides and terrain cells met on the way are split into
    // triangles, converted back and given to the callback one by one. Visit marks stored in the
    // elements, compared with a fresh query number, keep an element listed by several nodes from
    // being passed twice.
    static_assert(CollisionModelStaticT::BulletAdapterT::ShapeType == EMPTY_SHAPE_PROXYTYPE);
    static_assert(CollisionModelStaticT::BulletAdapterT::ShapeType > CONCAVE_SHAPES_START_HERE &&
                  CollisionModelStaticT::BulletAdapterT::ShapeType < CONCAVE_SHAPES_END_HERE,
                  "the physics library must take the adapter for a concave shape");

    namespace
    {
        using NodeT = CollisionModelStaticT::NodeT;

        // Engine units to library units: 2500 becomes 2.5. The division is done in double and
        // narrowed to btScalar last.
        btVector3 ToBullet(const Vector3T<double>& V)
        {
            return btVector3(btScalar(V.x / EngineUnitsPerBulletUnit), btScalar(V.y / EngineUnitsPerBulletUnit),
                             btScalar(V.z / EngineUnitsPerBulletUnit));
        }

        Vector3T<double> FromBullet(const btVector3& V)
        {
            return Vector3T<double>(V.x(), V.y(), V.z()) * EngineUnitsPerBulletUnit;
        }

        // The corners live in a local array, so a callback that keeps a triangle must copy it
        // before it returns.
        void Pass(btTriangleCallback& Callback, const Vector3T<double>& A, const Vector3T<double>& B, const Vector3T<double>& C,
                  int Part, unsigned long Index)
        {
            btVector3 Triangle[3] = { ToBullet(A), ToBullet(B), ToBullet(C) };
            Callback.processTriangle(Triangle, Part, int(Index));
        }

        // The cells [First, End) of one terrain axis that the query range [QMin, QMax] reaches,
        // with R the terrain's range on the axis; computed in double so that no far or infinite
        // query value is ever converted to an integer.
        void CellRange(double QMin, double QMax, double RMin, double RMax, unsigned long Cells, unsigned long& First, unsigned long& End)
        {
            // The full range stands unless a comparison below narrows it, so infinite or NaN
            // values leave a bound at its default.
            First = 0;
            End   = Cells;
            const double Width = RMax - RMin;
            if (!(Width > 0)) return;   // flat along the axis: the query spans it all

            // With a range of 0 to 1000 and 10 cells, a query from 250 to 430 gives Lo = 2 and Hi
            // = 4 + 1, hence cells 2, 3 and 4.
            const double Lo = std::trunc((QMin - RMin) / Width * double(Cells));
            const double Hi = std::trunc((QMax - RMin) / Width * double(Cells)) + 1.0;
            // A query beyond the far end sets First to Cells, one before the near end can bring
            // End down to 0; either way the caller's loop runs zero times.
            if (Lo > 0) First = Lo < double(Cells) ? (unsigned long)Lo : Cells;
            if (Hi < double(Cells)) End = Hi > 0 ? (unsigned long)Hi : 0;
        }
    }

    CollisionModelStaticT::BulletAdapterT::BulletAdapterT(const CollisionModelStaticT& Model_)
        : Model(Model_),
          LocalScaling(1, 1, 1)
    {
        m_shapeType = ShapeType;
    }

    CollisionModelStaticT::BulletAdapterT::~BulletAdapterT() = default;

    void CollisionModelStaticT::BulletAdapterT::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const
    {
        // A model without elements has no box; it reports a point at its origin rather than an
        // inverted box of infinite corners.
        const BoundingBox3T<double> B = Model.GetBoundingBox();
        const BoundingBox3T<double> Box = B.IsInited() ? B : BoundingBox3T<double>(Vector3T<double>(0, 0, 0));

        // The margin is already in library units, so it is added after the conversion.
        const btVector3 HalfExtents = ToBullet((Box.Max - Box.Min) / 2.0) + btVector3(getMargin(), getMargin(), getMargin());
        const btVector3 Centre      = t.getBasis() * ToBullet((Box.Max + Box.Min) / 2.0) + t.getOrigin();
        // The absolute basis gives the half extents of the axis-aligned box around the rotated
        // one: a quarter turn about z makes (2, 1, 1) into (1, 2, 1).
        const btMatrix3x3 AbsBasis  = t.getBasis().absolute();
        const btVector3 Extent(AbsBasis[0].dot(HalfExtents), AbsBasis[1].dot(HalfExtents), AbsBasis[2].dot(HalfExtents));

        aabbMin = Centre - Extent;
        aabbMax = Centre + Extent;
    }

    void CollisionModelStaticT::BulletAdapterT::calculateLocalInertia(btScalar, btVector3& Inertia) const
    {
        Inertia.setValue(0, 0, 0);
    }

    void CollisionModelStaticT::BulletAdapterT::processAllTriangles(btTriangleCallback* Callback, const btVector3& aabbMin, const btVector3& aabbMax) const
    {
        const BoundingBox3T<double> Query(FromBullet(aabbMin), FromBullet(aabbMax));
        if (!Query.Intersects(Model.GetBoundingBox()) || !Model.GetRootNode()) return;

        // One number serves the whole walk; an element whose mark equals it has been dealt with.
        const unsigned long Visit = CollisionModelStaticT::NewQuery();

        // Without recursion: the tree of a hostile world file may be deep.
        static ArrayT<const NodeT*> Stack;
        // The stack is static and so shared by all adapters: a callback that started another walk
        // would wipe the nodes still waiting here.
        Stack.Overwrite();
        Stack.PushBack(Model.GetRootNode());

        while (Stack.Size() > 0)
        {
            const NodeT* Node = Stack[Stack.Size() - 1];
            Stack.DeleteBack();

            const ArrayT<Vector3T<double>>& V = Model.GetVertices();
            for (unsigned long i = 0; i < Node->Polygons.Size(); i++)
            {
                const PolygonT& Poly = *Node->Polygons[i];
                if (Poly.CheckCount == Visit) continue;
                Poly.CheckCount = Visit;

                // Polygons get no box test of their own, unlike brushes and terrains. The index is
                // the place in this node's list, not in the model.
                Pass(*Callback, V[Poly.Vertices[0]], V[Poly.Vertices[1]], V[Poly.Vertices[2]], 0, i);
                // The second half of a quad shares the diagonal from corner 0 to corner 2 with the
                // first.
                if (!Poly.IsTriangle()) Pass(*Callback, V[Poly.Vertices[0]], V[Poly.Vertices[2]], V[Poly.Vertices[3]], 1, i);
            }

            for (unsigned long i = 0; i < Node->Brushes.Size(); i++)
            {
                const BrushT& Brush = *Node->Brushes[i];
                if (Brush.CheckCount == Visit) continue;
                // Marking before the box test is sound, since the query box is the same at every
                // node and a miss stays a miss.
                Brush.CheckCount = Visit;
                if (Brush.BB.Intersects(Query)) PassBrush(*Callback, Brush);
            }

            for (unsigned long i = 0; i < Node->Terrains.Size(); i++)
            {
                const CollTerrainRefT& Ref = *Node->Terrains[i];
                if (Ref.CheckCount == Visit) continue;
                Ref.CheckCount = Visit;
                if (Ref.BB.Intersects(Query)) PassTerrain(*Callback, Ref, Query);
            }

            if (Node->IsLeaf()) continue;
            // Children[0] holds the side above Dist. A query that only touches the plane from one
            // side descends into that side alone.
            if (Query.Min[Node->Axis] >= Node->Dist) { Stack.PushBack(Node->Children[0]); continue; }
            if (Query.Max[Node->Axis] <= Node->Dist) { Stack.PushBack(Node->Children[1]); continue; }

            Stack.PushBack(Node->Children[0]);   // taken after the whole back subtree
            Stack.PushBack(Node->Children[1]);
        }
    }

    void CollisionModelStaticT::BulletAdapterT::PassBrush(btTriangleCallback& Callback, const BrushT& Brush) const
    {
        const ArrayT<Vector3T<double>>& V = Model.GetVertices();

        for (unsigned long s = 0; s < Brush.NrOfSides; s++)
        {
            const SideT& Side = Brush.Sides[s];
            // A fan around vertex 0: five vertices give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
            for (unsigned long k = 2; k < Side.NrOfVertices; k++)   // bevel sides have no vertices
                Pass(Callback, V[Side.Vertices[0]], V[Side.Vertices[k - 1]], V[Side.Vertices[k]], 2, s);
        }
    }

    void CollisionModelStaticT::BulletAdapterT::PassTerrain(btTriangleCallback& Callback, const CollTerrainRefT& Ref, const BoundingBox3T<double>& Query) const
    {
        const TerrainT&     Terrain = *Ref.Terrain;
        const unsigned long S       = Terrain.GetSideLength();
        // S vertices make S - 1 cells per axis; the unsigned S - 1 below would wrap around for S =
        // 0.
        if (S < 2) return;

        unsigned long FirstCol = 0, EndCol = 0, FirstRow = 0, EndRow = 0;
        CellRange(Query.Min.x, Query.Max.x, Ref.BB.Min.x, Ref.BB.Max.x, S - 1, FirstCol, EndCol);
        CellRange(Query.Min.y, Query.Max.y, Ref.BB.Min.y, Ref.BB.Max.y, S - 1, FirstRow, EndRow);

        // Takes the row first, while GetVertex takes the column first; rows run along y and
        // columns along x.
        const auto At = [&Terrain](unsigned long Row, unsigned long Col)
        {
            const TerrainT::VertexT& TV = Terrain.GetVertex(Col, Row);
            return Vector3T<double>(TV.x, TV.y, TV.z);
        };

        for (unsigned long r = FirstRow; r < EndRow; r++)
            for (unsigned long c = FirstCol; c < EndCol; c++)
            {
                // Both halves carry the same index and differ by part: with S = 5, row 2 and
                // column 3 give 13.
                Pass(Callback, At(r, c), At(r + 1, c), At(r + 1, c + 1), 3, r * S + c);
                Pass(Callback, At(r, c), At(r + 1, c + 1), At(r, c + 1), 4, r * S + c);
            }
    }

    // The model keeps ownership, so the caller must not delete the shape.
    btCollisionShape* CollisionModelStaticT::GetPhysicsShape() const
    {
        return BulletAdapter.get();
    }

    CollisionModelStaticT::BulletAdapterPtrT CollisionModelStaticT::NewBulletAdapter(const CollisionModelStaticT& Model)
    {
        return BulletAdapterPtrT(new BulletAdapterT(Model));
    }

    // The deletion is placed here because the adapter's full definition is known in this file,
    // which delete needs to run the destructor.
    void CollisionModelStaticT::BulletAdapterDeleteT::operator()(BulletAdapterT* Adapter) const
    {
        delete Adapter;
    }
}
