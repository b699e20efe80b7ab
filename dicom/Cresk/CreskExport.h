#pragma once

// Marks what Cresk exports; everything else stays inside the library.
#define CRESK_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define CRESK_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define CRESK_EXPORT_END _Pragma("GCC visibility pop")
