/*
 * Turns a map's box brushes into a grid of cells and finds which cells are open space. The
 * constructor works in a fixed order: brushes become boxes, box sides become sorted coordinates,
 * cells inside boxes are marked, and a flood from the player starts marks the empty ones. The
 * other grid methods read what it filled. Cell i on an axis lies between coordinates i and i + 1;
 * side s belongs to axis s / 2 and faces up that axis when s is odd.
 */
#include "CellGrid.hpp"

#include "BoxRoomBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zn::WorldBuilder
{
    namespace
    {
        constexpr double CoordEpsilon = 0.01;   // plane offsets closer than this are one plane
    }

    // Narrows unbounded space plane by plane, so a side without a plane stays infinite and is
    // caught at the end. The result points into Brush.Planes, which must therefore outlive it.
    BoxBrushT GetBoxBrush(const MapSourceBrushT& Brush, unsigned long BrushNr)
    {
        const double Inf = std::numeric_limits<double>::infinity();
        BoxBrushT    Box;
        Vector3T<double> Lo(-Inf, -Inf, -Inf), Hi(Inf, Inf, Inf);

        for (unsigned long p = 0; p < Brush.Planes.Size(); p++)
        {
            // A normal along -x with Dist 64 describes the plane x = -64, hence the sign change
            // for lower sides.
            const Plane3T<double>& P = Brush.Planes[p].Plane;
            int Axis = -1;
            for (int a = 0; a < 3; a++)
                if (std::fabs(std::fabs(P.Normal[a]) - 1.0) < 1e-9) Axis = a;
            if (Axis < 0) throw BuildErrorT("Brush " + std::to_string(BrushNr) + " of the world is not an axis-aligned box.");

            // Brush normals point out of the brush.
            if (P.Normal[Axis] > 0) { Hi[Axis] = std::min(Hi[Axis], P.Dist);  Box.Sides[Axis * 2 + 1] = &Brush.Planes[p]; }
            else                    { Lo[Axis] = std::max(Lo[Axis], -P.Dist); Box.Sides[Axis * 2]     = &Brush.Planes[p]; }
        }
        // This rejects crossed sides too. As 1.0 is far above CoordEpsilon, the two sides of one
        // brush cannot merge into a single coordinate.
        for (int a = 0; a < 3; a++)
            if (!std::isfinite(Lo[a]) || !std::isfinite(Hi[a]) || Hi[a] - Lo[a] < 1.0)
                throw BuildErrorT("Brush " + std::to_string(BrushNr) + " of the world is not a closed axis-aligned box.");

        Box.Box = BoundingBox3T<double>(Lo, Hi);
        return Box;
    }

    CellGridT::CellGridT(const ArrayT<MapSourceBrushT>& Brushes, const ArrayT<Vector3T<double>>& Starts)
    {
        if (Brushes.Size() == 0) throw BuildErrorT("The world has no brushes.");

        for (unsigned long b = 0; b < Brushes.Size(); b++)
        {
            Boxes.push_back(GetBoxBrush(Brushes[b], b));
            for (int a = 0; a < 3; a++)
            {
                Coords[a].push_back(Boxes.back().Box.Min[a]);
                Coords[a].push_back(Boxes.back().Box.Max[a]);
            }
        }
        for (auto& C : Coords)
        {
            // std::unique compares neighbours only, so the sort must come first. Each value is
            // measured against the last one kept: 0, 0.004, 64 becomes 0, 64.
            std::sort(C.begin(), C.end());
            C.erase(std::unique(C.begin(), C.end(), [](double x, double y) { return y - x < CoordEpsilon; }), C.end());
        }

        // Cells in brushes are solid; of the others only those that a start reaches stay empty.
        const std::size_t NumCells = std::size_t(Count(0)) * Count(1) * Count(2);
        std::vector<bool> InBrush(NumCells, false);
        CellT c;
        for (c[2] = 0; c[2] < Count(2); c[2]++)
            for (c[1] = 0; c[1] < Count(1); c[1]++)
                for (c[0] = 0; c[0] < Count(0); c[0]++)
                {
                    // Box sides are grid planes, to within CoordEpsilon, so no brush cuts through
                    // a cell and the centre decides for all of it.
                    const Vector3T<double> Centre = GetCentre(c);
                    for (const BoxBrushT& B : Boxes)
                        if (B.Box.Min.x < Centre.x && Centre.x < B.Box.Max.x && B.Box.Min.y < Centre.y && Centre.y < B.Box.Max.y &&
                            B.Box.Min.z < Centre.z && Centre.z < B.Box.Max.z)
                        {
                            InBrush[Index(c)] = true;
                            break;
                        }
                }

        Empty.assign(NumCells, false);
        std::vector<CellT> Todo;
        for (unsigned long s = 0; s < Starts.Size(); s++)
        {
            const CellT Start = WhatCell(Starts[s]);
            // Contains must be asked first, because Index does not check its range.
            if (!Contains(Start) || InBrush[Index(Start)]) throw BuildErrorT("A player start is not in the open space of the world.");
            if (!Empty[Index(Start)]) { Empty[Index(Start)] = true; Todo.push_back(Start); }
        }
        while (!Todo.empty())
        {
            const CellT Cell = Todo.back();
            Todo.pop_back();
            for (int Side = 0; Side < 6; Side++)
            {
                CellT n = Cell;
                n[Side / 2] += Side % 2 == 0 ? -1 : 1;
                // Once construction succeeds, all six neighbours of an empty cell are therefore
                // inside the grid.
                if (!Contains(n)) throw BuildErrorT("The world is not closed: open space reaches the edge of the map from a player start.");
                if (InBrush[Index(n)] || Empty[Index(n)]) continue;
                Empty[Index(n)] = true;
                Todo.push_back(n);
            }
        }
    }

    bool CellGridT::Contains(const CellT& c) const
    {
        for (int a = 0; a < 3; a++)
            if (c[a] < 0 || c[a] >= Count(a)) return false;
        return true;
    }

    Vector3T<double> CellGridT::GetCentre(const CellT& c) const
    {
        return Vector3T<double>((Coords[0][c[0]] + Coords[0][c[0] + 1]) / 2, (Coords[1][c[1]] + Coords[1][c[1] + 1]) / 2,
                                (Coords[2][c[2]] + Coords[2][c[2] + 1]) / 2);
    }

    BoundingBox3T<double> CellGridT::GetBox(const CellT& Lo, const CellT& Hi) const
    {
        return BoundingBox3T<double>(Vector3T<double>(Coords[0][Lo[0]], Coords[1][Lo[1]], Coords[2][Lo[2]]),
                                     Vector3T<double>(Coords[0][Hi[0]], Coords[1][Hi[1]], Coords[2][Hi[2]]));
    }

    CellGridT::CellT CellGridT::WhatCell(const Vector3T<double>& Point) const
    {
        CellT c;
        // With coordinates 0, 64, 128 a point at 64 gives cell 1, since a cell owns its lower
        // plane. A point at -5 gives -1 and one at 128 gives 2, and Contains rejects both.
        for (int a = 0; a < 3; a++)
            c[a] = int(std::upper_bound(Coords[a].begin(), Coords[a].end(), Point[a]) - Coords[a].begin()) - 1;
        return c;
    }

    MaterialT* CellGridT::GetWallMaterial(const CellT& c, int Side) const
    {
        const Vector3T<double> Centre = GetCentre(c);
        const int    Axis  = Side / 2;
        const double Plane = Coords[Axis][c[Axis] + (Side % 2)];
        const BoxBrushT* Fallback = nullptr;

        // Where brushes overlap, the first in map order with a side in the wall's plane wins;
        // failing that, the first that holds the cell.
        for (const BoxBrushT& B : Boxes)
        {
            if (!(B.Box.Min.x < Centre.x && Centre.x < B.Box.Max.x && B.Box.Min.y < Centre.y && Centre.y < B.Box.Max.y &&
                  B.Box.Min.z < Centre.z && Centre.z < B.Box.Max.z)) continue;

            // The brush whose side lies in the wall's plane shows its material there.
            const double BrushSide = Side % 2 == 0 ? B.Box.Min[Axis] : B.Box.Max[Axis];
            if (std::fabs(BrushSide - Plane) < CoordEpsilon) return B.Sides[Side]->Material;
            if (!Fallback) Fallback = &B;
        }
        return Fallback ? Fallback->Sides[Side]->Material : nullptr;
    }
}
