/*
 * Turns grids of quadratic Bezier control points into meshes of surface points, at fixed steps or
 * by splitting where the surface bends, and works out normals, tangents and vertex areas. The
 * steps hand their result on through Mesh, Width and Height, which must change together.
 * Splitting, flattening and gap filling are written for columns; Transpose lets the same code do
 * the rows, and a second call restores the layout. ComputeTangentSpace reads the grid as control
 * points, so it belongs before Subdivide, which blends the vectors it finds. Flattening and gap
 * filling may leave a size that Subdivide then refuses.
 */
#include "BezierPatch.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
    // T cannot be deduced through this nested name, so helpers that are called with plain
    // vertices, such as Average, take the whole vertex type VertT as their parameter.
    template<class T> using VertexT = typename BezierPatchT<T>::VertexT;
    template<class T> using ColumnT = std::vector<VertexT<T>>;

    // The mean of two unit normals is shorter than 1 unless they agree, so callers normalize once
    // the blending is done.
    template<class VertT> VertT Average(const VertT& A, const VertT& B) { return (A + B) * decltype(A.Coord.x)(0.5); }

    template<class VertT> void NormalizeVertex(VertT& v)
    {
        v.Normal   = v.Normal.GetNormalizedOrZero(0);
        v.TangentS = v.TangentS.GetNormalizedOrZero(0);
        v.TangentT = v.TangentT.GetNormalizedOrZero(0);
    }

    // The point on the line through A and B nearest to P (A itself when A and B coincide).
    template<class T> Vector3T<T> ProjectPointOntoLine(const Vector3T<T>& P, const Vector3T<T>& A, const Vector3T<T>& B)
    {
        const Vector3T<T> AB = B - A;
        const T           Length = AB.GetLength();
        // When A and B coincide, u stays the zero vector: nothing is divided by zero, and the term
        // added to A below vanishes.
        const Vector3T<T> u = Length > 0 ? AB * (T(1) / Length) : AB;
        // The line has no ends here: a point beyond B projects beyond B and is not pulled back to
        // it.
        return A + u * dot(P - A, u);
    }

    // Quadratic Bernstein weights and their derivatives at x.
    template<class T> void Bernstein(T x, T B[3])  { B[0] = (1 - x) * (1 - x); B[1] = 2 * x * (1 - x); B[2] = x * x; }
    // The weights sum to 1 and the derivatives to 0. At x = 0.5 the weights are 0.25, 0.5, 0.25
    // and the derivatives -1, 0, 1; at x = 0 only B[0] is left, so a curve starts exactly in its
    // first control point.
    template<class T> void BernsteinDerivative(T x, T D[3]) { D[0] = -2 * (1 - x); D[1] = 2 - 4 * x; D[2] = 2 * x; }

    // One 3 x 3 patch, cv[column][row].
    template<class T> struct ControlNetT
    {
        // Copies of the mesh vertices, so that writing to the mesh does not change a net already
        // taken from it.
        VertexT<T> cv[3][3];

        VertexT<T> Sample(T s, T t) const
        {
            T Bs[3], Bt[3];
            Bernstein(s, Bs);
            Bernstein(t, Bt);

            VertexT<T> Result;
            // Column weights times row weights: at s = t = 0.5 the centre point counts 0.25, each
            // edge middle 0.125 and each corner 0.0625. The sum relies on a default vertex being
            // all zero.
            for (int k = 0; k < 3; k++)
                for (int l = 0; l < 3; l++)
                    Result = Result + cv[k][l] * (Bs[k] * Bt[l]);
            return Result;
        }

        // The tangent space at (s, t); false where the surface has no normal there.
        bool GetTangentSpace(T s, T t, Vector3T<T>& Normal, Vector3T<T>& TangentS, Vector3T<T>& TangentT) const
        {
            T Bs[3], Bt[3], Ds[3], Dt[3];
            Bernstein(s, Bs);
            Bernstein(t, Bt);
            BernsteinDerivative(s, Ds);
            BernsteinDerivative(t, Dt);

            Vector3T<T> dPds, dPdt, dTds, dTdt;
            for (int k = 0; k < 3; k++)
                for (int l = 0; l < 3; l++)
                {
                    dPds += cv[k][l].Coord    * (Ds[k] * Bt[l]);
                    dPdt += cv[k][l].Coord    * (Bs[k] * Dt[l]);
                    dTds += cv[k][l].TexCoord * (Ds[k] * Bt[l]);
                    dTdt += cv[k][l].TexCoord * (Bs[k] * Dt[l]);
                }

            // The cross product vanishes where the two derivatives are parallel or one of them is
            // zero, for instance where a whole patch edge is drawn together into one point.
            const Vector3T<T> N = cross(dPds, dPdt);
            if (N.GetLength() < T(1e-6)) return false;

            // dP/du and dP/dv from the inverse of the texture derivative matrix; the adjugate
            // gives their directions, negated where the mapping is mirrored.
            const T Det  = dTds.x * dTdt.y - dTds.y * dTdt.x;
            // Only the sign of Det matters, because the lengths are normalized away; so a Det of 0
            // needs no division and still yields a normal. With dTds = (-1, 0) and dTdt = (0, 1),
            // Det is -1 and TangentS becomes -dPds: u grows against s.
            const T Sign = Det < 0 ? T(-1) : T(1);

            Normal   = N.GetNormalizedOrZero(0);
            TangentS = ((dPds * dTdt.y - dPdt * dTds.y) * Sign).GetNormalizedOrZero(0);
            TangentT = ((dPdt * dTds.x - dPds * dTdt.x) * Sign).GetNormalizedOrZero(0);
            return true;
        }
    };

    // Col and Row name the top-left control point of the patch. The caller must make sure that Col
    // + 2 and Row + 2 lie in the grid, as nothing is checked here.
    template<class T> ControlNetT<T> GetControlNet(const BezierPatchT<T>& P, unsigned long Col, unsigned long Row)
    {
        ControlNetT<T> Net;
        for (unsigned long k = 0; k < 3; k++)
            for (unsigned long l = 0; l < 3; l++)
                Net.cv[k][l] = P.Mesh[(Col + k) + (Row + l) * P.Width];
        return Net;
    }

    // A column's vertices lie Width apart in the mesh. The result is a copy that can be moved and
    // split while the mesh stays untouched.
    template<class T> ColumnT<T> GetColumn(const BezierPatchT<T>& P, unsigned long i)
    {
        ColumnT<T> Column(P.Height);
        for (unsigned long j = 0; j < P.Height; j++) Column[j] = P.Mesh[i + j * P.Width];
        return Column;
    }

    // Both columns must have the same length, since B is indexed by the size of A.
    template<class VertT> std::vector<VertT> AverageColumns(const std::vector<VertT>& A, const std::vector<VertT>& B)
    {
        std::vector<VertT> Result(A.size());
        for (size_t j = 0; j < A.size(); j++) Result[j] = Average(A[j], B[j]);
        return Result;
    }

    // Replaces the mesh by the given columns of P.Height vertices each.
    template<class T> void SetColumns(BezierPatchT<T>& P, const std::vector<ColumnT<T>>& Columns)
    {
        // Built aside with the new width as row length: with 5 columns, vertex (2, 1) goes to
        // index 7. Height stays the same, so it may be read throughout.
        ArrayT<VertexT<T>> NewMesh;
        NewMesh.PushBackEmptyExact(Columns.size() * P.Height);
        for (unsigned long i = 0; i < Columns.size(); i++)
            for (unsigned long j = 0; j < P.Height; j++)
                NewMesh[i + j * Columns.size()] = Columns[i][j];

        P.Mesh  = NewMesh;
        P.Width = Columns.size();
    }

    // Checked NewWidth x NewHeight, refused beyond the mesh limit.
    bool FitsMeshLimit(uint64_t NewWidth, uint64_t NewHeight, uint64_t Limit)
    {
        // Testing each factor first keeps the product from overflowing: with limits of at most 32
        // bits, it always fits into 64.
        if (NewWidth > Limit || NewHeight > Limit) return false;
        return NewWidth * NewHeight <= Limit;
    }
}

template<class T> BezierPatchT<T>::BezierPatchT(unsigned long Width_, unsigned long Height_, const ArrayT<Vector3T<float>>& Coords,
                                                const ArrayT<Vector3T<float>>& TexCoords) requires std::same_as<T, float>
{
    // Done before the multiplication, so that Count is exact even where unsigned long has 32 bits.
    // All checks come before the first change to a member.
    if (!FitsMeshLimit(Width_, Height_, UINT32_MAX)) throw InvalidOperationE();
    const unsigned long Count = Width_ * Height_;
    // Longer arrays are accepted, and their surplus is ignored. Normals and tangents are not
    // filled in here; that takes ComputeTangentSpace.
    if (Coords.Size() < Count || TexCoords.Size() < Count) throw InvalidOperationE();

    Mesh.PushBackEmptyExact(Count);
    for (unsigned long n = 0; n < Count; n++)
    {
        Mesh[n].Coord    = Coords[n];
        Mesh[n].TexCoord = TexCoords[n];
    }
    Width  = Width_;
    Height = Height_;
}

template<class T> BezierPatchT<T>::BezierPatchT(unsigned long Width_, unsigned long Height_, const ArrayT<Vector3T<double>>& Coords)
    requires std::same_as<T, double>
{
    if (!FitsMeshLimit(Width_, Height_, UINT32_MAX)) throw InvalidOperationE();
    const unsigned long Count = Width_ * Height_;
    // There are no texture coordinates to check or copy in this form, only positions.
    if (Coords.Size() < Count) throw InvalidOperationE();

    Mesh.PushBackEmptyExact(Count);
    for (unsigned long n = 0; n < Count; n++) Mesh[n].Coord = Coords[n];
    Width  = Width_;
    Height = Height_;
}

template<class T> bool BezierPatchT<T>::IsValidGrid() const
{
    // A row of n patches with shared borders has 2n + 1 columns, hence the odd sizes: 5 columns
    // make 2 patches. The mesh size is compared as well because all three fields are public and
    // can be set apart from each other.
    return Width >= 3 && Height >= 3 && Width % 2 == 1 && Height % 2 == 1 && Mesh.Size() == Width * Height;
}

template<class T> void BezierPatchT<T>::Subdivide(unsigned long SubdivsHorz, unsigned long SubdivsVert, bool DoOptimizeFlat)
{
    if (!IsValidGrid() || SubdivsHorz == 0 || SubdivsVert == 0) throw InvalidOperationE();

    const unsigned long PatchesHorz = (Width - 1) / 2;
    const unsigned long PatchesVert = (Height - 1) / 2;
    // Huge counts are refused before they are multiplied, so that a product cannot wrap round to a
    // small number and pass the limit check below.
    if (SubdivsHorz > MaxMeshVertices || SubdivsVert > MaxMeshVertices) throw InvalidOperationE();
    // Two patches at 4 steps each give 9 columns, not 10, because the patches share one.
    const uint64_t NewWidth  = uint64_t(SubdivsHorz) * PatchesHorz + 1;
    const uint64_t NewHeight = uint64_t(SubdivsVert) * PatchesVert + 1;
    if (!FitsMeshLimit(NewWidth, NewHeight, MaxMeshVertices)) throw InvalidOperationE();

    ArrayT<VertexT> NewMesh;
    NewMesh.PushBackEmptyExact(NewWidth * NewHeight);

    // Neighbouring patches write their shared border twice, with the same values.
    for (unsigned long a = 0; a < PatchesHorz; a++)
        for (unsigned long b = 0; b < PatchesVert; b++)
        {
            const ControlNetT<T> Net = GetControlNet(*this, 2 * a, 2 * b);
            // Both ends are included. The last step has s = 1 exactly, where only the patch's last
            // column has weight, and that is the first column of the next patch; so both write the
            // same vertex with the same value.
            for (unsigned long i = 0; i <= SubdivsHorz; i++)
                for (unsigned long j = 0; j <= SubdivsVert; j++)
                    NewMesh[(a * SubdivsHorz + i) + (b * SubdivsVert + j) * NewWidth] = Net.Sample(T(i) / T(SubdivsHorz), T(j) / T(SubdivsVert));
        }

    // Replaced only now, because GetControlNet reads the old mesh through the old Width.
    Mesh   = NewMesh;
    Width  = NewWidth;
    Height = NewHeight;

    if (DoOptimizeFlat) OptimizeFlat();
    // Blended normals and tangents are no longer of unit length. This comes last so that it runs
    // over just the vertices that are kept.
    NormalizeTangentSpace();
}

template<class T> void BezierPatchT<T>::Subdivide(T MaxError, T MaxLength, bool DoOptimizeFlat, unsigned long MaxVertices)
{
    if (!IsValidGrid()) throw InvalidOperationE();

    // A caller can lower the limit but not raise it. A limit below the present size is no error:
    // the grid is simply not split.
    MaxVertices = std::min(MaxVertices, MaxMeshVertices);
    SplitColumnsByError(MaxError * MaxError, MaxLength, MaxVertices);
    // Rows are split on the grid that the column pass has already refined, and the second
    // Transpose puts rows and columns back.
    Transpose();
    SplitColumnsByError(MaxError * MaxError, MaxLength, MaxVertices);
    Transpose();
    // Must follow both splitting passes: they need control points, and afterwards the in-between
    // vertices are surface points instead.
    MoveInBetweenPointsOntoSurface();

    if (DoOptimizeFlat) OptimizeFlat();
    NormalizeTangentSpace();
}

template<class T> void BezierPatchT<T>::Transpose()
{
    ArrayT<VertexT> NewMesh;
    NewMesh.PushBackEmptyExact(Mesh.Size());
    // V depends on Width, so Width and Height are swapped only after all vertices have been read.
    for (unsigned long i = 0; i < Width; i++)
        for (unsigned long j = 0; j < Height; j++)
            NewMesh[j + i * Height] = V(i, j);

    Mesh = NewMesh;
    std::swap(Width, Height);
}

// Each column triple that bulges too much, or whose control points lie too far apart, becomes
// two triples, and the left one is tested again before the right one: depth first.
template<class T> void BezierPatchT<T>::SplitColumnsByError(T MaxErrorSqr, T MaxLength, unsigned long MaxVertices)
{
    const auto NeedsSplit = [&](const ColumnT<T>& C0, const ColumnT<T>& C1, const ColumnT<T>& C2)
    {
        for (unsigned long j = 0; j < Height; j++)
        {
            const Vector3T<T>& P0 = C0[j].Coord;
            const Vector3T<T>& P1 = C1[j].Coord;
            const Vector3T<T>& P2 = C2[j].Coord;
            // The curve's point at 0.5. Its distance from P1 equals its distance from the middle
            // of the chord P0 P2, so this measures the bulge. Heights 0, 4, 0 give Mid = 2 and an
            // error of 2; the left half after a split, 0, 2, 2, has Mid = 1.5 and an error of 0.5,
            // a quarter of it.
            const Vector3T<T>  Mid = (P0 + P1 * T(2) + P2) * T(0.25);

            if ((P1 - Mid).GetLengthSqr() > MaxErrorSqr) return true;
            if (MaxLength > 0 && ((P1 - P0).GetLengthSqr() > MaxLength * MaxLength ||
                                  (P2 - P1).GetLengthSqr() > MaxLength * MaxLength)) return true;
        }
        return false;
    };

    struct TripleT { ColumnT<T> C0, C1, C2; };

    // Out holds finished columns from left to right. Its last one is also the left column of the
    // next triple, which is why only C1 and C2 are added for each finished triple.
    std::vector<ColumnT<T>> Out { GetColumn(*this, 0) };
    // The width the mesh will have when all is done: the original columns are all counted from the
    // start, and each split adds 2.
    uint64_t                NewWidth = Width;

    for (unsigned long i = 0; i + 2 < Width; i += 2)
    {
        std::vector<TripleT> Pending { { Out.back(), GetColumn(*this, i + 1), GetColumn(*this, i + 2) } };
        while (!Pending.empty())
        {
            TripleT Triple = std::move(Pending.back());
            Pending.pop_back();

            // Once the limit is reached, the remaining triples are passed on unsplit, so the
            // result is coarser there but still complete and of odd width.
            if (FitsMeshLimit(NewWidth + 2, Height, MaxVertices) && NeedsSplit(Triple.C0, Triple.C1, Triple.C2))
            {
                // Halving by repeated averages (de Casteljau): C0, A, M and M, B, C2 together
                // describe exactly the same curve as before, and M lies on it.
                const ColumnT<T> A = AverageColumns(Triple.C0, Triple.C1);
                const ColumnT<T> B = AverageColumns(Triple.C1, Triple.C2);
                const ColumnT<T> M = AverageColumns(A, B);

                // The right half goes onto the stack first, so that the left half is taken off
                // first and Out stays in order.
                Pending.push_back({ M, B, std::move(Triple.C2) });
                Pending.push_back({ std::move(Triple.C0), A, M });
                NewWidth += 2;
                continue;
            }
            Out.push_back(std::move(Triple.C1));
            Out.push_back(std::move(Triple.C2));
        }
    }
    // Only after the loop, because GetColumn and NeedsSplit still depend on the old mesh and its
    // size.
    SetColumns(*this, Out);
}

template<class T> void BezierPatchT<T>::MoveInBetweenPointsOntoSurface()
{
    for (unsigned long m = 1; m + 1 < Height; m += 2)
        for (unsigned long l = 0; l < Width; l++)
            V(l, m) = Average(Average(V(l, m), V(l, m + 1)), Average(V(l, m), V(l, m - 1)));

    // Works on the rows already moved above, so that the centre of each patch gets the full
    // weighting of all nine control points.
    for (unsigned long m = 1; m + 1 < Width; m += 2)
        for (unsigned long l = 0; l < Height; l++)
            V(m, l) = Average(Average(V(m, l), V(m + 1, l)), Average(V(m, l), V(m - 1, l)));
}

// An inner column goes when every one of its vertices lies within 0.2 of the line through its
// neighbours; its right neighbour is then tested against the same left neighbour.
template<class T> void BezierPatchT<T>::RemoveFlatColumns(bool KeepAtExactLimit)
{
    if (Width < 3) return;

    // The square of 0.2, compared with squared distances to save the roots.
    const T Limit = T(0.04);
    // The first and last column are always kept, so a flat mesh shrinks to 2 columns at the least
    // and the outer border columns survive.
    std::vector<unsigned long> Kept { 0 };

    for (unsigned long c = 1; c + 1 < Width; c++)
    {
        T Err = 0;
        for (unsigned long j = 0; j < Height; j++)
        {
            const Vector3T<T>& P = V(c, j).Coord;
            // The worst vertex decides for the whole column, since a grid can lose only complete
            // columns.
            Err = std::max(Err, (P - ProjectPointOntoLine(P, V(Kept.back(), j).Coord, V(c + 1, j).Coord)).GetLengthSqr());
        }

        // The two passes differ just at the limit: OptimizeFlat drops a column whose error equals
        // it but keeps such a row.
        const bool Flat = KeepAtExactLimit ? Err < Limit : Err <= Limit;
        if (!Flat) Kept.push_back(c);
    }
    Kept.push_back(Width - 1);

    std::vector<ColumnT<T>> Columns;
    for (const unsigned long c : Kept) Columns.push_back(GetColumn(*this, c));
    SetColumns(*this, Columns);
}

template<class T> void BezierPatchT<T>::OptimizeFlat()
{
    RemoveFlatColumns(false);
    Transpose();
    RemoveFlatColumns(true);
    Transpose();
}

template<class T> void BezierPatchT<T>::NormalizeTangentSpace()
{
    // Coord and TexCoord are left alone; a vector of zero length stays zero.
    for (unsigned long n = 0; n < Mesh.Size(); n++) NormalizeVertex(Mesh[n]);
}

// Each gap between neighbouring columns that is too wide somewhere gets a midpoint column, and
// the left half is tested again before the right half.
template<class T> void BezierPatchT<T>::InsertLinearColumns(T MaxLengthSqr)
{
    if (Width < 2) return;

    const auto TooFarApart = [&](const ColumnT<T>& L, const ColumnT<T>& R)
    {
        for (unsigned long j = 0; j < Height; j++)
            if ((L[j].Coord - R[j].Coord).GetLengthSqr() > MaxLengthSqr) return true;
        return false;
    };

    struct GapT { ColumnT<T> L, R; };

    std::vector<ColumnT<T>> Out { GetColumn(*this, 0) };
    // Counts the final width in advance, as every original column is kept and each midpoint adds
    // one.
    uint64_t                NewWidth = Width;

    for (unsigned long i = 1; i < Width; i++)
    {
        std::vector<GapT> Pending { { Out.back(), GetColumn(*this, i) } };
        while (!Pending.empty())
        {
            GapT Gap = std::move(Pending.back());
            Pending.pop_back();

            if (FitsMeshLimit(NewWidth + 1, Height, MaxMeshVertices) && TooFarApart(Gap.L, Gap.R))
            {
                ColumnT<T> M = AverageColumns(Gap.L, Gap.R);
                // Unlike in the splitting of curves, the new vertices are finished mesh points, so
                // their vectors are brought back to unit length at once. Two normals at right
                // angles would otherwise average to a length of about 0.71.
                for (VertexT& v : M) NormalizeVertex(v);

                // M is copied here and moved from in the next line; in the other order the right
                // half would receive an emptied column.
                Pending.push_back({ M, std::move(Gap.R) });
                Pending.push_back({ std::move(Gap.L), std::move(M) });
                NewWidth++;
                continue;
            }
            Out.push_back(std::move(Gap.R));
        }
    }
    SetColumns(*this, Out);
}

// Halves gaps rather than dividing them evenly: a gap of 10 with a MaxLength of 3 becomes 4 gaps
// of 2.5. The test is negated so that NaN, which fails every comparison, returns as well. The mesh
// limit may end the work early and leave longer gaps.
template<class T> void BezierPatchT<T>::ForceLinearMaxLength(T MaxLength) requires std::same_as<T, float>
{
    // Squared, a length of 0 or less would ask for every gap to be split until the mesh is full.
    if (!(MaxLength > 0)) return;

    InsertLinearColumns(MaxLength * MaxLength);
    Transpose();
    InsertLinearColumns(MaxLength * MaxLength);
    Transpose();
}

template<class T> void BezierPatchT<T>::ComputeTangentSpace() requires std::same_as<T, float>
{
    // Everything below adds to these vectors, so old values must go first. They also stay cleared
    // when the mesh size does not match and the function returns early.
    for (unsigned long n = 0; n < Mesh.Size(); n++)
        Mesh[n].Normal = Mesh[n].TangentS = Mesh[n].TangentT = Vector3T<T>();

    if (Mesh.Size() != Width * Height) return;

    // Col + 2 < Width, not Col < Width - 2, which would wrap round for widths below 2. Vertices
    // outside complete patches, such as the last column of 4, get nothing from this loop.
    for (unsigned long Col = 0; Col + 2 < Width; Col += 2)
        for (unsigned long Row = 0; Row + 2 < Height; Row += 2)
        {
            const ControlNetT<T> Net = GetControlNet(*this, Col, Row);
            VertexT PatchSum;
            bool    Failed[3][3] = {};

            for (unsigned long k = 0; k < 3; k++)
                for (unsigned long l = 0; l < 3; l++)
                {
                    VertexT Space;
                    if (!Net.GetTangentSpace(T(k) / 2, T(l) / 2, Space.Normal, Space.TangentS, Space.TangentT))
                    {
                        Failed[k][l] = true;
                        continue;
                    }
                    // Vertices on a border between patches collect the vectors of each patch they
                    // belong to, which smooths the shading across it.
                    VertexT& v = V(Col + k, Row + l);
                    v.Normal   += Space.Normal;   v.TangentS   += Space.TangentS;   v.TangentT   += Space.TangentT;
                    PatchSum.Normal += Space.Normal; PatchSum.TangentS += Space.TangentS; PatchSum.TangentT += Space.TangentT;
                }

            // Brought to unit length so that a failed point receives one share like the others,
            // not the sum of up to eight. If all nine points failed, it is zero and adds nothing.
            NormalizeVertex(PatchSum);
            for (unsigned long k = 0; k < 3; k++)
                for (unsigned long l = 0; l < 3; l++)
                    if (Failed[k][l])
                    {
                        VertexT& v = V(Col + k, Row + l);
                        v.Normal += PatchSum.Normal; v.TangentS += PatchSum.TangentS; v.TangentT += PatchSum.TangentT;
                    }
        }

    // Both sides of a seam get the sum of the two, so that the seam shades smoothly.
    const auto Join = [](VertexT& A, VertexT& B)
    {
        A.Normal   = B.Normal   = A.Normal   + B.Normal;
        A.TangentS = B.TangentS = A.TangentS + B.TangentS;
        A.TangentT = B.TangentT = A.TangentT + B.TangentT;
    };
    // An empty grid counts as wrapping, so the size test is needed before Width - 1 is used.
    if (Width > 0 && WrapsHorz())
        for (unsigned long j = 0; j < Height; j++) Join(V(0, j), V(Width - 1, j));
    // Runs on the sums of the horizontal seam, so when both directions wrap, all four corners end
    // up with the same total.
    if (Height > 0 && WrapsVert())
        for (unsigned long i = 0; i < Width; i++) Join(V(i, 0), V(i, Height - 1));

    NormalizeTangentSpace();
}

template<class T> T BezierPatchT<T>::GetElementArea(unsigned long i, unsigned long j) const requires std::same_as<T, float>
{
    // In order around the vertex, so that each entry and the next one, with the last followed by
    // the first, span a triangle with it.
    static const int Neighbours[8][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 1, -1 }, { 0, -1 }, { -1, -1 }, { -1, 0 }, { -1, 1 } };

    const auto Inside = [&](int k, long& x, long& y)
    {
        x = long(i) + Neighbours[k][0];
        y = long(j) + Neighbours[k][1];
        return x >= 0 && y >= 0 && x < long(Width) && y < long(Height);
    };

    const Vector3T<T>& P = V(i, j).Coord;
    T Area = 0;
    for (int k = 0; k < 8; k++)
    {
        long ax, ay, bx, by;
        // At the border, triangles with a corner outside the mesh are left out, which is why edge
        // and corner vertices get smaller areas.
        if (!Inside(k, ax, ay) || !Inside((k + 1) % 8, bx, by)) continue;

        const Vector3T<T> HalfA = (V(ax, ay).Coord - P) * T(0.5);
        const Vector3T<T> HalfB = (V(bx, by).Coord - P) * T(0.5);
        // Half edges give a quarter of each triangle. On a flat grid with spacing 1, an inner
        // vertex gets 8 x 0.125 = 1, an edge vertex 0.5 and a corner 0.25.
        Area += T(0.5) * cross(HalfA, HalfB).GetLength();
    }
    return Area;
}

template<class T> bool BezierPatchT<T>::WrapsHorz() const requires std::same_as<T, float>
{
    // An empty or mismatched mesh has no pair that lies apart and counts as wrapping; the test
    // also keeps V from indexing outside the mesh.
    if (Width == 0 || Mesh.Size() != Width * Height) return true;
    // One pair too far apart is enough to deny the wrap. A single column is compared with itself
    // and so wraps.
    for (unsigned long j = 0; j < Height; j++)
        if ((V(0, j).Coord - V(Width - 1, j).Coord).GetLengthSqr() > T(1.0)) return false;
    return true;
}

template<class T> bool BezierPatchT<T>::WrapsVert() const requires std::same_as<T, float>
{
    if (Height == 0 || Mesh.Size() != Width * Height) return true;
    for (unsigned long i = 0; i < Width; i++)
        if ((V(i, 0).Coord - V(i, Height - 1).Coord).GetLengthSqr() > T(1.0)) return false;
    return true;
}

// Member by member, so that each instance gets only the operations it has.
template BezierPatchT<float>::BezierPatchT(unsigned long, unsigned long, const ArrayT<Vector3T<float>>&, const ArrayT<Vector3T<float>>&);
// The definitions are not in the header, so a public member that other source files call needs its
// own line here or linking fails. Private helpers are instantiated through the members that use
// them.
template void  BezierPatchT<float>::Subdivide(unsigned long, unsigned long, bool);
template void  BezierPatchT<float>::Subdivide(float, float, bool, unsigned long);
template void  BezierPatchT<float>::ForceLinearMaxLength(float);
template void  BezierPatchT<float>::ComputeTangentSpace();
template float BezierPatchT<float>::GetElementArea(unsigned long, unsigned long) const;
template bool  BezierPatchT<float>::WrapsHorz() const;
template bool  BezierPatchT<float>::WrapsVert() const;

// A member that requires float cannot be listed for double, as its constraint would not be met.
template BezierPatchT<double>::BezierPatchT(unsigned long, unsigned long, const ArrayT<Vector3T<double>>&);
template void  BezierPatchT<double>::Subdivide(unsigned long, unsigned long, bool);
template void  BezierPatchT<double>::Subdivide(double, double, bool, unsigned long);
