#pragma once

// Marks what Marnoc exports; everything else stays inside the library.
#define MARNOC_EXPORT __attribute__((visibility("default")))
