// The packed copy of a static collision model that ray traces walk: built once, in the order of
// the model's own tree and lists, so that a walk of it meets the elements as a walk of the model does.
#include "PackedRayTree.hpp"
#include "TraceMath.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace zn::ClipSys
{
    namespace
    {
        float RoundDown(double d)
        {
            const float f = float(d);
            return double(f) > d ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
        }

        float RoundUp(double d)
        {
            const float f = float(d);
            return double(f) < d ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
        }
    }

    PackedRayTreeT::BoxT PackedRayTreeT::BoxT::Of(const BoundingBox3T<double>& B)
    {
        constexpr float Inf = std::numeric_limits<float>::infinity();
        BoxT Box;
        for (int a = 0; a < 3; a++)
        {
            const bool Unknown = std::isnan(B.Min[a]) || std::isnan(B.Max[a]);
            Box.Bounds[a]     = Unknown ? -Inf : RoundDown(B.Min[a] - TraceMath::SweptBoxMargin);
            Box.Bounds[3 + a] = Unknown ? Inf : RoundUp(B.Max[a] + TraceMath::SweptBoxMargin);
        }
        return Box;
    }

    void PackedRayTreeT::BoxT::Insert(const BoxT& B)
    {
        for (int a = 0; a < 3; a++)
        {
            Bounds[a]     = std::min(Bounds[a], B.Bounds[a]);
            Bounds[3 + a] = std::max(Bounds[3 + a], B.Bounds[3 + a]);
        }
    }

    // Along an axis that the line does not move on, the infinite reciprocal makes the near bound
    // -inf or +inf (or NaN, ignored, for an origin on it) by the side of the origin: a box that
    // holds the origin's coordinate is met there, any other is not.
    PackedRayTreeT::HalfLineT::HalfLineT(const Vector3T<double>& Origin_, const Vector3T<double>& Dir)
    {
        for (int a = 0; a < 3; a++)
        {
            const bool Back = Dir[a] < 0;
            Origin[a]    = Origin_[a];
            InvDir[a]    = Dir[a] == 0 ? Inf : 1.0 / Dir[a];
            NearBound[a] = Back ? 3 + a : a;
            FarBound[a]  = Back ? a : 3 + a;
        }
    }

    PackedRayTreeT::PackedRayTreeT(const CollisionModelStaticT& Model)
    {
        const ArrayT<CollisionModelStaticT::PolygonT>& ModelPolys = Model.GetPolygons();
        const ArrayT<Vector3T<double>>&                Vertices   = Model.GetVertices();

        std::vector<bool> HasPlane(ModelPolys.Size());
        Polygons.resize(ModelPolys.Size());
        for (unsigned long i = 0; i < ModelPolys.Size(); i++)
        {
            const CollisionModelStaticT::PolygonT& P = ModelPolys[i];
            PolygonT& Poly = Polygons[i];
            const bool Quad = !P.IsTriangle();
            HasPlane[i]    = TraceMath::GetPlane(Vertices[P.Vertices[0]], Vertices[P.Vertices[1]], Vertices[P.Vertices[2]], Poly.Plane);
            Poly.Corners[0] = P.Vertices[0];
            Poly.Corners[1] = P.Vertices[1];
            Poly.Corners[2] = P.Vertices[2];
            Poly.Corners[3] = Quad ? P.Vertices[3] : P.Vertices[0];
            Poly.Material   = P.Material;
            Poly.NrOfEdges  = Quad ? 4 : 3;
        }

        const CollisionModelStaticT::NodeT* Root = Model.GetRootNode();
        if (!Root) return;

        // How many nodes list each polygon (counted up to 2): one that only a single node lists
        // is met once per trace anyway and needs no visit mark.
        std::vector<uint8_t> Lists(ModelPolys.Size());
        const auto IndexOf = [&](const CollisionModelStaticT::PolygonT* P) { return uint32_t(P - &ModelPolys[0]); };

        // Pre-order with an explicit stack (trees from files may be deep); a node's children get
        // their numbers when it is taken.
        std::vector<std::pair<const CollisionModelStaticT::NodeT*, uint32_t>> Stack{ { Root, 0 } };
        Nodes.emplace_back();
        while (!Stack.empty())
        {
            const auto [Source, Nr] = Stack.back();
            Stack.pop_back();

            for (unsigned long i = 0; i < Source->Polygons.Size(); i++)
            {
                uint8_t& n = Lists[IndexOf(Source->Polygons[i])];
                if (n < 2) n++;
            }

            NodeT& Node = Nodes[Nr];
            Node.Dist   = Source->Dist;
            Node.Axis   = Source->Axis;
            Node.Terrains = Source->Terrains.Size() > 0 ? Source : nullptr;
            if (Source->IsLeaf()) continue;

            for (int c = 0; c < 2; c++)
            {
                Node.Children[c] = uint32_t(Nodes.size() + c);
                Stack.emplace_back(Source->Children[c], Node.Children[c]);
            }
            Nodes.emplace_back();   // invalidates Node
            Nodes.emplace_back();
        }

        // The entries in the same order, now that the shared polygons are known.
        Stack.assign(1, { Root, 0 });
        while (!Stack.empty())
        {
            const auto [Source, Nr] = Stack.back();
            Stack.pop_back();

            NodeT& Node = Nodes[Nr];
            Node.FirstBrush  = uint32_t(Brushes.size());
            Node.NrOfBrushes = uint32_t(Source->Brushes.Size());
            for (unsigned long i = 0; i < Source->Brushes.Size(); i++)
            {
                const CollisionModelStaticT::BrushT& Brush = *Source->Brushes[i];
                constexpr float Inf = std::numeric_limits<float>::infinity();
                const BoxT Everything = { { -Inf, -Inf, -Inf, Inf, Inf, Inf } };
                Brushes.push_back(BrushEntryT{ TraceMath::GetAxialBox(Brush) ? BoxT::Of(Brush.AxialBox) : Everything,
                                               uint32_t(&Brush - &Model.GetBrushes()[0]), Brush.Contents });
            }

            Node.FirstEntry = uint32_t(Entries.size());
            Node.FirstChunk = uint32_t(Chunks.size());
            for (unsigned long i = 0; i < Source->Polygons.Size(); i++)
            {
                const uint32_t Index = IndexOf(Source->Polygons[i]);
                if (!HasPlane[Index]) continue;

                const EntryT Entry{ BoxT::Of(Source->Polygons[i]->GetBB()), Index | (Lists[Index] > 1 ? Shared : 0) };
                if ((Entries.size() - Node.FirstEntry) % Chunk == 0) Chunks.push_back(Entry.Box);
                else Chunks.back().Insert(Entry.Box);
                if (Entries.size() == Node.FirstEntry) Node.EntriesBox = Entry.Box;
                else Node.EntriesBox.Insert(Entry.Box);
                Entries.push_back(Entry);
            }
            Node.NrOfEntries = uint32_t(Entries.size() - Node.FirstEntry);

            if (!Source->IsLeaf())
                for (int c = 0; c < 2; c++) Stack.emplace_back(Source->Children[c], Node.Children[c]);
        }
    }
}
