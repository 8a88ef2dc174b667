#ifndef ZN_CORE_MATH3D_BEZIER_PATCH_HPP
#define ZN_CORE_MATH3D_BEZIER_PATCH_HPP

#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"

#include <concepts>

// A curved surface of quadratic Bezier patches: a Width x Height grid of control points in which
// every 3 x 3 block whose top-left point lies on even column and row numbers is one patch, and
// neighbouring blocks share their border. Subdivide turns the grid into a mesh of surface points
// in place. A plain value type; operations that cannot work on the grid throw InvalidOperationE
// and leave the patch as it was. Float (drawing) has every operation, double (collision) the
// subdivision only.
template<class T> class BezierPatchT
{
public:
    // Every vertex operation (averages, interpolation) works on all five vectors alike.
    struct VertexT
    {
        Vector3T<T> Coord;
        Vector3T<T> TexCoord;   // the third component is carried along, never used
        Vector3T<T> Normal;
        Vector3T<T> TangentS;
        Vector3T<T> TangentT;

        VertexT operator+(const VertexT& B) const
        {
            return { Coord + B.Coord, TexCoord + B.TexCoord, Normal + B.Normal, TangentS + B.TangentS, TangentT + B.TangentT };
        }
        VertexT operator*(T s) const { return { Coord * s, TexCoord * s, Normal * s, TangentS * s, TangentT * s }; }
    };

    // No mesh grows beyond this many vertices: subdivision counts that would need more are
    // refused, and the adaptive forms stop splitting there (only hostile data gets that far).
    static constexpr unsigned long MaxMeshVertices = 1ul << 20;

    unsigned long   Width  = 0;   // columns
    unsigned long   Height = 0;   // rows
    ArrayT<VertexT> Mesh;         // row by row: vertex (i, j) is Mesh[i + j * Width]

    BezierPatchT() = default;

    // Coord and TexCoord of the Width x Height vertices from the arrays, in order. Arrays shorter
    // than the grid throw InvalidOperationE.
    BezierPatchT(unsigned long Width_, unsigned long Height_, const ArrayT<Vector3T<float>>& Coords,
                 const ArrayT<Vector3T<float>>& TexCoords) requires std::same_as<T, float>;
    BezierPatchT(unsigned long Width_, unsigned long Height_, const ArrayT<Vector3T<double>>& Coords)
        requires std::same_as<T, double>;

    // Samples every patch at SubdivsHorz + 1 x SubdivsVert + 1 points. The grid must be valid
    // (odd Width and Height of at least 3) and both counts at least 1.
    void Subdivide(unsigned long SubdivsHorz, unsigned long SubdivsVert, bool DoOptimizeFlat = true);

    // Splits patches in place until each bulges by at most MaxError and, when MaxLength > 0, no
    // control point is more than MaxLength from its neighbour; then moves the in-between points
    // onto the surface. The grid must be valid. No split makes the mesh exceed MaxVertices.
    void Subdivide(T MaxError, T MaxLength, bool DoOptimizeFlat = true, unsigned long MaxVertices = MaxMeshVertices);

    // Inserts straight-line midpoints until neighbouring vertices are at most MaxLength apart. A
    // MaxLength of 0 or less (or NaN) asks for nothing and leaves the mesh as it is.
    void ForceLinearMaxLength(T MaxLength) requires std::same_as<T, float>;

    // Normals and texture tangents of every vertex from the patches (zero where none exists).
    void ComputeTangentSpace() requires std::same_as<T, float>;

    // The mesh area that belongs to vertex (i, j), which must lie in the mesh.
    T GetElementArea(unsigned long i, unsigned long j) const requires std::same_as<T, float>;

    // True when the first and last column (row) meet: every pair at most 1.0 apart.
    bool WrapsHorz() const requires std::same_as<T, float>;
    bool WrapsVert() const requires std::same_as<T, float>;

private:
    VertexT&       V(unsigned long i, unsigned long j)       { return Mesh[i + j * Width]; }
    const VertexT& V(unsigned long i, unsigned long j) const { return Mesh[i + j * Width]; }

    bool IsValidGrid() const;
    void Transpose();   // rows become columns, so that every row rule is its column rule
    void SplitColumnsByError(T MaxErrorSqr, T MaxLength, unsigned long MaxVertices);
    void InsertLinearColumns(T MaxLengthSqr);
    void RemoveFlatColumns(bool KeepAtExactLimit);
    void MoveInBetweenPointsOntoSurface();
    void OptimizeFlat();
    void NormalizeTangentSpace();
};

using BezierPatchfT = BezierPatchT<float>;
using BezierPatchdT = BezierPatchT<double>;

#endif
