/*
 * Checks the growable array's contents together with its capacities, since the growth rules are
 * part of its fixed layout. The tests build small arrays by pushing, change them and compare the
 * result as a std::vector. Others ask for impossible sizes and check that the array stays as it
 * was.
 */
#include "Core/Templates/Array.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    template<class T> std::vector<T> ToVector(const ArrayT<T>& A)
    {
        std::vector<T> v;
        for (unsigned long i = 0; i < A.Size(); i++) v.push_back(A[i]);
        return v;
    }

    // Pushes one value at a time, so the capacity follows the doubling rule: five values end with
    // a capacity of 8.
    ArrayT<int> Make(std::initializer_list<int> Values)
    {
        ArrayT<int> A;
        for (int v : Values) A.PushBack(v);
        return A;
    }
}

TEST(ArrayT, DoublingGrowthCapacities)
{
    ArrayT<int> A;
    const unsigned long Expected[] = { 1, 2, 4, 4, 8 };
    for (unsigned long e : Expected)
    {
        A.PushBack(0);
        EXPECT_EQ(A.Capacity(), e) << "after " << A.Size() << " pushes";
    }

    // The capacity doubles from 1 over 2 to 4, the first that holds three elements; the exact form
    // below stops at 3.
    ArrayT<int> B; B.PushBackEmpty(3);
    EXPECT_EQ(B.Size(), 3u); EXPECT_EQ(B.Capacity(), 4u);

    ArrayT<int> C; C.PushBackEmptyExact(3);
    EXPECT_EQ(C.Size(), 3u); EXPECT_EQ(C.Capacity(), 3u);
    C.PushBack(1);  // doubling continues from the exact capacity
    EXPECT_EQ(C.Capacity(), 6u);
}

TEST(ArrayT, PushingOwnElementSurvivesGrowth)
{
    ArrayT<std::string> A;
    A.PushBack("first");
    A.PushBack(A[0]);   // growth frees the buffer that A[0] lives in
    A.PushBack(A[1]);
    EXPECT_EQ(ToVector(A), (std::vector<std::string>{ "first", "first", "first" }));
}

TEST(ArrayT, DeleteBackAndRemove)
{
    ArrayT<std::string> S;
    S.DeleteBack();             // empty: nothing happens
    EXPECT_EQ(S.Size(), 0u);
    S.PushBack("x");
    S.DeleteBack();
    EXPECT_EQ(S.Size(), 0u);
    // DeleteBack overwrites the slot with T() before it lowers the count. Without that, the "x"
    // would show up again here, as growing within the capacity does not reset slots.
    S.PushBackEmpty();          // the freed slot holds ""
    EXPECT_EQ(S[0], "");

    ArrayT<int> A = Make({ 1, 2, 3 });
    A.RemoveAt(0);
    EXPECT_EQ(ToVector(A), (std::vector<int>{ 3, 2 }));

    ArrayT<int> B = Make({ 1, 2, 3 });
    B.RemoveAtAndKeepOrder(0);
    EXPECT_EQ(ToVector(B), (std::vector<int>{ 2, 3 }));
}

TEST(ArrayT, InsertAtKeepsTheOrder)
{
    ArrayT<std::string> A;
    A.InsertAt(0, "b");
    A.InsertAt(0, "a");
    A.InsertAt(2, "d");
    A.InsertAt(2, "c");
    // The array is full with a, b, c, d at capacity 4, so this insertion moves to a new buffer and
    // shifts b, c, d up. The "d" survives because it was copied into the parameter first.
    A.InsertAt(1, A[3]);   // one of its own elements, while it grows
    EXPECT_EQ(ToVector(A), (std::vector<std::string>{ "a", "d", "b", "c", "d" }));
}

TEST(ArrayT, CopyKeepsCapacityAndSelfAssignmentKeepsContents)
{
    ArrayT<int> A = Make({ 1, 2, 3, 4, 5 });
    // DeleteBack lowers only the count, and a copy takes over the capacity, not just what the
    // elements need.
    A.DeleteBack(); A.DeleteBack();       // capacity 8, count 3
    const ArrayT<int> B(A);
    EXPECT_EQ(B.Capacity(), 8u);
    EXPECT_EQ(ToVector(B), (std::vector<int>{ 1, 2, 3 }));

    ArrayT<int>& Alias = A;
    A = Alias;
    EXPECT_EQ(ToVector(A), (std::vector<int>{ 1, 2, 3 }));

    A.Clear();
    EXPECT_EQ(A.Size(), 0u); EXPECT_EQ(A.Capacity(), 0u);
}

TEST(ArrayT, OverflowIsCatchableAndLeavesArrayUsable)
{
    ArrayT<char> A;
    A.PushBack('a');
    // Needs a capacity above 2^31 elements.
    EXPECT_THROW(A.PushBackEmpty(0x80000001ul), znSizeOverflow);
    // Refused before any doubling, as 0xFFFFFFFF is more than UINT32_MAX less the one element
    // present.
    try { A.PushBackEmpty(0xFFFFFFFFul); FAIL(); } catch (const znArrayError&) {}
    EXPECT_EQ(A.Size(), 1u);

    // Counts whose sum with the size wraps (a negative count passed on, for one) are refused too.
    for (const unsigned long Huge : { ~0ul, ~0ul - 1, 0x100000000ul, 0x1000000000000000ul })
    {
        EXPECT_THROW(A.PushBackEmpty(Huge), znSizeOverflow) << Huge;
        EXPECT_THROW(A.PushBackEmptyExact(Huge), std::bad_alloc) << Huge;
        EXPECT_EQ(A.Size(), 1u) << Huge;
        EXPECT_EQ(A[0], 'a');
    }
    A.PushBack('b');
    EXPECT_EQ(A.Size(), 2u);
    EXPECT_EQ(A[1], 'b');
}

TEST(ArrayT, RequestBeyond32BitBytesIsAllocationFailure)
{
    struct BigT { char Bytes[16]; };
    ArrayT<BigT> A;
    // The count itself fits in 32 bits, so the doubling succeeds and it is the byte check in
    // Allocate that throws, before a field has changed.
    EXPECT_THROW(A.PushBackEmpty(0x20000000ul), std::bad_alloc);   // 2^29 * 16 bytes = 2^33
    EXPECT_EQ(A.Size(), 0u);
    EXPECT_EQ(A.Capacity(), 0u);
    EXPECT_THROW(A.PushBackEmptyExact(0x20000000ul), std::bad_alloc);
    EXPECT_EQ(A.Size(), 0u);
}

TEST(ArrayT, QuickSort)
{
    // The last element is the pivot. In the descending case it is the smallest, so no left part
    // exists and none may be stacked; in the ascending case it is the largest and the right part
    // is empty.
    const std::vector<std::vector<int>> Cases = {
        {}, { 7 }, { 3, 1, 2 }, { 5, 4, 3, 2, 1 }, { 1, 2, 3, 4 }, { 2, 2, 1, 2, 1 },
    };
    for (const std::vector<int>& c : Cases)
    {
        ArrayT<int> A;
        for (int v : c) A.PushBack(v);
        A.QuickSort([](const int& a, const int& b) { return a < b; });
        std::vector<int> Sorted = c;
        std::sort(Sorted.begin(), Sorted.end());
        EXPECT_EQ(ToVector(A), Sorted);
    }
}
