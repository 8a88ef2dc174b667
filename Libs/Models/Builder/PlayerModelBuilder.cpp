#include "PlayerModelBuilder.hpp"

#include "Models/Builder/MdlWriter.hpp"

#include <utility>

namespace
{
    using Vec3 = std::array<float, 3>;

    // Adds a box to the body part: eight corners, six outward normals and one fan per side,
    // counter-clockwise seen from outside, textured with the texel rows T0 .. T1 of the skin.
    void AddBox(MdlWriter::BodyPartT& Part, const Vec3& Min, const Vec3& Max, int16_t T0, int16_t T1)
    {
        const int16_t FirstVertex = int16_t(Part.Vertices.size());
        for (int i = 0; i < 8; i++)
            Part.Vertices.push_back({ i & 1 ? Max[0] : Min[0], i & 2 ? Max[1] : Min[1], i & 4 ? Max[2] : Min[2] });

        MdlWriter::MeshT Mesh;
        for (int Axis = 0; Axis < 3; Axis++)
            for (const int Sign : { 1, -1 })
            {
                const int16_t Normal = int16_t(Part.Normals.size());
                Vec3 N = { 0, 0, 0 };
                N[Axis] = float(Sign);
                Part.Normals.push_back(N);

                // u x v points along the normal, so (0,0) (1,0) (1,1) (0,1) in u, v runs counter-clockwise.
                int u = (Axis + 1) % 3, v = (Axis + 2) % 3;
                if (Sign < 0) std::swap(u, v);
                const int Side = Sign > 0 ? 1 << Axis : 0;
                const int UV[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };

                MdlWriter::CommandT Fan;
                Fan.Fan = true;
                for (const auto& c : UV)
                {
                    const int Corner = Side | (c[0] << u) | (c[1] << v);
                    Fan.Vertices.push_back({ int16_t(FirstVertex + Corner), Normal, int16_t(c[0] * 64), int16_t(c[1] ? T1 : T0) });
                }
                Mesh.Commands.push_back(Fan);
            }
        Part.Meshes.push_back(Mesh);
    }
}

std::string zn::ModelBuilder::BuildTrooperModel()
{
    MdlWriter::FileT M;
    M.Name     = "Trooper";
    M.Textures = { MdlWriter::TextureT{ "Trooper.bmp", 64, 64 } };

    // The player's box reaches from 1500 world units below the eyes to 200 above, 300 to each
    // side: in model units the feet are at -59, the top of the head at 7.
    MdlWriter::SequenceT Idle;
    Idle.Label = "idle";
    Idle.BBMin = { -9, -9, -59 };
    Idle.BBMax = { 9, 9, 7 };
    // Walking rocks the body from side to side about the eyes: the root bone turns about x by
    // up to 0.12 radians (6 steps of the channel's scale 0.02), one step to each side per second.
    MdlWriter::SequenceT Walk = Idle;
    Walk.Label     = "walk";
    Walk.Fps       = 8.0f;
    Walk.NumFrames = 8;
    Walk.BBMin     = { -12, -12, -59 };
    Walk.BBMax     = { 12, 12, 7 };
    Walk.Channels[{ 0, 3 }] = { MdlWriter::RunT{ { 0, 4, 6, 4, 0, -4, -6, -4 } } };
    M.Sequences = { Idle, Walk };
    M.Bones[0].Scale[3] = 0.02f;

    MdlWriter::BodyPartT Body;
    Body.Name = "body";
    AddBox(Body, { -9, -6, -59 }, { 9, 6, -7 }, 0, 32);   // legs and body
    AddBox(Body, { -5, -5, -7 }, { 5, 5, 7 }, 32, 64);    // the head
    M.BodyParts = { Body };

    return MdlWriter::WriteModel(M);
}

BitmapT zn::ModelBuilder::BuildTrooperSkin()
{
    BitmapT Skin(64, 64);
    for (uint32_t y = 0; y < 64; y++)
        for (uint32_t x = 0; x < 64; x++)
        {
            const bool Check = ((x / 8) + (y / 8)) % 2 == 0;
            if (y < 32)                 Skin.SetPixel(x, y, Check ? 86 : 74, Check ? 104 : 92, 52, 255);   // the suit
            else if (y >= 44 && y < 50) Skin.SetPixel(x, y, 20, 30, 40, 255);                              // the visor
            else                        Skin.SetPixel(x, y, 150, 150, 140, 255);                           // the helmet
        }
    return Skin;
}
