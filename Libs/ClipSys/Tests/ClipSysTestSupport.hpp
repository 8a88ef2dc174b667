/*
 * Sets up what the ClipSys tests share: a fixture that puts a material manager and a text console
 * in place of the global ones, and builders for simple brushes and hulls. SetUp registers a small
 * material script and fetches the materials, and tests then hand those pointers to the builders.
 * Each brush is a list of planes whose normals point out of the solid. Console text piles up in
 * one buffer, which NewOutput reads piece by piece.
 */
#ifndef ZN_CLIPSYS_TESTS_CLIPSYS_TEST_SUPPORT_HPP
#define ZN_CLIPSYS_TESTS_CLIPSYS_TEST_SUPPORT_HPP

#include "ClipSys/CollisionModelStatic.hpp"
#include "ClipSys/MapFile.hpp"
#include "ClipSys/SweepHull.hpp"

#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "Core/Testing/TempDir.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zn::ClipSys::Testing
{
    // A material manager with one material per clip class that the tests need, installed as the
    // global one for the test, together with a console that keeps what it is told.
    class ClipSysTest : public testing::Test
    {
    protected:
        // The material pointers are null until this has run, so a derived fixture with its own
        // SetUp has to call this one before it uses them.
        void SetUp() override
        {
            Materials.RegisterMaterialScript(Temp.Write("Test.zmat",
                "Walls/Stone { }\n"
                "Walls/Glass { twoSided }\n"
                "Clip/Portal { clip bspPortals }\n"
                "Clip/Nothing { clip nothing }\n"
                "Clip/Players { clip players }\n"
                "Clip/Radiance { clip radiance }\n"
                "Clip/Trigger { clip trigger }\n"
                "Terrain/Grass { }\n"), "");

            Stone    = Get("Walls/Stone");
            Glass    = Get("Walls/Glass");
            Portal   = Get("Clip/Portal");
            Nothing  = Get("Clip/Nothing");
            Players  = Get("Clip/Players");
            Radiance = Get("Clip/Radiance");
            Trigger  = Get("Clip/Trigger");
        }

        // A name that is not found is reported and then returned as null, since a fatal assertion
        // cannot be used in a function that returns a value.
        MaterialT* Get(const std::string& Name)
        {
            MaterialT* M = Materials.GetMaterial(Name);
            EXPECT_NE(M, nullptr) << Name;
            return M;
        }

        // What the console was told since the last call.
        std::string NewOutput()
        {
            // The buffer itself is left as it is, so a test can still compare the whole of it.
            // With "ab" already seen and "abcd" in the buffer, this returns "cd".
            const std::string Text = Output.GetBuffer().substr(OutputSeen);
            OutputSeen = Output.GetBuffer().size();
            return Text;
        }

        zn::TempDirT             Temp{"zn_clipsys"};
        MaterialManagerImplT     Materials;
        zn::ConsoleStringBufferT Output;

        MaterialT* Stone    = nullptr;
        MaterialT* Glass    = nullptr;
        MaterialT* Portal   = nullptr;
        MaterialT* Nothing  = nullptr;
        MaterialT* Players  = nullptr;
        MaterialT* Radiance = nullptr;
        MaterialT* Trigger  = nullptr;

    private:
        size_t OutputSeen = 0;

        // The overrides are declared after the objects they point at. Members are destroyed in
        // reverse order, so the overrides end while the manager and the console still exist.
        const zn::ScopedOverrideT<MaterialManagerI*> InstallMaterials{ MaterialManager, &Materials };
        const zn::ScopedOverrideT<zn::ConsoleI*>     InstallConsole{ zn::Console, &Output };
    };

    inline MapSourcePlaneT MakePlane(const Vector3dT& Normal, double Dist, MaterialT* Material)
    {
        MapSourcePlaneT Plane;
        Plane.Plane    = Plane3dT(Normal, Dist);
        Plane.Material = Material;
        return Plane;
    }

    // An axis-aligned box brush: the faces -x, -y, -z, +x, +y, +z, each with its material.
    inline MapSourceBrushT MakeBoxBrush(const BoundingBox3dT& Box, MaterialT* const (&Mats)[6])
    {
        MapSourceBrushT Brush;
        // A point p is on a plane where Normal * p = Dist, so the faces on the low side need the
        // negated coordinate: Min.x = -16 gives normal (-1, 0, 0) and distance 16, which is x =
        // -16.
        Brush.Planes.PushBack(MakePlane(Vector3dT(-1, 0, 0), -Box.Min.x, Mats[0]));
        Brush.Planes.PushBack(MakePlane(Vector3dT(0, -1, 0), -Box.Min.y, Mats[1]));
        Brush.Planes.PushBack(MakePlane(Vector3dT(0, 0, -1), -Box.Min.z, Mats[2]));
        Brush.Planes.PushBack(MakePlane(Vector3dT(1, 0, 0), Box.Max.x, Mats[3]));
        Brush.Planes.PushBack(MakePlane(Vector3dT(0, 1, 0), Box.Max.y, Mats[4]));
        Brush.Planes.PushBack(MakePlane(Vector3dT(0, 0, 1), Box.Max.z, Mats[5]));
        return Brush;
    }

    inline MapSourceBrushT MakeBoxBrush(const BoundingBox3dT& Box, MaterialT* Material)
    {
        MaterialT* const Mats[6] = { Material, Material, Material, Material, Material, Material };
        return MakeBoxBrush(Box, Mats);
    }

    // The wedge of a 100 unit box below the slope x + z = 100: the faces bottom, -x, -y, +y and
    // the slope, in this order.
    inline MapSourceBrushT MakeWedgeBrush(MaterialT* Material)
    {
        // The slope's normal (s, 0, s) has unit length, as 0.5 + 0.5 = 1. The distance is scaled
        // alike: x + z = 100 becomes s*x + s*z = 100 * s, about 70.71.
        const double    s = std::sqrt(0.5);
        MapSourceBrushT Brush;
        Brush.Planes.PushBack(MakePlane(Vector3dT(0, 0, -1), 0, Material));
        Brush.Planes.PushBack(MakePlane(Vector3dT(-1, 0, 0), 0, Material));
        Brush.Planes.PushBack(MakePlane(Vector3dT(0, -1, 0), 0, Material));
        Brush.Planes.PushBack(MakePlane(Vector3dT(0, 1, 0), 100, Material));
        Brush.Planes.PushBack(MakePlane(Vector3dT(s, 0, s), 100 * s, Material));
        return Brush;
    }

    inline BoundingBox3dT Box(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        return BoundingBox3dT(Vector3dT(x0, y0, z0), Vector3dT(x1, y1, z1));
    }

    inline SweepHullT MakeBoxHull(const BoundingBox3dT& B)
    {
        return SweepHullT::FromBox(B);
    }
}

#endif
