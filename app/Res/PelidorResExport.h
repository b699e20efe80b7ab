#pragma once

// Marks what PelidorRes exports; everything else stays inside the library.
#define PELIDORRES_EXPORT __attribute__((visibility("default")))
