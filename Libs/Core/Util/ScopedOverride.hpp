#ifndef ZN_CORE_UTIL_SCOPED_OVERRIDE_HPP
#define ZN_CORE_UTIL_SCOPED_OVERRIDE_HPP

namespace zn
{
    // Gives a variable (a global pointer: the console, a manager, the renderer) another value for
    // the lifetime of the object and restores the previous one when it goes, on every way out.
    template<class T> class ScopedOverrideT
    {
    public:
        ScopedOverrideT(T& Variable_, T Value) : Variable(Variable_), Previous(Variable_) { Variable = Value; }
        ~ScopedOverrideT() { Variable = Previous; }

        ScopedOverrideT(const ScopedOverrideT&) = delete;
        ScopedOverrideT& operator=(const ScopedOverrideT&) = delete;

    private:
        T&      Variable;
        const T Previous;
    };
}

#endif
