#ifndef ZN_CORE_TESTING_ALLOCATION_LIMIT_HPP
#define ZN_CORE_TESTING_ALLOCATION_LIMIT_HPP

// Test support: while an AllocationLimitT lives, every single request to the global operator new
// for more than its number of bytes throws std::bad_alloc, as a large allocation does when memory
// runs out. So a test can show what a loader does then without using up the machine's memory.
//
// The limit works through a replaced global operator new and delete, which one source file of a
// test program defines by including this header after defining ZN_REPLACE_OPERATOR_NEW; every
// other file includes it plainly.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace zn
{
    inline std::size_t& AllocationLimitBytes()
    {
        static std::size_t Limit = 0;   // 0: no limit
        return Limit;
    }

    class AllocationLimitT
    {
    public:
        explicit AllocationLimitT(std::size_t MaxBytes) : Prev(AllocationLimitBytes()) { AllocationLimitBytes() = MaxBytes; }
        ~AllocationLimitT() { AllocationLimitBytes() = Prev; }

        AllocationLimitT(const AllocationLimitT&) = delete;
        AllocationLimitT& operator=(const AllocationLimitT&) = delete;

    private:
        std::size_t Prev;
    };
}

#ifdef ZN_REPLACE_OPERATOR_NEW
// Not inlined: the compiler would then see malloc paired with delete and free with new.
[[gnu::noinline]] void* operator new(std::size_t Size)
{
    const std::size_t Limit = zn::AllocationLimitBytes();
    if (Limit != 0 && Size > Limit) throw std::bad_alloc();
    if (void* p = std::malloc(Size ? Size : 1)) return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void* operator new[](std::size_t Size) { return ::operator new(Size); }

[[gnu::noinline]] void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
    try { return ::operator new(Size); }
    catch (const std::bad_alloc&) { return nullptr; }
}

[[gnu::noinline]] void* operator new[](std::size_t Size, const std::nothrow_t& NoThrow) noexcept { return ::operator new(Size, NoThrow); }
[[gnu::noinline]] void  operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void  operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void  operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void  operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void  operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void  operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// The forms for over-aligned types too: every form that a program may call goes to the same
// allocator as the delete that it pairs with, or ASan reports the pair.
[[gnu::noinline]] void* operator new(std::size_t Size, std::align_val_t Align)
{
    const std::size_t Limit = zn::AllocationLimitBytes();
    if (Limit != 0 && Size > Limit) throw std::bad_alloc();
    void* p = nullptr;
    const std::size_t Alignment = std::max(std::size_t(Align), sizeof(void*));
    if (posix_memalign(&p, Alignment, Size ? Size : 1) == 0) return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void* operator new[](std::size_t Size, std::align_val_t Align) { return ::operator new(Size, Align); }

[[gnu::noinline]] void* operator new(std::size_t Size, std::align_val_t Align, const std::nothrow_t&) noexcept
{
    try { return ::operator new(Size, Align); }
    catch (const std::bad_alloc&) { return nullptr; }
}

[[gnu::noinline]] void* operator new[](std::size_t Size, std::align_val_t Align, const std::nothrow_t& NoThrow) noexcept { return ::operator new(Size, Align, NoThrow); }
[[gnu::noinline]] void  operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void  operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void  operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void  operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void  operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void  operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#endif

#endif
