#pragma once

// Marks what Vantry exports; everything else stays inside the library.
#define VANTRY_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define VANTRY_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define VANTRY_EXPORT_END _Pragma("GCC visibility pop")
