// The split tree of a static collision model: elements are stored in the highest node all of
// whose leaves they overlap, so that a query meets each element in few nodes.
#include "CollisionModelStatic.hpp"

#include "MaterialSystem/Material.hpp"

#include <cmath>
#include <string>
#include <utility>

namespace zn::ClipSys
{
    unsigned long CollisionModelStaticT::CheckCount = 0;

    namespace
    {
        // Nodes narrower than this are split only when they hold too many polygons of their own.
        constexpr double MinSplitExtent   = 1000.0;
        constexpr double MinHalfExtent    = 500.0;
        constexpr unsigned long MaxLeafPolygons = 100;

        using NodeT = CollisionModelStaticT::NodeT;

        // The steps of building one tree (nodes walked, candidates weighed). Crowded elements that
        // straddle many splits make the work grow far faster than the tree: beyond the limit the
        // build is given up, within a fraction of a second.
        constexpr uint64_t MaxBuildSteps = uint64_t(1) << 24;
        uint64_t           BuildSteps    = 0;

        void CountBuildStep()
        {
            if (++BuildSteps > MaxBuildSteps)
                throw CollisionModelStaticT::TooLargeE("building its split tree would take more than " + std::to_string(MaxBuildSteps) + " steps.");
        }

        BoundingBox3T<double> GetBB(const CollisionModelStaticT::PolygonT* Poly) { return Poly->GetBB(); }
        BoundingBox3T<double> GetBB(const CollisionModelStaticT::BrushT* Brush) { return Brush->BB; }
        BoundingBox3T<double> GetBB(const CollTerrainRefT* Ref) { return Ref->BB; }

        ArrayT<const CollisionModelStaticT::PolygonT*>& GetList(NodeT* Node, const CollisionModelStaticT::PolygonT*) { return Node->Polygons; }
        ArrayT<const CollisionModelStaticT::BrushT*>&   GetList(NodeT* Node, const CollisionModelStaticT::BrushT*) { return Node->Brushes; }
        ArrayT<const CollTerrainRefT*>&                 GetList(NodeT* Node, const CollTerrainRefT*) { return Node->Terrains; }

        // Whether Box overlaps every leaf below Node (walked without recursion: trees of hostile
        // maps may be deep).
        bool IntersectsAllChildren(const NodeT* Node, const BoundingBox3T<double>& Box)
        {
            static ArrayT<const NodeT*> Stack;
            Stack.Overwrite();
            Stack.PushBack(Node);

            while (Stack.Size() > 0)
            {
                const NodeT* N = Stack[Stack.Size() - 1];
                Stack.DeleteBack();
                CountBuildStep();
                if (N->IsLeaf()) continue;
                if (N->Dist <= Box.Min[N->Axis] || N->Dist >= Box.Max[N->Axis]) return false;
                Stack.PushBack(N->Children[0]);
                Stack.PushBack(N->Children[1]);
            }
            return true;
        }

        // Stores the element in every node below Node where it overlaps all leaves, and nowhere else.
        template<class ElemT> void Insert(NodeT* Node, ElemT Elem)
        {
            const BoundingBox3T<double> Box = GetBB(Elem);

            static ArrayT<NodeT*> Stack;
            Stack.Overwrite();
            Stack.PushBack(Node);

            while (Stack.Size() > 0)
            {
                NodeT* N = Stack[Stack.Size() - 1];
                Stack.DeleteBack();

                while (true)
                {
                    if (N->IsLeaf() || IntersectsAllChildren(N, Box))
                    {
                        GetList(N, Elem).PushBack(Elem);
                        break;
                    }
                    if (Box.Min[N->Axis] >= N->Dist) { N = N->Children[0]; continue; }
                    if (Box.Max[N->Axis] <= N->Dist) { N = N->Children[1]; continue; }

                    Stack.PushBack(N->Children[1]);   // the back child first, then on with the front one
                    N = N->Children[0];
                }
            }
        }

        // Moves the elements of Node's list of one kind that no longer overlap all its leaves down.
        template<class ElemT> void PushDown(NodeT* Node, ArrayT<ElemT>& List)
        {
            for (unsigned long i = 0; i < List.Size(); i++)
            {
                const ElemT Elem = List[i];
                if (IntersectsAllChildren(Node, GetBB(Elem))) continue;

                List.RemoveAt(i);
                i--;
                Insert(Node, Elem);
            }
        }

        // The candidate coordinate of one element's box nearest the middle of the node's box.
        void ConsiderCandidates(const BoundingBox3T<double>& ElemBB, const BoundingBox3T<double>& NodeBox, int Axis, bool& Found, double& Best, double& BestImbalance)
        {
            CountBuildStep();
            for (const double v : { ElemBB.Min[Axis], ElemBB.Max[Axis] })
            {
                if (!(v > NodeBox.Min[Axis] && v < NodeBox.Max[Axis])) continue;

                const double Imbalance = std::fabs((NodeBox.Max[Axis] - v) - (v - NodeBox.Min[Axis]));
                if (!Found || Imbalance < BestImbalance)
                {
                    Found         = true;
                    Best          = v;
                    BestImbalance = Imbalance;
                }
            }
        }
    }

    BoundingBox3T<double> CollisionModelStaticT::PolygonT::GetBB() const
    {
        BoundingBox3T<double> Box(Parent->Vertices[Vertices[0]]);
        for (unsigned long i = 1; i < GetNrOfVertices(); i++) Box.Insert(Parent->Vertices[Vertices[i]]);
        return Box;
    }

    CollisionModelStaticT::~CollisionModelStaticT() = default;

    CollisionModelStaticT::NodeT* CollisionModelStaticT::NewNode(NodeT* Parent)
    {
        if (NrOfNodes >= MaxTreeNodes) throw TooLargeE("its split tree would have more than " + std::to_string(MaxTreeNodes) + " nodes.");
        NrOfNodes++;

        NodeT* Node  = NodePool.Alloc(1);
        Node->Parent = Parent;
        return Node;
    }

    void CollisionModelStaticT::InitRootAndTree()
    {
        RootNode = NewNode(nullptr);
        for (unsigned long i = 0; i < Brushes.Size(); i++) RootNode->Brushes.PushBack(&Brushes[i]);
        for (unsigned long i = 0; i < Polygons.Size(); i++) RootNode->Polygons.PushBack(&Polygons[i]);
        for (unsigned long i = 0; i < TerrainRefs.Size(); i++) RootNode->Terrains.PushBack(&TerrainRefs[i]);

        ComputeBBAndContents();
        BuildTree();
    }

    void CollisionModelStaticT::ComputeBBAndContents()
    {
        BB       = BoundingBox3T<double>();
        Contents = 0;
        if (!RootNode) return;

        ArrayT<const NodeT*> Stack;
        Stack.PushBack(RootNode);

        while (Stack.Size() > 0)
        {
            const NodeT* Node = Stack[Stack.Size() - 1];
            Stack.DeleteBack();

            for (unsigned long i = 0; i < Node->Polygons.Size(); i++)
            {
                BB.Insert(Node->Polygons[i]->GetBB());
                Contents |= GetClipFlags(Node->Polygons[i]->Material);
            }
            for (unsigned long i = 0; i < Node->Brushes.Size(); i++)
            {
                BB.Insert(Node->Brushes[i]->BB);
                Contents |= Node->Brushes[i]->Contents;
            }
            for (unsigned long i = 0; i < Node->Terrains.Size(); i++)
            {
                BB.Insert(Node->Terrains[i]->BB);
                Contents |= GetClipFlags(Node->Terrains[i]->Material);
            }
            if (!Node->IsLeaf())
            {
                Stack.PushBack(Node->Children[0]);
                Stack.PushBack(Node->Children[1]);
            }
        }
    }

    bool CollisionModelStaticT::ChooseSplitPlane(const NodeT* Node, const BoundingBox3T<double>& NodeBox, int& SplitAxis, double& SplitDist) const
    {
        const Vector3T<double> Extents = NodeBox.Max - NodeBox.Min;

        int Axes[3] = { 0, 1, 2 };
        for (int i = 1; i < 3; i++)   // by decreasing extent; a stable sort keeps x, y, z on ties
            for (int j = i; j > 0 && Extents[Axes[j]] > Extents[Axes[j - 1]]; j--) std::swap(Axes[j], Axes[j - 1]);

        const bool Forced = Extents[Axes[0]] < MinSplitExtent && Node->Polygons.Size() > MaxLeafPolygons;

        for (const int Axis : Axes)
        {
            if (!Forced && Extents[Axis] < MinSplitExtent) return false;

            bool   Found = false;
            double Best = 0, BestImbalance = 0;

            for (const NodeT* N = Node; N; N = N->Parent)
                for (unsigned long i = 0; i < N->Brushes.Size(); i++) ConsiderCandidates(N->Brushes[i]->BB, NodeBox, Axis, Found, Best, BestImbalance);
            for (const NodeT* N = Node; N; N = N->Parent)
                for (unsigned long i = 0; i < N->Polygons.Size(); i++) ConsiderCandidates(N->Polygons[i]->GetBB(), NodeBox, Axis, Found, Best, BestImbalance);
            for (const NodeT* N = Node; N; N = N->Parent)
                for (unsigned long i = 0; i < N->Terrains.Size(); i++) ConsiderCandidates(N->Terrains[i]->BB, NodeBox, Axis, Found, Best, BestImbalance);

            if (!Found) continue;
            if (Forced || (NodeBox.Max[Axis] - Best > MinHalfExtent && Best - NodeBox.Min[Axis] > MinHalfExtent))
            {
                SplitAxis = Axis;
                SplitDist = Best;
                return true;
            }
        }
        return false;
    }

    void CollisionModelStaticT::BuildTree()
    {
        struct PendingT
        {
            NodeT*                Node;
            BoundingBox3T<double> Box;
        };

        // Front children before back children, as a recursion would take them; without recursion,
        // because the tree of a hostile map may be deep.
        BuildSteps = 0;
        ArrayT<PendingT> Stack;
        Stack.PushBack(PendingT{ RootNode, BB });

        while (Stack.Size() > 0)
        {
            const PendingT P = Stack[Stack.Size() - 1];
            Stack.DeleteBack();

            int    Axis = 0;
            double Dist = 0;
            if (!ChooseSplitPlane(P.Node, P.Box, Axis, Dist)) continue;

            NodeT* Node = P.Node;
            PendingT Front{ NewNode(Node), P.Box };
            PendingT Back{ NewNode(Node), P.Box };
            Front.Box.Min[Axis] = Dist;
            Back.Box.Max[Axis]  = Dist;

            Node->Axis        = Axis;
            Node->Dist        = Dist;
            Node->Children[0] = Front.Node;
            Node->Children[1] = Back.Node;

            for (NodeT* N = Node; N; N = N->Parent)
            {
                PushDown(N, N->Polygons);
                PushDown(N, N->Brushes);
                PushDown(N, N->Terrains);
            }

            Stack.PushBack(Back);
            Stack.PushBack(Front);
        }
    }
}
