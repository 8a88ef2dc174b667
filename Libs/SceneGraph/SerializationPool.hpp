#ifndef ZN_SCENEGRAPH_SERIALIZATIONPOOL_HPP
#define ZN_SCENEGRAPH_SERIALIZATIONPOOL_HPP

#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

namespace zn::SceneGraph
{
    // Orders vectors by x, then y, then z. Components compare with less-than, so 0.0 and -0.0
    // are one value; NaNs come after all numbers and are told apart by their bits, so that a NaN
    // never counts as equal to a number (less-than alone would merge them).
    struct Vector3LessT
    {
        template<class T> static bool ComponentLess(T a, T b)
        {
            const bool NanA = std::isnan(a);
            const bool NanB = std::isnan(b);
            if (!NanA && !NanB) return a < b;
            if (NanA && NanB) return std::memcmp(&a, &b, sizeof(T)) < 0;
            return NanB;
        }

        template<class T> bool operator()(const Vector3T<T>& A, const Vector3T<T>& B) const
        {
            for (int Axis = 0; Axis < 3; Axis++)
            {
                if (ComponentLess(A[Axis], B[Axis])) return true;
                if (ComponentLess(B[Axis], A[Axis])) return false;
            }
            return false;
        }
    };

    // Stores each string, double vector and float vector of one stream once and refers to it by
    // number afterwards; the three kinds are numbered independently from 0. An instance serves
    // one stream in one direction. It owns copies of all values and returns copies. A reader
    // throws LoadErrorT on a bad index or a stream that ends inside a value, and then adds nothing.
    class SerializationPoolT
    {
    public:
        std::string      ReadString(std::istream& InFile);
        Vector3T<double> ReadVector3d(std::istream& InFile);
        Vector3T<float>  ReadVector3f(std::istream& InFile);

        // A string is stored up to its first NUL, as the plain encoding has it.
        void WriteString(std::ostream& OutFile, const std::string& Str);
        void WriteVector3d(std::ostream& OutFile, const Vector3T<double>& V);
        void WriteVector3f(std::ostream& OutFile, const Vector3T<float>& V);

    private:
        // The reading side: the values in the order of their first occurrence.
        ArrayT<std::string>      Strings;
        ArrayT<Vector3T<double>> Vectors3d;
        ArrayT<Vector3T<float>>  Vectors3f;

        // The writing side: every value written so far with its index.
        std::map<std::string, uint32_t, std::less<>>       StringIndices;
        std::map<Vector3T<double>, uint32_t, Vector3LessT> Vector3dIndices;
        std::map<Vector3T<float>, uint32_t, Vector3LessT>  Vector3fIndices;
    };
}

#endif
