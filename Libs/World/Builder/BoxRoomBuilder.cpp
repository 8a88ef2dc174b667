/*
 * Reads a map source file into entities and turns them into a finished world file. The entities
 * after the first are sorted into player starts, lights and game entities; the starts and the
 * world's brushes then give the cell grid from which the BSP tree is cut. The tree has to exist
 * before anything else can happen, as lighting works against it and patches, terrains, plants and
 * models are hung into its inner leaves. Last, the writer puts everything out in the fixed order
 * of the file's sections. Failures found here are thrown as BuildErrorT, and may leave a partly
 * written stream behind.
 */
#include "BoxRoomBuilder.hpp"

#include "BspBuilder.hpp"
#include "CellGrid.hpp"
#include "Lighting.hpp"
#include "ModelRecordNode.hpp"
#include "WorldFileWriter.hpp"

#include "World/World.hpp"
#include "World/WorldFile.hpp"

#include "SceneGraph/BezierPatchNode.hpp"
#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/FaceNode.hpp"
#include "SceneGraph/Globals.hpp"
#include "SceneGraph/PlantNode.hpp"
#include "SceneGraph/TerrainNode.hpp"

#include "ClipSys/CollTerrainRef.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/NumberPrefix.hpp"
#include "Core/Util/ScopedOverride.hpp"
#include "MaterialSystem/Material.hpp"
#include "Terrain/Terrain.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

namespace zn::WorldBuilder
{
    using namespace SceneGraph;

    namespace
    {
        // Applied here to "origin" properties only: brush planes are used as the map reader
        // delivers them, and light radii are taken as they stand.
        constexpr double MapScale       = 25.4;     // map units to world units
        constexpr float  PatchSize      = 200.0f;   // world units per lightmap texel
        constexpr int    TerrainLmSide  = 64;       // texels per side of a terrain's lightmap

        // Plants and models are placed into the leaves around them by these boxes, as their
        // real size is known only once they are loaded.
        const Vector3T<double> PlantReach(3000.0, 3000.0, 8000.0);
        constexpr double       ModelReach = 1500.0;

        // A missing key and an empty value look the same to the caller: both give an empty string,
        // from which GetVector reads no numbers and so keeps its defaults.
        std::string GetProperty(const MapSourceEntityT& Entity, const std::string& Key)
        {
            const auto It = Entity.Properties.find(Key);
            return It == Entity.Properties.end() ? std::string() : It->second;
        }

        // Three numbers of a property ("x y z"); missing ones are Default.
        Vector3T<double> GetVector(const MapSourceEntityT& Entity, const std::string& Key, double Default = 0.0)
        {
            // Reading stops at the first number that is not there, and the rest keep Default: "128
            // 64" with a default of 255 gives (128, 64, 255).
            std::istringstream In(GetProperty(Entity, Key));
            double v[3] = { Default, Default, Default };
            for (double& x : v) if (!(In >> x)) break;
            return Vector3T<double>(v[0], v[1], v[2]);
        }

        // An entity without an "origin" ends up at (0, 0, 0). An origin of "10 0 4" becomes (254,
        // 0, 101.6).
        Vector3T<double> GetOrigin(const MapSourceEntityT& Entity) { return GetVector(Entity, "origin") * MapScale; }

        // Maps a full turn onto the 65536 values of an unsigned short. Subtracting the floor
        // brings negative and large angles into one turn: -90 gives 0.75 turns and so 49152. An
        // angle just below 360 can round up to 65536, which the mask turns back into 0.
        unsigned short DegreesToAngle(double Degrees)
        {
            const double Turns = Degrees / 360.0 - std::floor(Degrees / 360.0);
            return static_cast<unsigned short>(long(std::lround(Turns * 65536.0)) & 0xFFFF);
        }

        // The box around the corners of all brushes. Planes alone have no extent, so each brush is
        // first turned into polygons with vertices. An entity without brushes leaves the box as
        // constructed, which is why the caller adds the origin.
        BoundingBox3T<double> GetBrushesBox(const MapSourceEntityT& Entity)
        {
            BoundingBox3T<double> Box;
            for (unsigned long b = 0; b < Entity.Brushes.Size(); b++)
            {
                ArrayT<Polygon3T<double>> Polys;
                for (unsigned long p = 0; p < Entity.Brushes[b].Planes.Size(); p++)
                {
                    // One polygon per plane, pushed in step with p, so Polys[p] is the one just
                    // added. It has a plane but no vertices until Complete has cut the planes of
                    // the brush against each other.
                    Polys.PushBack(Polygon3T<double>());
                    Polys[p].Plane = Entity.Brushes[b].Planes[p].Plane;
                }
                Polygon3T<double>::Complete(Polys, 2.0, Vector3T<double>(), 10000000.0);
                for (unsigned long p = 0; p < Polys.Size(); p++) Box.Insert(Polys[p].Vertices);
            }
            return Box;
        }

        // A game entity's scene graph: no faces, one inner leaf (the box of its brushes and its
        // origin) that sees itself.
        std::unique_ptr<BspTreeNodeT> BuildEntityTree(const MapSourceEntityT& Entity, const Vector3T<double>& Origin)
        {
            auto Tree = std::make_unique<BspTreeNodeT>();

            BspTreeNodeT::LeafT Leaf;
            Leaf.BB = GetBrushesBox(Entity);
            // Without brushes the box is just this one point, so the leaf still has a place in the
            // world.
            Leaf.BB.Insert(Origin);
            Leaf.IsInnerLeaf = true;

            Tree->BB = Leaf.BB;
            Tree->Leaves.PushBack(Leaf);
            // A tree of one leaf has no nodes, and its visibility table needs a single bit, set
            // here.
            Tree->PVS.PushBack(1);
            return Tree;
        }

        // Puts Node into the tree's other children and into every inner leaf that Box touches.
        void AddOtherChild(BspTreeNodeT& Tree, std::unique_ptr<GenericNodeT> Node, const BoundingBox3T<double>& Box)
        {
            // GetInnerLeaves lists a leaf only once, so the node is entered once in each leaf it
            // touches.
            const ArrayT<unsigned long> Leaves = GetInnerLeaves(Tree, Box);
            // A node that no leaf lists could not be reached through the leaves, so this counts as
            // an error in the map. Node still belongs to the unique_ptr here and is freed by the
            // throw.
            if (Leaves.Size() == 0) throw BuildErrorT("A patch, terrain, plant or model of the world lies in no open space.");

            // The leaves store the index the node is about to get, so the node must be pushed
            // after this loop and nothing else in between.
            for (unsigned long i = 0; i < Leaves.Size(); i++) Tree.Leaves[Leaves[i]].OtherChildrenSet.PushBack(Tree.OtherChildren.Size());
            Tree.OtherChildren.PushBack(Node.release());
        }

        void AddPatches(BspTreeNodeT& Tree, const MapSourceEntityT& WorldSpawn, LightMapManT& LMM, const LightingT& Lighting)
        {
            for (unsigned long i = 0; i < WorldSpawn.Patches.Size(); i++)
            {
                const MapSourcePatchT& P = WorldSpawn.Patches[i];
                auto Node = std::make_unique<BezierPatchNodeT>(LMM);
                Node->SizeX       = P.Width;
                Node->SizeY       = P.Height;
                Node->SubdivsHorz = P.SubdivsHorz;
                Node->SubdivsVert = P.SubdivsVert;
                Node->Material    = P.Material;
                // Five floats make one control point: x, y, z, u, v. A 3 x 3 patch has 45 floats
                // and so 9 points. An incomplete group at the end is dropped here, and the count
                // check below then decides.
                for (unsigned long c = 0; c + 4 < P.ControlPoints.Size(); c += 5)
                {
                    Node->ControlPointsXYZ.PushBack(Vector3T<float>(P.ControlPoints[c], P.ControlPoints[c + 1], P.ControlPoints[c + 2]));
                    Node->ControlPointsUV.PushBack(Vector3T<float>(P.ControlPoints[c + 3], P.ControlPoints[c + 4], 0.0f));
                }
                // Tested before the meshes are made from the grid. Sizes such as 3 x 5 pass; 3 x 4
                // and 1 x 3 do not.
                if (Node->ControlPointsXYZ.Size() != P.Width * P.Height || P.Width < 3 || P.Height < 3 || P.Width % 2 == 0 || P.Height % 2 == 0)
                    throw BuildErrorT("A Bezier patch of the world has no odd grid of at least 3 x 3 control points.");

                Node->UpdateMeshes();
                Lighting.LightNode(*Node);
                // Taken into a local first: the call below moves Node away, and the order in which
                // its arguments are evaluated is not to be relied on.
                const BoundingBox3T<double> Box = Node->GetBounds();
                AddOtherChild(Tree, std::move(Node), Box);
            }
        }

        // The terrain's height at (u, v) in 0 .. 1 over its box, bilinear between its samples.
        double GetTerrainZ(const MapSourceTerrainT& T, double u, double v)
        {
            // Clamping lets callers ask for points slightly outside the box, as the slope
            // computation does at the border; they get the height of the nearest edge. SideLength
            // must be at least 2, which AddTerrains checks first.
            const double   Max = double(T.SideLength - 1);
            const double   x = std::clamp(u, 0.0, 1.0) * Max, y = std::clamp(v, 0.0, 1.0) * Max;
            // Held at SideLength - 2 so that x0 + 1 and y0 + 1 are still samples. With 5 samples
            // per side and u = 1, x is 4 but x0 is 3 and fx is 1, which yields exactly the last
            // sample.
            const unsigned long x0 = std::min((unsigned long)x, T.SideLength - 2), y0 = std::min((unsigned long)y, T.SideLength - 2);
            const double   fx = x - x0, fy = y - y0;
            const auto     H = [&](unsigned long i, unsigned long j) { return double(T.HeightData[j * T.SideLength + i]); };
            const double   h = (H(x0, y0) * (1 - fx) + H(x0 + 1, y0) * fx) * (1 - fy) + (H(x0, y0 + 1) * (1 - fx) + H(x0 + 1, y0 + 1) * fx) * fy;
            // Heights are 16 bit values spread over the box: 0 is its bottom, 65535 its top.
            return T.BB.Min.z + (T.BB.Max.z - T.BB.Min.z) * h / 65535.0;
        }

        // The world's terrains as file records, as terrain nodes in the tree with lightmaps of
        // their own, and as terrain references of the collision model (pointing into TerrainObjs).
        void AddTerrains(BspTreeNodeT& Tree, const MapSourceEntityT& WorldSpawn, const LightingT& Lighting, ArrayT<TerrainRecordT>& Records,
                         std::vector<std::unique_ptr<TerrainT>>& TerrainObjs, ArrayT<ClipSys::CollTerrainRefT>& Refs)
        {
            for (unsigned long i = 0; i < WorldSpawn.Terrains.Size(); i++)
            {
                const MapSourceTerrainT& T = WorldSpawn.Terrains[i];
                // GetTerrainZ and the terrain object index the heights by SideLength without
                // further checks, so the size is settled here.
                if (T.SideLength < 2 || T.HeightData.Size() != T.SideLength * T.SideLength)
                    throw BuildErrorT("A terrain of the world has no square of heights.");
                if (!T.Material) throw BuildErrorT("A terrain of the world has no known material.");

                TerrainRecordT Record;
                Record.BB           = T.BB;
                Record.SideLength   = uint32_t(T.SideLength);
                Record.MaterialName = T.Material->Name;
                Record.Heights      = T.HeightData;
                Records.PushBack(Record);

                // Each terrain sits behind its own pointer, so the addresses kept in Refs hold
                // when the vector grows. The caller must keep TerrainObjs alive until the
                // collision model is written.
                TerrainObjs.push_back(std::make_unique<TerrainT>(&T.HeightData[0], T.SideLength, BoundingBox3T<float>(T.BB)));
                ClipSys::CollTerrainRefT Ref;
                Ref.Terrain  = TerrainObjs.back().get();
                Ref.Material = T.Material;
                Ref.BB       = T.BB;
                Refs.PushBack(Ref);

                auto Node = std::make_unique<TerrainNodeT>();
                Node->BB           = T.BB;
                // The index matches the terrain's place in Records, because every round either
                // adds exactly one record or throws.
                Node->TerrainIndex = uint32_t(i);
                Node->MaterialName = T.Material->Name;

                // Texel (s, t) lies over (s, t) of the box's x and y, row by row; the normal
                // comes from the slopes between the neighbouring texels.
                const Vector3T<double> Size = T.BB.Max - T.BB.Min;
                // 64 texels have 63 steps between them, so the first and the last texel lie
                // exactly on the edges of the box.
                const double           Step = 1.0 / (TerrainLmSide - 1);
                for (int t = 0; t < TerrainLmSide; t++)
                    for (int s = 0; s < TerrainLmSide; s++)
                    {
                        const double u = s * Step, v = t * Step;
                        // The height difference between the texels on both sides, over the
                        // distance between them in world units.
                        const double dzdx = (GetTerrainZ(T, u + Step, v) - GetTerrainZ(T, u - Step, v)) / (2 * Step * Size.x);
                        const double dzdy = (GetTerrainZ(T, u, v + Step) - GetTerrainZ(T, u, v - Step)) / (2 * Step * Size.y);
                        // A surface z = f(x, y) has the normal (-df/dx, -df/dy, 1). Its z part is
                        // 1, so the length is never zero.
                        const Vector3T<double> Normal = Vector3T<double>(-dzdx, -dzdy, 1.0).GetNormalized(0.0);
                        const Vector3T<double> Point(T.BB.Min.x + u * Size.x, T.BB.Min.y + v * Size.y, GetTerrainZ(T, u, v));

                        Vector3T<double> Colour, Dir;
                        Lighting.Illuminate(Point, Normal, Colour, Dir);
                        // Three bytes per texel, 64 * 64 * 3 = 12288 in all. Adding 0.49 before
                        // the cut rounds to the nearest whole value: 127.6 becomes 128 and 127.3
                        // stays 127.
                        for (int c = 0; c < 3; c++) Node->LightMap.PushBack(char(int(Colour[c] + 0.49)));
                    }
                AddOtherChild(Tree, std::move(Node), T.BB);
            }
        }

        void AddPlants(BspTreeNodeT& Tree, const MapSourceEntityT& WorldSpawn)
        {
            for (unsigned long i = 0; i < WorldSpawn.Plants.Size(); i++)
            {
                const MapSourcePlantT& P = WorldSpawn.Plants[i];
                auto Node = std::make_unique<PlantNodeT>();
                Node->DescrFileName = P.DescrFileName;
                Node->RandomSeed    = uint32_t(P.RandomSeed);
                Node->Position      = P.Position;
                Node->Angles        = P.Angles;

                // The position is the foot of the plant: the box reaches 3000 to each side but
                // only upwards from it, by 8000.
                const BoundingBox3T<double> Box(P.Position - Vector3T<double>(PlantReach.x, PlantReach.y, 0.0), P.Position + PlantReach);
                Node->BB = Box;
                AddOtherChild(Tree, std::move(Node), Box);
            }
        }

        void AddModels(BspTreeNodeT& Tree, const MapSourceEntityT& WorldSpawn)
        {
            for (unsigned long i = 0; i < WorldSpawn.Models.Size(); i++)
            {
                const MapSourceModelT&  M = WorldSpawn.Models[i];
                const Vector3T<double>  O(M.Origin.x, M.Origin.y, M.Origin.z);
                const Vector3T<double>  R(ModelReach, ModelReach, ModelReach);
                // A cube of 3000 per side centred on the origin. It is used both to find the
                // leaves and as the box of the record node.
                const BoundingBox3T<double> Box(O - R, O + R);
                AddOtherChild(Tree, std::make_unique<ModelRecordNodeT>(M, Box), Box);
            }
        }
    }

    ArrayT<MapSourceEntityT> ReadMapSourceFile(const std::string& FileName)
    {
        std::error_code Error;
        // The error code overload reports trouble as false instead of throwing a filesystem_error,
        // and directories are refused as well.
        if (!std::filesystem::is_regular_file(FileName, Error)) throw BuildErrorT("Cannot open the map source file " + FileName + ".");

        ArrayT<MapSourceEntityT> Entities;
        try
        {
            // The number given to each entity is the count read so far, hence its position in the
            // file, with 0 for worldspawn. The constructor takes the entity's tokens from the
            // parser, which moves the loop towards the end of the file.
            TextParserT TP(FileName.c_str(), "({})", true, 0);
            while (!TP.IsAtEOF()) Entities.PushBack(MapSourceEntityT(Entities.Size(), TP));
        }
        catch (const TextParserT::ParseError&)
        {
            // Turned into the builder's own exception, so callers need not know the parser's.
            throw BuildErrorT("The map source file " + FileName + " could not be parsed.");
        }
        return Entities;
    }

    void BuildBoxRoomWorld(const ArrayT<MapSourceEntityT>& Entities, std::ostream& OutFile)
    {
        if (Entities.Size() == 0) throw BuildErrorT("The map has no entities.");
        const MapSourceEntityT& WorldSpawn = Entities[0];

        // The faces lay out their lightmaps by the settings the file will have.
        const ScopedOverrideT<float>    PatchSizeSetting(LightMapPatchSize, PatchSize);
        // These four overrides have to agree with the four values passed to WriteSettings below.
        // They stay in force until the function ends, over tree building, lighting and writing
        // alike.
        const ScopedOverrideT<uint8_t>  BandsSetting(SHLBands, 0);
        const ScopedOverrideT<float>    SHLPatchSizeSetting(SHLPatchSize, PatchSize);
        const ScopedOverrideT<uint32_t> RepresentativesSetting(SHLRepresentativesCount, 0);

        ArrayT<PlayerStartT>      Starts;
        ArrayT<Vector3T<double>>  StartOrigins;
        ArrayT<PointLightT>       PointLights;
        ArrayT<LightT>            Lights;
        ArrayT<unsigned long>     GameEntityNrs;

        // Starts at 1, as entity 0 is the world itself. An entity with no "classname" matches
        // neither case and becomes a game entity.
        for (unsigned long i = 1; i < Entities.Size(); i++)
        {
            const MapSourceEntityT& E         = Entities[i];
            const std::string       ClassName = GetProperty(E, "classname");

            if (ClassName == "info_player_start")
            {
                PlayerStartT Start;
                Start.Origin  = GetOrigin(E);
                // The heading is the second number: "0 90 0" gives 16384, a quarter turn.
                Start.Heading = DegreesToAngle(GetVector(E, "angles").y);
                Starts.PushBack(Start);
                StartOrigins.PushBack(Start.Origin);
            }
            else if (ClassName == "light")
            {
                LightT Light;
                Light.Origin = GetOrigin(E);
                Light.Colour = GetVector(E, "light_color", 255.0);
                Light.Radius = ReadDoublePrefix(GetProperty(E, "light_radius"));   // already in world units
                // Every light is kept twice: as a LightT for the lightmaps computed here, and as a
                // PointLightT for the file.
                Lights.PushBack(Light);

                PointLightT Point;
                Point.A = Light.Origin;
                Point.B = Light.Colour;
                Point.C = float(Light.Radius);
                PointLights.PushBack(Point);
            }
            else GameEntityNrs.PushBack(i);
        }
        // The grid finds the open space by spreading out from the starts, so without one there
        // would be no inside to build.
        if (Starts.Size() == 0) throw BuildErrorT("The map has no info_player_start entity.");

        const CellGridT Grid(WorldSpawn.Brushes, StartOrigins);

        // Declared before the tree because its faces and patches are constructed with these
        // managers; they are destroyed only after it.
        LightMapManT LMM;
        SHLMapManT   SMM;
        const std::unique_ptr<BspTreeNodeT> Tree = BuildBspTree(Grid, LMM, SMM);
        // The sight lines are traced through the finished nodes and leaves, so this cannot come
        // before BuildBspTree.
        BuildPVS(*Tree);

        const LightingT Lighting(Lights, *Tree);
        for (unsigned long f = 0; f < Tree->FaceChildren.Size(); f++) Lighting.LightNode(*Tree->FaceChildren[f]);

        ArrayT<TerrainRecordT>                 Terrains;
        // Must live until WriteCollisionModel has run, as TerrainRefs points into these objects.
        std::vector<std::unique_ptr<TerrainT>> TerrainObjs;
        ArrayT<ClipSys::CollTerrainRefT>       TerrainRefs;
        // These four only append to the tree's other children and to the leaves' lists; the leaves
        // themselves no longer change.
        AddPatches(*Tree, WorldSpawn, LMM, Lighting);
        AddTerrains(*Tree, WorldSpawn, Lighting, Terrains, TerrainObjs, TerrainRefs);
        AddPlants(*Tree, WorldSpawn);
        AddModels(*Tree, WorldSpawn);

        WorldFileWriterT Writer(OutFile);
        // The order of the calls is the layout of the file.
        Writer.WriteHeader(WorldFile::Version);
        Writer.WriteSettings(PatchSize, 0, PatchSize, 0);
        Writer.WriteTerrains(Terrains);
        Writer.WriteNode(*Tree);
        Writer.WriteCollisionModel(WorldSpawn, TerrainRefs);
        Writer.WritePlayerStarts(Starts);
        Writer.WritePointLights(PointLights);

        // The count comes first, so that a reader knows how many entity records follow.
        Writer.WriteCount(uint32_t(GameEntityNrs.Size()));
        for (unsigned long i = 0; i < GameEntityNrs.Size(); i++)
        {
            const MapSourceEntityT&             E      = Entities[GameEntityNrs[i]];
            const Vector3T<double>              Origin = GetOrigin(E);
            const std::unique_ptr<BspTreeNodeT> Root   = BuildEntityTree(E, Origin);

            // The record carries MapFileIndex instead of i, since i counts only what remains after
            // starts and lights. If entity 3 follows a start and a light, it is written with i =
            // 0. An entity without brushes passes null for its collision model.
            Writer.WriteGameEntity(uint32_t(E.MapFileIndex), ArrayT<TerrainRecordT>(), *Root, E.Brushes.Size() > 0 ? &E : nullptr,
                                   Origin, E.Properties);
        }

        // One test at the end is enough, because a stream that has failed stays failed through all
        // later writes.
        if (!OutFile) throw BuildErrorT("The world file could not be written.");
    }
}
