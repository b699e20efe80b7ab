#pragma once

// Marks what Ostrel exports; everything else stays inside the library.
#define OSTREL_EXPORT __attribute__((visibility("default")))
