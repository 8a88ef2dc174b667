/*
 * Follows a terrain node from its record bytes to its draw calls. The fixture assembles records by
 * hand, and Read loads them against a list of two terrains, from which the index in the record
 * selects. Textures, materials and draws end up in the recording Client, where the tests inspect
 * them. Nodes point at terrains they do not own, so a test that swaps in its own terrain must keep
 * it alive longer than the node.
 */
#include "SceneGraph/TerrainNode.hpp"

#include "NodeRecords.hpp"
#include "SceneGraphTestSupport.hpp"
#include "StreamBytes.hpp"

#include "Terrain/Terrain.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

using namespace zn::SceneGraph;
using namespace zn::SceneGraph::Testing;

namespace
{
    std::string DoubleBytes(double d)
    {
        // The low half goes first: 4000.0 is 0x40AF400000000000, so its words are 0 and then
        // 0x40AF4000.
        const uint64_t u = std::bit_cast<uint64_t>(d);
        return UInt32Bytes(uint32_t(u)) + UInt32Bytes(uint32_t(u >> 32));
    }

    // Two terrains of a world: 5 x 5 heights over 0 .. 4000 in x and y, a ramp in x.
    class TerrainNodeTest : public testing::Test
    {
    protected:
        TerrainNodeTest()
        {
            std::vector<unsigned short> Heights(25);
            // Each row of five reads 0, 10000, 20000, 30000, 40000, which fits an unsigned short.
            for (unsigned i = 0; i < 25; i++) Heights[i] = static_cast<unsigned short>((i % 5) * 10000);
            for (auto& Terrain : Terrains)
                Terrain = std::make_unique<TerrainT>(Heights.data(), 5, BoundingBox3T<float>(Vector3T<float>(0, 0, 0), Vector3T<float>(4000, 4000, 500)));
            for (const auto& Terrain : Terrains) TerrainList.PushBack(Terrain.get());

            Grass = Client.Materials.Add("Terrains/Grass", "diffusemap Grass.png");
        }

        // The record of a node over the terrain box with LightMapBytes texel bytes.
        std::string Record(uint32_t Index, uint32_t LightMapBytes, const std::vector<uint32_t>& Extra = { 7, 0xFFFFFFFF })
        {
            std::string R = Str0("Terrain") + DoubleBytes(0) + DoubleBytes(0) + DoubleBytes(0) +
                            DoubleBytes(4000) + DoubleBytes(4000) + DoubleBytes(500) + UInt32Bytes(Index) +
                            Str0("Terrains/Grass") + UInt32Bytes(LightMapBytes);
            // Texel bytes count up from 1, so at the sizes used here none is zero and data cannot
            // pass for black filling.
            for (uint32_t i = 0; i < LightMapBytes; i++) R.push_back(char(i + 1));
            R += UInt32Bytes(uint32_t(Extra.size()));
            for (const uint32_t v : Extra) R += UInt32Bytes(v);
            return R;
        }

        std::unique_ptr<TerrainNodeT> Read(const std::string& Bytes)
        {
            ReadRecordT R = ReadRecord(Bytes, ReadScopeT{ .Terrains = &TerrainList });
            EXPECT_TRUE(dynamic_cast<TerrainNodeT*>(R.Node.get()));
            // Ownership moves to the caller. The check above does not end the helper when it
            // fails, so callers assert the result before using it.
            return std::unique_ptr<TerrainNodeT>(static_cast<TerrainNodeT*>(R.Node.release()));
        }

        ClientScopeT              Client;
        std::unique_ptr<TerrainT> Terrains[2];
        ArrayT<TerrainT*>         TerrainList;
        MaterialT*                Grass = nullptr;
    };
}

TEST_F(TerrainNodeTest, RecordsReadBackAsWritten)
{
    const std::string Bytes = Record(1, 12);
    const auto        Node  = Read(Bytes);
    ASSERT_TRUE(Node);

    // Both terrains hold equal heights, so only the address shows that index 1 was followed.
    EXPECT_EQ(Node->Terrain, Terrains[1].get());
    EXPECT_EQ(Node->TerrainIndex, 1u);
    EXPECT_EQ(Node->MaterialName, "Terrains/Grass");
    EXPECT_EQ(Node->GetBounds().Min, Vector3T<double>(0, 0, 0));
    EXPECT_EQ(Node->GetBounds().Max, Vector3T<double>(4000, 4000, 500));
    EXPECT_EQ(Node->LightMap.Size(), 12u);
    ASSERT_EQ(Node->ExtraValues.Size(), 2u);
    EXPECT_EQ(Node->ExtraValues[1], 0xFFFFFFFFu);
    EXPECT_TRUE(Node->DrawsOpaque());

    EXPECT_EQ(WriteNode(*Node), Bytes);
}

TEST_F(TerrainNodeTest, BadRecordsFailToLoad)
{
    ExpectEveryCutFails(Record(0, 12), ReadScopeT{ .Terrains = &TerrainList });

    const ReadScopeT Scope{ .Terrains = &TerrainList };
    EXPECT_THROW(ReadRecord(Record(2, 12), Scope), LoadErrorT);           // beyond the scope's terrains
    EXPECT_THROW(ReadRecord(Record(0, 12)), LoadErrorT);                  // a scope without terrains
    // The first 75 bytes are 8 for the class name, 48 for the box, 4 for the index and 15 for the
    // material name. The cut therefore falls just before the light map size, which is replaced by
    // a huge one with no texels behind it.
    EXPECT_THROW(ReadRecord(Record(0, 0, {}).substr(0, 75) + UInt32Bytes(0xFFFFFFF0), Scope), LoadErrorT);   // more texels than bytes
}

TEST_F(TerrainNodeTest, LightMapBecomesASquareTexture)
{
    struct CaseT { const char* Name; uint32_t Bytes; unsigned Side; };
    // At 3 bytes a texel, 12 bytes fill 2 x 2 and 27 fill 3 x 3. 20 bytes lie between, so side 3
    // is expected with the last 7 of its 27 bytes zero. 2 bytes do not make up one texel.
    const CaseT Cases[] =
    {
        { "2 x 2 texels",                   12, 2 },
        { "3 x 3 texels",                   27, 3 },
        { "a short square, filled black",   20, 3 },
        { "2 bytes: no lightmap",            2, 0 },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        const std::size_t LiveBefore = Client.Textures.GetLiveTextureCount();
        // The node dies at the end of each pass, also on continue, so a texture it left behind
        // would show in the counts after the loop.
        const auto        Node       = Read(Record(0, C.Bytes));
        ASSERT_TRUE(Node);

        if (C.Side == 0)
        {
            EXPECT_EQ(Node->LightMapTexture, nullptr);
            EXPECT_EQ(Node->RenderMaterial, nullptr);
            continue;
        }

        const auto* Texture = static_cast<const MatSys::RecordedTextureMapT*>(Node->LightMapTexture);
        ASSERT_TRUE(Texture);
        EXPECT_EQ(Texture->Width, C.Side);
        EXPECT_EQ(Texture->Height, C.Side);
        EXPECT_EQ(Texture->BytesPerPixel, 3);
        ASSERT_EQ(Texture->RawData.size(), std::size_t(C.Side) * C.Side * 3);
        for (std::size_t i = 0; i < Texture->RawData.size(); i++) EXPECT_EQ(Texture->RawData[i], i < C.Bytes ? char(i + 1) : 0);

        EXPECT_EQ(Texture->MapComp.MinFilter, MapCompositionT::Linear_MipMap_Linear);
        EXPECT_EQ(Texture->MapComp.MagFilter, MapCompositionT::Linear);
        // Clamping keeps filtering at the borders from blending in texels of the opposite edge.
        EXPECT_EQ(Texture->MapComp.WrapS, MapCompositionT::ClampToEdge);
        EXPECT_EQ(Texture->MapComp.WrapT, MapCompositionT::ClampToEdge);
        EXPECT_FALSE(Texture->MapComp.NoScaleDown);
        EXPECT_FALSE(Texture->MapComp.NoCompression);
        EXPECT_EQ(MatSys::RecordingRendererT::GetMaterial(Node->RenderMaterial), Grass);
        EXPECT_EQ(Client.Textures.GetLiveTextureCount(), LiveBefore + 1);
    }

    // What a node made is given back when it goes.
    EXPECT_EQ(Client.Textures.GetLiveTextureCount(), 0u);
    EXPECT_EQ(Client.Renderer.GetLiveMaterialCount(), 0u);
}

TEST_F(TerrainNodeTest, DrawsTheStripWithItsLightMapOverTheBox)
{
    const auto Node = Read(Record(0, 12));
    ASSERT_TRUE(Node);

    // Looking down on the terrain from 10 m above its middle.
    Client.Renderer.SetMatrix(MatSys::RendererI::Projection, MatrixT::GetProjPerspectiveMatrix(67.5f, 4.0f / 3.0f, 100.0f, 100000.0f));
    // The translation is the negated viewer position passed to DrawAmbientPass; the two must
    // describe the same camera. The box lies 9500 to 10000 below it, between the near plane at 100
    // and the far plane at 100000.
    Client.Renderer.SetMatrix(MatSys::RendererI::WorldToView, MatrixT::GetTranslateMatrix(Vector3T<float>(-2000, -2000, -10000)));
    Node->DrawAmbientPass(Vector3T<double>(2000, 2000, 10000));

    ASSERT_EQ(Client.Renderer.Draws.size(), 1u);
    const MatSys::RecordedDrawT& Draw = Client.Renderer.Draws[0];
    EXPECT_EQ(Draw.Mesh.Type, MatSys::MeshT::TriangleStrip);
    EXPECT_EQ(Draw.Mesh.Winding, MatSys::MeshT::CW);
    EXPECT_EQ(Draw.Material, Grass);
    EXPECT_EQ(Draw.LightMap, Node->LightMapTexture);
    EXPECT_EQ(Draw.LightDirMap, nullptr);

    ASSERT_GE(Draw.Mesh.Vertices.Size(), 4u);
    for (unsigned long i = 0; i < Draw.Mesh.Vertices.Size(); i++)
    {
        const double* o = Draw.Mesh.Vertices[i].Origin;
        EXPECT_TRUE(o[0] >= 0 && o[0] <= 4000 && o[1] >= 0 && o[1] <= 4000 && o[2] >= 0 && o[2] <= 500) << i;
        EXPECT_EQ(o[3], 1.0);
    }

    // s = (x - Min.x) / width, t = (Max.y - y) / depth.
    const auto& P = Client.Renderer.FloatParams;
    // Two plane equations of four coefficients each: parameters 4 to 7 give s, 8 to 11 give t. The
    // point x = 1000, y = 3000 gets s = 1000 / 4000 = 0.25 and t = 1 - 3000 / 4000 = 0.25.
    const float Expected[8] = { 1.0f / 4000, 0, 0, 0, 0, -1.0f / 4000, 0, 1.0f };
    for (int i = 0; i < 8; i++)
    {
        ASSERT_TRUE(P.count(4 + i)) << 4 + i;
        EXPECT_FLOAT_EQ(P.at(4 + i), Expected[i]) << 4 + i;
    }

    // Only the ambient pass draws.
    Node->DrawTranslucentPass(Vector3T<double>());
    Node->DrawLightPass(Vector3T<double>(), Vector3T<double>());
    EXPECT_EQ(Client.Renderer.Draws.size(), 1u);
}

TEST_F(TerrainNodeTest, RefinesOnlyWhatTheViewSees)
{
    // A rough 17 x 17 terrain: close to the viewer it refines wherever the frustum reaches.
    std::vector<unsigned short> Heights(17 * 17);
    // The product wraps at 65536, so neighbours differ widely yet repeatably: sample 8 is 63352,
    // sample 9 is 5735.
    for (unsigned i = 0; i < Heights.size(); i++) Heights[i] = static_cast<unsigned short>((i * 7919u) % 65536u);
    TerrainT Rough(Heights.data(), 17, BoundingBox3T<float>(Vector3T<float>(0, 0, 0), Vector3T<float>(4000, 4000, 2000)));
    // Record index 0 now selects Rough. It is declared before Node and so is destroyed after it.
    TerrainList[0] = &Rough;

    const auto Node = Read(Record(0, 12));
    ASSERT_TRUE(Node);

    // From above the middle, looking down at the terrain or up away from it.
    const auto StripSize = [&](float PitchDegrees) {
        // Without clearing, at(0) would return the strip of an earlier call.
        Client.Renderer.Draws.clear();
        Client.Renderer.SetMatrix(MatSys::RendererI::Projection, MatrixT::GetProjPerspectiveMatrix(67.5f, 4.0f / 3.0f, 100.0f, 100000.0f));
        // The translation applies first and puts the viewer at the origin; the rotation then turns
        // the view about that point. 180 degrees turns looking down into looking up.
        Client.Renderer.SetMatrix(MatSys::RendererI::WorldToView,
                                  MatrixT::GetRotateXMatrix(PitchDegrees) * MatrixT::GetTranslateMatrix(Vector3T<float>(-2000, -2000, -2500)));
        Node->DrawAmbientPass(Vector3T<double>(2000, 2000, 2500));
        return Client.Renderer.Draws.at(0).Mesh.Vertices.Size();
    };

    // Position and terrain are the same in both calls, so only the view direction can account for
    // the difference in vertices.
    EXPECT_GT(StripSize(0.0f), StripSize(180.0f));
}

TEST_F(TerrainNodeTest, WithoutALightMapDrawsWithNoMaterial)
{
    const auto Node = Read(Record(0, 0));
    ASSERT_TRUE(Node);
    Node->DrawAmbientPass(Vector3T<double>(2000, 2000, 10000));

    ASSERT_EQ(Client.Renderer.Draws.size(), 1u);
    EXPECT_EQ(Client.Renderer.Draws[0].RenderMaterial, nullptr);
    EXPECT_EQ(Client.Renderer.Draws[0].LightMap, nullptr);
}
