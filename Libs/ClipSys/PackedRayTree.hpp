#ifndef ZN_CLIPSYS_PACKED_RAY_TREE_HPP
#define ZN_CLIPSYS_PACKED_RAY_TREE_HPP

#include "CollisionModelStatic.hpp"
#include "TraceMath.hpp"

#include <cstdint>
#include <limits>
#include <vector>

namespace zn::ClipSys
{
    // What ray traces read of a static collision model, laid out for them: the split tree as one
    // array of small nodes, each node's brushes as a run of their boxes and contents, its polygons
    // as a run of boxes in list order (with the boxes of each run of Chunk of them), and per
    // polygon its plane and corners on one cache line. Made once from a finished model, whose
    // elements it points into and which it must not outlive; it never changes afterwards.
    // Polygons that no ray can hit (no plane) are left out.
    class PackedRayTreeT
    {
    public:
        static constexpr uint32_t Chunk = 8;

        // A box in single precision that holds the double box it was made from, grown by the
        // traces' margin: Bounds[a] is the least and Bounds[3 + a] the largest coordinate on axis
        // a. An axis with a NaN coordinate spans everything.
        struct BoxT
        {
            float Bounds[6];

            static BoxT Of(const BoundingBox3T<double>& B);
            void Insert(const BoxT& B);
        };

        // The half-line from Origin along Dir, for testing many boxes against it: true whenever
        // it passes through the box, and also for NaN, which decides nothing.
        class HalfLineT
        {
        public:
            HalfLineT(const Vector3T<double>& Origin, const Vector3T<double>& Dir);

            bool Meets(const BoxT& Box) const
            {
                double Enter = 0.0, Leave = Inf;
                for (int a = 0; a < 3; a++)
                {
                    const double Near = (double(Box.Bounds[NearBound[a]]) - Origin[a]) * InvDir[a];
                    const double Far  = (double(Box.Bounds[FarBound[a]]) - Origin[a]) * InvDir[a];
                    Enter = Near > Enter ? Near : Enter;
                    Leave = Far < Leave ? Far : Leave;
                }
                return Enter <= Leave;
            }

        private:
            static constexpr double Inf = std::numeric_limits<double>::infinity();

            double Origin[3], InvDir[3];   // +inf along an axis that Dir does not move on
            int    NearBound[3], FarBound[3];
        };

        struct EntryT
        {
            BoxT     Box;
            uint32_t Polygon;   // index into Polygons, with Shared set when several nodes list it
        };
        static constexpr uint32_t Shared = 0x80000000;

        struct BrushEntryT
        {
            BoxT     Box;        // of its six axis-aligned sides (TraceMath::GetAxialBox); everything when it lacks them
            uint32_t Brush;      // index into the model's brushes
            uint32_t Contents;
        };

        struct NodeT
        {
            double   Dist = 0;
            int32_t  Axis = -1;
            uint32_t Children[2] = { 0, 0 };    // front, back
            uint32_t FirstEntry = 0, NrOfEntries = 0;
            uint32_t FirstChunk = 0;            // one chunk box per Chunk entries
            uint32_t FirstBrush = 0, NrOfBrushes = 0;
            BoxT     EntriesBox = {};
            const CollisionModelStaticT::NodeT* Terrains = nullptr;   // set only when it holds terrains
        };

        struct alignas(64) PolygonT
        {
            Plane3T<double> Plane;          // as the traces build it from the first three corners
            uint32_t        Corners[4];     // A, B, C, D; D is A for a triangle
            MaterialT*      Material;
            uint32_t        NrOfEdges;
        };

        explicit PackedRayTreeT(const CollisionModelStaticT& Model);

        std::vector<NodeT>    Nodes;     // the root first; empty without a root
        std::vector<BrushEntryT> Brushes;
        std::vector<EntryT>   Entries;
        std::vector<BoxT>     Chunks;
        std::vector<PolygonT> Polygons;  // by the model's polygon index
    };
}

#endif
