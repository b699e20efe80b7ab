#pragma once

// Marks what Zarvik exports; everything else stays inside the library.
#define ZARVIK_EXPORT __attribute__((visibility("default")))
