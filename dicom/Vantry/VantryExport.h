#pragma once

// Marks what Vantry exports; everything else stays inside the library.
#define VANTRY_EXPORT __attribute__((visibility("default")))
