#ifndef ZN_CORE_TYPESYS_TYPEINFOMAN_HPP
#define ZN_CORE_TYPESYS_TYPEINFOMAN_HPP

#include "Core/Templates/Array.hpp"
#include "Core/TypeSys/TypeInfo.hpp"

namespace zn::TypeSys
{
    // The registry of one class hierarchy: collects the records as they are constructed, and Init
    // links them into trees and numbers them. It does not own the records, which are static
    // objects; reach the manager through a function that returns a function-local static, so
    // that it exists before the first record registers. Lookups are valid only after Init.
    class TypeInfoManT
    {
    public:
        TypeInfoManT() = default;
        TypeInfoManT(const TypeInfoManT&) = delete;
        TypeInfoManT& operator=(const TypeInfoManT&) = delete;

        void Register(TypeInfoT* TypeInfo);   // called by the TypeInfoT constructor
        void Init();                          // does nothing the second time

        // NULL for a NULL name and for a name that is not registered.
        TypeInfoT* FindTypeInfoByName(const char* ClassName) const;

        const ArrayT<TypeInfoT*>& GetTypeInfoRoots() const  { return TypeInfoRoots; }
        const ArrayT<TypeInfoT*>& GetTypeInfosByName() const { return TypeInfosByName; }   // sorted after Init
        const ArrayT<TypeInfoT*>& GetTypeInfosByNr() const   { return TypeInfosByNr; }     // index = TypeNr

    private:
        bool IsOnBaseCycle(const TypeInfoT* TI) const;

        bool               IsInited = false;
        ArrayT<TypeInfoT*> TypeInfosByName;
        ArrayT<TypeInfoT*> TypeInfosByNr;
        ArrayT<TypeInfoT*> TypeInfoRoots;   // classes without a registered base, in name order
    };
}

#endif
