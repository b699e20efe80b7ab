// Whether the program runs on a sanitizer's allocator, which keeps freed blocks in its own
// quarantine: a test of what the C library's allocator gives back has nothing to see there.
// GCC names the sanitizers by macro; Clang only answers __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESTKIT_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TESTKIT_SANITIZER_ALLOCATOR 1
#endif
#endif
