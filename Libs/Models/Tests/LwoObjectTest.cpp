/*
 * Checks LoadLwoObject() on files built byte by byte, from whole objects in the LWO2 and the older
 * LWOB form to damaged ones that must be refused. A test composes chunks with LwoBytesT, wraps
 * them with Form() and hands the bytes to the fixture's Load(), which writes the file and loads
 * it. Results are read from the returned object: layers with points, polygons and vertex maps, and
 * next to them surfaces, clips and envelopes. For a refused file, FailID and FailPos tell in which
 * chunk and at which position the load failed.
 */
#include "Models/LightWave/LwoObject.hpp"
#include "Models/Tests/LwoFiles.hpp"
#include "Models/Tests/ModelFiles.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    const float CubePoints[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                    {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // The corner order makes the normals point outwards: in face 0, the step from point 0 to point
    // 3 is (0, 2, 0) and to point 1 it is (2, 0, 0), with the cross product (0, 0, -4), away from
    // the centre.
    const int   CubeFaces[6][4]  = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};

    LwoBytesT CubePnts()
    {
        LwoBytesT Pnts;
        for (const auto& P : CubePoints) Pnts.F3(P[0], P[1], P[2]);
        return Pnts;
    }

    LwoBytesT CubePols()
    {
        LwoBytesT Pols;
        Pols.Id("FACE");
        for (const auto& F : CubeFaces)
        {
            Pols.U2(4);
            for (int v : F) Pols.VX(uint32_t(v));
        }
        return Pols;
    }

    // Gives the polygons 0 to NumPols - 1 the same tag. NumPols must not exceed the polygons of
    // the "POLS" before it, as an entry for an absent polygon fails the load in "PTAG".
    LwoBytesT SurfaceTags(int NumPols, int Tag)
    {
        LwoBytesT Ptag;
        Ptag.Id("SURF");
        for (int p = 0; p < NumPols; p++) Ptag.VX(uint32_t(p)).VX(uint32_t(Tag));
        return Ptag;
    }

    // A cube without a "LAYR" chunk whose faces use the surface "Skin" with the given smoothing angle.
    std::string Cube(float SmoothingAngle)
    {
        LwoBytesT Surf;
        Surf.S0("Skin").S0("").SubChunk("SMAN", LwoBytesT().F4(SmoothingAngle));

        LwoBytesT File;
        File.Chunk("TAGS", LwoBytesT().S0("Skin").S0("Unused"))
            .Chunk("PNTS", CubePnts())
            .Chunk("POLS", CubePols())
            .Chunk("PTAG", SurfaceTags(6, 0))
            .Chunk("SURF", Surf);
        return File.Form();
    }

    void ExpectVec(const float* Got, float x, float y, float z, const char* What)
    {
        EXPECT_NEAR(Got[0], x, 1e-5f) << What;
        EXPECT_NEAR(Got[1], y, 1e-5f) << What;
        EXPECT_NEAR(Got[2], z, 1e-5f) << What;
    }

    class LwoObjectTest : public ModelFilesTest
    {
    protected:
        LwoObjectPtrT Load(const std::string& File)
        {
            // Presets that tell an untouched output from a written one: a file of 11 bytes must
            // leave FailPos at -7, while a wrong form type must set it to 12.
            FailID  = 0xDEADBEEF;
            FailPos = -7;
            // Each call uses the same file name again, so one test can load many files in turn.
            return LwoObjectPtrT(LoadLwoObject(Write("Object.lwo", File).c_str(), &FailID, &FailPos));
        }

        unsigned FailID  = 0;
        int      FailPos = 0;
    };
}

TEST_F(LwoObjectTest, FileWithoutLayerChunkHasOneLayerWithDerivedData)
{
    const LwoObjectPtrT Obj = Load(Cube(0.0f));
    ASSERT_TRUE(Obj);

    ASSERT_EQ(Obj->NumLayers(), 1);
    const LwoLayerT& Layer = *Obj->Layers[0];
    EXPECT_EQ(Layer.Index, 0);
    ASSERT_EQ(Layer.Points.size(), 8u);
    ASSERT_EQ(Layer.Polygons.size(), 6u);

    // No "BBOX" chunk: the box is computed from the points.
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(Layer.BBox[i], -1.0f);
        EXPECT_EQ(Layer.BBox[i + 3], 1.0f);
    }

    for (int p = 0; p < 6; p++)
    {
        const LwoPolygonT& Pol = Layer.Polygons[p];
        EXPECT_EQ(Pol.Type, LwoId("FACE"));
        ASSERT_EQ(Pol.Vertices.size(), 4u);

        // The cube sits at the origin, so each face's centre is its outward normal.
        float Centre[3] = {0, 0, 0};
        // Each point adds a quarter of its position. On face 0 the x and y parts cancel and z adds
        // up to -1, which gives (0, 0, -1), already of unit length.
        for (int v : CubeFaces[p])
            for (int i = 0; i < 3; i++) Centre[i] += CubePoints[v][i] / 4.0f;
        ExpectVec(Pol.Normal, Centre[0], Centre[1], Centre[2], "polygon normal");

        ASSERT_NE(Pol.Surface, nullptr);
        EXPECT_EQ(Pol.Surface->Name, "Skin");
    }

    // Every corner of a cube belongs to three faces, listed in polygon order.
    EXPECT_EQ(Layer.Points[0].Pols, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(Layer.Points[6].Pols, (std::vector<int>{1, 3, 5}));

    // "Unused" is a tag without a "SURF" chunk: it gets a surface with the defaults.
    ASSERT_EQ(Obj->NumSurfaces(), 2);
    const LwoSurfaceT& Unused = *Obj->Surfaces[1];
    EXPECT_EQ(Unused.Name, "Unused");
    EXPECT_FLOAT_EQ(Unused.Color.Rgb[0], 0.78431f);
    EXPECT_FLOAT_EQ(Unused.Diffuse.Val, 1.0f);
    EXPECT_FLOAT_EQ(Unused.Glossiness.Val, 0.4f);
    EXPECT_EQ(Unused.SideFlags, 1);
}

TEST_F(LwoObjectTest, SmoothingOfPolygonsThatAllShareOnePointIsRefused)
{
    // 9000 smoothed triangles around one point: each corner there would look at all of them.
    const int N = 9000;
    LwoBytesT Pnts, Pols, Surf;
    Pnts.F3(0, 0, 0);
    // Triangle i uses the rim points i + 1 and i + 2, so N triangles need N + 1 rim points: the
    // last one, with i = 8999, ends at index 9001.
    for (int i = 0; i < N + 1; i++) Pnts.F3(std::cos(i * 0.001f), std::sin(i * 0.001f), 0);
    Pols.Id("FACE");
    for (int i = 0; i < N; i++) Pols.U2(3).VX(0).VX(uint32_t(i + 1)).VX(uint32_t(i + 2));
    Surf.S0("Skin").S0("").SubChunk("SMAN", LwoBytesT().F4(1.56207f));

    LwoBytesT File;
    File.Chunk("TAGS", LwoBytesT().S0("Skin")).Chunk("PNTS", Pnts).Chunk("POLS", Pols).Chunk("PTAG", SurfaceTags(N, 0)).Chunk("SURF", Surf);
    EXPECT_FALSE(Load(File.Form()));
    // The refusal is reported under "PTAG", although the angle that causes it is set in "SURF".
    EXPECT_EQ(FailID, LwoId("PTAG"));

    // Without smoothing the same polygons load.
    LwoBytesT Flat;
    // Without a "SURF" chunk the tag gets a surface with the defaults, which do not smooth.
    Flat.Chunk("TAGS", LwoBytesT().S0("Skin")).Chunk("PNTS", Pnts).Chunk("POLS", Pols).Chunk("PTAG", SurfaceTags(N, 0));
    EXPECT_TRUE(Load(Flat.Form()));
}

TEST_F(LwoObjectTest, SmoothingAngleDecidesWhichNeighboursAddToAVertexNormal)
{
    struct CaseT { const char* Name; float Angle; bool Smooth; };
    // The faces of a cube meet at 90 degrees, so the angles on either side of that, 1.56207 and
    // 1.745 radians, must give different normals.
    const CaseT Cases[] = {
        {"no smoothing", 0.0f, false},
        {"89.5 degrees keeps the cube's 90 degree edges sharp", 1.56207f, false},
        {"100 degrees joins the three faces at each corner", 1.745f, true},
    };

    for (const CaseT& Case : Cases)
    {
        const LwoObjectPtrT Obj = Load(Cube(Case.Angle));
        ASSERT_TRUE(Obj) << Case.Name;

        for (const LwoPolygonT& Pol : Obj->Layers[0]->Polygons)
            for (const LwoPolVertT& Vert : Pol.Vertices)
            {
                const float* P = CubePoints[Vert.Index];
                // A joined corner adds up three unit normals along the axes: at point 6 they sum
                // to (1, 1, 1), which has the length sqrt(3) and becomes about 0.577 in each
                // component.
                if (Case.Smooth) ExpectVec(Vert.Normal, P[0] / std::sqrt(3.0f), P[1] / std::sqrt(3.0f), P[2] / std::sqrt(3.0f), Case.Name);
                            else ExpectVec(Vert.Normal, Pol.Normal[0], Pol.Normal[1], Pol.Normal[2], Case.Name);
            }
    }
}

TEST_F(LwoObjectTest, LayersPointOffsetsAndBoundingBoxChunk)
{
    LwoBytesT File;
    // The field 0x0C03 is 3 * 1024 + 3: three corners in the lower ten bits and the flags 3 above
    // them. Polygon indices count from the start of the latest "PNTS", so 0 and 1 become 2 and 3
    // in the layer. The point (9, 9, 9) of the second layer lies outside its "BBOX", so a box
    // computed from the points would be noticed.
    File.Chunk("TAGS", LwoBytesT().S0("A"))
        .Chunk("LAYR", LwoBytesT().U2(3).U2(1).F3(1, 2, 3).S0("first"))   // no parent
        .Chunk("PNTS", LwoBytesT().F3(0, 0, 0).F3(1, 0, 0))
        .Chunk("PNTS", LwoBytesT().F3(0, 1, 0).F3(0, 0, 5))
        .Chunk("POLS", LwoBytesT().Id("FACE").U2(0x0C03).VX(0).VX(1).VX(0))   // indices after the second "PNTS"
        .Chunk("LAYR", LwoBytesT().U2(4).U2(0).F3(0, 0, 0).S0("").U2(3))
        .Chunk("PNTS", LwoBytesT().F3(9, 9, 9))
        .Chunk("BBOX", LwoBytesT().F3(-2, -2, -2).F3(2, 2, 2));

    const LwoObjectPtrT Obj = Load(File.Form());
    ASSERT_TRUE(Obj) << FailPos;
    ASSERT_EQ(Obj->NumLayers(), 2);

    const LwoLayerT& First = *Obj->Layers[0];
    EXPECT_EQ(First.Index, 3);
    EXPECT_EQ(First.Name, "first");
    EXPECT_EQ(First.Parent, 0);
    ASSERT_EQ(First.Polygons.size(), 1u);
    const LwoPolygonT& Pol = First.Polygons[0];
    EXPECT_EQ(Pol.Flags, 3);
    ASSERT_EQ(Pol.Vertices.size(), 3u);
    EXPECT_EQ(Pol.Vertices[0].Index, 2);
    EXPECT_EQ(Pol.Vertices[1].Index, 3);
    // The largest z, taken from the fourth point (0, 0, 5), as this layer has no "BBOX".
    EXPECT_EQ(First.BBox[5], 5.0f);

    const LwoLayerT& Second = *Obj->Layers[1];
    EXPECT_EQ(Second.Index, 4);
    EXPECT_EQ(Second.Name, "");
    EXPECT_EQ(Second.Parent, 3);
    EXPECT_EQ(Second.BBox[0], -2.0f);   // a non-zero "BBOX" is kept as it stands
    EXPECT_EQ(Second.BBox[3], 2.0f);
}

TEST_F(LwoObjectTest, VertexMapsAreFiledWithPointsAndPolygonVertices)
{
    LwoBytesT Pols;
    // Points 0 and 2 are in both triangles, point 1 only in the first and point 3 only in the
    // second; the map entries below depend on this.
    Pols.Id("FACE").U2(3).VX(0).VX(1).VX(2).U2(3).VX(0).VX(2).VX(3);

    LwoBytesT File;
    // "VMAD" has to follow "POLS", since its entries name polygons. "PICK" has 0 dimensions, so
    // its entry is a point index and nothing more.
    File.Chunk("TAGS", LwoBytesT().S0("S"))
        .Chunk("PNTS", LwoBytesT().F3(0, 0, 0).F3(1, 0, 0).F3(1, 1, 0).F3(0, 1, 0))
        .Chunk("POLS", Pols)
        .Chunk("VMAP", LwoBytesT().Id("TXUV").U2(2).S0("uv").VX(0).F4(0.0f).F4(0.25f).VX(2).F4(1.0f).F4(1.0f))
        .Chunk("VMAD", LwoBytesT().Id("TXUV").U2(2).S0("seam").VX(0).VX(1).F4(0.5f).F4(0.5f).VX(1).VX(1).F4(7).F4(7))
        .Chunk("VMAP", LwoBytesT().Id("PICK").U2(0).S0("sel").VX(3));

    const LwoObjectPtrT Obj = Load(File.Form());
    ASSERT_TRUE(Obj);
    const LwoLayerT& Layer = *Obj->Layers[0];
    ASSERT_EQ(Layer.VMaps.size(), 3u);

    const LwoVMapT& Uv = *Layer.VMaps[0];
    EXPECT_FALSE(Uv.PerPoly);
    EXPECT_EQ(Uv.Count(), 2);
    EXPECT_EQ(Uv.Value(1)[0], 1.0f);
    ASSERT_EQ(Layer.Points[0].VMaps.size(), 1u);
    EXPECT_EQ(Layer.Points[0].VMaps[0].VMap, &Uv);
    // Index is the position of the entry in the map and not the point's number: point 2 has the
    // second entry, hence 1.
    EXPECT_EQ(Layer.Points[2].VMaps[0].Index, 1);
    EXPECT_EQ(Layer.Points[3].VMaps[0].VMap, Layer.VMaps[2].get());   // a map without values
    EXPECT_TRUE(Layer.Points[1].VMaps.empty());

    // The per-polygon entry for point 0 goes to that corner of polygon 1; the entry for point 1
    // names a polygon without that point and is dropped.
    const LwoVMapT& Seam = *Layer.VMaps[1];
    EXPECT_TRUE(Seam.PerPoly);
    const LwoPolygonT& Pol = Layer.Polygons[1];
    ASSERT_EQ(Pol.Vertices[0].VMaps.size(), 1u);
    EXPECT_EQ(Pol.Vertices[0].VMaps[0].VMap, &Seam);
    EXPECT_EQ(Pol.Vertices[0].VMaps[0].Index, 0);
    for (const LwoPolygonT& P : Layer.Polygons)
        for (const LwoPolVertT& V : P.Vertices)
            {
                EXPECT_TRUE(&V == &Pol.Vertices[0] || V.VMaps.empty());
            }
}

TEST_F(LwoObjectTest, SurfaceBlocksClipsAndEnvelopes)
{
    // Makes the body of one "BLOK": a header with ordinal, channel and opacity, then mapping, clip
    // index and vertex map name. Inner sub-chunks are finished, padding included, before the outer
    // size is taken.
    auto Texture = [](const char* Ordinal, const char* Channel)
    {
        LwoBytesT Header;
        Header.S0(Ordinal).SubChunk("CHAN", LwoBytesT().Id(Channel)).SubChunk("OPAC", LwoBytesT().U2(1).F4(0.5f).VX(0));
        LwoBytesT Block;
        Block.SubChunk("IMAP", Header)
             .SubChunk("TMAP", LwoBytesT().SubChunk("SIZE", LwoBytesT().F3(2, 3, 4).VX(0)))
             .SubChunk("IMAG", LwoBytesT().VX(1))
             .SubChunk("VMAP", LwoBytesT().S0("uv"));
        return Block;
    };

    LwoBytesT Shader;
    // The name "Halo" takes six bytes with its NUL and the pad byte; what follows in "FUNC", here
    // "xy", must come back unchanged as the shader's data.
    Shader.SubChunk("SHDR", LwoBytesT().S0("\x80").SubChunk("ENAB", LwoBytesT().U2(0)))
          .SubChunk("FUNC", LwoBytesT().S0("Halo").Raw("xy"));

    LwoBytesT Surf;
    // "DIFF" ends with the index of an envelope that comes later in the file, so the surface keeps
    // the number 2 as it was read.
    Surf.S0("Metal").S0("Source")
        .SubChunk("COLR", LwoBytesT().F3(0.1f, 0.2f, 0.3f).VX(0))
        .SubChunk("DIFF", LwoBytesT().F4(0.7f).VX(2))
        .SubChunk("ALPH", LwoBytesT().U2(1).F4(0.5f))
        .SubChunk("LINE", LwoBytesT().U2(2))                       // size and envelope left out
        .SubChunk("BLOK", Texture("\x90", "COLR"))
        .SubChunk("BLOK", Texture("\x80", "COLR"))                 // sorts before the first
        .SubChunk("BLOK", Texture("\x80", "XXXX"))                 // no such channel: dropped
        .SubChunk("BLOK", Shader)
        .SubChunk("ZZZZ", LwoBytesT().U1(1));                      // unknown, odd size

    LwoBytesT Clip;
    Clip.U4(1).SubChunk("STIL", LwoBytesT().S0("rust.png")).SubChunk("TIME", LwoBytesT().F3(1, 2, 25));

    LwoBytesT Env;
    // The keys are written with time 2 before time 1 and have to be sorted. "SPAN" changes the key
    // read last, not the one that is last after sorting, so the key at time 1 gets it. The ids
    // need their trailing blank, as Id() copies four bytes.
    Env.VX(2).SubChunk("PRE ", LwoBytesT().U2(1))
       .SubChunk("KEY ", LwoBytesT().F4(2.0f).F4(20.0f))
       .SubChunk("KEY ", LwoBytesT().F4(1.0f).F4(10.0f))
       .SubChunk("SPAN", LwoBytesT().Id("TCB ").F3(0.1f, 0.2f, 0.3f))   // the key read last, at time 1
       .SubChunk("NAME", LwoBytesT().S0("Diffuse"));

    LwoBytesT File;
    File.Chunk("SURF", Surf).Chunk("CLIP", Clip).Chunk("ENVL", Env);

    const LwoObjectPtrT Obj = Load(File.Form());
    ASSERT_TRUE(Obj) << FailPos;
    ASSERT_EQ(Obj->NumSurfaces(), 1);
    const LwoSurfaceT& S = *Obj->Surfaces[0];
    EXPECT_EQ(S.SrcName, "Source");
    EXPECT_FLOAT_EQ(S.Color.Rgb[2], 0.3f);
    EXPECT_FLOAT_EQ(S.Diffuse.Val, 0.7f);
    EXPECT_EQ(S.Diffuse.EIndex, 2);
    EXPECT_EQ(S.AlphaMode, 1);
    EXPECT_EQ(S.LineEnabled, 1);
    EXPECT_EQ(S.LineFlags, 2);

    // Of the three texture blocks two are left, in the order of their ordinals and not of the
    // file.
    ASSERT_EQ(S.Color.Tex.size(), 2u);
    EXPECT_EQ(S.Color.Tex[0]->Ordinal, "\x80");
    EXPECT_EQ(S.Color.Tex[1]->Ordinal, "\x90");
    const LwoTextureT& Tex = *S.Color.Tex[0];
    EXPECT_EQ(Tex.Type, LwoId("IMAP"));
    EXPECT_FLOAT_EQ(Tex.Opacity.Val, 0.5f);
    EXPECT_EQ(Tex.TMap.Size.Val[1], 3.0f);
    EXPECT_EQ(Tex.Imap.CIndex, 1);
    EXPECT_EQ(Tex.Imap.VMapName, "uv");

    ASSERT_EQ(S.Shaders.size(), 1u);
    EXPECT_EQ(S.Shaders[0]->Enabled, 0);
    EXPECT_EQ(S.Shaders[0]->Name, "Halo");
    EXPECT_EQ(S.Shaders[0]->Data, (std::vector<uint8_t>{'x', 'y'}));

    ASSERT_EQ(Obj->NumClips(), 1);
    EXPECT_EQ(Obj->Clips[0]->Type, LwoId("STIL"));
    EXPECT_EQ(Obj->Clips[0]->Still.Name, "rust.png");
    EXPECT_EQ(Obj->Clips[0]->FrameRate, 25.0f);
    EXPECT_EQ(Obj->Clips[0]->Gamma.Val, 1.0f);

    ASSERT_EQ(Obj->NumEnvelopes(), 1);
    const LwoEnvelopeT& E = *Obj->Envelopes[0];
    EXPECT_EQ(E.Index, 2);
    EXPECT_EQ(E.Name, "Diffuse");
    ASSERT_EQ(E.Keys.size(), 2u);
    EXPECT_EQ(E.Keys[0]->Time, 1.0f);
    EXPECT_FLOAT_EQ(E.Keys[0]->Bias, 0.3f);
    EXPECT_EQ(E.Keys[1]->Shape, 0u);
}

TEST_F(LwoObjectTest, OldFormReadsSurfaceNumbersDetailPolygonsAndOldSurfaces)
{
    LwoBytesT Pols;
    // A negative surface number means that a count of detail polygons follows: -2 is surface 2
    // with one detail polygon. That polygon ends up as an ordinary one in the same list, so the
    // layer has two.
    Pols.U2(3).U2(0).U2(1).U2(2).I2(-2).U2(1)   // surface 2, one detail polygon follows
        .U2(3).U2(0).U2(2).U2(3).I2(1);         // the detail polygon, surface 1

    LwoBytesT Surf;
    // "TFLG" applies to the texture opened last, so the same id counts after "CTEX" but not before
    // it.
    Surf.S0("Wood")
        .SubChunk("TFLG", LwoBytesT().U2(2))   // before any texture: ignored
        .SubChunk("COLR", LwoBytesT().U1(255).U1(0).U1(51).U1(0))
        .SubChunk("FLAG", LwoBytesT().U2(0x104))
        .SubChunk("GLOS", LwoBytesT().U2(0))
        .SubChunk("CTEX", LwoBytesT().S0("Cylindrical Image Map"))
        .SubChunk("TFLG", LwoBytesT().U2(4 | 0x10))
        .SubChunk("TCTR", LwoBytesT().F3(1, 2, 3))
        .SubChunk("TVEL", LwoBytesT().F3(1, 0, 0))
        .SubChunk("TIMG", LwoBytesT().S0("grain (sequence)"))
        .SubChunk("SDAT", LwoBytesT().U2(0));   // no shader yet: ignored

    LwoBytesT File;
    File.Chunk("PNTS", LwoBytesT().F3(0, 0, 0).F3(1, 0, 0).F3(1, 1, 0).F3(0, 1, 0))
        .Chunk("SRFS", LwoBytesT().S0("Wood").S0("Stone"))
        .Chunk("POLS", Pols)
        .Chunk("SURF", Surf);

    const LwoObjectPtrT Obj = Load(File.Form("LWOB"));
    ASSERT_TRUE(Obj) << FailPos;
    const LwoLayerT& Layer = *Obj->Layers[0];
    ASSERT_EQ(Layer.Polygons.size(), 2u);
    // Surface numbers start at 1 in the order of "SRFS": 1 is "Wood" and 2 is "Stone".
    EXPECT_EQ(Layer.Polygons[0].Surface->Name, "Stone");
    EXPECT_EQ(Layer.Polygons[1].Surface->Name, "Wood");
    EXPECT_EQ(Layer.Polygons[1].Type, LwoId("FACE"));
    EXPECT_NEAR(Layer.Polygons[0].Normal[2], 1.0f, 1e-6f);

    const LwoSurfaceT& S = *Obj->Surfaces[0];
    EXPECT_FLOAT_EQ(S.Color.Rgb[0], 1.0f);
    // Color bytes are divided by 255: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(S.Color.Rgb[2], 0.2f);
    // The value 0x104 in "FLAG" has two bits set: 0x004 turns on smoothing with this fixed angle,
    // and 0x100 makes the surface double-sided, hence SideFlags 3.
    EXPECT_FLOAT_EQ(S.Smooth, 1.56207f);
    EXPECT_EQ(S.SideFlags, 3);
    EXPECT_EQ(S.Glossiness.Val, 0.0f);
    ASSERT_EQ(S.Color.Tex.size(), 1u);

    const LwoTextureT& Tex = *S.Color.Tex[0];
    EXPECT_EQ(Tex.Type, LwoId("IMAP"));
    EXPECT_EQ(Tex.Imap.Projection, 1);
    // The value 4 in "TFLG" selects the third axis, index 2, and the bit 0x10 makes the texture
    // negative.
    EXPECT_EQ(Tex.Imap.Axis, 2);
    EXPECT_EQ(Tex.Negative, 1);

    // The velocity becomes three linear envelopes; the center refers to the first.
    ASSERT_EQ(Obj->NumEnvelopes(), 3);
    EXPECT_EQ(Tex.TMap.Center.EIndex, 1);
    const LwoEnvelopeT& X = *Obj->Envelopes[0];
    EXPECT_EQ(X.Name, "Position.X");
    EXPECT_EQ(X.Type, 0x301);
    EXPECT_EQ(Obj->Envelopes[2]->Name, "Position.Z");
    ASSERT_EQ(X.Keys.size(), 2u);
    // The x of the center, 1, plus 30 times the velocity 1 is 31.
    EXPECT_EQ(X.Keys[1]->Value, 31.0f);
    EXPECT_EQ(X.Keys[1]->Shape, LwoId("LINE"));

    ASSERT_EQ(Obj->NumClips(), 1);
    EXPECT_EQ(Obj->Clips[0]->Type, LwoId("ISEQ"));
    // The ending "(sequence)" makes the image a sequence clip and is cut off, with the blank
    // before it, to get the prefix.
    EXPECT_EQ(Obj->Clips[0]->Seq.Prefix, "grain");
    EXPECT_EQ(Tex.Imap.CIndex, Obj->Clips[0]->Index);
}

TEST_F(LwoObjectTest, HeaderFailures)
{
    struct CaseT { const char* Name; std::string File; int FailPos; };
    // The lengths are given because a string made from the bare literal would end at its first
    // NUL. 11 bytes are too few for a form header, so no position is set; the other two cases fail
    // behind the 12 bytes of the header.
    const CaseT Cases[] = {
        {"shorter than 12 bytes", std::string("FORM\0\0\0\4LWO", 11), -7},
        {"not an IFF form",       std::string("LIST\0\0\0\4LWO2", 12), 12},
        {"another form type",     LwoBytesT().Form("ILBM"), 12},
    };

    for (const CaseT& Case : Cases)
    {
        EXPECT_FALSE(Load(Case.File)) << Case.Name;
        EXPECT_EQ(FailPos, Case.FailPos) << Case.Name;
    }

    // The last case left 12 here; without the reset, the check below could not show that a file
    // that cannot be read leaves FailPos alone.
    FailPos = -7;
    EXPECT_EQ(LoadLwoObject((Temp / "missing.lwo").c_str(), &FailID, &FailPos), nullptr);
    EXPECT_EQ(LoadLwoObject(Temp.Path().c_str(), nullptr, nullptr), nullptr);   // a directory
    EXPECT_EQ(FailPos, -7);
    FreeLwoObject(nullptr);
}

TEST_F(LwoObjectTest, FirstInconsistencyFailsTheLoadInItsChunk)
{
    const LwoBytesT Points = LwoBytesT().Chunk("PNTS", LwoBytesT().F3(0, 0, 0).F3(1, 0, 0).F3(0, 1, 0));
    // Points is copied first, since Raw() appends to the object it is called on. The chunks in
    // More thus follow three points with the indices 0 to 2.
    auto With = [&](const LwoBytesT& More) { return LwoBytesT(Points).Raw(More.Data).Form(); };

    std::string Truncated = With(LwoBytesT().Chunk("TAGS", LwoBytesT().S0("abc")));
    // The form and the chunk keep their sizes, so both promise two bytes more than the file has.
    Truncated.resize(Truncated.size() - 2);

    std::string HalfHeader = With(LwoBytesT());
    HalfHeader += "TAGS";
    // Byte 7 is the lowest byte of the form's size. Adding 4 raises the size from 48 to 52 and
    // takes the loose id into the form; left alone, it would lie behind the end and not be read.
    HalfHeader[7] += 4;

    struct CaseT { const char* Name; std::string File; uint32_t ID; };
    // ID is the chunk that must be reported, also when a sub-chunk is at fault: a "COLR" of 12
    // bytes lacks its envelope index and fails as "SURF". The index 0x123456 is not below 0xFF00,
    // so VX() writes it in four bytes, as FF 12 34 56.
    const CaseT Cases[] = {
        {"point index beyond the points",      With(LwoBytesT().Chunk("POLS", LwoBytesT().Id("FACE").U2(3).VX(0).VX(1).VX(3))), LwoId("POLS")},
        {"a long index beyond the points",     With(LwoBytesT().Chunk("POLS", LwoBytesT().Id("FACE").U2(1).VX(0x123456))), LwoId("POLS")},
        {"polygon cut short",                  With(LwoBytesT().Chunk("POLS", LwoBytesT().Id("FACE").U2(3).VX(0).VX(1))), LwoId("POLS")},
        {"tag of a polygon that is not there", With(LwoBytesT().Chunk("PTAG", LwoBytesT().Id("SURF").VX(0).VX(0))), LwoId("PTAG")},
        {"surface tag beyond the tags",        With(LwoBytesT().Chunk("TAGS", LwoBytesT().S0("a"))
                                                       .Chunk("POLS", LwoBytesT().Id("FACE").U2(3).VX(0).VX(1).VX(2))
                                                       .Chunk("PTAG", LwoBytesT().Id("SURF").VX(0).VX(1))), LwoId("PTAG")},
        {"vertex map entry beyond the points", With(LwoBytesT().Chunk("VMAP", LwoBytesT().Id("TXUV").U2(2).S0("uv").VX(3).F4(0).F4(0))), LwoId("VMAP")},
        {"vertex map entry cut short",         With(LwoBytesT().Chunk("VMAP", LwoBytesT().Id("TXUV").U2(2).S0("uv").VX(0).F4(0))), LwoId("VMAP")},
        {"per-polygon entry without polygon",  With(LwoBytesT().Chunk("VMAD", LwoBytesT().Id("TXUV").U2(2).S0("uv").VX(0).VX(0).F4(0).F4(0))), LwoId("VMAD")},
        {"sub-chunk data beyond its size",     With(LwoBytesT().Chunk("SURF", LwoBytesT().S0("s").S0("").SubChunk("COLR", LwoBytesT().F3(1, 1, 1)))), LwoId("SURF")},
        {"sub-chunk beyond its chunk",         With(LwoBytesT().Chunk("SURF", LwoBytesT().S0("s").S0("").Id("DIFF").U2(40).F4(1))), LwoId("SURF")},
        {"string without its NUL",             With(LwoBytesT().Chunk("TAGS", LwoBytesT().Raw("abcd"))), LwoId("TAGS")},
        {"span before any key",                With(LwoBytesT().Chunk("ENVL", LwoBytesT().VX(1).SubChunk("SPAN", LwoBytesT().Id("TCB ")))), LwoId("ENVL")},
        {"clip reading past its chunk",        With(LwoBytesT().Chunk("CLIP", LwoBytesT().U4(1).Id("STIL").U2(2))), LwoId("CLIP")},
        {"chunk longer than the file",         Truncated, LwoId("TAGS")},
    };

    for (const CaseT& Case : Cases)
    {
        EXPECT_FALSE(Load(Case.File)) << Case.Name;
        EXPECT_EQ(FailID, Case.ID) << Case.Name;
        EXPECT_GT(FailPos, 12) << Case.Name;
        EXPECT_LE(FailPos, int(Case.File.size())) << Case.Name;
    }

    // The form ends where its size says: bytes behind it are not read, a chunk across its end fails.
    std::string Trailing = With(LwoBytesT());
    Trailing += "TAGS";
    EXPECT_TRUE(Load(Trailing));

    std::string Across = With(LwoBytesT().Chunk("TAGS", LwoBytesT().S0("abc")));
    // The size drops from 60 to 58, so the form ends two bytes before its "TAGS" chunk does.
    Across[7] -= 2;
    EXPECT_FALSE(Load(Across));
    EXPECT_EQ(FailID, LwoId("TAGS"));

    // A chunk header that the file cuts off.
    EXPECT_FALSE(Load(HalfHeader));
    EXPECT_EQ(FailPos, int(HalfHeader.size()));
}

TEST_F(LwoObjectTest, OldFormFailures)
{
    const LwoBytesT Points = LwoBytesT().Chunk("PNTS", LwoBytesT().F3(0, 0, 0).F3(1, 0, 0).F3(0, 1, 0));

    // Surface number 0 names no surface; an index beyond the points reads outside them.
    const std::string NoSurface  = LwoBytesT(Points).Chunk("SRFS", LwoBytesT().S0("a")).Chunk("POLS", LwoBytesT().U2(3).U2(0).U2(1).U2(2).I2(0)).Form("LWOB");
    const std::string FarPoint   = LwoBytesT(Points).Chunk("POLS", LwoBytesT().U2(3).U2(0).U2(1).U2(9).I2(1)).Form("LWOB");

    EXPECT_FALSE(Load(NoSurface));
    EXPECT_EQ(FailID, LwoId("POLS"));
    EXPECT_FALSE(Load(FarPoint));
    EXPECT_EQ(FailID, LwoId("POLS"));
}

TEST_F(LwoObjectTest, FuzzSeedsLoadInBothForms)
{
    for (const char* Seed : {"LwoSeed.lwo", "LwobSeed.lwo"})
    {
        // The seeds are read from the source tree and not from the test's temporary directory.
        // Whoever changes them must keep six polygons in the first layer and "Skin" as the first
        // surface.
        const LwoObjectPtrT Obj(LoadLwoObject((std::string(ZN_SOURCE_DIR) + "/Libs/Models/Fuzz/" + Seed).c_str(), nullptr, nullptr));
        ASSERT_TRUE(Obj) << Seed;
        EXPECT_EQ(Obj->Layers[0]->Polygons.size(), 6u) << Seed;
        EXPECT_EQ(Obj->Surfaces[0]->Name, "Skin") << Seed;
    }
}
