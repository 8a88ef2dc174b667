/*
 * Prints figures and consistency findings about a loaded world, working from its BSP tree, its PVS
 * and its lightmap sheets. The reports are independent of one another, keep no state between calls
 * and may run in any order. The two checks print each fault as they meet it and return the count,
 * from which the caller can derive its result. Leaves, faces and portals are named by their array
 * index, so the numbers in one report can be looked up in another.
 */
#include "SanityReports.hpp"

#include "World/World.hpp"

#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/FaceNode.hpp"
#include "SceneGraph/Globals.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "MaterialSystem/Material.hpp"

#include <cstdio>

namespace zn::Sanity
{
    using SceneGraph::BspTreeNodeT;

    namespace
    {
        constexpr unsigned long SheetSize      = 256;
        constexpr unsigned long SheetBytes     = 196612;   // as the tool has always counted a sheet
        // Both tolerances go to IsValid for faces and portals alike, so the two kinds are judged
        // by the same measure.
        constexpr double        PolyEpsilon    = 2.0;
        constexpr double        PolyMinVertDist = 10.0;

        // Depth is the walk's current position and is back at 0 when the walk ends; the other
        // members accumulate over the leaves. MinDepth starts at a huge value so that the first
        // leaf replaces it.
        struct DepthStatsT
        {
            unsigned long Depth      = 0;
            unsigned long MinDepth   = 0xFFFFFFFF;
            unsigned long MaxDepth   = 0;
            unsigned long TotalDepth = 0;
            unsigned long LeafCount  = 0;
        };

        // The reader only accepts proper trees, so the walk ends.
        void WalkTree(const BspTreeNodeT& Tree, unsigned long NodeNr, DepthStatsT& Stats)
        {
            const BspTreeNodeT::NodeT& Node = Tree.Nodes[NodeNr];
            // Counts the nodes on the path, this one included. A root with a leaf in front and,
            // behind, a node with two leaves gives leaf depths 1, 2 and 2: total 5, maximum 2, and
            // an average of 5 / 3 = 1 in integer division.
            Stats.Depth++;
            for (int Side = 0; Side < 2; Side++)
            {
                const bool          IsLeaf = Side == 0 ? Node.FrontIsLeaf : Node.BackIsLeaf;
                const unsigned long Child  = Side == 0 ? Node.FrontChild : Node.BackChild;
                // A child number is an index into Nodes or into Leaves depending on its flag, so
                // the flag has to be tested before recursing.
                if (!IsLeaf) { WalkTree(Tree, Child, Stats); continue; }

                if (Stats.Depth < Stats.MinDepth) Stats.MinDepth = Stats.Depth;
                if (Stats.Depth > Stats.MaxDepth) Stats.MaxDepth = Stats.Depth;
                Stats.TotalDepth += Stats.Depth;
                Stats.LeafCount++;
            }
            // Undoes the increment above, so that the caller's second side starts from the
            // caller's own depth.
            Stats.Depth--;
        }

        // Leaf i sees leaf j.
        bool Sees(const BspTreeNodeT& Tree, unsigned long i, unsigned long j) { return Tree.IsInPVS(j, i); }

        const char* InnerOrOuter(const BspTreeNodeT::LeafT& Leaf) { return Leaf.IsInnerLeaf ? "inner" : "outer"; }

        // Adds up the low four bytes of each PVS word: 0x01020304 contributes 4 + 3 + 2 + 1 = 10.
        // Shifting instead of reading memory makes the sum the same on machines of either byte
        // order. Being a plain sum that wraps at 32 bits, it does not notice reordered bytes.
        unsigned long GetPVSChecksum(const BspTreeNodeT& Tree)
        {
            uint32_t Sum = 0;
            for (unsigned long i = 0; i < Tree.PVS.Size(); i++)
                for (int Byte = 0; Byte < 4; Byte++) Sum += uint32_t(Tree.PVS[i] >> (8 * Byte)) & 0xFF;
            return Sum;
        }

        // A face without a material is listed with an empty name. The number printed is the index
        // into FaceChildren, the same one that CheckPolygons reports.
        void PrintFaceDetails(const BspTreeNodeT& Tree)
        {
            for (unsigned long i = 0; i < Tree.FaceChildren.Size(); i++)
            {
                const SceneGraph::FaceNodeT& Face = *Tree.FaceChildren[i];
                const Plane3T<double>&      Plane = Face.Polygon.Plane;

                std::printf("\n");
                std::printf("Face%5lu, MatName '%s', LightMap %3u, Plane (%7.4f %7.4f %7.4f) %14.3f\n", i,
                            Face.Material ? Face.Material->Name.c_str() : "", unsigned(Face.LightMapInfo.LightMapNr),
                            Plane.Normal.x, Plane.Normal.y, Plane.Normal.z, Plane.Dist);
                for (unsigned long v = 0; v < Face.Polygon.Vertices.Size(); v++)
                {
                    const Vector3T<double>& P = Face.Polygon.Vertices[v];
                    std::printf("    (%14.3f %14.3f %14.3f)\n", P.x, P.y, P.z);
                }
            }
        }
    }

    void PrintMapSummary(const WorldT& World, ReadKeyFuncT ReadKey)
    {
        const BspTreeNodeT& Tree = *World.BspTree;

        std::printf("Map summary:\n");
        std::printf("Faces         : %6lu\n", Tree.FaceChildren.Size());
        std::printf("Nodes         : %6lu\n", Tree.Nodes.Size());
        std::printf("Leaves        : %6lu\n", Tree.Leaves.Size());

        DepthStatsT Stats;
        // A tree without nodes has no root at index 0, so the walk must be skipped.
        if (Tree.Nodes.Size() > 0) WalkTree(Tree, 0, Stats);

        std::printf("\nBSP tree data:\n");
        std::printf("Leaf count         : %6lu\n", Stats.LeafCount);
        std::printf("Maximum tree depth : %6lu\n", Stats.MaxDepth);
        std::printf("Minimum tree depth : %6lu\n", Stats.MinDepth);
        std::printf("Average tree depth : %6lu\n", Stats.LeafCount > 0 ? Stats.TotalDepth / Stats.LeafCount : 0);   // no leaves: 0

        std::printf("\nPVS, LightMap, and SHL info:\n");
        std::printf("PVS size (bytes)         : %12lu\n", 4 * Tree.PVS.Size());
        std::printf("PVS checksum             : %12lu\n", GetPVSChecksum(Tree));
        std::printf("\n");

        const unsigned long Sheets = World.LightMapMan.Bitmaps.Size();
        std::printf("LightMapMan.Bitmaps      : %12lu  (at %lux%lu, PatchSize %.2f)\n", Sheets, SheetSize, SheetSize,
                    double(SceneGraph::LightMapPatchSize));
        std::printf("LightMaps total size     : %12lu\n", Sheets * SheetBytes);
        std::printf("\n");

        const unsigned Bands  = SceneGraph::SHLBands;
        const uint32_t NrReps = SceneGraph::SHLRepresentativesCount;
        std::printf("SHL Bands                : %12u  (%u^2 == %u coefficients)\n", Bands, Bands, Bands * Bands);
        std::printf("SHL Representatives      : %12lu  %s\n", (unsigned long)NrReps, NrReps == 0 ? "(NO compression)" : "");
        std::printf("SHL patch size           : %12.1f\n", double(SceneGraph::SHLPatchSize));
        std::printf("SHLMaps                  : %12lu  (at %lux%lu)\n", World.SHLMapMan.SHLMaps.Size(), SheetSize, SheetSize);

        if (NrReps != 0)
        {
            // Four coefficients share a pixel, rounded up: 4 bands give 16 coefficients and (16 +
            // 3) / 4 = 4 pixels, 3 bands give 9 coefficients and 12 / 4 = 3 pixels.
            const unsigned long Pixels  = (Bands * Bands + 3) / 4;
            // One column holds 256 representatives, the last one possibly in part: 1000 give 1255
            // / 256 = 4 columns. The sum is made in 64 bits because adding 255 to a large 32-bit
            // count could wrap.
            const unsigned long Columns = (uint64_t(NrReps) + 255) / 256;
            // Grows to the next power of two that holds the columns side by side: 3 pixels by 4
            // columns need 12, which becomes 16.
            unsigned long       Width   = 1;
            while (Width < Pixels * Columns) Width *= 2;

            std::printf("There are %lu representatives with %lu SH coeffs each.\n", (unsigned long)NrReps, (unsigned long)(Bands * Bands));
            std::printf("They are stored in %lu columns (%lu pixels per column).\n", Columns, Pixels);
            std::printf("The look-up texture thus has dimensions %lu x 256.\n", Width);
        }

        std::printf("\n\nDo you want to see the face details? (press 'y' to confirm)\n");
        // The prompt has no guarantee of leaving the output buffer by itself, and ReadKey may
        // block, so it is flushed first.
        std::fflush(stdout);
        // A reader without a console returns 0, which counts as a no, so an unattended run skips
        // the long listing.
        if (ReadKey() != 'y') return;

        PrintFaceDetails(Tree);
    }

    // One object can add several faults. An outer leaf with both faces and two invalid portals
    // counts 4: one for its face set, one for its portal set and one for each bad portal.
    unsigned long CheckPolygons(const WorldT& World)
    {
        const BspTreeNodeT& Tree = *World.BspTree;
        unsigned long       Faults = 0;

        for (unsigned long j = 0; j < Tree.FaceChildren.Size(); j++)
            if (!Tree.FaceChildren[j]->Polygon.IsValid(PolyEpsilon, PolyMinVertDist))
            {
                std::printf("Face   %4lu is INVALID!\n", j);
                Faults++;
            }

        for (unsigned long i = 0; i < Tree.Leaves.Size(); i++)
        {
            const BspTreeNodeT::LeafT& Leaf = Tree.Leaves[i];

            if (!Leaf.IsInnerLeaf && Leaf.FaceChildrenSet.Size() > 0)
            {
                // Counted once per leaf, however many faces the set lists.
                Faults++;
                std::printf("Outer Leaf %4lu has a non-empty FaceChildrenSet!\n", i);
                std::printf("FaceChildrenSet of that leaf:\n");
                for (unsigned long k = 0; k < Leaf.FaceChildrenSet.Size(); k++) std::printf("%lu ", Leaf.FaceChildrenSet[k]);

                // The reader checked the index; the polygon may still have no vertices.
                const SceneGraph::FaceNodeT& First = *Tree.FaceChildren[Leaf.FaceChildrenSet[0]];
                // Falls back to a default vector, because reading element 0 of an empty vertex
                // list would be out of bounds.
                const Vector3T<double> P = First.Polygon.Vertices.Size() > 0 ? First.Polygon.Vertices[0] : Vector3T<double>();
                std::printf("\nThe 1st vertex of the 1st face is at\n   (%14.3f %14.3f %14.3f).\n", P.x, P.y, P.z);
            }

            if (!Leaf.IsInnerLeaf && Leaf.PortalSet.Size() > 0)
            {
                std::printf("Outer Leaf %4lu has a non-empty PortalSet!\n", i);
                Faults++;
            }

            // Portals are examined for inner and outer leaves alike, in addition to the check
            // above.
            for (unsigned long j = 0; j < Leaf.PortalSet.Size(); j++)
                if (!Leaf.PortalSet[j].IsValid(PolyEpsilon, PolyMinVertDist))
                {
                    std::printf("Portal %4lu (Leaf %4lu) is INVALID!\n", j, i);
                    Faults++;
                }
        }
        return Faults;
    }

    // Tests ordered pairs of leaves in two passes, so the time grows with the square of the leaf
    // count. The passes count separately: a one-way entry that also involves an outer leaf adds a
    // fault in both.
    unsigned long CheckPVS(const WorldT& World)
    {
        const BspTreeNodeT& Tree   = *World.BspTree;
        const unsigned long N      = Tree.Leaves.Size();
        unsigned long       Faults = 0;

        // A one-way pair is reported once, from the side that sees: if 3 sees 7 but 7 does not see
        // 3, the pair (3, 7) matches and (7, 3) fails the first condition.
        for (unsigned long i = 0; i < N; i++)
            for (unsigned long j = 0; j < N; j++)
                if (Sees(Tree, i, j) && !Sees(Tree, j, i))
                {
                    std::printf("WARNING: Can see from%5lu to%5lu, but not vice versa!\n", i, j);
                    Faults++;
                }

        // Here a mutual pair with an outer leaf counts twice, once in each direction. The case i
        // == j is included, so an outer leaf that sees itself is reported too.
        for (unsigned long i = 0; i < N; i++)
            for (unsigned long j = 0; j < N; j++)
                if (Sees(Tree, i, j) && (!Tree.Leaves[i].IsInnerLeaf || !Tree.Leaves[j].IsInnerLeaf))
                {
                    std::printf("WARNING: Can see from%5lu to%5lu, but%5lu is \"%s\", and%5lu is \"%s\"!\n", i, j, i,
                                InnerOrOuter(Tree.Leaves[i]), j, InnerOrOuter(Tree.Leaves[j]));
                    Faults++;
                }
        return Faults;
    }

    // Finds the portals by repeated search instead of sorting: each round scans every portal for
    // the smallest area above that of the round before. Areas 5, 5 and 8 give the first 5, then 8,
    // and the third round finds nothing and ends the list.
    void ListSmallestPortals(const WorldT& World)
    {
        const BspTreeNodeT& Tree = *World.BspTree;

        std::printf("   Note: If two or more portals have the same area, only ONE of them is listed!\n");
        // Starting at 0 with a strict comparison leaves out portals whose area is zero.
        double LastArea = 0.0;

        for (unsigned Round = 1; Round <= 10; Round++)
        {
            bool          Found = false;
            double        BestArea = 0.0;
            unsigned long BestLeaf = 0, BestPortal = 0;

            for (unsigned long i = 0; i < Tree.Leaves.Size(); i++)
                for (unsigned long j = 0; j < Tree.Leaves[i].PortalSet.Size(); j++)
                {
                    const double Area = Tree.Leaves[i].PortalSet[j].GetArea();
                    // Skips an area that was listed before, is 1000000 or more, or does not beat
                    // the best of this round; on a tie the portal met first stays. The comparisons
                    // are negated so that a NaN area, which fails each of them, is skipped as
                    // well. BestArea means nothing until Found is set.
                    if (!(Area > LastArea && Area < 1000000.0) || (Found && !(Area < BestArea))) continue;

                    Found = true;
                    BestArea = Area;
                    BestLeaf = i;
                    BestPortal = j;
                }

            if (!Found)
            {
                // Reached when there are fewer than ten distinct areas in range; further rounds
                // would find nothing either.
                std::printf("WARNING: NOT SO MANY PORTALS!?!\n");
                return;
            }

            const Polygon3T<double>& Portal = Tree.Leaves[BestLeaf].PortalSet[BestPortal];
            const Vector3T<double>   V0     = Portal.Vertices.Size() > 0 ? Portal.Vertices[0] : Vector3T<double>();
            std::printf("%2u, L#%5lu, P#%3lu, Vertex0 (%9.2f %9.2f %9.2f), Area: %10.2f\n", Round, BestLeaf, BestPortal, V0.x, V0.y, V0.z,
                        BestArea);
            // Raises the lower bound for the next round. Without it, the same portal would be
            // found again.
            LastArea = BestArea;
        }
    }

    // Writes one line per leaf: its number, a colon, then the numbers of the leaves it sees in
    // ascending order. A leaf that sees none still gets its line, so line numbers and leaf numbers
    // stay in step.
    void ExportPVS(const WorldT& World)
    {
        const BspTreeNodeT& Tree = *World.BspTree;
        const unsigned long N    = Tree.Leaves.Size();

        for (unsigned long i = 0; i < N; i++)
        {
            std::printf("%5lu: ", i);
            for (unsigned long j = 0; j < N; j++)
            {
                if (!Sees(Tree, i, j)) continue;
                std::printf("%5lu", j);
                if (j + 1 < N) std::printf(" ");
            }
            std::printf("\n");
        }
    }

    bool ExportLightMaps(const WorldT& World, const std::string& WorldFileName)
    {
        bool AllWritten = true;
        // The path goes first and the extension second: "Worlds/Room.zw" becomes "Room.zw", then
        // "Room". In the other order, the dot in "Worlds.old/Room" would be taken for the start of
        // an extension.
        std::string BaseName = WorldFileName;
        const std::string::size_type Slash = BaseName.find_last_of("/\\");
        if (Slash != std::string::npos) BaseName = BaseName.substr(Slash + 1);
        // Cuts at the last dot, so "a.b.zw" keeps "a.b".
        const std::string::size_type Dot = BaseName.find_last_of('.');
        if (Dot != std::string::npos) BaseName = BaseName.substr(0, Dot);
        // With at most 255 characters here, "LM_", the underscore, up to 20 digits and the NUL
        // come to 280, which fits into Name.
        if (BaseName.size() > 255) BaseName.resize(255);

        for (unsigned long i = 0; i < World.LightMapMan.Bitmaps.Size(); i++)
        {
            char Name[300];
            // The number has at least two digits: sheet 3 of "Room" is "LM_Room_03".
            std::snprintf(Name, sizeof(Name), "LM_%s_%02lu", BaseName.c_str(), i);
            std::printf("%s\n", Name);

            // A sheet that could not be written must not pass for exported.
            const std::string FileName = std::string(Name) + ".png";
            if (!World.LightMapMan.Bitmaps[i]->SaveToDisk(FileName.c_str()))
            {
                std::printf("Could not write \"%s\".\n", FileName.c_str());
                // The loop goes on after a failure, so the remaining sheets are still written and
                // one failure is enough for a false result.
                AllWritten = false;
            }
        }
        return AllWritten;
    }

    void PrintMaterialCounts(const WorldT& World)
    {
        const BspTreeNodeT& Tree = *World.BspTree;

        // Materials in the order of their first face.
        struct CountT { const MaterialT* Material; unsigned long Count; double Area; };
        // Materials are told apart by pointer, not by name. Faces without a material share one
        // entry, which prints an empty name.
        ArrayT<CountT> Counts;
        for (unsigned long i = 0; i < Tree.FaceChildren.Size(); i++)
        {
            const SceneGraph::FaceNodeT& Face = *Tree.FaceChildren[i];
            // A linear search; c ends at Counts.Size() when the material is new, and after the
            // PushBack it is the index of the new entry.
            unsigned long c = 0;
            while (c < Counts.Size() && Counts[c].Material != Face.Material) c++;
            if (c == Counts.Size()) Counts.PushBack(CountT{ Face.Material, 0, 0.0 });

            Counts[c].Count++;
            // Areas are scaled down for printing: 1500000 square units are shown as 1.50.
            Counts[c].Area += Face.Polygon.GetArea() / 1000000.0;
        }

        for (int Mode = 1; Mode <= 3; Mode++)
        {
            unsigned long Total = 0;
            if (Mode != 2)
            {
                std::printf("Counts and areas for faces...\n");
                for (unsigned long c = 0; c < Counts.Size(); c++)
                {
                    const char* Name = Counts[c].Material ? Counts[c].Material->Name.c_str() : "";
                    if (Mode == 1) std::printf("%5lu %12.2f %s\n", Counts[c].Count, Counts[c].Area, Name);
                    else std::printf("%5lu %s\n", Counts[c].Count, Name);
                    Total += Counts[c].Count;
                }
            }
            std::printf("Total: %lu\n\n", Total);
        }
    }
}
