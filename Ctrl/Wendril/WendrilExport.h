#pragma once

// Marks what Wendril exports; everything else stays inside the library.
#define WENDRIL_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define WENDRIL_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define WENDRIL_EXPORT_END _Pragma("GCC visibility pop")
