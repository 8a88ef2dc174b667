/*
 * Checks ModelDlodT, which reads a text list of model names with distance ranges and picks a
 * member by distance. Tests write such lists to disk and open them either directly, where a broken
 * list throws, or through ModelProxyT, where a failed load turns into a dummy model. Members are
 * proxies themselves, so a list can name other lists; several tests are about the loops, the
 * growth and the lifetimes that follow from this. Proxies get their models from the shared
 * ModelPoolT, which is why some checks compare model addresses.
 */
#include "ModelFiles.hpp"

#include "Models/ModelDlod.hpp"
#include "Models/ModelDummy.hpp"
#include "Models/ModelPool.hpp"
#include "Models/ModelProxy.hpp"

#include <cstdio>
#include <typeinfo>

namespace
{
    using ModelDlodTest = ModelFilesTest;

    // An entry is a name, the start of its range and the end. A name with a blank needs quotes,
    // and text after // is skipped.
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
        // A distance before the first range or at the end of the last one has no member, so
        // callers have to expect a null pointer.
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
    // Two entries on one line: line breaks have no meaning, only the order of name, start and end
    // counts.
    const ModelProxyT Lod(Write("Rock.dlod", "Gone.lwo 0 100 Stone.zmdl 100 200"));
    ASSERT_EQ(typeid(*Lod.GetModel()), typeid(ModelDlodT));

    const ModelProxyT* First = static_cast<const ModelDlodT*>(Lod.GetModel())->GetMemberAt(50.0f);
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(typeid(*First->GetModel()), typeid(ModelDummyT));
    EXPECT_EQ(Lod.GetNrOfSequences(), 1);
    // This compares addresses, not numbers: the list passes on the very box of its first member,
    // here the dummy's.
    EXPECT_EQ(Lod.GetSequenceBB(0, 0.0f), First->GetSequenceBB(0, 0.0f));
}

TEST_F(ModelDlodTest, BrokenFilesAreLoadErrors)
{
    // In the first case entry A is complete, yet the unfinished entry B makes the whole list fail.
    // A list without any entry fails as well.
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
        // The list is constructed directly because a proxy would hide the exception behind a
        // dummy.
        EXPECT_THROW(ModelDlodT{File}, ModelT::LoadError) << Case.Case;
        testing::internal::GetCapturedStdout();
    }
    testing::internal::CaptureStdout();
    EXPECT_THROW(ModelDlodT{Name("Missing.dlod")}, ModelT::LoadError);
    testing::internal::GetCapturedStdout();
}

TEST_F(ModelDlodTest, NamesAreRelativeToTheListsDirectory)
{
    // The list's directory and a slash go before every name. For "/abs.zmdl" this leaves a double
    // slash, but the file stays below that directory.
    const ModelDlodT Lod(Write("Sub/Dir/Lamp.dlod", "Parts\\Lamp.zmdl 0 10 /abs.zmdl 10 20"));
    EXPECT_EQ(Lod.GetMemberAt(5.0f)->GetFileName(), Name("Sub/Dir/Parts/Lamp.zmdl"));
    EXPECT_EQ(Lod.GetMemberAt(15.0f)->GetFileName(), Name("Sub/Dir//abs.zmdl"));   // never absolute
}

TEST_F(ModelDlodTest, ListThatNamesItselfLoadsWithADummyMember)
{
    // Every spelling of its own path is the list itself; a list it names may name it, too.
    const std::string File = Write("Loop.dlod", "Loop.dlod 0 10\nOther.dlod 10 20\n./Loop.dlod 20 30\n.//Loop.dlod 30 40\n"
                                                "Sub/../Loop.dlod 40 50\n");
    Write("Other.dlod", "Loop.dlod 0 10\n");

    testing::internal::CaptureStdout();
    const ModelProxyT Lod(File);
    const std::string Out = testing::internal::GetCapturedStdout();

    ASSERT_EQ(typeid(*Lod.GetModel()), typeid(ModelDlodT));
    const ModelDlodT& Model = static_cast<const ModelDlodT&>(*Lod.GetModel());
    // These distances pick the four entries that are spellings of Loop.dlod itself; 15 picks
    // Other.dlod.
    for (float Dist : {5.0f, 25.0f, 35.0f, 45.0f})
        EXPECT_EQ(Model.GetMemberAt(Dist)->GetModel(), ModelPoolT::Get().GetModel(0)) << Dist;   // the pool's own dummy
    ASSERT_EQ(typeid(*Model.GetMemberAt(15.0f)->GetModel()), typeid(ModelDlodT));
    const ModelDlodT& Other = static_cast<const ModelDlodT&>(*Model.GetMemberAt(15.0f)->GetModel());
    EXPECT_EQ(Other.GetMemberAt(5.0f)->GetModel(), ModelPoolT::Get().GetModel(0));
    // The message shows the name as the list spells it, with the directory in front, so the entry
    // at fault can be found.
    EXPECT_NE(Out.find("Level-of-detail model \"" + File + "\" refers to itself through \"" + Name(".//Loop.dlod") + "\""),
              std::string::npos) << Out;

    // Only the loop got the dummy: a later request for the list gets the list.
    const ModelProxyT Again(File);
    // The same address means the pool handed out the list it already holds and did not read the
    // file again.
    EXPECT_EQ(Again.GetModel(), Lod.GetModel());
}

TEST_F(ModelDlodTest, ListsThatLoadTooManyModelsInAllFail)
{
    // Each list names the next one under two spellings, so the spellings of the lists below it
    // double with every step: 2^20 loads without a limit.
    for (int i = 0; i < 20; i++)
    {
        char This[16], Next[16];
        std::snprintf(This, sizeof(This), "L%i.dlod", i);
        std::snprintf(Next, sizeof(Next), "L%i.dlod", i + 1);
        // The prefixes add up along the way: L1 is reached as ./L1 and .//L1, L2 then under four
        // names, L3 under eight. Different spellings do not share a loaded model, so each one
        // counts.
        Write(This, "./" + std::string(Next) + " 0 10\n.//" + Next + " 10 20\n");
    }
    Write("L20.dlod", "Leaf.zmdl 0 10\n");

    testing::internal::CaptureStdout();
    const ModelProxyT Lod(Name("L0.dlod"));
    const std::string Out = testing::internal::GetCapturedStdout();

    // The limit fails the outermost list as a whole; it does not keep the part loaded so far.
    EXPECT_EQ(typeid(*Lod.GetModel()), typeid(ModelDummyT));
    EXPECT_NE(Out.find("Level-of-detail model \"" + Name("L0.dlod") + "\": the lists it names load more than 1024 models in all.\n"),
              std::string::npos) << Out.substr(0, 2000);
}

TEST_F(ModelDlodTest, AssigningAMemberOfTheOwnListKeepsTheMember)
{
    // The proxy holds the only reference to the list, whose member proxy is assigned to it: the
    // list goes, and with it the proxy that is assigned from.
    ModelProxyT Lod(Write("Single.dlod", "Part.zmdl 0 10\n"));
    const ModelDlodT& Model = static_cast<const ModelDlodT&>(*Lod.GetModel());

    // Model refers to the old list and must not be used after this line, so only Lod is read from
    // here on.
    Lod = *Model.GetMemberAt(5.0f);
    EXPECT_EQ(Lod.GetFileName(), Name("Part.zmdl"));
}

TEST_F(ModelDlodTest, Print)
{
    const ModelDlodT Lod(Write("P.dlod", "A.zmdl 0 500.25\n"));

    testing::internal::CaptureStdout();
    Lod.Print();
    // The name contains the test's directory, whose length varies, so the padding to 50 columns is
    // computed; a longer name is not cut. The numbers take 11 columns each with one decimal, and
    // 500.25, an exact tie, is rounded to the even digit, 500.2.
    const std::string Member = Name("A.zmdl");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nThis is a discrete-steps level-of-detail model. FileName: \"" + Name("P.dlod") + "\"\n" +
              Member + std::string(Member.size() < 50 ? 50 - Member.size() : 0, ' ') + "        0.0      500.2\n");
}
