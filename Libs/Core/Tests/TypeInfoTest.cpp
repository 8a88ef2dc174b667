/*
 * Tests a registry of class descriptions that are linked by the names of their base classes.
 * Descriptions register with a manager on construction; Init then sorts them by name, resolves the
 * base names into tree links and numbers the trees depth first, so that a subtree is one range of
 * numbers. The tests read links, ranges and lookups after Init, including repeated, empty and
 * cyclic set-ups.
 */
#include "Core/TypeSys/TypeInfoMan.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zn::TypeSys;

namespace
{
    // The tree W { X, Y { Z } } registered out of order, plus "Zz" whose base is not registered.
    struct HierarchyT
    {
        // Declared first so that it exists before the members that take it in their constructors;
        // Init in the constructor body then runs after the last of them.
        TypeInfoManT Manager;
        TypeInfoT    Z {Manager, "Z", "Y", nullptr, nullptr};
        TypeInfoT    X {Manager, "X", "W", nullptr, nullptr};
        TypeInfoT    Zz{Manager, "Zz", "Nobody", nullptr, nullptr};
        TypeInfoT    W {Manager, "W", nullptr, nullptr, nullptr};
        TypeInfoT    Y {Manager, "Y", "W", nullptr, nullptr};

        HierarchyT() { Manager.Init(); }

        // The name must be registered, as the lookup gives a null pointer for an unknown one.
        const TypeInfoT& Get(const char* Name) const { return *Manager.FindTypeInfoByName(Name); }
    };

    std::string Names(const ArrayT<TypeInfoT*>& List)
    {
        std::string s;
        for (unsigned long i = 0; i < List.Size(); i++)
        {
            if (i > 0) s += ' ';
            s += List[i]->ClassName;
        }
        return s;
    }

    // The numbers of a subtree are consecutive: Y covers 1 to 2, so Z with 2 is a Y and X with 3
    // is not. A class counts as derived from itself.
    bool IsA(const TypeInfoT& A, const TypeInfoT& B) { return B.TypeNr <= A.TypeNr && A.TypeNr <= B.LastChildNr; }
}

TEST(TypeInfo, InitSortsLinksAndNumbers)
{
    const HierarchyT H;

    EXPECT_EQ(Names(H.Manager.GetTypeInfosByName()), "W X Y Z Zz");
    EXPECT_EQ(Names(H.Manager.GetTypeInfoRoots()), "W Zz");
    EXPECT_EQ(Names(H.Manager.GetTypeInfosByNr()), "W Y Z X Zz");

    // Numbers go down before they go across: W is 0, its child Y 1, Y's child Z 2, and then Y's
    // sibling X 3, which closes the range of W.
    struct { const char* Name; uint32_t TypeNr, LastChildNr; const char *Base, *Child, *Sibling; } const Cases[] = {
        {"W",  0, 3, nullptr, "Y",     nullptr},
        {"Y",  1, 2, "W",     "Z",     "X"},      // children in descending name order
        {"Z",  2, 2, "Y",     nullptr, nullptr},
        {"X",  3, 3, "W",     nullptr, nullptr},
        {"Zz", 4, 4, nullptr, nullptr, nullptr},  // an unknown base makes a root of its own
    };
    const auto Name = [](const TypeInfoT* TI) { return std::string(TI ? TI->ClassName : "-"); };
    for (const auto& c : Cases)
    {
        const TypeInfoT& TI = H.Get(c.Name);
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TI.TypeNr, c.TypeNr);
        EXPECT_EQ(TI.LastChildNr, c.LastChildNr);
        EXPECT_EQ(Name(TI.Base), c.Base ? c.Base : "-");
        EXPECT_EQ(Name(TI.Child), c.Child ? c.Child : "-");
        EXPECT_EQ(Name(TI.Sibling), c.Sibling ? c.Sibling : "-");
    }

    std::string Walk;
    for (const TypeInfoT* TI = &H.Get("W"); TI; TI = TI->GetNext()) Walk += TI->ClassName;
    EXPECT_EQ(Walk, "WYZX");   // GetNext stays in its tree
}

TEST(TypeInfo, DerivationIsARangeTest)
{
    const HierarchyT H;

    struct { const char *A, *B; bool IsA; } const Cases[] = {
        {"W", "W", true},  {"X", "W", true},  {"Y", "W", true},  {"Z", "W", true},
        {"Z", "Y", true},  {"Z", "Z", true},  {"W", "Y", false}, {"X", "Y", false},
        {"Z", "X", false}, {"Y", "Z", false}, {"Zz", "W", false}, {"W", "Zz", false},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(IsA(H.Get(c.A), H.Get(c.B)), c.IsA) << c.A << " derives from " << c.B;
}

TEST(TypeInfo, LookupsAndSecondInit)
{
    HierarchyT H;

    EXPECT_EQ(H.Manager.FindTypeInfoByName(nullptr), nullptr);
    EXPECT_EQ(H.Manager.FindTypeInfoByName("Nobody"), nullptr);
    EXPECT_EQ(H.Manager.FindTypeInfoByName(""), nullptr);
    EXPECT_EQ(H.Manager.FindTypeInfoByName("Y"), &H.Y);

    // A second run must arrive at the same links and numbers and not add the roots or children
    // again.
    H.Manager.Init();
    EXPECT_EQ(Names(H.Manager.GetTypeInfoRoots()), "W Zz");
    EXPECT_EQ(Names(H.Manager.GetTypeInfosByNr()), "W Y Z X Zz");
    EXPECT_EQ(H.W.LastChildNr, 3u);
    EXPECT_EQ(H.Y.Sibling, &H.X);
}

TEST(TypeInfo, EmptyAndSingleRegistries)
{
    TypeInfoManT Empty;
    Empty.Init();
    EXPECT_EQ(Empty.GetTypeInfosByNr().Size(), 0u);
    EXPECT_EQ(Empty.FindTypeInfoByName("W"), nullptr);

    TypeInfoManT    One;
    const TypeInfoT Root(One, "Root", nullptr, nullptr, nullptr);
    One.Init();
    EXPECT_EQ(Root.TypeNr, 0u);
    // A class without children has a range of one number, here 0 to 0.
    EXPECT_EQ(Root.LastChildNr, 0u);
    EXPECT_EQ(Root.GetNext(), nullptr);
}

// Base names that lead back to the class itself are refused: each class of the cycle becomes a
// root, as one with an unknown base, and a class below the cycle keeps its base.
TEST(TypeInfo, BaseCyclesBecomeRoots)
{
    TypeInfoManT    Manager;
    const TypeInfoT Self(Manager, "Self", "Self", nullptr, nullptr);
    const TypeInfoT A(Manager, "A", "B", nullptr, nullptr);
    const TypeInfoT B(Manager, "B", "C", nullptr, nullptr);
    const TypeInfoT C(Manager, "C", "A", nullptr, nullptr);
    const TypeInfoT Below(Manager, "D", "A", nullptr, nullptr);
    Manager.Init();

    EXPECT_EQ(Names(Manager.GetTypeInfoRoots()), "A B C Self");
    EXPECT_EQ(Names(Manager.GetTypeInfosByNr()), "A D B C Self");
    EXPECT_EQ(Below.Base, &A);
    // C also names A as its base, but as part of the cycle it becomes a root, so just D lies below
    // A and the range is 0 to 1.
    EXPECT_EQ(A.LastChildNr, 1u);
    for (const TypeInfoT* TI : { &Self, &A, &B, &C }) EXPECT_EQ(TI->Base, nullptr) << TI->ClassName;
}
