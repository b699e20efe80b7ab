#pragma once

// Marks what Ylvane exports; everything else stays inside the library.
#define YLVANE_EXPORT __attribute__((visibility("default")))
