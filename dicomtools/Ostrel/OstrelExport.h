#pragma once

// Marks what Ostrel exports; everything else stays inside the library.
#define OSTREL_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define OSTREL_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define OSTREL_EXPORT_END _Pragma("GCC visibility pop")
