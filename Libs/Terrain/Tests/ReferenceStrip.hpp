/*
 * Walks eight right triangles in a closed loop around the grid centre and bisects each one
 * recursively, writing a single triangle strip. Compute() seeds the strip and gives each triangle
 * to RefineBoth(), which asks IsActive() about the next two midpoints and turns to RefineP() or
 * RefineChainQ() where only one end needs detail. Strip, Level and the two pending flags are
 * shared by these methods, so each call depends on the vertices already written and the order of
 * calls is part of the result.
 */
#ifndef ZN_TERRAIN_TESTS_REFERENCE_STRIP_HPP
#define ZN_TERRAIN_TESTS_REFERENCE_STRIP_HPP

// The view-dependent strip as first written, reading the grid vertices in grid order through the
// terrain's public data: the faster strip must give the same vertices in the same order, bit for bit.
#include "Terrain/Terrain.hpp"

#include <vector>

namespace zn::TerrainTesting
{
    // Holds references to the terrain and the view, so both must outlive the object.
    class ReferenceStripT
    {
    public:
        ReferenceStripT(const TerrainT& Terrain_, const TerrainT::ViewInfoT& View_)
            : Terrain(Terrain_), View(View_)
        {
            const BoundingBox3T<float>& Box  = Terrain.GetBox();
            const float                 Last = float(Terrain.GetSideLength() - 1);
            for (unsigned long k = 0; k < Terrain.GetSideLength(); k++)
            {
                // Multiply first, then divide: another order can round differently and break the
                // bitwise comparison. From -3000 to -2968 with three samples, k = 1 gives -3000 +
                // 32 * 1 / 2 = -2984.
                StripX.push_back(Box.Min.x + (Box.Max.x - Box.Min.x) * float(k) / Last);
                StripY.push_back(Box.Min.y + (Box.Max.y - Box.Min.y) * float(k) / Last);
            }
        }

        std::vector<Vector3T<float>> Compute()
        {
            Strip.clear();
            FirstSwapPending = true;
            Level            = 1;

            const int32_t s = int32_t(Terrain.GetSideLength() - 1), b = s / 2, c = b / 2, d = b + c;
            const RecordT LowLow = Make(0, 0), HighLow = Make(s, 0), LowHigh = Make(0, s), HighHigh = Make(s, s);
            const RecordT Centre = Make(b, b);
            const RecordT EdgeLowY = Make(b, 0), EdgeHighX = Make(s, b), EdgeHighY = Make(b, s), EdgeLowX = Make(0, b);
            const RecordT QuadLL = Make(c, c), QuadHL = Make(d, c), QuadLH = Make(c, d), QuadHH = Make(d, d);

            // A is the right-angle corner, B the midpoint of the long side from P to Q. Flag p
            // tells whether A (true) or B (false) stands just before P in the strip on entry, q
            // the same for Q on exit. Joint is the row's Q and the next row's P, which chains the
            // rows from LowLow back to LowLow.
            struct TopT { const RecordT &A, &B, &P, &Q; bool p, q; const RecordT& Joint; };
            const TopT Top[8] =
            {
                {EdgeLowX,  QuadLL, LowLow,   Centre,   false, true,  Centre},
                {EdgeLowX,  QuadLH, Centre,   LowHigh,  true,  false, LowHigh},
                {EdgeHighY, QuadLH, LowHigh,  Centre,   false, true,  Centre},
                {EdgeHighY, QuadHH, Centre,   HighHigh, true,  false, HighHigh},
                {EdgeHighX, QuadHH, HighHigh, Centre,   false, true,  Centre},
                {EdgeHighX, QuadHL, Centre,   HighLow,  true,  false, HighLow},
                {EdgeLowY,  QuadHL, HighLow,  Centre,   false, true,  Centre},
                {EdgeLowY,  QuadLL, Centre,   LowLow,   true,  false, LowLow},
            };

            // Two entries, because Swap() reads the last but one.
            Append(LowLow);
            Append(LowLow);
            for (const TopT& T : Top)
            {
                SingleSidePending = false;
                RefineBoth(T.A, T.B, T.P, T.Q, T.p, T.q, 63);
                Append(T.Joint);
            }
            return Strip;
        }

    private:
        struct RecordT
        {
            int32_t col, row;
            float   x, y, z, Radius, Error;
        };

        // Sets only the grid position; IsActive() loads the rest once the level check has passed,
        // so an inactive midpoint must not be appended.
        static RecordT Mid(const RecordT& U, const RecordT& V)
        {
            RecordT M{};
            M.col = (U.col + V.col) / 2;
            M.row = (U.row + V.row) / 2;
            return M;
        }

        RecordT Make(int32_t Col, int32_t Row) const
        {
            const TerrainT::VertexT& V = Terrain.GetVertex(Col, Row);
            return RecordT{Col, Row, StripX[Col], StripY[Row], V.z, V.Radius, V.Error};
        }

        bool IsActive(RecordT& R, float MorphZ, int& Mask) const
        {
            if (Level + 1 >= int32_t(Terrain.GetNumLevels())) return false;

            R = Make(R.col, R.row);
            const Vector3T<float> Pos(R.x, R.y, R.z);

            if (Mask != 0)
                for (int k = 0; k < 5; k++)
                {
                    if ((Mask & (1 << k)) == 0) continue;
                    const float s      = View.planes[k].Dist - dot(View.planes[k].Normal, Pos);
                    const float Margin = R.Radius + 450.0f;
                    // Positive s is inside the plane. A vertex well inside clears the plane's bit,
                    // and the caller passes the reduced mask down, so deeper vertices skip that
                    // test.
                    if (s < -Margin) return false;
                    if (s >  Margin) Mask &= ~(1 << k);
                }

            const Vector3T<float> d     = Pos - View.viewer;
            const float           d2    = dot(d, d);
            const float           dMax  = View.nu_max * R.Error + R.Radius;
            const float           dMax2 = dMax * dMax;
            if (d2 >= dMax2) return false;

            const float dMin  = View.nu_min * R.Error + R.Radius;
            const float dMin2 = dMin * dMin;
            // Blends from the true height at dMin2 to MorphZ at dMax2: with limits 100 and 400, d2
            // = 250, z = 10 and MorphZ = 4 the result is 7. A NaN viewer fails both distance
            // tests, so the vertex stays active with a NaN height; writing d2 >= dMin2 instead
            // would change that.
            if (!(d2 < dMin2)) R.z = ((d2 - dMin2) * MorphZ + (dMax2 - d2) * R.z) / (dMax2 - dMin2);
            return true;
        }

        void Append(const RecordT& R) { Strip.push_back(Vector3T<float>(R.x, R.y, R.z)); }
        void Swap() { Strip.push_back(Vector3T<float>(Strip[Strip.size() - 2])); }

        void FirstOrSwap(const RecordT& X)
        {
            if (!FirstSwapPending) { Swap(); return; }
            Append(X);
            FirstSwapPending = false;
        }

        // Appends what lies between P and Q but leaves Q to the caller. SingleSidePending is false
        // on every entry and true on return only if the a1 branch alone was taken.
        void RefineBoth(const RecordT& A, const RecordT& B, const RecordT& P, const RecordT& Q, bool p, bool q, int Mask)
        {
            Level++;
            RecordT    C1    = Mid(P, A);
            RecordT    C2    = Mid(A, Q);
            int        Mask1 = Mask;
            const bool a1    = IsActive(C1, (P.z + A.z) / 2, Mask1);
            const bool a2    = IsActive(C2, (A.z + Q.z) / 2, Mask);

            if (a1 && a2)
            {
                RefineBoth(B, C1, P, A, !p, true, Mask1);
                Append(A);
                // The first half found the midpoint of A and B inactive. The second half shares
                // that side, so only its end towards Q can still need detail.
                if (SingleSidePending)
                {
                    Append(B);
                    RefineChainQ(B, C2, Q, !q, Mask);
                }
                else
                {
                    RefineBoth(B, C2, A, Q, true, !q, Mask);
                }
                SingleSidePending = false;
            }
            else if (a1)
            {
                SingleSidePending = true;
                RefineP(B, C1, P, !p, Mask1);
                Append(A);
                if (!q) Append(B);
            }
            else if (a2)
            {
                FirstOrSwap(p ? A : B);
                if (!p) Append(A);
                Append(B);
                RefineChainQ(B, C2, Q, !q, Mask);
            }
            else
            {
                FirstOrSwap(p ? A : B);
                if (p)
                {
                    Append(B);
                    if (q) Append(A);
                }
                else
                {
                    // No test of q is needed: each table row and each recursive call sets at least
                    // one flag, so q is true here.
                    Append(A);
                }
            }
            Level--;
        }

        // Recursive because the strip starts at P: the deepest triangle must be written first, the
        // others as the calls return.
        void RefineP(const RecordT& A, const RecordT& B, const RecordT& P, bool p, int Mask)
        {
            Level++;
            RecordT C = Mid(P, A);
            if (IsActive(C, (P.z + A.z) / 2, Mask))
            {
                RefineP(B, C, P, !p, Mask);
                Append(A);
            }
            else
            {
                FirstOrSwap(p ? A : B);
                if (p) Append(B);
                Append(A);
            }
            Level--;
        }

        // A and B are copies because the loop moves them towards Q, writing vertices on the way
        // down.
        void RefineChainQ(RecordT A, RecordT B, const RecordT& Q, bool f, int Mask)
        {
            const int32_t StartLevel = Level;
            bool          Active     = true;
            while (Active)
            {
                Level++;
                Append(B);
                RecordT C = Mid(A, Q);
                Active = IsActive(C, (A.z + Q.z) / 2, Mask);
                A = B;
                B = C;
                f = !f;
            }
            // Each pass flips f. Starting from true, one pass leaves it false and the vertex
            // before the last is repeated to restore the order; two passes need no repeat.
            if (!f) Swap();
            Level = StartLevel;
        }

        const TerrainT&            Terrain;
        const TerrainT::ViewInfoT& View;
        std::vector<float>         StripX, StripY;
        std::vector<Vector3T<float>> Strip;
        bool                       SingleSidePending = false;
        bool                       FirstSwapPending  = true;
        int32_t                    Level             = 0;
    };
}

#endif
