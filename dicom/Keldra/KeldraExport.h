#pragma once

// Marks what Keldra exports; everything else stays inside the library.
#define KELDRA_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define KELDRA_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define KELDRA_EXPORT_END _Pragma("GCC visibility pop")
