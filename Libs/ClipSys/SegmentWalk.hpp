#ifndef ZN_CLIPSYS_SEGMENT_WALK_HPP
#define ZN_CLIPSYS_SEGMENT_WALK_HPP

#include "TraceHit.hpp"

#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"

#include <algorithm>

namespace zn::ClipSys
{
    // The walk of a trace's segment through a split tree, shared by every trace so that all of
    // them visit the same nodes in the same order with the same pieces: nearest piece first, a
    // node only while its piece starts before the current hit, a piece split where it comes
    // within Margin[Axis] of a node's plane. A stack instead of recursion: the tree of a world file may
    // be as deep as the file is long. Not re-entrant (one stack per kind of node).
    //
    // Tree gives, for a node reference, Visit(Node): tests the node's elements, false once the
    // trace is spent; and Split(Node, Axis, Dist, Front, Back): false at a leaf.
    template<class NodeRefT, class TreeT>
    void WalkSegment(NodeRefT Root, const Vector3T<double>& Start, const Vector3T<double>& Ray, const double (&Margin)[3], const TraceHitT& Result, TreeT& Tree)
    {
        struct PieceT
        {
            NodeRefT         Node;
            double           FracStart, FracEnd;
            Vector3T<double> SegStart, SegEnd;
        };

        static ArrayT<PieceT> Stack;
        Stack.Overwrite();
        Stack.PushBack(PieceT{ Root, 0.0, Result.Fraction, Start, Start + Ray * Result.Fraction });

        while (Stack.Size() > 0)
        {
            const PieceT P = Stack[Stack.Size() - 1];
            Stack.DeleteBack();

            NodeRefT Node = P.Node;
            while (P.FracStart < Result.Fraction)
            {
                if (!Tree.Visit(Node)) return;

                int      Axis = 0;
                double   Dist = 0;
                NodeRefT Front, Back;
                if (!Tree.Split(Node, Axis, Dist, Front, Back)) break;

                const double d1 = P.SegStart[Axis] - Dist;
                const double d2 = P.SegEnd[Axis] - Dist;
                const double R  = Margin[Axis];

                if (d1 >= R && d2 >= R) { Node = Front; continue; }
                if (d1 < -R && d2 < -R) { Node = Back; continue; }

                NodeRefT Near = Front;
                NodeRefT Far  = Back;
                double f1 = 1.0, f2 = 0.0;
                if (d1 < d2)
                {
                    std::swap(Near, Far);
                    f1 = (d1 - R) / (d1 - d2);
                    f2 = (d1 + R) / (d1 - d2);
                }
                else if (d1 > d2)
                {
                    f1 = (d1 + R) / (d1 - d2);
                    f2 = (d1 - R) / (d1 - d2);
                }
                f1 = std::clamp(f1, 0.0, 1.0);
                f2 = std::clamp(f2, 0.0, 1.0);

                const Vector3T<double> Seg = P.SegEnd - P.SegStart;
                const double           Len = P.FracEnd - P.FracStart;
                Stack.PushBack(PieceT{ Far, P.FracStart + f2 * Len, P.FracEnd, P.SegStart + Seg * f2, P.SegEnd });
                Stack.PushBack(PieceT{ Near, P.FracStart, P.FracStart + f1 * Len, P.SegStart, P.SegStart + Seg * f1 });
                break;
            }
        }
    }
}

#endif
