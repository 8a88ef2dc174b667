// The record of a static collision model in a world file: vertices, sides, brushes and polygons,
// then the split tree in pre-order (each node followed by its back and then its front subtree).
#include "CollisionModelStatic.hpp"

#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/SerializationPool.hpp"
#include "SceneGraph/Stream.hpp"

#include <vector>

namespace zn::ClipSys
{
    using namespace zn::SceneGraph;

    namespace
    {
        constexpr uint32_t LeadingWord = 5;   // written, never checked

        // The fewest bytes that one element of each kind takes in the record, so that no count
        // makes the reader allocate for data the stream does not hold.
        constexpr uint32_t VertexBytes = 24;
        constexpr uint32_t IndexBytes  = 4;
        // The terms follow the order of the fields: normal, distance, first index, count, material
        // name. The normal and the name go through the pool and are counted at 4 bytes each, which
        // makes 24.
        constexpr uint32_t SideBytes   = 4 + 8 + 4 + 4 + 4;
        constexpr uint32_t BrushBytes  = 4 + 4 + 24 + 24;
        constexpr uint32_t PolyBytes   = 4 * 4 + 4;

        MaterialT* LookUpMaterial(const std::string& Name)
        {
            // Without a manager every name counts as unknown, so a brush with a named side
            // material loads with Contents 0.
            return MaterialManager ? MaterialManager->GetMaterial(Name) : nullptr;
        }

        const std::string& GetMaterialName(const MaterialT* Material)
        {
            // Static because the function returns a reference, which must outlive the call.
            static const std::string None;
            return Material ? Material->Name : None;
        }

        // A run of Count entries from First within an array of Size entries.
        bool IsRunInside(uint32_t First, uint32_t Count, unsigned long Size) { return uint64_t(First) + Count <= Size; }

        // Turns each pointer into its distance from the start of Elements, so List may only hold
        // pointers into that very array. An element listed by several nodes is written as the same
        // index each time and is one shared element again after loading, which the once-per-query
        // CheckCount relies on.
        template<class ElemT> void WriteIndexList(std::ostream& OutFile, const ArrayT<const ElemT*>& List, const ArrayT<ElemT>& Elements)
        {
            WriteUInt32(OutFile, uint32_t(List.Size()));
            for (unsigned long i = 0; i < List.Size(); i++) WriteUInt32(OutFile, uint32_t(List[i] - &Elements[0]));
        }

        // Stores addresses within Elements, so that array must already have its final size and
        // must not be reallocated afterwards.
        template<class ElemT> void ReadIndexList(std::istream& InFile, ArrayT<const ElemT*>& List, const ArrayT<ElemT>& Elements)
        {
            const uint32_t Count = ReadCount(InFile, IndexBytes);
            for (uint32_t i = 0; i < Count; i++)
            {
                const uint32_t Index = ReadUInt32(InFile);
                // An empty Elements array refuses even index 0.
                if (Index >= Elements.Size()) throw LoadErrorT("A node of the collision model refers to an element that does not exist.");
                List.PushBack(&Elements[Index]);
            }
        }
    }

    // The constructor reads these fields back in exactly this order, so the two must change
    // together. Terrains are written only as indices: the loader has to be given the same terrains
    // in the same order.
    void CollisionModelStaticT::Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const
    {
        WriteUInt32(OutFile, LeadingWord);
        WriteCString(OutFile, Name);

        WriteUInt32(OutFile, uint32_t(Vertices.Size()));
        for (unsigned long i = 0; i < Vertices.Size(); i++) WriteRawVector3d(OutFile, Vertices[i]);

        WriteUInt32(OutFile, uint32_t(SideVertIndices.Size()));
        for (unsigned long i = 0; i < SideVertIndices.Size(); i++) WriteUInt32(OutFile, SideVertIndices[i]);

        WriteUInt32(OutFile, uint32_t(Sides.Size()));
        for (unsigned long i = 0; i < Sides.Size(); i++)
        {
            const SideT& Side = Sides[i];
            Pool.WriteVector3d(OutFile, Side.Plane.Normal);
            WriteDouble(OutFile, Side.Plane.Dist);
            // The pointer becomes a position in SideVertIndices: a side that starts at entry 6
            // writes 6. A null pointer writes 0, and its count of 0 makes the reader restore null.
            WriteUInt32(OutFile, Side.Vertices ? uint32_t(Side.Vertices - &SideVertIndices[0]) : 0);
            WriteUInt32(OutFile, uint32_t(Side.NrOfVertices));
            Pool.WriteString(OutFile, GetMaterialName(Side.Material));
        }

        WriteUInt32(OutFile, SweepBoxesAsHulls ? 1 : 0);

        WriteUInt32(OutFile, uint32_t(Brushes.Size()));
        for (unsigned long i = 0; i < Brushes.Size(); i++)
        {
            const BrushT& Brush = Brushes[i];
            // Contents is not written, because the reader derives it again from the materials of
            // the sides.
            WriteUInt32(OutFile, Brush.Sides ? uint32_t(Brush.Sides - &Sides[0]) : 0);
            WriteUInt32(OutFile, uint32_t(Brush.NrOfSides));
            WriteRawVector3d(OutFile, Brush.BB.Min);
            WriteRawVector3d(OutFile, Brush.BB.Max);
        }

        WriteUInt32(OutFile, uint32_t(Polygons.Size()));
        for (unsigned long i = 0; i < Polygons.Size(); i++)
        {
            // Four indices are written even for a triangle, whose last one is NoVertex.
            for (const uint32_t Index : Polygons[i].Vertices) WriteUInt32(OutFile, Index);
            Pool.WriteString(OutFile, GetMaterialName(Polygons[i].Material));
        }

        ArrayT<const NodeT*> Stack;
        Stack.PushBack(RootNode);

        while (Stack.Size() > 0)
        {
            const NodeT* Node = Stack[Stack.Size() - 1];
            Stack.DeleteBack();

            WriteInt32(OutFile, Node->Axis);
            WriteDouble(OutFile, Node->Dist);
            WriteIndexList(OutFile, Node->Polygons, Polygons);
            WriteIndexList(OutFile, Node->Brushes, Brushes);
            WriteIndexList(OutFile, Node->Terrains, TerrainRefs);

            if (!Node->IsLeaf())
            {
                // The child pushed last is popped first, so the whole subtree of Children[1]
                // precedes Children[0]. For a root R with front F and back B, where B has children
                // F2 and B2, the order is R, B, B2, F2, F.
                Stack.PushBack(Node->Children[0]);
                Stack.PushBack(Node->Children[1]);
            }
        }
    }

    // Loads the arrays before whatever points into them: indices before sides, sides before
    // brushes, and all elements before the nodes. Bad references and a stream that ends early
    // throw LoadErrorT.
    CollisionModelStaticT::CollisionModelStaticT(std::istream& InFile, SerializationPoolT& Pool, const ArrayT<CollTerrainRefT>& Terrains)
        : TerrainRefs(Terrains)
    {
        // The value is dropped, but reading it moves the stream on to the name.
        ReadUInt32(InFile);
        Name = ReadCString(InFile);

        const uint32_t NrOfVertices = ReadCount(InFile, VertexBytes);
        Vertices.PushBackEmptyExact(NrOfVertices);
        for (uint32_t i = 0; i < NrOfVertices; i++) Vertices[i] = ReadRawVector3d(InFile);

        const uint32_t NrOfSideVertIndices = ReadCount(InFile, IndexBytes);
        // Sized once and never grown below, because the sides keep pointers into this array. The
        // same holds for Sides, Brushes and Polygons.
        SideVertIndices.PushBackEmptyExact(NrOfSideVertIndices);
        for (uint32_t i = 0; i < NrOfSideVertIndices; i++)
        {
            SideVertIndices[i] = ReadUInt32(InFile);
            // Tracing uses these values as indices into Vertices without another check.
            if (SideVertIndices[i] >= NrOfVertices) throw LoadErrorT("A side of the collision model refers to a vertex that does not exist.");
        }

        const uint32_t NrOfSides = ReadCount(InFile, SideBytes);
        Sides.PushBackEmptyExact(NrOfSides);
        // A null Side.Material can mean no name or an unknown name. This list keeps the two apart
        // until the brushes are read.
        std::vector<bool> LacksMaterial(NrOfSides, false);   // names a material that does not exist
        for (uint32_t i = 0; i < NrOfSides; i++)
        {
            SideT& Side            = Sides[i];
            Side.Plane.Normal      = Pool.ReadVector3d(InFile);
            Side.Plane.Dist        = ReadDouble(InFile);
            const uint32_t First   = ReadUInt32(InFile);
            const uint32_t Count   = ReadUInt32(InFile);
            const std::string Mat  = Pool.ReadString(InFile);

            // The sum is taken in 64 bits: First 4294967295 with Count 2 gives 4294967297 and is
            // refused, where 32 bits would wrap to 1 and pass.
            if (!IsRunInside(First, Count, NrOfSideVertIndices)) throw LoadErrorT("A side of the collision model has vertices beyond its index list.");
            // An empty run may start right at the end of the list, where there is no entry to take
            // the address of.
            Side.Vertices     = Count > 0 ? &SideVertIndices[First] : nullptr;
            Side.NrOfVertices = Count;
            // A side with an empty name stays without a material on purpose: rays do not hit it,
            // while swept boxes still do.
            Side.Material     = Mat.empty() ? nullptr : LookUpMaterial(Mat);
            LacksMaterial[i]  = !Mat.empty() && !Side.Material;
        }

        SweepBoxesAsHulls = ReadUInt32(InFile) != 0;

        const uint32_t NrOfBrushes = ReadCount(InFile, BrushBytes);
        Brushes.PushBackEmptyExact(NrOfBrushes);
        for (uint32_t i = 0; i < NrOfBrushes; i++)
        {
            BrushT& Brush        = Brushes[i];
            const uint32_t First = ReadUInt32(InFile);
            const uint32_t Count = ReadUInt32(InFile);
            Brush.BB.Min         = ReadRawVector3d(InFile);
            Brush.BB.Max         = ReadRawVector3d(InFile);

            if (!IsRunInside(First, Count, NrOfSides)) throw LoadErrorT("A brush of the collision model has sides beyond the side list.");
            Brush.Parent    = this;
            Brush.Sides     = Count > 0 ? &Sides[First] : nullptr;
            Brush.NrOfSides = Count;
            // The union over all sides: flags 1 and 4 give 5, so a trace with mask 4 tests the
            // whole brush, not just the one side.
            for (uint32_t s = 0; s < Count; s++) Brush.Contents |= GetClipFlags(Brush.Sides[s].Material);

            // As a polygon or a terrain whose material is missing, such a brush clips nothing: rays
            // would pass the side that lacks it while boxes stopped there.
            for (uint32_t s = 0; s < Count; s++)
                if (LacksMaterial[First + s]) Brush.Contents = 0;
        }

        const uint32_t NrOfPolygons = ReadCount(InFile, PolyBytes);
        Polygons.PushBackEmptyExact(NrOfPolygons);
        for (uint32_t i = 0; i < NrOfPolygons; i++)
        {
            PolygonT& Poly = Polygons[i];
            Poly.Parent    = this;
            for (int v = 0; v < 4; v++)
            {
                Poly.Vertices[v] = ReadUInt32(InFile);
                // Only the last corner may be NoVertex. With 8 vertices, 0, 5, 7, NoVertex passes,
                // while an 8 in any place throws.
                if (Poly.Vertices[v] < NrOfVertices || (v == 3 && Poly.Vertices[v] == NoVertex)) continue;
                throw LoadErrorT("A polygon of the collision model refers to a vertex that does not exist.");
            }
            Poly.Material = LookUpMaterial(Pool.ReadString(InFile));
        }

        // The tree, rebuilt in the order it was written: each node's back child is read next,
        // its front child after the back subtree.
        struct PendingT
        {
            // Where the new node's address goes: RootNode or an entry in its parent's Children.
            NodeT** Slot;
            NodeT*  Parent;
        };
        ArrayT<PendingT> Pending;
        Pending.PushBack(PendingT{ &RootNode, nullptr });

        while (Pending.Size() > 0)
        {
            // Copied, because the entry is deleted next and later pushes may reuse its place.
            const PendingT P = Pending[Pending.Size() - 1];
            Pending.DeleteBack();

            const int32_t Axis = ReadInt32(InFile);
            // Tested for each node before its axis is used, so a cut-off file is reported as such
            // and cannot keep adding children to the stack.
            if (!InFile) throw LoadErrorT("The world file ends inside a collision model record.");
            // For inner nodes the axis later selects a coordinate of a point, so it has to be in
            // range.
            if (Axis < -1 || Axis > 2) throw LoadErrorT("A node of the collision model has an axis other than -1, 0, 1 or 2.");

            NodeT* Node  = NodePool.Alloc(1);
            *P.Slot      = Node;
            Node->Parent = P.Parent;
            Node->Axis   = Axis;
            Node->Dist   = ReadDouble(InFile);
            ReadIndexList(InFile, Node->Polygons, Polygons);
            ReadIndexList(InFile, Node->Brushes, Brushes);
            ReadIndexList(InFile, Node->Terrains, TerrainRefs);

            // Asked only after Axis is set. The record has no separate mark for children, so the
            // answer must match the one Serialize got, or all later reads shift.
            if (!Node->IsLeaf())
            {
                // Pushed in the same order as in Serialize, so that Children[1] is read next.
                Pending.PushBack(PendingT{ &Node->Children[0], Node });
                Pending.PushBack(PendingT{ &Node->Children[1], Node });
            }
        }

        // The check in the loop comes before a node's distance and lists, so an end inside the
        // last node shows up only here.
        if (!InFile) throw LoadErrorT("The world file ends inside a collision model record.");

        // Comes last because it needs the finished tree and the Contents of the brushes.
        ComputeBBAndContents();
    }
}
