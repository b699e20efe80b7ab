#pragma once

// Marks what Corbant exports; everything else stays inside the library.
#define CORBANT_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define CORBANT_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define CORBANT_EXPORT_END _Pragma("GCC visibility pop")
