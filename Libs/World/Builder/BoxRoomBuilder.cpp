#include "BoxRoomBuilder.hpp"

#include "WorldFileWriter.hpp"

#include "World/World.hpp"
#include "World/WorldFile.hpp"

#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/FaceNode.hpp"
#include "SceneGraph/Globals.hpp"
#include "SceneGraph/PatchMesh.hpp"

#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/NumberPrefix.hpp"
#include "Core/Util/ScopedOverride.hpp"
#include "MaterialSystem/Material.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>

namespace zn::WorldBuilder
{
    using namespace SceneGraph;

    namespace
    {
        constexpr double MapScale        = 25.4;     // map units to world units
        constexpr double TextureRepeat   = 1000.0;   // world units per texture repeat
        constexpr double AmbientLight    = 40.0;     // of 255, where no light reaches
        constexpr float  PatchSize       = 200.0f;   // world units per lightmap texel

        struct LightT
        {
            Vector3T<double> Origin;
            Vector3T<double> Colour;   // 0 .. 255
            double           Radius = 0.0;
        };

        std::string GetProperty(const MapSourceEntityT& Entity, const std::string& Key)
        {
            const auto It = Entity.Properties.find(Key);
            return It == Entity.Properties.end() ? std::string() : It->second;
        }

        // Three numbers of a property ("x y z"); missing ones are Default.
        Vector3T<double> GetVector(const MapSourceEntityT& Entity, const std::string& Key, double Default = 0.0)
        {
            std::istringstream In(GetProperty(Entity, Key));
            double v[3] = { Default, Default, Default };
            for (double& x : v) if (!(In >> x)) break;
            return Vector3T<double>(v[0], v[1], v[2]);
        }

        Vector3T<double> GetOrigin(const MapSourceEntityT& Entity) { return GetVector(Entity, "origin") * MapScale; }

        unsigned short DegreesToAngle(double Degrees)
        {
            const double Turns = Degrees / 360.0 - std::floor(Degrees / 360.0);
            return static_cast<unsigned short>(long(std::lround(Turns * 65536.0)) & 0xFFFF);
        }

        // Where the ray Start + t Dir (t >= 0) enters the convex brush, and the plane it enters
        // through; false when it misses or starts inside.
        bool EnterBrush(const MapSourceBrushT& Brush, const Vector3T<double>& Start, const Vector3T<double>& Dir,
                        double& EnterT, const MapSourcePlaneT*& EnterPlane)
        {
            double TIn = -std::numeric_limits<double>::infinity(), TOut = std::numeric_limits<double>::infinity();
            EnterPlane = nullptr;

            for (unsigned long i = 0; i < Brush.Planes.Size(); i++)
            {
                const Plane3T<double>& P     = Brush.Planes[i].Plane;
                const double           Denom = dot(P.Normal, Dir);
                const double           Dist  = P.GetDistance(Start);

                if (Denom == 0.0)
                {
                    if (Dist > 0.0) return false;
                    continue;
                }
                const double t = -Dist / Denom;
                if (Denom < 0.0) { if (t > TIn) { TIn = t; EnterPlane = &Brush.Planes[i]; } }
                else TOut = std::min(TOut, t);
            }
            if (!EnterPlane || TIn > TOut || TIn < 0.0) return false;

            EnterT = TIn;
            return true;
        }

        // The six walls of the room, in the order -x, +x, -y, +y, -z, +z: their distance from
        // the start and their material.
        struct RoomT
        {
            BoundingBox3T<double> Box;
            MaterialT*            Materials[6] = {};
        };

        RoomT FindRoom(const MapSourceEntityT& WorldSpawn, const Vector3T<double>& Start)
        {
            RoomT Room;
            Vector3T<double> Lo, Hi;

            for (int Side = 0; Side < 6; Side++)
            {
                const int        Axis = Side / 2;
                Vector3T<double> Dir;
                Dir[Axis] = (Side % 2 == 0) ? -1.0 : 1.0;

                double Nearest = std::numeric_limits<double>::infinity();
                for (unsigned long b = 0; b < WorldSpawn.Brushes.Size(); b++)
                {
                    double t = 0.0;
                    const MapSourcePlaneT* Plane = nullptr;
                    if (!EnterBrush(WorldSpawn.Brushes[b], Start, Dir, t, Plane) || t >= Nearest) continue;

                    Nearest               = t;
                    Room.Materials[Side]  = Plane->Material;
                }
                if (!std::isfinite(Nearest) || Nearest <= 0.0)
                    throw BuildErrorT("The worldspawn brushes do not enclose the first player start on every side.");

                (Side % 2 == 0 ? Lo : Hi)[Axis] = Start[Axis] + Dir[Axis] * Nearest;
            }

            Room.Box = BoundingBox3T<double>(Lo, Hi);
            return Room;
        }

        // Corner c of a box: bit 0 set takes x at Max, bit 1 y, bit 2 z.
        Vector3T<double> GetCorner(const BoundingBox3T<double>& Box, unsigned long c)
        {
            return Vector3T<double>((c & 1) ? Box.Max.x : Box.Min.x, (c & 2) ? Box.Max.y : Box.Min.y, (c & 4) ? Box.Max.z : Box.Min.z);
        }

        // Face polygon of wall Side of Box, facing into the room, clockwise seen from the room.
        Polygon3T<double> MakeWall(const BoundingBox3T<double>& Box, int Side, ArrayT<unsigned long>& CornerNrs)
        {
            const int    Axis   = Side / 2;
            const bool   AtMax  = Side % 2 == 1;
            const int    A      = (Axis + 1) % 3;
            const int    B      = (Axis + 2) % 3;

            const auto Corner = [&](bool AMax, bool BMax)
            {
                unsigned long Nr = 0;
                if (AtMax) Nr |= 1ul << Axis;
                if (AMax)  Nr |= 1ul << A;
                if (BMax)  Nr |= 1ul << B;
                return Nr;
            };

            CornerNrs.Overwrite();
            CornerNrs.PushBack(Corner(false, false));
            CornerNrs.PushBack(Corner(true, false));
            CornerNrs.PushBack(Corner(true, true));
            CornerNrs.PushBack(Corner(false, true));

            Vector3T<double> Normal;
            Normal[Axis] = AtMax ? -1.0 : 1.0;

            Polygon3T<double> Poly;
            Poly.Plane = Plane3T<double>(Normal, dot(Normal, AtMax ? Box.Max : Box.Min));
            for (unsigned long i = 0; i < CornerNrs.Size(); i++)
            {
                const unsigned long c = CornerNrs[i];
                Poly.Vertices.PushBack(GetCorner(Box, c));
            }

            // Turn the polygon round when its vertices run the other way.
            const Plane3T<double> Check(Poly.Vertices[0], Poly.Vertices[1], Poly.Vertices[2], 0.1);
            if (dot(Check.Normal, Normal) < 0.0)
            {
                std::reverse(&Poly.Vertices[0], &Poly.Vertices[0] + Poly.Vertices.Size());
                std::reverse(&CornerNrs[0], &CornerNrs[0] + CornerNrs.Size());
            }
            return Poly;
        }

        FaceNodeT::TexInfoT MakeTexInfo(int Side)
        {
            FaceNodeT::TexInfoT Tex;
            const float S = float(TextureRepeat);
            switch (Side / 2)
            {
                case 0:  Tex.U = Vector3T<float>(0, S, 0); Tex.V = Vector3T<float>(0, 0, -S); break;
                case 1:  Tex.U = Vector3T<float>(S, 0, 0); Tex.V = Vector3T<float>(0, 0, -S); break;
                default: Tex.U = Vector3T<float>(S, 0, 0); Tex.V = Vector3T<float>(0, -S, 0); break;
            }
            return Tex;
        }

        // The colour and incoming light direction at a point of a surface.
        void Illuminate(const ArrayT<LightT>& Lights, PatchT& Patch)
        {
            Patch.Colour   = Vector3T<double>(AmbientLight, AmbientLight, AmbientLight);
            Patch.LightDir = Patch.Normal;

            for (unsigned long i = 0; i < Lights.Size(); i++)
            {
                const Vector3T<double> ToLight = Lights[i].Origin - Patch.Coord;
                const double           Dist    = length(ToLight);
                if (Dist <= 0.0 || Dist >= Lights[i].Radius) continue;

                const double Cos = dot(Patch.Normal, ToLight) / Dist;
                if (Cos <= 0.0) continue;

                const double Strength = Cos * (1.0 - Dist / Lights[i].Radius);
                Patch.Colour   = Patch.Colour + Lights[i].Colour * Strength;
                Patch.LightDir = Patch.LightDir + ToLight / Dist * Strength;
            }
            for (int c = 0; c < 3; c++) Patch.Colour[c] = std::min(Patch.Colour[c], 255.0);
        }

        void LightFace(FaceNodeT& Face, const ArrayT<LightT>& Lights)
        {
            Face.AllocDefaultLightMap();

            ArrayT<PatchMeshT>               Meshes;
            ArrayT<ArrayT<Vector3T<double>>> Samples;
            Face.BuildRadiosityPatches(Meshes, Samples);

            for (unsigned long m = 0; m < Meshes.Size(); m++)
            {
                for (unsigned long p = 0; p < Meshes[m].Patches.Size(); p++)
                {
                    PatchT& Patch = Meshes[m].Patches[p];
                    if (Patch.InsideFace) Illuminate(Lights, Patch);
                    else Patch.Colour = Vector3T<double>(AmbientLight, AmbientLight, AmbientLight);
                }
                Face.StoreRadiosityPatches(Meshes[m]);
            }
        }

        std::unique_ptr<BspTreeNodeT> BuildRoomTree(const RoomT& Room, const BoundingBox3T<double>& WorldBox, LightMapManT& LMM,
                                                     SHLMapManT& SMM, const ArrayT<LightT>& Lights)
        {
            auto Tree = std::make_unique<BspTreeNodeT>();
            const BoundingBox3T<double>& Box = Room.Box;

            for (unsigned long c = 0; c < 8; c++)
                Tree->GlobalDrawVertices.PushBack(GetCorner(Box, c));

            BspTreeNodeT::LeafT Room0;
            Room0.BB          = Box;
            Room0.IsInnerLeaf = true;
            Tree->Leaves.PushBack(Room0);

            for (int Side = 0; Side < 6; Side++)
            {
                if (!Room.Materials[Side]) throw BuildErrorT("A wall of the room has no material.");

                auto Face = std::make_unique<FaceNodeT>(LMM, SMM);
                Face->Polygon  = MakeWall(Box, Side, Face->DrawIndices);
                Face->Material = Room.Materials[Side];
                Face->TexInfo  = MakeTexInfo(Side);
                Face->BB       = BoundingBox3T<double>(Face->Polygon.Vertices);
                LightFace(*Face, Lights);

                // The room is in front of every wall; behind it lies the solid outer leaf of that wall.
                BspTreeNodeT::NodeT Node;
                Node.Plane       = Face->Polygon.Plane;
                Node.FrontChild  = Side < 5 ? Side + 1 : 0;
                Node.FrontIsLeaf = Side == 5;
                Node.BackChild   = Side + 1;
                Node.BackIsLeaf  = true;
                Tree->Nodes.PushBack(Node);

                const int Axis = Side / 2;
                BspTreeNodeT::LeafT Solid;
                Vector3T<double> Min = WorldBox.Min, Max = WorldBox.Max;
                if (Side % 2 == 0) Max[Axis] = Box.Min[Axis]; else Min[Axis] = Box.Max[Axis];
                Solid.BB          = BoundingBox3T<double>(Min, Max);
                Solid.IsInnerLeaf = false;
                Tree->Leaves.PushBack(Solid);

                Tree->Leaves[0].FaceChildrenSet.PushBack(Tree->FaceChildren.Size());
                Tree->FaceChildren.PushBack(Face.release());
            }

            Tree->BB = WorldBox;

            // Only the room sees itself: bit 0 of row 0.
            Tree->PVS.PushBackEmptyExact((Tree->Leaves.Size() * Tree->Leaves.Size() + 31) / 32);
            for (unsigned long i = 0; i < Tree->PVS.Size(); i++) Tree->PVS[i] = 0;
            Tree->PVS[0] = 1;
            return Tree;
        }

        BoundingBox3T<double> GetBrushesBox(const MapSourceEntityT& Entity)
        {
            BoundingBox3T<double> Box;
            for (unsigned long b = 0; b < Entity.Brushes.Size(); b++)
            {
                ArrayT<Polygon3T<double>> Polys;
                for (unsigned long p = 0; p < Entity.Brushes[b].Planes.Size(); p++)
                {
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
            Leaf.BB.Insert(Origin);
            Leaf.IsInnerLeaf = true;

            Tree->BB = Leaf.BB;
            Tree->Leaves.PushBack(Leaf);
            Tree->PVS.PushBack(1);
            return Tree;
        }
    }

    ArrayT<MapSourceEntityT> ReadMapSourceFile(const std::string& FileName)
    {
        std::error_code Error;
        if (!std::filesystem::is_regular_file(FileName, Error)) throw BuildErrorT("Cannot open the map source file " + FileName + ".");

        ArrayT<MapSourceEntityT> Entities;
        try
        {
            TextParserT TP(FileName.c_str(), "({})", true, 0);
            while (!TP.IsAtEOF()) Entities.PushBack(MapSourceEntityT(Entities.Size(), TP));
        }
        catch (const TextParserT::ParseError&)
        {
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
        const ScopedOverrideT<uint8_t>  BandsSetting(SHLBands, 0);
        const ScopedOverrideT<float>    SHLPatchSizeSetting(SHLPatchSize, PatchSize);
        const ScopedOverrideT<uint32_t> RepresentativesSetting(SHLRepresentativesCount, 0);

        ArrayT<PlayerStartT>      Starts;
        ArrayT<PointLightT>       PointLights;
        ArrayT<LightT>            Lights;
        ArrayT<unsigned long>     GameEntityNrs;

        for (unsigned long i = 1; i < Entities.Size(); i++)
        {
            const MapSourceEntityT& E         = Entities[i];
            const std::string       ClassName = GetProperty(E, "classname");

            if (ClassName == "info_player_start")
            {
                PlayerStartT Start;
                Start.Origin  = GetOrigin(E);
                Start.Heading = DegreesToAngle(GetVector(E, "angles").y);
                Starts.PushBack(Start);
            }
            else if (ClassName == "light")
            {
                LightT Light;
                Light.Origin = GetOrigin(E);
                Light.Colour = GetVector(E, "light_color", 255.0);
                Light.Radius = ReadDoublePrefix(GetProperty(E, "light_radius"));   // already in world units
                Lights.PushBack(Light);

                PointLightT Point;
                Point.A = Light.Origin;
                Point.B = Light.Colour;
                Point.C = float(Light.Radius);
                PointLights.PushBack(Point);
            }
            else GameEntityNrs.PushBack(i);
        }
        if (Starts.Size() == 0) throw BuildErrorT("The map has no info_player_start entity.");

        const RoomT           Room     = FindRoom(WorldSpawn, Starts[0].Origin);
        BoundingBox3T<double> WorldBox = GetBrushesBox(WorldSpawn);
        WorldBox.Insert(Room.Box);

        LightMapManT LMM;
        SHLMapManT   SMM;
        const std::unique_ptr<BspTreeNodeT> Tree = BuildRoomTree(Room, WorldBox, LMM, SMM, Lights);

        WorldFileWriterT Writer(OutFile);
        Writer.WriteHeader(WorldFile::Version);
        Writer.WriteSettings(PatchSize, 0, PatchSize, 0);
        Writer.WriteTerrains(ArrayT<TerrainRecordT>());
        Writer.WriteNode(*Tree);
        Writer.WriteCollisionModel(WorldSpawn);
        Writer.WritePlayerStarts(Starts);
        Writer.WritePointLights(PointLights);

        Writer.WriteCount(uint32_t(GameEntityNrs.Size()));
        for (unsigned long i = 0; i < GameEntityNrs.Size(); i++)
        {
            const MapSourceEntityT&             E      = Entities[GameEntityNrs[i]];
            const Vector3T<double>              Origin = GetOrigin(E);
            const std::unique_ptr<BspTreeNodeT> Root   = BuildEntityTree(E, Origin);

            Writer.WriteGameEntity(uint32_t(E.MapFileIndex), ArrayT<TerrainRecordT>(), *Root, E.Brushes.Size() > 0 ? &E : nullptr,
                                   Origin, E.Properties);
        }

        if (!OutFile) throw BuildErrorT("The world file could not be written.");
    }
}
