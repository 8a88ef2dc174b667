#include "Core/TypeSys/TypeInfoMan.hpp"

#include <cstring>

using namespace zn::TypeSys;

void TypeInfoManT::Register(TypeInfoT* TypeInfo)
{
    TypeInfosByName.PushBack(TypeInfo);
}

TypeInfoT* TypeInfoManT::FindTypeInfoByName(const char* ClassName) const
{
    if (ClassName == nullptr) return nullptr;

    // strcmp compares the bytes as unsigned characters, the order Init sorted by.
    unsigned long Lo = 0;
    unsigned long Hi = TypeInfosByName.Size();

    while (Lo < Hi)
    {
        const unsigned long Mid   = Lo + (Hi - Lo) / 2;
        const int           Order = std::strcmp(ClassName, TypeInfosByName[Mid]->ClassName);

        if (Order == 0) return TypeInfosByName[Mid];
        if (Order < 0) Hi = Mid;
        else           Lo = Mid + 1;
    }

    return nullptr;
}

// Whether the chain of base names leads back to TI: a class that names itself, or another class
// of such a cycle, as its base. That base is refused and TI becomes a root, as a class whose base
// is not registered; otherwise the tree walks below would never end.
bool TypeInfoManT::IsOnBaseCycle(const TypeInfoT* TI) const
{
    const TypeInfoT* Base = FindTypeInfoByName(TI->BaseClassName);

    for (unsigned long Steps = 0; Base != nullptr && Steps < TypeInfosByName.Size(); Steps++)
    {
        if (Base == TI) return true;
        Base = FindTypeInfoByName(Base->BaseClassName);
    }
    return false;
}

void TypeInfoManT::Init()
{
    if (IsInited) return;

    TypeInfosByName.QuickSort([](const TypeInfoT* A, const TypeInfoT* B) { return std::strcmp(A->ClassName, B->ClassName) < 0; });

    // Link each record to its base. Walking in name order and prepending each child leaves the
    // children of a class in descending name order.
    for (unsigned long i = 0; i < TypeInfosByName.Size(); i++)
    {
        TypeInfoT* const TI   = TypeInfosByName[i];
        TypeInfoT* const Base = IsOnBaseCycle(TI) ? nullptr : FindTypeInfoByName(TI->BaseClassName);

        TI->Base = Base;
        if (Base)
        {
            TI->Sibling = Base->Child;
            Base->Child = TI;
        }
        else TypeInfoRoots.PushBack(TI);   // also when the base name is not registered
    }

    // Count the descendants of each record...
    for (unsigned long i = 0; i < TypeInfosByName.Size(); i++)
        for (TypeInfoT* Ancestor = TypeInfosByName[i]->Base; Ancestor; Ancestor = Ancestor->Base)
            Ancestor->LastChildNr++;

    // ...then number the trees in pre-order, which turns each count into the number of the
    // record's last descendant.
    uint32_t Counter = 0;
    for (unsigned long r = 0; r < TypeInfoRoots.Size(); r++)
    {
        TypeInfoT* const Root = TypeInfoRoots[r];

        for (TypeInfoT* TI = Root; TI; TI = TI->GetNextBelow(Root))
        {
            TI->LastChildNr += Counter;
            TI->TypeNr = Counter;
            Counter++;
        }
    }

    TypeInfosByNr.Overwrite();
    TypeInfosByNr.PushBackEmptyExact(TypeInfosByName.Size());
    for (unsigned long i = 0; i < TypeInfosByName.Size(); i++)
        TypeInfosByNr[TypeInfosByName[i]->TypeNr] = TypeInfosByName[i];

    IsInited = true;
}
