/*
 * Feeds material scripts to MaterialManagerImplT and checks which materials get registered, what
 * they contain and what is printed. The fixture provides a manager and a temporary directory; a
 * test writes its scripts there, registers them by file or by directory and then looks materials
 * up by name. Registering returns the newly added materials, and Names() turns them into a string
 * that shows their order. Messages go to stdout, so a capture has to be started before the call
 * that prints and fetched before its text can be compared.
 */
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/Table.hpp"

#define ZN_REPLACE_OPERATOR_NEW
#include "Core/Testing/AllocationLimit.hpp"
#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{
    namespace fs = std::filesystem;

    // A fresh directory of script files for each test.
    class MaterialManagerTest : public testing::Test
    {
    protected:
        // Returns the path of the new file, ready to be passed to RegisterMaterialScript().
        // RelName may contain a subdirectory, as in "sub/c.zmat".
        std::string Write(const std::string& RelName, const std::string& Text) const { return Temp.Write(RelName, Text); }

        // Puts one space between the names, so that a single comparison covers number, order and
        // names: materials "one" and "two" give "one two", an empty array gives "".
        static std::string Names(const ArrayT<MaterialT*>& Materials)
        {
            std::string s;
            for (unsigned long i = 0; i < Materials.Size(); i++) s += (i ? " " : "") + Materials[i]->Name;
            return s;
        }

        // Members are initialized in the order of their declaration. Temp must stay ahead of Dir,
        // whose initializer asks it for the path.
        zn::TempDirT         Temp{"zn_matman"};
        fs::path             Dir = Temp.Path();
        // gtest builds a new fixture for each test, so "a.zmat" or a material "first" can be used
        // again without clashing with another test. The tests hold plain pointers to the manager's
        // materials and don't delete them.
        MaterialManagerImplT Manager;
    };
}

TEST_F(MaterialManagerTest, RegistersEveryKeywordAndReadsItBack)
{
    // This script is kept with the test data instead of being written here; the values expected
    // below have to be changed together with it.
    const std::string File = std::string(ZN_TEST_DATA_DIR) + "/AllKeywords.zmat";

    const ArrayT<MaterialT*> New = Manager.RegisterMaterialScript(File, "Games/Test/");
    // The array lists the materials in the order in which the script defines them.
    EXPECT_EQ(Names(New), "Walls/Brick Walls/Plain Walls/Glass");

    const MaterialT* m = Manager.GetMaterial("Walls/Brick");
    ASSERT_NE(m, nullptr);
    // The lookup returns the object that registering reported, not a copy of it.
    EXPECT_EQ(m, New[0]);
    EXPECT_EQ(m->AmbientShader, "A_Diff_Light_Norm");
    EXPECT_EQ(m->LightShader, "L_Diff_Spec");
    EXPECT_EQ(m->DiffuseMap.GetString(), "Textures/brick_diff.png");
    EXPECT_EQ(m->DiffuseMap.GetBaseDir(), "Games/Test/");
    EXPECT_EQ(m->DiffuseMap.MinFilter, MapCompositionT::Linear);
    EXPECT_EQ(m->DiffuseMap.WrapT, MapCompositionT::ClampToEdge);
    EXPECT_EQ(m->NormalMap.GetString(), "combineNMs(Textures/brick_n.png, hm2nm(Textures/brick_h.png, 4.000000))");
    EXPECT_TRUE(m->NormalMap.NoCompression);
    EXPECT_EQ(m->SpecularMap.GetString(), "Textures/brick_s.png");
    EXPECT_EQ(m->LumaMap.GetString(), "Textures/brick_l.png");
    EXPECT_EQ(m->LightMap.GetString(), "$lightmap");
    EXPECT_EQ(m->SHLMap.GetString(), "$shlmap");
    EXPECT_EQ(m->CubeMap.GetString(), "Textures/sky#.png");
    EXPECT_EQ(m->CubeMap2.GetString(), "Textures/env#.png");
    // ASSERT rather than EXPECT, because the next lines index the array and must not run if it is
    // shorter.
    ASSERT_EQ(m->ShaderParamExprs.Size(), 2u);
    EXPECT_EQ(m->ShaderParamExprs[0].Type, 0x10003);
    EXPECT_EQ(m->ShaderParamExprs[1].Type, ExpressionT::TableLookup);
    EXPECT_TRUE(m->ShaderParamExprs[1].Table->Snap);
    EXPECT_EQ(m->ShaderParamExprs[1].Table->Rows[0].Data[1], 1.0f);
    ASSERT_EQ(m->ShaderParamMapCs.Size(), 1u);
    EXPECT_EQ(m->ShaderParamMapCs[0].Type, MapCompositionT::Blue2Alpha);
    EXPECT_TRUE(m->ShaderParamMapCs[0].NoScaleDown);
    EXPECT_TRUE(m->NoDraw && m->TwoSided && m->NoDynLight && m->NoShadows && m->UseMeshColors);
    EXPECT_EQ(m->DepthOffset, 2.5f);
    EXPECT_EQ(m->PolygonMode, MaterialT::Points);
    EXPECT_EQ(m->AlphaTest.FloatValue, 0.25f);
    EXPECT_EQ(m->BlendSrc, MaterialT::One);
    EXPECT_EQ(m->BlendDst, MaterialT::One);
    EXPECT_EQ(m->Red.FloatValue, 0.1f);
    EXPECT_EQ(m->Green.FloatValue, 0.2f);
    EXPECT_EQ(m->Blue.FloatValue, 0.3f);
    ASSERT_EQ(m->Alpha.Type, ExpressionT::TableLookup);
    EXPECT_EQ(m->Alpha.Table->Name, "sinTable01");
    // The entries stand for r, g, b, a and d, in this order, and false means that the letter was
    // named in the script. Here the two masks complement each other: one leaves out a and d, the
    // other r, g and b.
    const bool AmbientMask[5] = { true, true, true, false, false };
    const bool LightMask[5]   = { false, false, false, true, true };
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(m->AmbientMask[i], AmbientMask[i]) << i;
        EXPECT_EQ(m->LightMask[i], LightMask[i]) << i;
    }
    EXPECT_EQ(m->ClipFlags, 0x11u);
    EXPECT_EQ(m->SurfaceType, MaterialT::ST_Metal);
    EXPECT_EQ(m->EditorImage.GetString(), "Textures/brick_editor.jpg");
    const float RadiantExitance[3] = { 2.0f, 2.0f, 1.0f };
    const float Irradiance[3] = { 1.0f, 0.9f, 0.8f };
    const float Direction[3]  = { 0.0f, 0.0f, -1.0f };
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(m->RadiantExitance[i], RadiantExitance[i]) << i;
        EXPECT_EQ(m->SunlightIrradiance[i], Irradiance[i]) << i;
        EXPECT_EQ(m->SunlightDirection[i], Direction[i]) << i;
    }
    EXPECT_EQ(m->RadiantExitanceImage.GetString(), "Textures/glow.png");
    EXPECT_EQ(m->RadiantExitanceImageScale, 3.0f);
    EXPECT_TRUE(m->AlphaModulatesRadiosityLight);

    const MaterialT* Plain = Manager.GetMaterial("Walls/Plain");
    ASSERT_NE(Plain, nullptr);
    // The three color expressions have the same value while alpha is still at its default of 1.
    for (const ExpressionT* e : { &Plain->Red, &Plain->Green, &Plain->Blue }) EXPECT_EQ(e->FloatValue, 0.5f);
    EXPECT_EQ(Plain->Alpha.FloatValue, 1.0f);

    const MaterialT* Glass = Manager.GetMaterial("Walls/Glass");
    ASSERT_NE(Glass, nullptr);
    for (const ExpressionT* e : { &Glass->Red, &Glass->Green, &Glass->Blue, &Glass->Alpha })
    {
        // The children are dereferenced next, so an expression of another type has to end the test
        // here.
        ASSERT_EQ(e->Type, ExpressionT::Mul);
        EXPECT_EQ(e->Child1->FloatValue, 0.5f);
        EXPECT_EQ(e->Child2->Type, ExpressionT::SymbolTime);
    }

    // The same name again: nothing new, nothing changed.
    EXPECT_EQ(Manager.RegisterMaterialScript(File, "Games/Test/").Size(), 0u);
    // The pointer obtained before the second registration is still the one in use, so the material
    // was not replaced.
    EXPECT_EQ(Manager.GetMaterial("Walls/Brick"), m);
}

TEST_F(MaterialManagerTest, BuiltInTablesHoldOnePeriod)
{
    // The tables are reached through the materials: each color expression looks up one built-in
    // table, and its Table pointer then gives access to the rows.
    const std::string File = Write("t.zmat", "m { red sinTable[time] green cosTable[time] blue sinTable01[time] alpha cosTable01[time] }");
    Manager.RegisterMaterialScript(File, "");
    const MaterialT* m = Manager.GetMaterial("m");
    ASSERT_NE(m, nullptr);

    const TableT* Tables[4] = { m->Red.Table, m->Green.Table, m->Blue.Table, m->Alpha.Table };
    for (const TableT* t : Tables)
    {
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->Rows.Size(), 1u);
        // Sample i belongs to the angle i / 256 * 2 pi. The row stops one step short of the full
        // turn, because a sample 256 would repeat sample 0.
        ASSERT_EQ(t->Rows[0].Data.Size(), 256u);
        EXPECT_FALSE(t->Snap || t->Clamp || t->Rows[0].Snap || t->Rows[0].Clamp);
    }
    // Sample 64 is a quarter of the period, where the sine peaks at 1. The expected value is
    // computed in double and rounded to float once, since EXPECT_EQ allows no tolerance.
    EXPECT_EQ(Tables[0]->Rows[0].Data[64], float(std::sin(64 / 256.0 * 2 * M_PI)));
    EXPECT_EQ(Tables[1]->Rows[0].Data[0], 1.0f);
    // The "01" tables map the range -1 to 1 onto 0 to 1 by * 0.5 + 0.5. Sample 192 is at three
    // quarters of the period, where the sine is -1 and the result about 0.
    EXPECT_EQ(Tables[2]->Rows[0].Data[192], float(std::sin(192 / 256.0 * 2 * M_PI) * 0.5 + 0.5));
    // Half a period: the cosine is -1 here, which gives 0.
    EXPECT_EQ(Tables[3]->Rows[0].Data[128], float(std::cos(M_PI) * 0.5 + 0.5));
}

TEST_F(MaterialManagerTest, DuplicatesAndSyntaxErrorsKeepWhatCameFirst)
{
    // The two definitions of "one" differ in their color, so that the value read back later tells
    // which of them was kept.
    const std::string First = Write("a.zmat", "one { rgb 0.1 } two { } one { rgb 0.9 }");
    // "lines" is no polygon mode, so the error occurs inside "five". The materials before it are
    // complete and stay, whereas "six" is not reached.
    const std::string Broken = Write("b.zmat", "three { } four { noDraw } five { polygonMode lines } six { }");

    testing::internal::CaptureStdout();
    EXPECT_EQ(Names(Manager.RegisterMaterialScript(First, "")), "one two");
    EXPECT_EQ(Names(Manager.RegisterMaterialScript(Broken, "")), "three four");
    const std::string Out = testing::internal::GetCapturedStdout();

    EXPECT_NE(Out.find("File " + First + ", material \"one\": duplicate definition (ignored).\n"), std::string::npos) << Out;

    // The same file under another spelling is read again; all it defines is then a duplicate.
    const std::string Respelled = (Dir / "." / "a.zmat").string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Manager.RegisterMaterialScript(Respelled, "").Size(), 0u);
    // The file has three definitions, two of them of "one". None is new this time, hence three
    // messages in the order of the file.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "File " + Respelled + ", material \"one\": duplicate definition (ignored).\n"
              "File " + Respelled + ", material \"two\": duplicate definition (ignored).\n"
              "File " + Respelled + ", material \"one\": duplicate definition (ignored).\n");
    // Out still holds the first capture, made when both files were read under their plain paths.
    EXPECT_NE(Out.find("Error parsing " + Broken + " at input byte "), std::string::npos) << Out;
    // 0.1 is the value of the first definition; the later 0.9 had no effect.
    EXPECT_EQ(Manager.GetMaterial("one")->Red.FloatValue, 0.1f);
    EXPECT_TRUE(Manager.GetMaterial("four")->NoDraw);

    testing::internal::CaptureStdout();
    EXPECT_EQ(Manager.GetMaterial("five"), nullptr);
    EXPECT_EQ(Manager.GetMaterial(""), nullptr);
    // The complete text is compared, including the number 324 in it, so a change to that message
    // in MaterialManagerImpl has to be repeated here.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Libs/MaterialSystem/MaterialManagerImpl (324): GetMaterial(\"five\") returns NULL.\n"
              "Libs/MaterialSystem/MaterialManagerImpl (324): GetMaterial(\"\") returns NULL.\n");

    // A name as the last token of the file is an unexpected end; a missing file gives nothing.
    testing::internal::CaptureStdout();
    // The one new material is "seven", whose block was closed before the error at "eight".
    EXPECT_EQ(Manager.RegisterMaterialScript(Write("c.zmat", "seven { } eight"), "").Size(), 1u);
    EXPECT_EQ(Manager.RegisterMaterialScript((Dir / "missing.zmat").string(), "").Size(), 0u);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error parsing"), std::string::npos);
}

TEST_F(MaterialManagerTest, TablesAreVisibleOnlyLaterInTheirOwnFile)
{
    // The script's sinTable has a single value, 7, whereas the built-in table has 256 samples. The
    // size of the row thus shows which of the two "shadowed" refers to.
    const std::string A = Write("a.zmat", "table ramp { { 0, 1 } } late { red ramp[time] } "
                                          "table sinTable { { 7 } } shadowed { red sinTable[time] }");
    const std::string B = Write("b.zmat", "other { red ramp[time] }");
    // The same kind of table as in the first script, but defined after the material that names it.
    const std::string C = Write("c.zmat", "early { red ramp2[time] } table ramp2 { { 0, 1 } }");

    testing::internal::CaptureStdout();
    // The order matters: "ramp" from the first script has been read by the time the second one
    // names it, and still must not be found there.
    Manager.RegisterMaterialScript(A, "");
    Manager.RegisterMaterialScript(B, "");
    Manager.RegisterMaterialScript(C, "");
    testing::internal::GetCapturedStdout();

    ASSERT_NE(Manager.GetMaterial("late"), nullptr);
    EXPECT_EQ(Manager.GetMaterial("late")->Red.Table->Rows[0].Data[1], 1.0f);
    ASSERT_NE(Manager.GetMaterial("shadowed"), nullptr);
    EXPECT_EQ(Manager.GetMaterial("shadowed")->Red.Table->Rows[0].Data.Size(), 256u);   // the built-in one

    // Unknown table names read as 0.0, and then "[" is no keyword.
    testing::internal::CaptureStdout();
    // A failed lookup prints a message, which the capture keeps out of the test log.
    EXPECT_EQ(Manager.GetMaterial("other"), nullptr);
    EXPECT_EQ(Manager.GetMaterial("early"), nullptr);
    testing::internal::GetCapturedStdout();
}

TEST_F(MaterialManagerTest, ExpressionsShareTheTablesTheyName)
{
    // A large table named by every expression of many materials is held once, however often a
    // script names it.
    std::string Script = "table big { {";
    for (int i = 0; i < 1000; i++) Script += (i ? ", " : " ") + std::to_string(i);
    Script += " } }";
    // Each material names "big" three times, which makes 150 references to a table of 1000 values.
    // With a copy for each reference, that would be 150000 values in memory.
    for (int i = 0; i < 50; i++)
        Script += " m" + std::to_string(i) + " { red big[time] green big[time] blue add(big[time], sinTable[time]) }";

    testing::internal::CaptureStdout();
    Manager.RegisterMaterialScript(Write("a.zmat", Script), "");
    testing::internal::GetCapturedStdout();

    const MaterialT* First = Manager.GetMaterial("m0");
    const MaterialT* Last  = Manager.GetMaterial("m49");
    ASSERT_TRUE(First && Last);
    ASSERT_NE(First->Red.Table, nullptr);
    EXPECT_EQ(First->Red.Table->Rows[0].Data.Size(), 1000u);
    // Equal addresses are what counts here; tables with equal contents could still be separate
    // copies.
    EXPECT_EQ(First->Green.Table, First->Red.Table);
    // Child1 is the first argument of add(), so the sharing also holds for lookups nested in
    // another expression.
    EXPECT_EQ(Last->Blue.Child1->Table, First->Red.Table);
    EXPECT_EQ(Last->Blue.Child2->Table, First->Blue.Child2->Table);   // the built-in table, too

    const MaterialT Copy(*Last);   // a copied material refers to the same tables
    EXPECT_EQ(Copy.Red.Table, First->Red.Table);
}

TEST_F(MaterialManagerTest, ScriptsThatRunOutOfMemoryAreErrors)
{
    // A table too large for the memory there is ends the script; what came before it stays.
    std::string Script = "first { } table big { {";
    // One-digit values keep the text small compared to the table: ", 7" takes three characters,
    // but the value takes four bytes as a float. That is about 60000 bytes of script against 80000
    // bytes for the row.
    for (int i = 0; i < 20000; i++) Script += (i ? ", " : " ") + std::to_string(i % 10);
    Script += " } } second { }";
    const std::string File = Write("a.zmat", Script);

    // Declared outside the block below, because it is examined after the limit has been lifted.
    ArrayT<MaterialT*> New;
    testing::internal::CaptureStdout();
    {
        // The limit ends with this block. Fetching the captured output, Names() and gtest's own
        // checks need memory again.
        const zn::AllocationLimitT Limit(Script.size() + 64);   // the text fits, the table's row does not
        EXPECT_NO_THROW(New = Manager.RegisterMaterialScript(File, ""));
    }
    const std::string Out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Names(New), "first");
    // Unlike the message for a syntax error, this one names no input byte.
    EXPECT_EQ(Out, "Error parsing " + File + ": it needs more memory than there is.\n");
    EXPECT_NE(Manager.GetMaterial("first"), nullptr);
}

TEST_F(MaterialManagerTest, BrokenTableStopsTheFile)
{
    // The comma between 1 and 2 is missing. "second" is well-formed, but comes after the error and
    // must not be registered.
    const std::string File = Write("a.zmat", "first { } table bad { { 1 2 } } second { }");

    testing::internal::CaptureStdout();
    EXPECT_EQ(Names(Manager.RegisterMaterialScript(File, "")), "first");
    const std::string Out = testing::internal::GetCapturedStdout();
    // An error inside a table is reported with "near table", which the message for a broken
    // material in the test above does not have.
    EXPECT_NE(Out.find("Error parsing " + File + " near table at input byte "), std::string::npos) << Out;
}

TEST_F(MaterialManagerTest, DirectoriesAreWalkedSortedAndRecursively)
{
    // Written in the order b, a, so that the order of creation can't pass for the sorted order.
    // Both files define "shared" with different colors to show which one is read first.
    Write("b.zmat", "b1 { } shared { rgb 0.2 }");
    Write("a.zmat", "a1 { } shared { rgb 0.1 }");
    Write("sub/c.zmat", "c1 { }");
    // Directories of this name are left out in upper and lower case alike; neither d1 nor e1 shows
    // up in the result.
    Write("CVS/d.zmat", "d1 { }");
    Write("cvs/e.zmat", "e1 { }");
    // The file extension is compared with regard to case, so u1 is not registered.
    Write("upper.ZMAT", "u1 { }");
    Write("notes.txt", "n1 { }");
    fs::create_directories(Dir / "dir.zmat");   // a directory is never read as a script
    Write("dir.zmat/f.zmat", "f1 { }");
    // Relative link targets start at the directory that contains the link: ".." leads from "sub"
    // back to Dir, "." to "sub" itself. Following them blindly would not come to an end.
    fs::create_directory_symlink("..", Dir / "sub/up");     // link loops are walked once
    fs::create_directory_symlink(".", Dir / "sub/self");

    testing::internal::CaptureStdout();
    const ArrayT<MaterialT*> New = Manager.RegisterMaterialScriptsInDir(Dir.string(), "Games/Test/", true);
    testing::internal::GetCapturedStdout();

    // The entries in name order are a.zmat, b.zmat, dir.zmat and sub. "shared" appears once, right
    // after a1, since its definition in b.zmat is a duplicate by then.
    EXPECT_EQ(Names(New), "a1 shared b1 f1 c1");
    EXPECT_EQ(Manager.GetMaterial("shared")->Red.FloatValue, 0.1f);   // the first in name order wins

    // An empty name doesn't stand for the current directory, and a missing directory yields an
    // empty result instead of an exception.
    EXPECT_EQ(Manager.RegisterMaterialScriptsInDir("", "", true).Size(), 0u);
    EXPECT_EQ(Manager.RegisterMaterialScriptsInDir((Dir / "missing").string(), "", true).Size(), 0u);
}
