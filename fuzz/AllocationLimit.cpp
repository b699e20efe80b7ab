// Reads must never ask for more than their input holds and a margin. Under AddressSanitizer a
// malloc hook checks each request: the sanitizer's own cap is fixed for the process (a served
// child needs its own input's) and some of its versions know no cap in bytes. Elsewhere our
// operator new checks it.
#include "AllocationLimit.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELIDOR_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PELIDOR_FUZZ_ASAN 1
#endif

#ifdef PELIDOR_FUZZ_ASAN
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// g++ ships the sanitizer runtime's hook without the header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif
#endif

namespace {

std::size_t& AllocationCap()
{
    static std::size_t cap = fuzz::CapFromEnvironment();
    return cap;
}

// Written without the heap: it may run inside the allocator.
void RefuseOverCap(std::size_t size)
{
    const std::size_t cap = AllocationCap();
    if (cap == 0 || size <= cap)
        return;
    char text[128];
    const int length = std::snprintf(text, sizeof text, "allocation of %zu bytes over the cap of %zu\n", size, cap);
    if (length > 0 && write(STDERR_FILENO, text, static_cast<std::size_t>(length)) < 0) {
        // Nothing more to say: the abort is the finding.
    }
    std::abort();
}

#ifdef PELIDOR_FUZZ_ASAN
void CheckRequest(const volatile void*, std::size_t size)
{
    RefuseOverCap(size);
}

void IgnoreRelease(const volatile void*) {}
#endif

}  // namespace

namespace fuzz {

std::size_t CapFromEnvironment()
{
    const char* text = std::getenv("PELIDOR_MAX_ALLOCATION");
    return text != nullptr ? static_cast<std::size_t>(std::strtoull(text, nullptr, 10)) : 0;
}

void LimitAllocations(std::size_t cap)
{
    AllocationCap() = cap;
#ifdef PELIDOR_FUZZ_ASAN
    static bool hooked = false;
    if (cap != 0 && !hooked)
        hooked = __sanitizer_install_malloc_and_free_hooks(CheckRequest, IgnoreRelease) != 0;
#endif
}

}  // namespace fuzz

#ifndef PELIDOR_FUZZ_ASAN

namespace {

void* CappedAllocation(std::size_t size)
{
    RefuseOverCap(size);
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size)
{
    if (void* p = CappedAllocation(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CappedAllocation(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CappedAllocation(size);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#endif
