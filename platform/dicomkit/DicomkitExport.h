#pragma once

// Marks what platform_dicomkit exports; everything else stays inside the library.
#define PLATFORM_DICOMKIT_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define PLATFORM_DICOMKIT_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define PLATFORM_DICOMKIT_EXPORT_END _Pragma("GCC visibility pop")
