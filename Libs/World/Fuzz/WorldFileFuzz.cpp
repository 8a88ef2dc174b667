// Loads arbitrary bytes as a world file: every damage must end in the world's load error. A world
// that loads is then used as its users use it: the leaves below points are looked up and indexed,
// lines traced through the trees, the light below a point sampled from the faces of its leaf,
// and rays and boxes traced through the collision models.
#include "World/World.hpp"

#include "ClipSys/CollisionModelStatic.hpp"
#include "ClipSys/SweepHull.hpp"
#include "ClipSys/TraceHit.hpp"
#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/FaceNode.hpp"

#include "Core/Testing/TempDir.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
    // The materials of the seed worlds, and the file that each input is written to: in a game
    // folder that holds the seed's plant description.
    struct SetupT
    {
        zn::TempDirT         Temp{ "zn_world_fuzz" };
        MaterialManagerImplT Materials;
        std::string          FileName = Temp / "Worlds/World.zw";

        SetupT()
        {
            Materials.RegisterMaterialScript(ZN_SEED_DIR "/Materials/Test.zmat", "");
            MaterialManager = &Materials;
            std::filesystem::create_directories(Temp / "Worlds");
            std::filesystem::create_directories(Temp / "Plants");
            std::filesystem::copy_file(ZN_PLANT_SEED, Temp / "Plants/Birch.zpl");
        }
    };

    // What the game world asks of a tree: the leaf below a point, and the faces in it.
    void UseTree(const zn::SceneGraph::BspTreeNodeT& Tree, const Vector3T<double>& Point)
    {
        const double Dist = Tree.TraceLine(Point, Vector3T<double>(0, 0, -1), 0.0, 999999.0);
        if (!(Dist >= 0.0 && Dist <= 999999.0)) return;   // a NaN point has no ground

        const unsigned long Leaf = Tree.WhatLeaf(Point - Vector3T<double>(0, 0, Dist - 0.2));
        if (Leaf >= Tree.Leaves.Size()) __builtin_trap();

        const ArrayT<unsigned long>& Faces = Tree.Leaves[Leaf].FaceChildrenSet;
        for (unsigned long i = 0; i < Faces.Size(); i++)
        {
            float Colour[3];
            Tree.FaceChildren[Faces[i]]->GetLightMapColourNear(Point, Colour);
        }
    }

    void UseCollisionModel(const zn::ClipSys::CollisionModelStaticT& Model, const Vector3T<double>& Point)
    {
        const zn::ClipSys::SweepHullT Box = zn::ClipSys::SweepHullT::FromBox(BoundingBox3T<double>(Vector3T<double>(-16, -16, 0), Vector3T<double>(16, 16, 72)));
        const Vector3T<double>        Ray(30, -20, -1000);

        zn::ClipSys::TraceHitT Hit;
        Model.TraceRay(Point, Ray, 0xFF, Hit);
        if (!(Hit.Fraction >= 0 && Hit.Fraction <= 1.0)) __builtin_trap();

        zn::ClipSys::TraceHitT BoxHit;
        Model.TraceConvexSolid(Box, Point, Ray, 0xFF, BoxHit);
        if (!(BoxHit.Fraction >= 0 && BoxHit.Fraction <= 1.0)) __builtin_trap();
        Model.ContentsAt(Point, 1, 0xFF);
    }

    void UseWorld(const WorldT& World)
    {
        const Vector3T<double> Point = World.InfoPlayerStarts.Size() > 0 ? World.InfoPlayerStarts[0].Origin : Vector3T<double>(150, 150, 100);

        UseTree(*World.BspTree, Point);
        UseCollisionModel(*World.CollModel, Point);
        for (unsigned long i = 0; i < World.GameEntities.Size(); i++)
        {
            UseTree(*World.GameEntities[i]->BspTree, Point);
            if (World.GameEntities[i]->CollModel) UseCollisionModel(*World.GameEntities[i]->CollModel, Point);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static SetupT Setup;

    {
        std::ofstream Out(Setup.FileName, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
    }

    try
    {
        const WorldT World(Setup.FileName.c_str(), nullptr);
        UseWorld(World);
    }
    catch (const WorldT::LoadErrorT&)
    {
    }
    return 0;
}
