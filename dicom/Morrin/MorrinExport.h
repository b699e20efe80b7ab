#pragma once

// Marks what Morrin exports; everything else stays inside the library.
#define MORRIN_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define MORRIN_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define MORRIN_EXPORT_END _Pragma("GCC visibility pop")
