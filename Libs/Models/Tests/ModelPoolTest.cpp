/*
 * Checks how proxies share models through one pool, which loader a file name leads to, and what
 * happens when loading fails or memory runs out. Most tests make proxies, look up their slot with
 * SlotOf and compare reference counts, model pointers and dynamic types. Proxies release their
 * reference when they are destroyed, so inner blocks decide when a count falls or a slot becomes
 * free. The macro is defined ahead of the includes because AllocationLimit.hpp has to see it; the
 * tests with a limit rely on the replaced operators.
 */
#define ZN_REPLACE_OPERATOR_NEW
#include "Core/Testing/AllocationLimit.hpp"
#include "Models/Builder/MdlWriter.hpp"
#include "ModelFiles.hpp"

#include "Models/ModelAse.hpp"
#include "Models/ModelDlod.hpp"
#include "Models/ModelDummy.hpp"
#include "Models/ModelLwo.hpp"
#include "Models/ModelMdl.hpp"
#include "Models/ModelPool.hpp"
#include "Models/ModelProxy.hpp"
#include "Models/ModelZnMdl.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>
#include <typeinfo>
#include <vector>

namespace
{
    ModelPoolT& Pool() { return ModelPoolT::Get(); }

    // The slot that a proxy stands for, found through the pool.
    unsigned long SlotOf(const ModelProxyT& Proxy)
    {
        // Compares model pointers, not names, since two slots can hold models that answer to the
        // same name.
        for (unsigned long i = 0; i < Pool().GetNrOfSlots(); i++)
            if (Pool().GetModel(i) == Proxy.GetModel()) return i;
        // ADD_FAILURE marks the test as failed but lets it run on, so the 0 returned next is just
        // a placeholder and says nothing about slot 0.
        ADD_FAILURE() << "proxy not in the pool";
        return 0;
    }

    using ModelPoolTest = ModelFilesTest;
}

TEST_F(ModelPoolTest, DummyNameAndDefaultProxyShareSlotZero)
{
    // Read first instead of assumed, because the count of slot 0 includes references other than
    // those made here.
    const unsigned long Before = Pool().GetRefCount(0);
    {
        // Both proxies live only in this block, so that the count after it shows what their
        // destructors gave back.
        const ModelProxyT Named("dummy");
        const ModelProxyT Default;
        EXPECT_EQ(SlotOf(Named), 0u);
        EXPECT_EQ(SlotOf(Default), 0u);
        EXPECT_EQ(Pool().GetRefCount(0), Before + 2);
        EXPECT_EQ(Named.GetFileName(), "dummy");
    }
    EXPECT_EQ(Pool().GetRefCount(0), Before);
    EXPECT_NE(Pool().GetModel(0), nullptr);   // the pool's own reference keeps it
}

TEST_F(ModelPoolTest, DummyBehaviourAndEmptyName)
{
    const ModelProxyT Empty("");
    EXPECT_NE(SlotOf(Empty), 0u);
    // typeid of the dereferenced pointer yields the dynamic type of the model, not the type that
    // GetModel is declared with.
    EXPECT_EQ(typeid(*Empty.GetModel()), typeid(ModelDummyT));
    EXPECT_EQ(Empty.GetFileName(), "");
    EXPECT_EQ(Empty.GetNrOfSequences(), 1);
    EXPECT_EQ(Empty.AdvanceFrameNr(0, 3.0f, 1.0f, true), 0.0f);

    const float* BB = Empty.GetSequenceBB(0, 0.0f);
    for (int i = 0; i < 6; i++) EXPECT_EQ(BB[i], 0.0f);

    // O starts with values other than zero, so that an output left alone can be told from one that
    // was cleared.
    Vector3T<float> O(1, 2, 3), X, Y;
    EXPECT_FALSE(Empty.GetGuiPlane(0, 0.0f, 0.0f, O, X, Y));
    EXPECT_EQ(O, Vector3T<float>(1, 2, 3));

    testing::internal::CaptureStdout();
    Empty.Print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "A dummy model. FileName: \"\"\n");
}

TEST_F(ModelPoolTest, SharedByNameCountedAndSlotReused)
{
    // No file is written here: a .zmdl model is built from its name alone.
    const std::string File = Name("Crate.zmdl");
    // Declared outside the block because both are needed after the proxies in it are gone.
    unsigned long Slot, SlotsBefore;
    {
        const ModelProxyT A(File);
        const ModelProxyT B(File);
        Slot = SlotOf(A);
        EXPECT_EQ(A.GetModel(), B.GetModel());
        // An exact count is possible here, unlike for slot 0: the name lies in a fresh directory,
        // so nobody else holds it.
        EXPECT_EQ(Pool().GetRefCount(Slot), 2u);

        const ModelProxyT C(A);
        // Copying a proxy counts like asking for the name again: 2 + 1 = 3.
        EXPECT_EQ(Pool().GetRefCount(Slot), 3u);
        SlotsBefore = Pool().GetNrOfSlots();
    }
    // All three references ended with the block, so the model is gone and its slot is empty, but
    // the slot itself remains in the pool.
    EXPECT_EQ(Pool().GetModel(Slot), nullptr);
    EXPECT_EQ(Pool().GetRefCount(Slot), 0u);

    const ModelProxyT Next(Name("Other.zmdl"));
    EXPECT_EQ(SlotOf(Next), Slot);   // the freed slot comes before any growth
    EXPECT_EQ(Pool().GetNrOfSlots(), SlotsBefore);
}

TEST_F(ModelPoolTest, BackslashesInNamesAreSlashes)
{
    // The model named in this file does not exist, yet the result is still a ModelDlodT and not a
    // dummy. The output is captured to keep messages about it out of the test log.
    Write("Sub/Lod.dlod", "Missing.mdl 0 100\n");
    testing::internal::CaptureStdout();
    const ModelProxyT Windows(Name("Sub\\Lod.dlod"));
    const ModelProxyT Linux(Name("Sub/Lod.dlod"));
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(typeid(*Windows.GetModel()), typeid(ModelDlodT));
    // The proxy reports the name with slashes, and this is also the name that the second request
    // is matched against.
    EXPECT_EQ(Windows.GetFileName(), Name("Sub/Lod.dlod"));
    EXPECT_EQ(Windows.GetModel(), Linux.GetModel());
}

TEST_F(ModelPoolTest, LoaderChosenByCaseSensitiveEnding)
{
    // Type is a reference because std::type_info cannot be copied; what typeid refers to lives
    // until the program ends.
    const struct { const char* Name; const std::type_info& Type; } Cases[] = {
        { "a.zmdl",    typeid(ModelZnMdlT) },   // never the studio loader, whose ending it shares
        { "a.dae",     typeid(ModelZnMdlT) },
        { "a.collada", typeid(ModelZnMdlT) },
        { "a.ZMDL",    typeid(ModelDummyT) },   // endings are case-sensitive
        { "a.dlod",    typeid(ModelDummyT) },   // the file is missing
        { "a.txt",     typeid(ModelDummyT) },
        { "zmdl",      typeid(ModelZnMdlT) },   // no dot needed
    };
    for (const auto& Case : Cases)
    {
        const ModelProxyT Proxy(Name(Case.Name));
        EXPECT_EQ(typeid(*Proxy.GetModel()), Case.Type) << Case.Name;
    }
}

// Loading real model files takes materials, a renderer and a console, which ModelEnvTest installs
// and puts back.
class ModelLoaderTest : public ModelEnvTest {};

TEST_F(ModelLoaderTest, EachFormatByItsEnding)
{
    // A very small studio model: one body part with three vertices, one normal and one mesh whose
    // single command joins the three vertices.
    MdlWriter::FileT Studio;
    Studio.BodyParts = { MdlWriter::BodyPartT{ "body", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, {}, { { 0, 0, 1 } }, {},
                                               { MdlWriter::MeshT{ 0, { MdlWriter::CommandT{ true, { { 0, 0, 0, 0 }, { 1, 0, 0, 0 }, { 2, 0, 0, 0 } } } } } } } };
    const std::string Mdl = MdlWriter::WriteModel(Studio);
    const std::string Ase = "*MATERIAL_LIST {\n*MATERIAL_COUNT 1\n*MATERIAL 0 {\n*MATERIAL_NAME \"M\"\n}\n}\n*GEOMOBJECT {\n}\n";
    std::ostringstream Lwo;
    // Copies the whole file through its stream buffer; binary mode keeps the bytes unchanged.
    Lwo << std::ifstream(ZN_SOURCE_DIR "/Libs/Models/Fuzz/LwoSeed.lwo", std::ios::binary).rdbuf();

    // Text is a reference, but the temporary from Lwo.str() lives as long as Cases, because brace
    // initialisation of an aggregate extends its life.
    const struct { const char* Name; const std::string& Text; const std::type_info& Type; } Cases[] = {
        { "a.mdl", Mdl, typeid(ModelMdlT) },
        { "b.MDL", Mdl, typeid(ModelDummyT) },
        { "a.ase", Ase, typeid(ModelAseT) },
        { "a.lwo", Lwo.str(), typeid(ModelLwoT) },
        { "b.lwo", Mdl, typeid(ModelDummyT) },   // what the loader refuses
    };
    for (const auto& Case : Cases)
    {
        Write(Case.Name, Case.Text);
        testing::internal::CaptureStdout();
        const ModelProxyT Proxy(Name(Case.Name));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(typeid(*Proxy.GetModel()), Case.Type) << Case.Name;
    }
}

TEST_F(ModelPoolTest, ModelAnsweringToAnotherNameIsBuiltAgain)
{
    // A .dae name is turned into a .zmdl name by the model itself, so the pool finds no model
    // called "Scene.dae" on the second request and builds another one.
    const ModelProxyT A(Name("Scene.dae"));
    const ModelProxyT B(Name("Scene.dae"));
    EXPECT_EQ(A.GetFileName(), Name("Scene.zmdl"));
    EXPECT_NE(A.GetModel(), B.GetModel());   // "Scene.dae" is nobody's name

    const ModelProxyT C(Name("Scene.zmdl"));
    // B answers to "Scene.zmdl" as well; the model that was built first is the one found.
    EXPECT_EQ(C.GetModel(), A.GetModel());
}

TEST_F(ModelPoolTest, Assignment)
{
    ModelProxyT A(Name("A.zmdl"));
    const unsigned long SlotA = SlotOf(A);

    // The count must not pass through 0 here: releasing the old reference before taking the new
    // one would delete the model being assigned.
    A = A;
    EXPECT_EQ(Pool().GetRefCount(SlotA), 1u);

    const ModelProxyT B(Name("B.zmdl"));
    const unsigned long SlotB = SlotOf(B);
    A = B;
    EXPECT_EQ(Pool().GetModel(SlotA), nullptr);   // A held the last reference
    EXPECT_EQ(Pool().GetRefCount(SlotB), 2u);
    EXPECT_EQ(A.GetModel(), B.GetModel());
}

TEST_F(ModelPoolTest, FailureCachedWhileHeldThenRetried)
{
    const std::string File = Name("Lod.dlod");
    // The file does not exist yet, so the load fails and a dummy is kept under its name.
    ModelProxyT Failed(File);
    EXPECT_EQ(typeid(*Failed.GetModel()), typeid(ModelDummyT));

    Write("Lod.dlod", "M.zmdl 0 100\n");
    {
        const ModelProxyT Again(File);
        EXPECT_EQ(Again.GetModel(), Failed.GetModel());   // no new attempt while the dummy is held
    }

    // Again is gone already, so this drops the last reference to the dummy. The next request then
    // starts from nothing and finds the file written meanwhile.
    Failed = ModelProxyT();
    const ModelProxyT Retried(File);
    EXPECT_EQ(typeid(*Retried.GetModel()), typeid(ModelDlodT));
}

TEST_F(ModelPoolTest, ModelsThatRunOutOfMemoryAreDummies)
{
    // Every loader's text or data is larger than what may be allocated at once.
    const std::string Padding = "// " + std::string(100000, 'x') + "\n";
    // Each file has at least 100000 bytes, twice the 50000 allowed below. They are written before
    // the limit starts, since the strings themselves are larger than it permits.
    const std::string Files[] = { Write("Big.md5mesh", Padding), Write("Big.ase", Padding), Write("Big.dlod", Padding),
                                  Write("Big.mdl", std::string(100000, 'x')), Write("Big.lwo", "FORM" + std::string(100000, 'x')) };

    for (const std::string& File : Files)
    {
        SCOPED_TRACE(File);
        // Held by pointer so that the proxy can be made under the limit and examined after it.
        std::unique_ptr<ModelProxyT> Proxy;
        testing::internal::CaptureStdout();
        {
            // The limit ends with this block; the captured output and the strings compared below
            // may then be allocated freely.
            const zn::AllocationLimitT Limit(50000);
            EXPECT_NO_THROW(Proxy = std::make_unique<ModelProxyT>(File));
        }
        const std::string Out = testing::internal::GetCapturedStdout();
        // ASSERT stops the test here, as the next check would dereference a null pointer.
        ASSERT_TRUE(Proxy);
        EXPECT_EQ(typeid(*Proxy->GetModel()), typeid(ModelDummyT));
        EXPECT_NE(Out.find("Model \"" + File + "\" needs more memory than there is.\n"), std::string::npos) << Out;
    }
}

// The replaced operators of this test program: each form pairs with its delete (ASan reports a
// pair that reaches two allocators, as the temporary buffer of the md5 loader's stable sort did),
// and the limit holds for every form.
TEST(AllocationLimitTest, EveryFormPairsWithItsDeleteAndIsLimited)
{
    // An alignment of 64 is above what plain operator new usually guarantees, so new and delete
    // pick their aligned forms for this type.
    struct alignas(64) WideT { char Bytes[64]; };

    // The volatile pointers keep the compiler from leaving out a new and delete pair whose result
    // is not used.
    WideT* volatile One = new WideT;
    delete One;
    WideT* volatile Many = new WideT[3];
    delete[] Many;
    ::operator delete(::operator new(8, std::nothrow), std::nothrow);
    ::operator delete[](::operator new[](8, std::nothrow));

    std::vector<int> Numbers(1000);
    std::iota(Numbers.begin(), Numbers.end(), 0);
    std::stable_sort(Numbers.begin(), Numbers.end(), std::greater<>());
    // Descending order read from the back is ascending, which is what is_sorted expects by
    // default.
    EXPECT_TRUE(std::is_sorted(Numbers.rbegin(), Numbers.rend()));

    // Set only now, because the 1000 numbers above need more than 1000 bytes. The 2000 chars and
    // the 100 * 64 = 6400 bytes below both exceed it.
    const zn::AllocationLimitT Limit(1000);
    EXPECT_THROW({ char* volatile p = new char[2000]; delete[] p; }, std::bad_alloc);
    EXPECT_THROW({ WideT* volatile p = new WideT[100]; delete[] p; }, std::bad_alloc);
    // The nothrow form reports the failure as a null pointer, and deleting null is allowed.
    WideT* volatile NoThrow = new (std::nothrow) WideT[100];
    EXPECT_EQ(NoThrow, nullptr);
    delete[] NoThrow;
}

TEST(ModelZnMdlTest, NameAndPrint)
{
    EXPECT_EQ(ModelZnMdlT::GetZnMdlName("Models/Car.dae"), "Models/Car.zmdl");
    EXPECT_EQ(ModelZnMdlT::GetZnMdlName("Models/Car.zmdl"), "Models/Car.zmdl");
    // Without a dot there is no ending to replace, so ".zmdl" is appended to the whole name.
    EXPECT_EQ(ModelZnMdlT::GetZnMdlName("Models/collada"), "Models/collada.zmdl");

    const ModelZnMdlT Model("Car.collada");
    EXPECT_EQ(Model.GetFileName(), "Car.zmdl");
    EXPECT_EQ(Model.GetNrOfSequences(), 1);

    testing::internal::CaptureStdout();
    Model.Print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nThis is zmdl model. FileName: \"Car.zmdl\"\n");
}
