#ifndef ZN_CORE_TEMPLATES_ARRAY_HPP
#define ZN_CORE_TEMPLATES_ARRAY_HPP

#include <cstdint>
#include <new>
#include <utility>

// Exceptions of ArrayT. They carry no data.
class znArrayError {};
class znSizeOverflow : public znArrayError {};

// The engine's growable sequence. Its layout crosses module boundaries, so the three fields and
// the growth rules are fixed: capacity, count, buffer (array new of the capacity, NULL for 0).
// The array owns its buffer; slots beyond the count stay constructed and are reused.
// Element access is unchecked. A failed growth leaves the array as it was.
template<class T> class ArrayT
{
public:
    ArrayT() = default;

    ArrayT(const ArrayT& A)
        : MaxNrOfElements(A.MaxNrOfElements),
          NrOfElements(A.NrOfElements),
          Elements(Allocate(A.MaxNrOfElements))
    {
        for (uint32_t i = 0; i < NrOfElements; i++) Elements[i] = A.Elements[i];
    }

    ArrayT& operator=(const ArrayT& A)
    {
        // Copy first, free afterwards: assigning an array to itself keeps its contents.
        T* NewElements = Allocate(A.MaxNrOfElements);
        for (uint32_t i = 0; i < A.NrOfElements; i++) NewElements[i] = A.Elements[i];

        delete[] Elements;
        Elements        = NewElements;
        MaxNrOfElements = A.MaxNrOfElements;
        NrOfElements    = A.NrOfElements;
        return *this;
    }

    ~ArrayT() { delete[] Elements; }

    // Exchanges the contents of the two arrays without copying an element.
    void Swap(ArrayT& A)
    {
        std::swap(MaxNrOfElements, A.MaxNrOfElements);
        std::swap(NrOfElements, A.NrOfElements);
        std::swap(Elements, A.Elements);
    }

    unsigned long Size() const { return NrOfElements; }

    T&       operator[](unsigned long i)       { return Elements[i]; }
    const T& operator[](unsigned long i) const { return Elements[i]; }

    void Clear()
    {
        delete[] Elements;
        Elements        = nullptr;
        MaxNrOfElements = 0;
        NrOfElements    = 0;
    }

    void Overwrite() { NrOfElements = 0; }

    // The element is taken by value, so pushing one of the array's own elements is safe.
    void PushBack(T Element)
    {
        Grow(1);
        Elements[NrOfElements - 1] = Element;
    }

    void PushBackEmpty(unsigned long Amount = 1) { Grow(Amount); }

    // Inserts the element before index i (i == Size() appends), keeping the order; taken by
    // value like PushBack.
    void InsertAt(unsigned long i, T Element)
    {
        Grow(1);
        for (unsigned long j = NrOfElements - 1; j > i; j--) Elements[j] = Elements[j - 1];
        Elements[i] = Element;
    }

    // Grows to exactly the new count (no doubling) where the final size is known.
    void PushBackEmptyExact(unsigned long Amount = 1)
    {
        if (Amount > UINT32_MAX - NrOfElements) throw std::bad_alloc();
        const uint64_t NewCount = uint64_t(NrOfElements) + Amount;
        if (NewCount > MaxNrOfElements) Reallocate(uint32_t(NewCount));
        NrOfElements = uint32_t(NewCount);
    }

    void DeleteBack()
    {
        if (NrOfElements == 0) return;
        Elements[NrOfElements - 1] = T();
        NrOfElements--;
    }

    // Moves the last element into slot i; the order of the others is not kept.
    void RemoveAt(unsigned long i)
    {
        Elements[i] = Elements[NrOfElements - 1];
        DeleteBack();
    }

    void RemoveAtAndKeepOrder(unsigned long i)
    {
        for (unsigned long j = i + 1; j < NrOfElements; j++) Elements[j - 1] = Elements[j];
        DeleteBack();
    }

    // Lomuto quick sort with an explicit stack, left part first. Not stable, not re-entrant.
    template<class LessT> void QuickSort(LessT Less)
    {
        if (NrOfElements < 2) return;

        static ArrayT<uint32_t> Stack;
        Stack.Overwrite();
        Stack.PushBack(0);
        Stack.PushBack(NrOfElements - 1);

        while (Stack.Size() > 0)
        {
            const uint32_t Hi = Stack[Stack.Size() - 1]; Stack.DeleteBack();
            const uint32_t Lo = Stack[Stack.Size() - 1]; Stack.DeleteBack();
            if (Lo >= Hi) continue;

            int64_t i = int64_t(Lo) - 1;
            for (uint32_t j = Lo; j < Hi; j++)
                if (Less(Elements[j], Elements[Hi])) { i++; Swap(uint32_t(i), j); }
            Swap(uint32_t(i + 1), Hi);

            Stack.PushBack(uint32_t(i + 2)); Stack.PushBack(Hi);
            if (i != -1) { Stack.PushBack(Lo); Stack.PushBack(uint32_t(i)); }
        }
    }

    unsigned long Capacity() const { return MaxNrOfElements; }

private:
    static T* Allocate(uint32_t Count)
    {
        if (Count == 0) return nullptr;
        if (uint64_t(Count) * sizeof(T) > UINT32_MAX) throw std::bad_alloc();
        return new T[Count];
    }

    void Reallocate(uint32_t NewCapacity)
    {
        T* NewElements = Allocate(NewCapacity);
        for (uint32_t i = 0; i < NrOfElements; i++) NewElements[i] = Elements[i];
        delete[] Elements;
        Elements        = NewElements;
        MaxNrOfElements = NewCapacity;
    }

    // Doubling growth; on overflow or allocation failure the array is left unchanged.
    void Grow(unsigned long Amount)
    {
        // Checked before the sum, which a huge Amount would wrap into a smaller count.
        if (Amount > UINT32_MAX - NrOfElements) throw znSizeOverflow();
        const uint64_t NewCount = uint64_t(NrOfElements) + Amount;
        if (NewCount > MaxNrOfElements)
        {
            uint64_t NewCapacity = MaxNrOfElements == 0 ? 1 : MaxNrOfElements;
            while (NewCapacity < NewCount)
            {
                if (NewCapacity >= (uint64_t(1) << 31)) throw znSizeOverflow();
                NewCapacity *= 2;
            }
            Reallocate(uint32_t(NewCapacity));
        }
        NrOfElements = uint32_t(NewCount);
    }

    void Swap(uint32_t a, uint32_t b)
    {
        T Tmp = Elements[a];
        Elements[a] = Elements[b];
        Elements[b] = Tmp;
    }

    uint32_t MaxNrOfElements = 0;
    uint32_t NrOfElements    = 0;
    T*       Elements        = nullptr;
};

#endif
