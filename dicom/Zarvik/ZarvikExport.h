#pragma once

// Marks what Zarvik exports; everything else stays inside the library.
#define ZARVIK_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define ZARVIK_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define ZARVIK_EXPORT_END _Pragma("GCC visibility pop")
