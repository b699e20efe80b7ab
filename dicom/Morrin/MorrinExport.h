#pragma once

// Marks what Morrin exports; everything else stays inside the library.
#define MORRIN_EXPORT __attribute__((visibility("default")))
