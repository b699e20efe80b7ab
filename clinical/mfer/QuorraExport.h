#pragma once

// Marks what Quorra exports; everything else stays inside the library.
#define QUORRA_EXPORT __attribute__((visibility("default")))
