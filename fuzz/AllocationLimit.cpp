// A cap on every single request for memory, from PELIDOR_MAX_ALLOCATION (bytes): a request
// above it is a finding, and the program aborts naming its size. Reads must never ask for
// more than their input holds. Under AddressSanitizer its own max_allocation_size does this.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELIDOR_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PELIDOR_FUZZ_ASAN 1
#endif

#ifndef PELIDOR_FUZZ_ASAN

namespace {

std::size_t AllocationCap()
{
    static const std::size_t cap = [] {
        const char* text = std::getenv("PELIDOR_MAX_ALLOCATION");
        return text != nullptr ? static_cast<std::size_t>(std::strtoull(text, nullptr, 10)) : 0;
    }();
    return cap;
}

void* CappedAllocation(std::size_t size)
{
    const std::size_t cap = AllocationCap();
    if (cap != 0 && size > cap) {
        std::fprintf(stderr, "allocation of %zu bytes over the cap of %zu\n", size, cap);
        std::abort();
    }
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
