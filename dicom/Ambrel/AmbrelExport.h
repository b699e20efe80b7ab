#pragma once

// Marks what Ambrel exports; everything else stays inside the library.
#define AMBREL_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define AMBREL_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define AMBREL_EXPORT_END _Pragma("GCC visibility pop")
