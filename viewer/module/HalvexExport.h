#pragma once

// Marks what Halvex exports; everything else stays inside the library.
#define HALVEX_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define HALVEX_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define HALVEX_EXPORT_END _Pragma("GCC visibility pop")
