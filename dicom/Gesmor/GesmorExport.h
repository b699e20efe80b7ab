#pragma once

// Marks what Gesmor exports; everything else stays inside the library.
#define GESMOR_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define GESMOR_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define GESMOR_EXPORT_END _Pragma("GCC visibility pop")
