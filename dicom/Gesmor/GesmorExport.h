#pragma once

// Marks what Gesmor exports; everything else stays inside the library.
#define GESMOR_EXPORT __attribute__((visibility("default")))
