#pragma once

// Marks what Halvex exports; everything else stays inside the library.
#define HALVEX_EXPORT __attribute__((visibility("default")))
