#include "ModelFiles.hpp"

#include "Models/ModelDlod.hpp"
#include "Models/ModelDummy.hpp"
#include "Models/ModelProxy.hpp"

#include <typeinfo>

namespace
{
    using ModelDlodTest = ModelFilesTest;

    const char* const ThreeSteps =
        "// near to far\n"
        "Near.zmdl 0 500\n"
        "\"Mid Model.zmdl\" 500 2000\n"
        "Far.zmdl 2000 100000\n";
}

TEST_F(ModelDlodTest, MemberChosenByDistanceRange)
{
    const ModelDlodT Lod(Write("Tree.dlod", ThreeSteps));

    const struct { float Dist; const char* Member; } Cases[] = {
        { 0.0f,      "Near.zmdl" },
        { 499.9f,    "Near.zmdl" },
        { 500.0f,    "Mid Model.zmdl" },   // the end of a range is outside it
        { 1999.99f,  "Mid Model.zmdl" },
        { 2000.0f,   "Far.zmdl" },
        { 100000.0f, nullptr },
        { -1.0f,     nullptr },
    };
    for (const auto& Case : Cases)
    {
        const ModelProxyT* Member = Lod.GetMemberAt(Case.Dist);
        if (!Case.Member) { EXPECT_EQ(Member, nullptr) << Case.Dist; continue; }
        ASSERT_NE(Member, nullptr) << Case.Dist;
        EXPECT_EQ(Member->GetFileName(), Name(Case.Member)) << Case.Dist;
    }

    Vector3T<float> O, X, Y;
    EXPECT_FALSE(Lod.GetGuiPlane(0, 0.0f, 100000.0f, O, X, Y));
}

TEST_F(ModelDlodTest, MissingMemberIsDummyAndFirstMemberAnswers)
{
    const ModelProxyT Lod(Write("Rock.dlod", "Gone.lwo 0 100 Stone.zmdl 100 200"));
    ASSERT_EQ(typeid(*Lod.GetModel()), typeid(ModelDlodT));

    const ModelProxyT* First = static_cast<const ModelDlodT*>(Lod.GetModel())->GetMemberAt(50.0f);
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(typeid(*First->GetModel()), typeid(ModelDummyT));
    EXPECT_EQ(Lod.GetNrOfSequences(), 1);
    EXPECT_EQ(Lod.GetSequenceBB(0, 0.0f), First->GetSequenceBB(0, 0.0f));
}

TEST_F(ModelDlodTest, BrokenFilesAreLoadErrors)
{
    const struct { const char* Case; const char* Text; } Cases[] = {
        { "name and one number", "A.zmdl 0 500\nB.zmdl 500\n" },
        { "name only",           "A.zmdl" },
        { "empty",               "" },
        { "comments only",       "// nothing\n" },
    };
    for (const auto& Case : Cases)
    {
        const std::string File = Write("Broken.dlod", Case.Text);
        testing::internal::CaptureStdout();
        EXPECT_THROW(ModelDlodT{File}, ModelT::LoadError) << Case.Case;
        testing::internal::GetCapturedStdout();
    }
    testing::internal::CaptureStdout();
    EXPECT_THROW(ModelDlodT{Name("Missing.dlod")}, ModelT::LoadError);
    testing::internal::GetCapturedStdout();
}

TEST_F(ModelDlodTest, NamesAreRelativeToTheListsDirectory)
{
    const ModelDlodT Lod(Write("Sub/Dir/Lamp.dlod", "Parts\\Lamp.zmdl 0 10 /abs.zmdl 10 20"));
    EXPECT_EQ(Lod.GetMemberAt(5.0f)->GetFileName(), Name("Sub/Dir/Parts/Lamp.zmdl"));
    EXPECT_EQ(Lod.GetMemberAt(15.0f)->GetFileName(), Name("Sub/Dir//abs.zmdl"));   // never absolute
}

TEST_F(ModelDlodTest, ListThatNamesItselfLoadsWithADummyMember)
{
    const std::string File = Write("Loop.dlod", "Loop.dlod 0 10\nOther.dlod 10 20\n");
    Write("Other.dlod", "Loop.dlod 0 10\n");

    testing::internal::CaptureStdout();
    const ModelProxyT Lod(File);
    testing::internal::GetCapturedStdout();

    ASSERT_EQ(typeid(*Lod.GetModel()), typeid(ModelDlodT));
    const ModelDlodT& Model = static_cast<const ModelDlodT&>(*Lod.GetModel());
    EXPECT_EQ(typeid(*Model.GetMemberAt(5.0f)->GetModel()), typeid(ModelDummyT));
    EXPECT_EQ(typeid(*Model.GetMemberAt(15.0f)->GetModel()), typeid(ModelDlodT));
}

TEST_F(ModelDlodTest, Print)
{
    const ModelDlodT Lod(Write("P.dlod", "A.zmdl 0 500.25\n"));

    testing::internal::CaptureStdout();
    Lod.Print();
    const std::string Member = Name("A.zmdl");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nThis is a discrete-steps level-of-detail model. FileName: \"" + Name("P.dlod") + "\"\n" +
              Member + std::string(Member.size() < 50 ? 50 - Member.size() : 0, ' ') + "        0.0      500.2\n");
}
