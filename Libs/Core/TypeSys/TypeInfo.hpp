#ifndef ZN_CORE_TYPESYS_TYPEINFO_HPP
#define ZN_CORE_TYPESYS_TYPEINFO_HPP

#include <cstdint>

struct luaL_Reg;

namespace zn::TypeSys
{
    class TypeInfoManT;

    // What a hierarchy's factories are given; each hierarchy derives the parameters it needs.
    class CreateParamsT
    {
    public:
        virtual ~CreateParamsT() = default;
    };

    // A factory returns a new object of its class, which the caller casts to the hierarchy's root
    // class and then owns.
    using CreateInstanceT = void* (*)(const CreateParamsT& Params);

    // The type record of one script-creatable class: a static object that registers itself with
    // its manager when constructed (before main). It owns nothing; the tree links and numbers are
    // filled in by TypeInfoManT::Init, after which this class is B or derives from B exactly when
    // B.TypeNr <= TypeNr <= B.LastChildNr.
    class TypeInfoT
    {
    public:
        // The names and the method list must outlive the record (they are usually literals).
        TypeInfoT(TypeInfoManT& Manager, const char* ClassName, const char* BaseClassName,
                  CreateInstanceT CreateInstance, const luaL_Reg* MethodsList);

        TypeInfoT(const TypeInfoT&) = delete;
        TypeInfoT& operator=(const TypeInfoT&) = delete;

        // The next record of this tree in depth-first pre-order, NULL after its last record.
        TypeInfoT* GetNext() const { return GetNextBelow(nullptr); }

        const char* const     ClassName;
        const char* const     BaseClassName;    // NULL for a root class
        const CreateInstanceT CreateInstance;
        const luaL_Reg* const MethodsList;      // ended by an entry whose name is NULL

        TypeInfoT* Base    = nullptr;           // the links are NULL until Init
        TypeInfoT* Sibling = nullptr;           // the next child of the same base
        TypeInfoT* Child   = nullptr;           // the first child
        uint32_t   TypeNr      = 0;             // number in a pre-order walk of the trees
        uint32_t   LastChildNr = 0;             // largest TypeNr of this class and its descendants

    private:
        friend class TypeInfoManT;

        // As GetNext, but never climbs to Stop or above it (Stop NULL: the whole tree).
        TypeInfoT* GetNextBelow(const TypeInfoT* Stop) const;
    };
}

#endif
