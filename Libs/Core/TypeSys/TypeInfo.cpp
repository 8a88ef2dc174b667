/*
 * Registers each type record with its manager and walks the linked records in pre-order with no
 * recursion or stack, using only the Child, Sibling and Base links.
 */
#include "Core/TypeSys/TypeInfo.hpp"
#include "Core/TypeSys/TypeInfoMan.hpp"

using namespace zn::TypeSys;

TypeInfoT::TypeInfoT(TypeInfoManT& Manager, const char* ClassName_, const char* BaseClassName_,
                     CreateInstanceT CreateInstance_, const luaL_Reg* MethodsList_)
    : ClassName(ClassName_), BaseClassName(BaseClassName_), CreateInstance(CreateInstance_), MethodsList(MethodsList_)
{
    Manager.Register(this);
}

TypeInfoT* TypeInfoT::GetNextBelow(const TypeInfoT* Stop) const
{
    if (Child) return Child;

    // Stop is tested before its Sibling is read, so a walk below a root never strays into a
    // neighbouring subtree.
    for (const TypeInfoT* TI = this; TI != nullptr && TI != Stop; TI = TI->Base)
        if (TI->Sibling) return TI->Sibling;

    return nullptr;
}
