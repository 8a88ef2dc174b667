#ifndef ZN_WORLD_BUILDER_CELL_GRID_HPP
#define ZN_WORLD_BUILDER_CELL_GRID_HPP

#include "ClipSys/MapFile.hpp"

#include <array>
#include <cstddef>
#include <vector>

namespace zn::WorldBuilder
{
    // An axis-aligned box brush: its box and its six sides, in the order -x, +x, -y, +y, -z, +z.
    struct BoxBrushT
    {
        BoundingBox3T<double>                 Box;
        std::array<const MapSourcePlaneT*, 6> Sides{};
    };

    // The world's space cut into cells by every brush side's plane. A cell is solid when it lies
    // in a brush or cannot be reached from a player start without passing through one; so space
    // outside the map's walls becomes solid too. Cells are numbered by their index per axis.
    class CellGridT
    {
    public:
        using CellT = std::array<int, 3>;

        // Throws BuildErrorT for a brush that is no axis-aligned box, for a start outside every
        // cell or in a brush, and for a map whose starts reach the edge of the grid (it leaks).
        CellGridT(const ArrayT<MapSourceBrushT>& Brushes, const ArrayT<Vector3T<double>>& Starts);

        int  Count(int Axis) const { return int(Coords[Axis].size()) - 1; }
        bool Contains(const CellT& c) const;
        bool IsEmpty(const CellT& c) const { return Contains(c) && Empty[Index(c)]; }

        // The box of the cells Lo .. Hi - 1 on each axis.
        BoundingBox3T<double> GetBox(const CellT& Lo, const CellT& Hi) const;

        // The cell that holds the point, or one outside the grid.
        CellT WhatCell(const Vector3T<double>& Point) const;

        // The material of the wall that solid cell c shows towards its neighbour on side Side
        // (0 .. 5 as in BoxBrushT), or NULL when c is no brush cell.
        MaterialT* GetWallMaterial(const CellT& c, int Side) const;

        std::vector<double> Coords[3];   // sorted, distinct

    private:
        std::size_t Index(const CellT& c) const { return (std::size_t(c[2]) * Count(1) + c[1]) * Count(0) + c[0]; }
        Vector3T<double> GetCentre(const CellT& c) const;

        std::vector<BoxBrushT> Boxes;
        std::vector<bool>      Empty;
    };

    // The box brush of a map brush; throws BuildErrorT when it is not one.
    BoxBrushT GetBoxBrush(const MapSourceBrushT& Brush, unsigned long BrushNr);
}

#endif
