/*
 * Partitions the static world by planes into leaves, and uses them to locate points and boxes,
 * trace lines and draw what the viewer's leaf can see. Read builds the tree and has its numbers
 * checked, after which the drawing code indexes with them directly. In a frame DrawAmbientPass
 * goes first: it marks the drawn children and sorts them into an opaque and a translucent list,
 * and DrawTranslucentPass draws the latter. For each light, DrawShadowVolumes and then
 * DrawLightPass share lists that are built from those marks and the light's position and radius.
 */
#include "BspTreeNode.hpp"

#include "FaceNode.hpp"
#include "LoadError.hpp"
#include "SerializationPool.hpp"
#include "Stream.hpp"

#include "Console/ConVar.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <cmath>
#include <cstdio>
#include <memory>

namespace zn::SceneGraph
{
    // Tested in DrawAmbientPass and BuildLightLists, which take every leaf as visible while it is
    // off. IsInPVS does not look at it and goes on answering from the stored bits.
    ConVarT UsePVS("usePVS", true, 0x1, "Toggles whether the PVS is used for rendering (recommended!).");

    namespace
    {
        // Trees inside trees (game entities' graphs) are rare and shallow; this bounds the
        // recursion of a damaged file.
        constexpr int MaxNestedTrees = 64;

        // Far deeper than any compiled tree; keeps the recursive queries well inside the stack.
        constexpr unsigned long MaxTreeDepth = 4096;

        // The smallest number of bytes that one element of each list of the record takes.
        constexpr uint32_t MinNodeRecordBytes = 3;        // "BP" and its NUL
        constexpr uint32_t MinFaceRecordBytes = 5;        // "Face" and its NUL
        constexpr uint32_t MinPooledBytes     = 4;        // the index
        // The sums list the fields in file order. An inner node has the index of its normal, its
        // distance, two child numbers and two flags, 22 bytes in all; a leaf has three counts, a
        // box of six doubles and a flag, 61 bytes. A field dropped from the record must be dropped
        // here too, or the minimum would exceed what intact records take.
        constexpr uint32_t MinInnerNodeBytes  = 4 + 8 + 4 + 4 + 1 + 1;
        constexpr uint32_t MinPortalBytes     = 4 + 8 + 4;
        constexpr uint32_t MinLeafBytes       = 4 + 4 + 4 + 48 + 1;

        // Counts how deeply tree records are nested while they are read.
        class NestingGuardT
        {
        public:
            NestingGuardT()
            {
                if (++Depth > MaxNestedTrees)
                {
                    // The destructor does not run for an object whose constructor throws, so the
                    // count is taken back here.
                    Depth--;
                    throw LoadErrorT("Scene graph trees are nested too deeply.");
                }
            }
            ~NestingGuardT() { Depth--; }

            NestingGuardT(const NestingGuardT&) = delete;
            NestingGuardT& operator=(const NestingGuardT&) = delete;

        private:
            // One count for all guards: an inner tree is read through ReadNodeOfTypes, which has
            // no parameter that could carry the depth.
            static inline int Depth = 0;
        };

        void ReadIndices(std::istream& InFile, ArrayT<unsigned long>& Indices)
        {
            const uint32_t Count = ReadCount(InFile, 4);
            // Appends Count elements, while the loop writes from index 0, so the list has to be
            // empty on entry.
            Indices.PushBackEmptyExact(Count);
            for (uint32_t i = 0; i < Count; i++) Indices[i] = ReadUInt32(InFile);
        }

        void WriteIndices(std::ostream& OutFile, const ArrayT<unsigned long>& Indices)
        {
            WriteUInt32(OutFile, uint32_t(Indices.Size()));
            for (unsigned long i = 0; i < Indices.Size(); i++) WriteUInt32(OutFile, uint32_t(Indices[i]));
        }

        Plane3T<double> ReadPlane(std::istream& InFile, SerializationPoolT& Pool)
        {
            Plane3T<double> Plane;
            Plane.Normal = Pool.ReadVector3d(InFile);
            Plane.Dist   = ReadDouble(InFile);
            return Plane;
        }

        void WritePlane(std::ostream& OutFile, SerializationPoolT& Pool, const Plane3T<double>& Plane)
        {
            Pool.WriteVector3d(OutFile, Plane.Normal);
            WriteDouble(OutFile, Plane.Dist);
        }

        BspTreeNodeT::LeafT ReadLeaf(std::istream& InFile, SerializationPoolT& Pool)
        {
            BspTreeNodeT::LeafT Leaf;
            ReadIndices(InFile, Leaf.FaceChildrenSet);
            ReadIndices(InFile, Leaf.OtherChildrenSet);

            const uint32_t NumPortals = ReadCount(InFile, MinPortalBytes);
            for (uint32_t i = 0; i < NumPortals; i++)
            {
                Polygon3T<double> Portal;
                Portal.Plane = ReadPlane(InFile, Pool);

                const uint32_t NumVertices = ReadCount(InFile, MinPooledBytes);
                for (uint32_t v = 0; v < NumVertices; v++) Portal.Vertices.PushBack(Pool.ReadVector3d(InFile));
                Leaf.PortalSet.PushBack(Portal);
            }

            // The box is stored as plain doubles instead of pool indices, which accounts for the
            // 48 in MinLeafBytes.
            const Vector3T<double> A = ReadRawVector3d(InFile);
            const Vector3T<double> B = ReadRawVector3d(InFile);
            Leaf.BB          = BoundingBox3T<double>(A, B);
            Leaf.IsInnerLeaf = ReadUInt8(InFile) != 0;
            return Leaf;
        }

        void WriteLeaf(std::ostream& OutFile, SerializationPoolT& Pool, const BspTreeNodeT::LeafT& Leaf)
        {
            WriteIndices(OutFile, Leaf.FaceChildrenSet);
            WriteIndices(OutFile, Leaf.OtherChildrenSet);

            WriteUInt32(OutFile, uint32_t(Leaf.PortalSet.Size()));
            for (unsigned long i = 0; i < Leaf.PortalSet.Size(); i++)
            {
                const Polygon3T<double>& Portal = Leaf.PortalSet[i];
                WritePlane(OutFile, Pool, Portal.Plane);
                WriteUInt32(OutFile, uint32_t(Portal.Vertices.Size()));
                for (unsigned long v = 0; v < Portal.Vertices.Size(); v++) Pool.WriteVector3d(OutFile, Portal.Vertices[v]);
            }

            WriteRawVector3d(OutFile, Leaf.BB.Min);
            WriteRawVector3d(OutFile, Leaf.BB.Max);
            WriteUInt8(OutFile, Leaf.IsInnerLeaf ? 1 : 0);
        }

        // One bit for each ordered pair of leaves, rounded up to whole words: 10 leaves need 100
        // bits, and (100 + 31) / 32 gives 4 words. The product is formed in 64 bits because 65536
        // leaves would already overflow 32.
        unsigned long GetPVSWordCount(unsigned long NumLeaves)
        {
            return static_cast<unsigned long>((uint64_t(NumLeaves) * NumLeaves + 31) / 32);
        }

        // Appends Node to List, the opaque or the translucent draw list by what it says.
        void AppendByOpacity(const GenericNodeT* Node, ArrayT<const GenericNodeT*>& Opaque, ArrayT<const GenericNodeT*>& Translucent)
        {
            if (Node->DrawsOpaque()) Opaque.PushBack(Node);
            else Translucent.PushBack(Node);
        }

        void ClearFlags(ArrayT<bool>& Flags)
        {
            for (unsigned long i = 0; i < Flags.Size(); i++) Flags[i] = false;
        }
    }

    // The tree owns its children. Leaves refer to them by number only, so a child that is listed
    // in several leaves is still deleted once.
    BspTreeNodeT::~BspTreeNodeT()
    {
        for (unsigned long i = 0; i < FaceChildren.Size(); i++) delete FaceChildren[i];
        for (unsigned long i = 0; i < OtherChildren.Size(); i++) delete OtherChildren[i];
    }

    // Takes the fields in the order in which Serialize writes them, starting after the type name.
    // A child that cannot be read gives NULL and damaged data throws LoadErrorT; either way the
    // unique_ptr frees the tree with the children read so far.
    BspTreeNodeT* BspTreeNodeT::Read(const NodeReadContextT& Context)
    {
        std::istream&       InFile = Context.InFile;
        SerializationPoolT& Pool   = Context.Pool;
        // Lives until the function is left, so the nesting count also drops on the early returns
        // and on exceptions.
        const NestingGuardT Nesting;

        auto Tree = std::make_unique<BspTreeNodeT>();

        const uint32_t NumFaces = ReadCount(InFile, MinFaceRecordBytes);
        for (uint32_t i = 0; i < NumFaces; i++)
        {
            std::unique_ptr<GenericNodeT> Node(ReadNodeOfTypes(Context, GetNodeTypes()));
            FaceNodeT* const Face = dynamic_cast<FaceNodeT*>(Node.get());
            if (!Face)
            {
                std::printf("Could not read scene graph face node!\n");
                return nullptr;
            }
            // The list takes the pointer before Node lets go of it: if growing the list throws,
            // Node still deletes the face. Swapping the two steps would leak it.
            Tree->FaceChildren.PushBack(Face);
            Node.release();
        }

        const uint32_t NumOthers = ReadCount(InFile, MinNodeRecordBytes);
        for (uint32_t i = 0; i < NumOthers; i++)
        {
            std::unique_ptr<GenericNodeT> Node(ReadNodeOfTypes(Context, GetNodeTypes()));
            if (!Node)
            {
                std::printf("Could not read scene graph node!");
                return nullptr;
            }
            Tree->OtherChildren.PushBack(Node.get());
            Node.release();
        }

        const uint32_t NumDrawVertices = ReadCount(InFile, MinPooledBytes);
        for (uint32_t i = 0; i < NumDrawVertices; i++) Tree->GlobalDrawVertices.PushBack(Pool.ReadVector3d(InFile));

        const uint32_t NumNodes = ReadCount(InFile, MinInnerNodeBytes);
        for (uint32_t i = 0; i < NumNodes; i++)
        {
            NodeT Node;
            Node.Plane       = ReadPlane(InFile, Pool);
            Node.FrontChild  = ReadUInt32(InFile);
            Node.BackChild   = ReadUInt32(InFile);
            Node.FrontIsLeaf = ReadUInt8(InFile) != 0;
            Node.BackIsLeaf  = ReadUInt8(InFile) != 0;
            Tree->Nodes.PushBack(Node);
        }

        const uint32_t NumLeaves = ReadCount(InFile, MinLeafBytes);
        for (uint32_t i = 0; i < NumLeaves; i++)
        {
            Tree->Leaves.PushBack(ReadLeaf(InFile, Pool));

            // The first box replaces the default one instead of being inserted into it, so BB
            // covers exactly the leaves.
            if (i == 0) Tree->BB = Tree->Leaves[0].BB;
            else Tree->BB.Insert(Tree->Leaves[i].BB);
        }

        // The file has no count for these words; it follows from the number of leaves. As it grows
        // with the square, a modest leaf count can call for a huge array: 100000 leaves take
        // 312500000 words. The bytes are therefore required to be there before the array is made.
        const unsigned long NumWords = GetPVSWordCount(NumLeaves);
        RequireBytes(InFile, uint64_t(NumWords) * 4);
        Tree->PVS.PushBackEmptyExact(NumWords);
        for (unsigned long i = 0; i < NumWords; i++) Tree->PVS[i] = ReadUInt32(InFile);

        if (!InFile) throw LoadErrorT("The world file ends inside a bsp tree record.");

        // Has to pass before the tree is handed out. If it throws, Tree is still owned here and is
        // freed.
        Tree->CheckIndices();
        Tree->SizeDrawState();
        return Tree.release();
    }

    // Throws LoadErrorT at the first number that points outside its list, at inner nodes that do
    // not form a tree and at too great a depth. OrderLeaves and the draw passes index without
    // tests of their own, and the recursive walks rely on the depth limit.
    void BspTreeNodeT::CheckIndices() const
    {
        // Every walk of the tree ends in a leaf, which its users then index.
        if (Leaves.Size() == 0) throw LoadErrorT("A bsp tree of the world file has no leaves.");

        for (unsigned long i = 0; i < FaceChildren.Size(); i++)
            for (unsigned long j = 0; j < FaceChildren[i]->DrawIndices.Size(); j++)
                if (FaceChildren[i]->DrawIndices[j] >= GlobalDrawVertices.Size())
                    throw LoadErrorT("A face of a bsp tree refers to a draw vertex that the tree does not have.");

        for (unsigned long i = 0; i < Leaves.Size(); i++)
        {
            for (unsigned long j = 0; j < Leaves[i].FaceChildrenSet.Size(); j++)
                if (Leaves[i].FaceChildrenSet[j] >= FaceChildren.Size())
                    throw LoadErrorT("A leaf of a bsp tree refers to a face child that the tree does not have.");

            for (unsigned long j = 0; j < Leaves[i].OtherChildrenSet.Size(); j++)
                if (Leaves[i].OtherChildrenSet[j] >= OtherChildren.Size())
                    throw LoadErrorT("A leaf of a bsp tree refers to a child that the tree does not have.");
        }

        // Every child number in range, and the inner nodes a proper tree below node 0: a node
        // that had two parents (or the root one) could make the walks cycle or repeat subtrees.
        ArrayT<bool> HasParent;
        HasParent.PushBackEmptyExact(Nodes.Size());
        for (unsigned long i = 0; i < HasParent.Size(); i++) HasParent[i] = false;

        for (unsigned long i = 0; i < Nodes.Size(); i++)
        {
            const NodeT& Node = Nodes[i];
            for (int Side = 0; Side < 2; Side++)
            {
                const unsigned long Child  = Side == 0 ? Node.FrontChild : Node.BackChild;
                const bool          IsLeaf = Side == 0 ? Node.FrontIsLeaf : Node.BackIsLeaf;

                if (IsLeaf)
                {
                    if (Child >= Leaves.Size()) throw LoadErrorT("A node of a bsp tree refers to a leaf that the tree does not have.");
                    continue;
                }
                if (Child >= Nodes.Size()) throw LoadErrorT("A node of a bsp tree refers to a node that the tree does not have.");
                // Node 0 is the root and may not be a child. If node 0 leads to 1 and 2, and 2
                // leads to 1 again, the second reference finds HasParent[1] set and is refused.
                // Leaves were passed over above, so leaf 0 is a valid child and several nodes may
                // share a leaf.
                if (Child == 0 || HasParent[Child]) throw LoadErrorT("The nodes of a bsp tree do not form a tree.");
                HasParent[Child] = true;
            }
        }

        // With one parent each, the walk from the root visits every node at most once.
        struct StepT { unsigned long NodeNr, Depth; };
        // A list in place of recursion, because the depth is not yet known to fit the stack. The
        // root counts as depth 1, so a path of exactly MaxTreeDepth nodes is still accepted.
        ArrayT<StepT> Pending;
        if (Nodes.Size() > 0) Pending.PushBack(StepT{ 0, 1 });
        while (Pending.Size() > 0)
        {
            const StepT Step = Pending[Pending.Size() - 1];
            Pending.DeleteBack();
            if (Step.Depth > MaxTreeDepth) throw LoadErrorT("A bsp tree is too deep.");

            const NodeT& Node = Nodes[Step.NodeNr];
            if (!Node.FrontIsLeaf) Pending.PushBack(StepT{ Node.FrontChild, Step.Depth + 1 });
            if (!Node.BackIsLeaf) Pending.PushBack(StepT{ Node.BackChild, Step.Depth + 1 });
        }
    }

    void BspTreeNodeT::Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const
    {
        // Read does not take this name from the stream itself; its first field is the count of
        // faces. All that follows must keep the order used there.
        WriteCString(OutFile, "BspTree");

        WriteUInt32(OutFile, uint32_t(FaceChildren.Size()));
        for (unsigned long i = 0; i < FaceChildren.Size(); i++) FaceChildren[i]->Serialize(OutFile, Pool);

        WriteUInt32(OutFile, uint32_t(OtherChildren.Size()));
        for (unsigned long i = 0; i < OtherChildren.Size(); i++) OtherChildren[i]->Serialize(OutFile, Pool);

        WriteUInt32(OutFile, uint32_t(GlobalDrawVertices.Size()));
        for (unsigned long i = 0; i < GlobalDrawVertices.Size(); i++) Pool.WriteVector3d(OutFile, GlobalDrawVertices[i]);

        WriteUInt32(OutFile, uint32_t(Nodes.Size()));
        for (unsigned long i = 0; i < Nodes.Size(); i++)
        {
            WritePlane(OutFile, Pool, Nodes[i].Plane);
            WriteUInt32(OutFile, uint32_t(Nodes[i].FrontChild));
            WriteUInt32(OutFile, uint32_t(Nodes[i].BackChild));
            WriteUInt8(OutFile, Nodes[i].FrontIsLeaf ? 1 : 0);
            WriteUInt8(OutFile, Nodes[i].BackIsLeaf ? 1 : 0);
        }

        WriteUInt32(OutFile, uint32_t(Leaves.Size()));
        for (unsigned long i = 0; i < Leaves.Size(); i++) WriteLeaf(OutFile, Pool, Leaves[i]);

        // Exactly the words that the leaf count calls for, whatever the array holds.
        const unsigned long NumWords = GetPVSWordCount(Leaves.Size());
        for (unsigned long i = 0; i < NumWords; i++) WriteUInt32(OutFile, i < PVS.Size() ? uint32_t(PVS[i]) : 0);
    }

    // Gives every child one flag in each list, all false. Overwrite empties a list first, as
    // PushBackEmptyExact appends and a second call would otherwise lengthen it.
    void BspTreeNodeT::SizeDrawState() const
    {
        for (ArrayT<bool>* Flags : { &FaceChildDrawn, &FaceChildLightTested })
        {
            Flags->Overwrite();
            Flags->PushBackEmptyExact(FaceChildren.Size());
            ClearFlags(*Flags);
        }
        for (ArrayT<bool>* Flags : { &OtherChildDrawn, &OtherChildLightTested })
        {
            Flags->Overwrite();
            Flags->PushBackEmptyExact(OtherChildren.Size());
            ClearFlags(*Flags);
        }
    }

    // Comparing the drawn flags is enough, since SizeDrawState sizes the light flags together with
    // them. A resize also clears all marks, so after one no child counts as drawn until the next
    // ambient pass.
    void BspTreeNodeT::SizeDrawStateIfChanged() const
    {
        // Trees that the reader made are sized already; one made in code may have grown since.
        if (FaceChildDrawn.Size() != FaceChildren.Size() || OtherChildDrawn.Size() != OtherChildren.Size()) SizeDrawState();
    }

    void BspTreeNodeT::InitDrawing()
    {
        SizeDrawState();
        for (unsigned long i = 0; i < FaceChildren.Size(); i++) FaceChildren[i]->InitDrawing(GlobalDrawVertices);
    }

    // A position exactly on a plane belongs to the back side, the same choice that OrderLeaves
    // makes. Without inner nodes the answer is leaf 0, even if the tree has no leaves; IsInPVS
    // refuses such a number.
    unsigned long BspTreeNodeT::WhatLeaf(const Vector3T<double>& Position) const
    {
        unsigned long NodeNr = 0;

        // The reader's checks make every walk end in a leaf; the bound only guards trees made otherwise.
        for (unsigned long Step = 0; Step <= Nodes.Size() && NodeNr < Nodes.Size(); Step++)
        {
            const NodeT& Node = Nodes[NodeNr];
            const bool   Front = Node.Plane.GetDistance(Position) > 0.0;

            const unsigned long Child = Front ? Node.FrontChild : Node.BackChild;
            if (Front ? Node.FrontIsLeaf : Node.BackIsLeaf) return Child;
            NodeNr = Child;
        }
        return 0;
    }

    // Appends to Result without emptying it. A box that is not wholly on one side of a plane goes
    // down both sides, and a leaf that several nodes share can be listed more than once.
    void BspTreeNodeT::WhatLeaves(ArrayT<unsigned long>& Result, const BoundingBox3T<double>& Box, unsigned long NodeNr) const
    {
        if (NodeNr >= Nodes.Size())
        {
            // A tree without inner nodes consists of its leaf 0. In a tree that has nodes, a
            // number out of range adds nothing.
            if (Nodes.Size() == 0 && Leaves.Size() > 0) Result.PushBack(0);
            return;
        }

        const NodeT& Node = Nodes[NodeNr];
        const int    Side = Box.WhatSide(Node.Plane, 0.0);

        if (Side >= 0)
        {
            if (Node.FrontIsLeaf) Result.PushBack(Node.FrontChild);
            else WhatLeaves(Result, Box, Node.FrontChild);
        }
        if (Side <= 0)
        {
            if (Node.BackIsLeaf) Result.PushBack(Node.BackChild);
            else WhatLeaves(Result, Box, Node.BackChild);
        }
    }

    bool BspTreeNodeT::IsInPVS(unsigned long LeafNr, unsigned long FromLeafNr) const
    {
        const unsigned long NumLeaves = Leaves.Size();
        if (LeafNr >= NumLeaves || FromLeafNr >= NumLeaves) return false;

        // The bits are grouped by the leaf that is looked from. With 10 leaves, leaf 3 seen from
        // leaf 4 is bit 3 + 4 * 10 = 43, which is bit 11 of word 1.
        const uint64_t Bit = uint64_t(LeafNr) + uint64_t(FromLeafNr) * NumLeaves;
        // When fewer words are stored than the leaf count calls for, the pairs beyond them count
        // as not visible.
        if (Bit / 32 >= PVS.Size()) return false;
        return (PVS[Bit / 32] >> (Bit % 32)) & 1;
    }

    bool BspTreeNodeT::IsBoxVisibleFrom(const BoundingBox3T<double>& Box, unsigned long FromLeafNr) const
    {
        // Kept between calls to save allocations and shared by all trees. It must be emptied
        // first, because WhatLeaves only appends.
        static ArrayT<unsigned long> BoxLeaves;
        BoxLeaves.Overwrite();
        WhatLeaves(BoxLeaves, Box, 0);

        for (unsigned long i = 0; i < BoxLeaves.Size(); i++)
            if (IsInPVS(BoxLeaves[i], FromLeafNr)) return true;
        return false;
    }

    // Returns how far the line gets along Dir before it enters a leaf that is not an inner one, as
    // a fraction between MinFrac and MaxFrac; MaxFrac means that the way is free. Each call
    // handles only the part of the line between these two, cut down by the planes above it.
    double BspTreeNodeT::TraceLine(const Vector3T<double>& Start, const Vector3T<double>& Dir, double MinFrac, double MaxFrac,
                                   unsigned long NodeNr, bool NodeIsLeaf) const
    {
        // A tree without inner nodes is its leaf 0.
        if (!NodeIsLeaf && Nodes.Size() == 0) { NodeNr = 0; NodeIsLeaf = true; }

        if (NodeIsLeaf)
        {
            if (NodeNr >= Leaves.Size()) return MaxFrac;
            // An inner leaf lets its whole part of the line pass; any other leaf stops the line
            // where it enters.
            return Leaves[NodeNr].IsInnerLeaf ? MaxFrac : MinFrac;
        }
        if (NodeNr >= Nodes.Size()) return MaxFrac;

        const NodeT& Node = Nodes[NodeNr];
        const double e    = dot(Node.Plane.Normal, Start) - Node.Plane.Dist;
        const double f    = dot(Node.Plane.Normal, Dir);

        const bool MinInFront = e + MinFrac * f > 0.0;
        const bool MaxInFront = e + MaxFrac * f > 0.0;

        if (MinInFront && MaxInFront) return TraceLine(Start, Dir, MinFrac, MaxFrac, Node.FrontChild, Node.FrontIsLeaf);
        if (!MinInFront && !MaxInFront) return TraceLine(Start, Dir, MinFrac, MaxFrac, Node.BackChild, Node.BackIsLeaf);

        // The ends lie on different sides here, so f is not 0. From 10 units in front with Dir
        // running 20 units against the normal, e is 10 and f is -20, and the plane is crossed at g
        // = 0.5. The side that holds the MinFrac end is traced first, since a stop there comes
        // before anything beyond the plane.
        const double g = -e / f;
        const double h = MinInFront ? TraceLine(Start, Dir, MinFrac, g, Node.FrontChild, Node.FrontIsLeaf)
                                    : TraceLine(Start, Dir, MinFrac, g, Node.BackChild, Node.BackIsLeaf);
        // The near part was blocked before the plane. The comparison is strict: if the near part
        // has no length, as for a start on the plane that leaves towards the front, a solid leaf
        // returns g itself and the trace goes on across the plane.
        if (g > h) return h;

        return MinInFront ? TraceLine(Start, Dir, g, MaxFrac, Node.BackChild, Node.BackIsLeaf)
                          : TraceLine(Start, Dir, g, MaxFrac, Node.FrontChild, Node.FrontIsLeaf);
    }

    // Empties the list and then fills it from the root. The tree without inner nodes is handled
    // here because OrderLeaves reads its node without testing the number.
    void BspTreeNodeT::GetLeavesOrderedBackToFront(ArrayT<unsigned long>& OrderedLeaves, const Vector3T<double>& Position) const
    {
        OrderedLeaves.Overwrite();
        if (Nodes.Size() == 0)
        {
            if (Leaves.Size() > 0) OrderedLeaves.PushBack(0);
            return;
        }
        OrderLeaves(OrderedLeaves, Position, 0);
    }

    void BspTreeNodeT::OrderLeaves(ArrayT<unsigned long>& OrderedLeaves, const Vector3T<double>& Position, unsigned long NodeNr) const
    {
        const NodeT& Node      = Nodes[NodeNr];
        // The side away from the position comes first, so leaves behind a plane are listed before
        // those on the viewer's side. For a position in front of the plane that means the back
        // child, then the front child.
        const bool   BackFirst = Node.Plane.GetDistance(Position) > 0.0;

        for (int i = 0; i < 2; i++)
        {
            const bool          Back   = BackFirst == (i == 0);
            const unsigned long Child  = Back ? Node.BackChild : Node.FrontChild;
            const bool          IsLeaf = Back ? Node.BackIsLeaf : Node.FrontIsLeaf;

            if (IsLeaf) OrderedLeaves.PushBack(Child);
            else OrderLeaves(OrderedLeaves, Position, Child);
        }
    }

    // Collects the visible children into the opaque and translucent lists and draws the opaque
    // ones. The marks it sets stay valid after it returns, because BuildLightLists reads them to
    // tell which children are lit.
    void BspTreeNodeT::DrawAmbientPass(const Vector3T<double>& ViewerPos) const
    {
        // Shared by all trees; keeps its capacity between frames.
        static ArrayT<unsigned long> OrderedLeaves;

        const unsigned long ViewerLeaf = WhatLeaf(ViewerPos);
        GetLeavesOrderedBackToFront(OrderedLeaves, ViewerPos);
        SizeDrawStateIfChanged();

        ClearFlags(FaceChildDrawn);
        ClearFlags(OtherChildDrawn);
        OpaqueChildren.Overwrite();
        TranslucentChildren.Overwrite();

        for (unsigned long l = 0; l < OrderedLeaves.Size(); l++)
        {
            const unsigned long LeafNr = OrderedLeaves[l];
            if (UsePVS.GetValueBool() && !IsInPVS(LeafNr, ViewerLeaf)) continue;

            const LeafT& Leaf = Leaves[LeafNr];
            for (unsigned long j = 0; j < Leaf.FaceChildrenSet.Size(); j++)
            {
                const unsigned long i = Leaf.FaceChildrenSet[j];
                if (FaceChildDrawn[i]) continue;

                // A face seen from behind stays unmarked: another leaf may not list it either.
                if (!(FaceChildren[i]->Polygon.Plane.GetDistance(ViewerPos) >= 0.0)) continue;

                // Set at the first visible leaf that lists the face. As the leaves come back to
                // front, a child in several leaves takes the place of the farthest of them.
                FaceChildDrawn[i] = true;
                AppendByOpacity(FaceChildren[i], OpaqueChildren, TranslucentChildren);
            }

            for (unsigned long j = 0; j < Leaf.OtherChildrenSet.Size(); j++)
            {
                const unsigned long i = Leaf.OtherChildrenSet[j];
                if (OtherChildDrawn[i]) continue;

                OtherChildDrawn[i] = true;
                AppendByOpacity(OtherChildren[i], OpaqueChildren, TranslucentChildren);
            }
        }

        // Walked in reverse, so near children are drawn first and hide farther ones through the
        // depth test. This must stay after the leaf loop: a child can be a tree itself, and its
        // ambient pass overwrites the static OrderedLeaves.
        for (unsigned long i = OpaqueChildren.Size(); i > 0; i--) OpaqueChildren[i - 1]->DrawAmbientPass(ViewerPos);

        // The drawn marks have just changed, so light lists built from the old ones must not be
        // used again.
        LightListsStale = true;
    }

    // Uses the list of the last ambient pass and walks it forwards, back to front, as blending
    // needs.
    void BspTreeNodeT::DrawTranslucentPass(const Vector3T<double>& ViewerPos) const
    {
        for (unsigned long i = 0; i < TranslucentChildren.Size(); i++) TranslucentChildren[i]->DrawTranslucentPass(ViewerPos);
    }

    // Sorts the children within the light's reach into those that receive its light and those that
    // cast shadows. The light is taken from the renderer, not from the passes' parameters, so it
    // must be set there before the first pass of the light.
    void BspTreeNodeT::BuildLightLists() const
    {
        LitChildren.Overwrite();
        ShadowCasterChildren.Overwrite();
        SizeDrawStateIfChanged();
        ClearFlags(FaceChildLightTested);
        ClearFlags(OtherChildLightTested);
        // Cleared before the test for a renderer: without one the lists stay empty and count as up
        // to date.
        LightListsStale = false;

        const MatSys::RendererI* const Renderer = MatSys::Renderer;
        if (!Renderer) return;

        const float* const     Pos = Renderer->GetLightPosition();
        const Vector3T<double> LightPos(Pos[0], Pos[1], Pos[2]);
        const double           R = Renderer->GetLightRadius();
        const unsigned long    LightLeaf = WhatLeaf(LightPos);
        const BoundingBox3T<double> LightBox(LightPos - Vector3T<double>(R, R, R), LightPos + Vector3T<double>(R, R, R));

        for (unsigned long LeafNr = 0; LeafNr < Leaves.Size(); LeafNr++)
        {
            if (UsePVS.GetValueBool() && !IsInPVS(LeafNr, LightLeaf)) continue;

            const LeafT& Leaf = Leaves[LeafNr];
            for (unsigned long j = 0; j < Leaf.FaceChildrenSet.Size(); j++)
            {
                const unsigned long i = Leaf.FaceChildrenSet[j];
                if (FaceChildLightTested[i]) continue;
                // Set before the tests, whose outcome does not depend on the leaf, so a face in
                // several leaves is tested and listed once.
                FaceChildLightTested[i] = true;

                const FaceNodeT& Face = *FaceChildren[i];
                const double     d    = Face.Polygon.Plane.GetDistance(LightPos);
                // A face is out of reach when its plane is farther away than the radius or when
                // its bounds miss the cube around the light. With a radius of 80, a floor 100
                // units below the light is dropped by the first test alone.
                if (!(std::fabs(d) <= R) || !LightBox.Intersects(Face.GetBounds()) || !Face.Material) continue;

                // Faces turned towards the light receive it, if the ambient pass drew them. The
                // others, including those whose plane holds the light, cast the shadows, unless
                // their material forbids it.
                if (d > 0.0)
                {
                    if (FaceChildDrawn[i]) LitChildren.PushBack(&Face);
                }
                else if (!Face.Material->NoShadows) ShadowCasterChildren.PushBack(&Face);
            }

            for (unsigned long j = 0; j < Leaf.OtherChildrenSet.Size(); j++)
            {
                const unsigned long i = Leaf.OtherChildrenSet[j];
                if (OtherChildLightTested[i]) continue;
                OtherChildLightTested[i] = true;

                const GenericNodeT* const Child = OtherChildren[i];
                if (!LightBox.Intersects(Child->GetBounds())) continue;

                if (OtherChildDrawn[i]) LitChildren.PushBack(Child);
                // Not tied to the drawn mark: a child that the viewer cannot see may still throw
                // its shadow into view. Unlike a face, such a child can be in both lists.
                ShadowCasterChildren.PushBack(Child);
            }
        }
    }

    // Builds the lists if the ambient pass or the previous light left them stale, and leaves them
    // for the DrawLightPass of the same light.
    void BspTreeNodeT::DrawShadowVolumes(const Vector3T<double>& LightPos, float LightRadius) const
    {
        if (LightListsStale) BuildLightLists();
        for (unsigned long i = 0; i < ShadowCasterChildren.Size(); i++) ShadowCasterChildren[i]->DrawShadowVolumes(LightPos, LightRadius);
    }

    void BspTreeNodeT::DrawLightPass(const Vector3T<double>& ViewerPos, const Vector3T<double>& LightPos) const
    {
        if (LightListsStale) BuildLightLists();
        for (unsigned long i = 0; i < LitChildren.Size(); i++) LitChildren[i]->DrawLightPass(ViewerPos, LightPos);
        // Ends the use of the lists for this light, so the next one builds its own. A light that
        // got only DrawShadowVolumes would leave its lists in place for its successor.
        LightListsStale = true;
    }
}
