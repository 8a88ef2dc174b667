#ifndef ZN_CORE_PLATFORM_TESTS_MODULE_COUNTER_HPP
#define ZN_CORE_PLATFORM_TESTS_MODULE_COUNTER_HPP

// A function-local static in an inline function, compiled into both the test program and the
// counting module: each side must count in its own copy.
inline int CountCall()
{
    static int Count = 0;
    return ++Count;
}

#endif
