#pragma once

// Marks what Fendrix exports; everything else stays inside the library.
#define FENDRIX_EXPORT __attribute__((visibility("default")))
