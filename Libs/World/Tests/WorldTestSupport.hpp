#ifndef ZN_WORLD_TESTS_WORLD_TEST_SUPPORT_HPP
#define ZN_WORLD_TESTS_WORLD_TEST_SUPPORT_HPP

#include "World/Builder/BoxRoomBuilder.hpp"

#include "Core/Math3D/Vector3.hpp"

#include <cstdio>
#include <sstream>
#include <string>

namespace zn::WorldTesting
{
    // The map text of an axis-aligned box brush from Min to Max (map units), every plane with
    // Material and its three points in the order that makes the normal point out of the box.
    inline std::string BoxBrush(const Vector3T<double>& Min, const Vector3T<double>& Max, const std::string& Material)
    {
        std::ostringstream Out;
        Out << "  {\n";
        for (int Side = 0; Side < 6; Side++)
        {
            const int    Axis = Side / 2;
            const bool   AtMax = Side % 2 == 1;
            const int    A = (Axis + 1) % 3, B = (Axis + 2) % 3;
            Vector3T<double> P[3];
            for (Vector3T<double>& p : P) p[Axis] = AtMax ? Max[Axis] : Min[Axis];
            P[0][A] = Min[A]; P[0][B] = Min[B];
            P[1][A] = Max[A]; P[1][B] = Min[B];
            P[2][A] = Min[A]; P[2][B] = Max[B];

            // The reader's normal is (C - A) x (B - A); swap B and C where it points inwards.
            Vector3T<double> Out_;
            Out_[Axis] = AtMax ? 1.0 : -1.0;
            if (dot(cross(P[2] - P[0], P[1] - P[0]), Out_) < 0.0) std::swap(P[1], P[2]);

            Out << "    ";
            for (const Vector3T<double>& p : P) Out << "( " << p.x << " " << p.y << " " << p.z << " ) ";
            Out << Material << " ( 2 0 0 0 ( 1 0 0 ) ( 0 1 0 ) )\n";
        }
        Out << "  }\n";
        return Out.str();
    }

    // A closed room from Lo to Hi (map units) with walls Thickness thick, floor and ceiling of
    // FloorMaterial, the walls of WallMaterial.
    inline std::string RoomBrushes(const Vector3T<double>& Lo, const Vector3T<double>& Hi, double Thickness,
                                   const std::string& WallMaterial, const std::string& FloorMaterial)
    {
        const Vector3T<double> t(Thickness, Thickness, Thickness);
        const Vector3T<double> OLo = Lo - t, OHi = Hi + t;
        std::string Text;
        Text += BoxBrush(Vector3T<double>(OLo.x, OLo.y, OLo.z), Vector3T<double>(OHi.x, OHi.y, Lo.z), FloorMaterial);
        Text += BoxBrush(Vector3T<double>(OLo.x, OLo.y, Hi.z), Vector3T<double>(OHi.x, OHi.y, OHi.z), FloorMaterial);
        Text += BoxBrush(Vector3T<double>(OLo.x, OLo.y, Lo.z), Vector3T<double>(Lo.x, OHi.y, Hi.z), WallMaterial);
        Text += BoxBrush(Vector3T<double>(Hi.x, OLo.y, Lo.z), Vector3T<double>(OHi.x, OHi.y, Hi.z), WallMaterial);
        Text += BoxBrush(Vector3T<double>(Lo.x, OLo.y, Lo.z), Vector3T<double>(Hi.x, Lo.y, Hi.z), WallMaterial);
        Text += BoxBrush(Vector3T<double>(Lo.x, Hi.y, Lo.z), Vector3T<double>(Hi.x, OHi.y, Hi.z), WallMaterial);
        return Text;
    }
}

#endif
