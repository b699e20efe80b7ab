#pragma once

// Marks what Keldra exports; everything else stays inside the library.
#define KELDRA_EXPORT __attribute__((visibility("default")))
